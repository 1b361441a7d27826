// The tip box on the demo data set: the command tips, drawn in the tip box's own text pane and font, each
// fit on one line, so that no tip leaves a lone 「す。」 or 「。」 on a line of its own.
#include "gallery/CScreenGallery.h"

#include "app/screen/CScreenManager.h"
#include "orvik_plume/CommonTutorialDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(TipBoxDemoTipsGlTest, EveryCommandTipTakesOneLine) {
    gallery::CGalleryStage stage(false);
    ASSERT_TRUE(stage.Started()) << stage.Error();
    SetTipsSwitch(true);
    CreateTutorialDialog();
    CommonTutorialDialog* tip = GetTutorialDialog();
    ASSERT_NE(tip, nullptr);
    // The longest tips of the command menus (18 to 20 characters), one of 16 and one of 13.
    const uint32_t lines[] = {2961, 2980, 2969, 2944, 2926, 2934};
    const std::string one = stage.Message(2934).substr(0, 2);  // one character
    int32_t width = 0;
    int32_t oneLine = 0;
    ASSERT_TRUE(tip->ShowTip(one.c_str(), true));
    stage.Screens().MeasureTextByName(CommonTutorialDialog::kSlot, "TEXT_COMMON", one.c_str(), &width, &oneLine);
    ASSERT_GT(oneLine, 0);
    for (const uint32_t line : lines) {
        SCOPED_TRACE(line);
        const std::string text = stage.Message(line);
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(tip->ShowTip(text.c_str(), true));
        int32_t height = 0;
        stage.Screens().MeasureTextByName(CommonTutorialDialog::kSlot, "TEXT_COMMON", text.c_str(), &width,
                                          &height);
        EXPECT_EQ(height, oneLine) << "the tip wraps onto a second line";
    }
    SetTipsSwitch(false);
    DestroyTutorialDialog();
}

}  // namespace
