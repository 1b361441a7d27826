// The title display's slot on the demo data set, headless on Mesa: the layout loads, and a scenario's title
// picture made into a texture covers the screen in its own colours (each pixel's bytes in stored order).
#include "app/title/CProgramEditTitleScreen.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"

#include "app/ScreensGlFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class EditTitleDisplayGlTest : public test_support::ScreensGlFixture {
protected:
    EditTitleDisplayGlTest() : ScreensGlFixture("title display", true) {}
};

TEST_F(EditTitleDisplayGlTest, TheScenariosTitlePictureCoversTheScreen) {
    ASSERT_TRUE(screens->LoadSlot(LAYOUT_EDIT_TITLE_DISPLAY)) << "the demo data's title display layout";
    screens->ShowLayout(LAYOUT_EDIT_TITLE_DISPLAY, true, false);
    screens->SetPaneTextureById(LAYOUT_EDIT_TITLE_DISPLAY, "IMG_TITLE", CDlgDisplayEditTitle::kNoPicture);
    screens->Redraw();
    EXPECT_TRUE(Near(SettledPixel(640, 360, LAYOUT_EDIT_TITLE_DISPLAY) & 0xFFFFFFu, 0x000000u)) << "blank";

    // Stored bytes 0x20, 0x60, 0xA0 are blue, green and red: the screen shows 0xA06020; the bottom right
    // corner differs, so the picture is not scaled or shifted.
    std::vector<uint8_t> picture(size_t{1280} * 720 * 3);
    for (size_t i = 0; i < picture.size(); i += 3) {
        picture[i] = 0x20;
        picture[i + 1] = 0x60;
        picture[i + 2] = 0xA0;
    }
    const size_t corner = (size_t{719} * 1280 + 1279) * 3;
    picture[corner] = 0xF0;
    picture[corner + 1] = 0x10;
    picture[corner + 2] = 0x30;
    CProgramEditTitleScreen screen(*screens);
    ASSERT_TRUE(screen.SetTitlePicture(picture.data()));
    screens->Redraw();
    EXPECT_TRUE(Near(SettledPixel(640, 360, LAYOUT_EDIT_TITLE_DISPLAY) & 0xFFFFFFu, 0xA06020u))
        << std::hex << SettledPixel(640, 360);
    EXPECT_TRUE(Near(SettledPixel(1279, 719, LAYOUT_EDIT_TITLE_DISPLAY) & 0xFFFFFFu, 0x3010F0u))
        << std::hex << SettledPixel(1279, 719);
}

}  // namespace
