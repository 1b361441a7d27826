// The screen gallery's short run: every screen and dialog of the gallery opened on the demo data set with
// its sample content and checked as a person would look at it (texts inside their boxes, no button on a
// text, message boxes around their text and buttons, each dialog above what it opens over). The pictures
// themselves are written by the program kv_screen_gallery.
#include "gallery/CScreenGallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(ScreenGalleryGlTest, EveryScreenAndDialogOfTheDemoDataLooksRight) {
    gallery::CGalleryStage stage(false);
    ASSERT_TRUE(stage.Started()) << stage.Error();
    for (const gallery::SGalleryEntry& entry : gallery::GalleryEntries(stage)) {
        entry.run(stage);
        stage.Clear();
    }
    for (const gallery::SGalleryShot& shot : stage.Shots())
        for (const std::string& fault : shot.faults)
            ADD_FAILURE() << shot.name << ": " << fault;
    // Each entry took its pictures, the message boxes and title dialogs among them.
    std::vector<std::string> shots;
    for (const gallery::SGalleryShot& shot : stage.Shots())
        shots.push_back(shot.name);
    for (const char* expected : {"notice_three_lines", "question_three_lines", "title_exit_question", "scenario_select",
                                 "ruler_select", "confirm", "confirm_back_to_title_question", "layout_TITLE_MENU"})
        EXPECT_NE(std::find(shots.begin(), shots.end(), expected), shots.end()) << expected;
}

}  // namespace
