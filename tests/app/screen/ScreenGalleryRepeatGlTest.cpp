// The gallery's pictures do not depend on what ran before them or on the day of the run: an entry shot, then
// others, then the same entry again gives the same picture, pixel for pixel (a battle's map, the screenshot
// list's dates and thumbnails go by the gallery's own clock and data).
// Partial: the wander view's map is left out; its chosen state's pulse still shows in another phase when
// shot again in one run (two whole runs give the same pictures).
#include "gallery/CScreenGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(ScreenGalleryRepeatGlTest, AnEntryShotAgainAfterOthersGivesTheSamePicture) {
    gallery::CGalleryStage stage(true);
    ASSERT_TRUE(stage.Started()) << stage.Error();
    const std::vector<gallery::SGalleryEntry> entries = gallery::GalleryEntries(stage);
    const auto entry = [&](const std::string& name) -> const gallery::SGalleryEntry* {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const gallery::SGalleryEntry& e) { return e.name == name; });
        return found != entries.end() ? &*found : nullptr;
    };
    const char* const repeated[] = {"battle_map", "tweet_picture_list", "tweet_picture_tiles"};
    const char* const between[] = {"command_view", "title_menu_and_exit_question"};
    std::map<std::string, std::vector<uint32_t>> first;
    for (int round = 0; round < 2; ++round) {
        for (const char* name : repeated) {
            const gallery::SGalleryEntry* e = entry(name);
            ASSERT_NE(e, nullptr) << name;
            const size_t before = stage.Shots().size();
            e->run(stage);
            stage.Clear();
            ASSERT_GT(stage.Shots().size(), before) << name;
            const std::vector<uint32_t>& pixels = stage.Shots()[before].pixels;
            ASSERT_FALSE(pixels.empty()) << name;
            if (round == 0)
                first[name] = pixels;
            else
                EXPECT_TRUE(first[name] == pixels) << name << " differs when shot again";
        }
        for (const char* name : between)
            if (const gallery::SGalleryEntry* e = entry(name)) {
                e->run(stage);
                stage.Clear();
            }
    }
}

}  // namespace
