// The closing still on the demo data: the archive's picture (resource 148) decoded onto the start/end
// screen's picture pane, which takes its size, instead of a flat placeholder; and a drawn picture, not a test
// pattern.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/title/CProgramStartEndHost.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

TEST(ClosingStillGlTest, TheClosingStillIsTheArchivesPictureAtItsOwnSize) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    std::vector<uint8_t> picture;
    ASSERT_TRUE(screens.ReadResource(148, picture)) << "the demo data's closing still";
    ASSERT_GT(picture.size(), 54u);
    ASSERT_EQ(picture[0], 'B');
    const int32_t width = picture[18] | picture[19] << 8;
    const int32_t height = picture[22] | picture[23] << 8;
    // A picture, not a test pattern of a few flat colours: a night sky's gradient alone gives many.
    const size_t pixels = static_cast<size_t>(picture[10] | picture[11] << 8 | picture[12] << 16);
    std::set<uint32_t> colours;
    for (size_t at = pixels; at + 3 <= picture.size(); at += 3)
        colours.insert(static_cast<uint32_t>(picture[at] | picture[at + 1] << 8 | picture[at + 2] << 16));
    EXPECT_GE(colours.size(), 64u);

    CProgramStartEndHost host(screens, ui.sound);
    host.ShowClosingPicture();
    EXPECT_TRUE(screens.IsLayoutVisible(LAYOUT_STARTEND));
    plume::scl::CPaneBase* pane = screens.FindPane(LAYOUT_STARTEND, "IMG");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetWidth(), width);
    EXPECT_EQ(pane->GetHeight(), height);
    const plume::scl::S_TEXTURE_LAYER* layer = pane->GetTextureList(0, 0);
    ASSERT_NE(layer, nullptr);
    const plume::S_DX9_TEX_BINDING* drawn = nullptr;
    ASSERT_TRUE(pane->GetLayout()->FindTextureBinding(&drawn, layer->currentSlot));
    EXPECT_EQ(drawn->width, width) << "the decoded picture, not a resource texture";
    EXPECT_EQ(drawn->height, height);
}

}  // namespace
