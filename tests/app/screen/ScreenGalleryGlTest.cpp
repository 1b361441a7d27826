// The screen gallery's short run: every screen and dialog of the gallery opened on the demo data set with
// its sample content and checked as a person would look at it (texts inside their boxes, no button on a
// text, message boxes around their text and buttons, each dialog above what it opens over). The pictures
// themselves are written by the program kv_screen_gallery. The entries are dealt out to shards, each a test
// of its own, so that the test driver runs them side by side and no one test carries the whole gallery.
#include "gallery/CScreenGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kGalleryShards = 8;

class ScreenGalleryGlTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenGalleryGlTest, EveryScreenAndDialogOfTheDemoDataLooksRight) {
    const int shard = GetParam();
    gallery::CGalleryStage stage(false);
    ASSERT_TRUE(stage.Started()) << stage.Error();
    const std::vector<gallery::SGalleryEntry> entries = gallery::GalleryEntries(stage);
    std::vector<std::string> ran;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (static_cast<int>(index % kGalleryShards) != shard)
            continue;
        entries[index].run(stage);
        stage.Clear();
        ran.push_back(entries[index].name);
    }
    for (const gallery::SGalleryShot& shot : stage.Shots())
        for (const std::string& fault : shot.faults)
            ADD_FAILURE() << shot.name << ": " << fault;
    // The message boxes and title dialogs take their pictures: each picture is looked for in the shard
    // that ran its entry.
    std::vector<std::string> shots;
    for (const gallery::SGalleryShot& shot : stage.Shots())
        shots.push_back(shot.name);
    const std::pair<const char*, const char*> expected[] = {
        {"notice_three_lines", "notice_three_lines"},
        {"question_three_lines", "question_three_lines"},
        {"title_menu_and_exit_question", "title_exit_question"},
        {"scenario_select", "scenario_select"},
        {"ruler_select", "ruler_select"},
        {"confirm_and_back_to_title_question", "confirm"},
        {"confirm_and_back_to_title_question", "confirm_back_to_title_question"},
        {"layout_TITLE_MENU", "layout_TITLE_MENU"},
    };
    for (const auto& item : expected) {
        // Named copies rather than a structured binding: Clang 14 does not let a lambda capture a binding.
        const auto& entry = item.first;
        const auto& shot = item.second;
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [&](const gallery::SGalleryEntry& e) { return e.name == entry; }))
            << "no entry " << entry;
        if (std::find(ran.begin(), ran.end(), entry) != ran.end()) {
            EXPECT_NE(std::find(shots.begin(), shots.end(), shot), shots.end()) << shot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ScreenGalleryGlTest, ::testing::Range(0, kGalleryShards));

// Every layout shown on its own in one run, last first, as a long session loads them one after another: each
// loads and draws something (a one-coloured picture, or a layout that did not load, is a fault) whatever ran
// before it.
TEST(ScreenGalleryLayoutsGlTest, EveryLayoutDrawsInOneRunWhateverRanBefore) {
    gallery::CGalleryStage stage(false);
    ASSERT_TRUE(stage.Started()) << stage.Error();
    const std::vector<gallery::SGalleryEntry> entries = gallery::GalleryEntries(stage);
    int layouts = 0;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->name.rfind("layout_", 0) != 0)
            continue;
        entry->run(stage);
        stage.Clear();
        ++layouts;
    }
    EXPECT_GT(layouts, 150);
    for (const gallery::SGalleryShot& shot : stage.Shots())
        for (const std::string& fault : shot.faults)
            ADD_FAILURE() << shot.name << ": " << fault;
}

}  // namespace
