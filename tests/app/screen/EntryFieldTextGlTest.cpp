// The text typed into an entry field on the demo layouts: drawn in black without an outline on the white
// field, as each field's layout gives its text, so that it reads as solid letters rather than hollow ones.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

TEST(EntryFieldTextGlTest, TypedTextIsSolidBlackOnTheField) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    const struct {
        int32_t slot;
        const char* field;
        const char* text;
    } fields[] = {
        {LAYOUT_EDIT_ANYNAME_1, "ED_NAME_TXT", "Halvane"},
        {LAYOUT_EDIT_ANYNAME_3, "ED_KANA_TXT", "Halvane"},
        {LAYOUT_SAVE_LOAD_COMMENT, "ED_COMMENT_TXT", "Before the river"},
        {LAYOUT_TWITTER_POST, "ED_NAME_TXT", "Halvane"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        ui.Screens().HideAllLayouts();
        ui.Screens().ShowLayout(f.slot, true, true);
        ui.Host().SetPaneText(f.slot, f.field, f.text);
        plume::scl::CPaneBase* pane = ui.Screens().FindPane(f.slot, f.field);
        ASSERT_NE(pane, nullptr);
        const plume::scl::S_TEXT_STYLE* style = pane->ReadTextStyle();
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->outlineSwitch, 0) << "no outline";
        EXPECT_EQ(style->mainColors[0] & 0xFFFFFF, 0u) << "black letters";
        // The letters are drawn: the field shows dark pixels where they stand.
        SPaneRect rect{};
        ASSERT_TRUE(ui.Screens().GetPaneRect(f.slot, f.field, &rect));
        ui.Screens().Redraw();
        const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [&] { ui.Frame(); });
        ASSERT_EQ(frame.size(), 1280u * 720u);
        int dark = 0;
        for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, 720); ++y)
            for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, 1280); ++x) {
                const uint32_t p = frame[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
                dark += ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
            }
        EXPECT_GT(dark, 20) << "the letters show";
    }
}

}  // namespace
