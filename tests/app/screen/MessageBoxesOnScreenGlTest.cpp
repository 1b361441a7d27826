// The common message boxes on the demo data's layouts, as the user sees them: the question's buttons below
// its text and inside its frame, the notice growing upwards from the message line, the boxes' background
// pictures, and the boxes drawn above the title's dialogs.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the box and reads the screen once it has settled, then ends it.
void ReadWhileShown(test_support::UiDriver& ui, orvik_plume::CDialog& box, const std::function<void()>& read) {
    // DoModal does not return until the box ends, so the reading is done from the driver's frame
    // hook. The test for exactly 20 makes read run once, even if the box takes more frames to
    // close.
    int frames = 0;
    ui.onFrame = [&](int) {
        if (++frames == 20) {
            read();
            // Ending the box from inside the hook is what lets DoModal return; it comes after read
            // because the panes must be read while the box is still up.
            box.EndDialog(orvik_plume::IDCANCEL);
        }
    };
    box.DoModal();
    // The hook holds references to frames, box and read, which end with this call or soon after
    // it, so it must not stay set for the next box.
    ui.onFrame = nullptr;
}

// A pane that is not found fails the test but does not stop it: the caller goes on with an
// all-zero rectangle. ASSERT_TRUE cannot be used here, as it needs a function that returns
// nothing.
SPaneRect Rect(CScreenManager& screens, int32_t slot, const char* pane) {
    SPaneRect rect{};
    EXPECT_TRUE(screens.GetPaneRect(slot, pane, &rect)) << pane;
    return rect;
}

// The texture binding a pane's first layer draws, null when it has none.
const plume::S_DX9_TEX_BINDING* DrawnBinding(CScreenManager& screens, int32_t slot, const char* name) {
    plume::scl::CPaneBase* pane = screens.FindPane(slot, name);
    // The layer names a texture slot, and the pane's own layout turns that slot into a binding. A
    // missing pane leaves layer null, so the check below stops before pane is used.
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(0, 0) : nullptr;
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

const char* const kThreeLines = "first line\nsecond line\nthird line";

TEST(MessageBoxesOnScreenGlTest, TheQuestionsButtonsLieBelowItsTextInsideItsFrame) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.messages = {{1985, "Yes"}, {1986, "No"}, {1745, "OK"}};
    CScreenManager& screens = ui.Screens();
    const int32_t slot = CCommonYesNoSafeDialog::kSlot;
    struct Case {
        const char* text;
        int32_t placement;
        // The loop below reads both names, so a box with a single button lists it twice.
        const char* buttons[2];
        int32_t height;
    };
    // The heights go by the number of text lines: 105 for one line and 165 for three, which is 30
    // more for each of the two extra lines.
    const Case cases[] = {{"Quit the game?", 29, {"BTN_YES", "BTN_NO"}, 105},
                          {kThreeLines, 33, {"BTN_YES", "BTN_NO"}, 165},
                          {kThreeLines, 34, {"BTN_OK", "BTN_OK"}, 165},
                          {kThreeLines, 10, {"BTN_YES", "BTN_NO"}, 165}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        CCommonYesNoSafeDialog box(c.text, c.placement, false, false);
        ReadWhileShown(ui, box, [&] {
            const SPaneRect frame = Rect(screens, slot, "ICON_BG_LINE");
            const char* textPane = box.GetTextPaneName();
            const SPaneRect text = Rect(screens, slot, textPane);
            // The bottom of the text is its pane's top plus the measured height, not the pane's
            // own bottom. The pane may be higher than its text, and what counts is that no button
            // covers written lines.
            const int32_t textBottom = text.top + screens.MeasureTextByName(slot, textPane);
            const SLayoutSlot& layout = screens.GetSlot(slot);
            EXPECT_EQ(frame.left, layout.originX) << "the frame keeps the box's top-left corner";
            EXPECT_EQ(frame.top, layout.originY);
            EXPECT_EQ(frame.bottom - frame.top, c.height);
            EXPECT_GE(text.top, frame.top);
            for (const char* name : c.buttons) {
                const SPaneRect button = Rect(screens, slot, name);
                EXPECT_GE(button.top, textBottom) << name << " lies on the text";
                EXPECT_LE(button.bottom, frame.bottom) << name << " hangs below the frame";
                EXPECT_GE(button.left, frame.left) << name;
                EXPECT_LE(button.right, frame.right) << name;
            }
        });
    }
}

TEST(MessageBoxesOnScreenGlTest, TheNoticeGrowsUpwardsFromTheMessageLineAndKeepsItsLines) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    const int32_t slot = CCommonNotifyMessageDialog::kSlot;
    for (const char* text : {"one line", kThreeLines}) {
        SCOPED_TRACE(text);
        CCommonNotifyMessageDialog notice(text, false, false, 0, 0, false);
        ReadWhileShown(ui, notice, [&] {
            const SPaneRect frame = Rect(screens, slot, "ICON_BG_LINE");
            EXPECT_EQ(frame.bottom, 589 + 50) << "the bottom line stays where the message line is";
            // The frame's bottom is fixed at 639 and its top rises by 30 for each extra line. With
            // no extra line it runs from 589 to 639, 50 high; with two it starts at 529 and is 110
            // high.
            EXPECT_EQ(frame.top, 589 - 30 * notice.GetExtraLines());
            const SPaneRect pane = Rect(screens, slot, "TEXT_COMMON");
            const int32_t height = screens.MeasureTextByName(slot, "TEXT_COMMON");
            EXPECT_LE(height, pane.bottom - pane.top) << "every line fits its text box";
            EXPECT_LE(pane.top + height, frame.bottom) << "and the frame";
        });
    }
}

TEST(MessageBoxesOnScreenGlTest, TheBoxesDrawTheirBackgroundPictures) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    CCommonNotifyMessageDialog notice("notice", false, false, 0, 0, false);
    ReadWhileShown(ui, notice, [&] {
        const plume::S_DX9_TEX_BINDING* drawn = DrawnBinding(screens, CCommonNotifyMessageDialog::kSlot, "ICON_BG_LINE");
        // A failed ASSERT leaves just this lambda. ReadWhileShown still goes on to end the box, so
        // the test cannot hang in DoModal.
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(screens.GetTexture(0), nullptr);
        // The pictures are told apart by texture identity, not by their pixels: the pane must draw
        // the very texture the screen manager holds under that number.
        EXPECT_EQ(drawn->texture, screens.GetTexture(0)->texture) << "picture 0";
    });
    CCommonYesNoSafeDialog question("question", 29, false, false);
    ReadWhileShown(ui, question, [&] {
        const plume::S_DX9_TEX_BINDING* drawn = DrawnBinding(screens, CCommonYesNoSafeDialog::kSlot, "ICON_BG_LINE");
        ASSERT_NE(drawn, nullptr);
        ASSERT_NE(screens.GetTexture(21), nullptr);
        EXPECT_EQ(drawn->texture, screens.GetTexture(21)->texture) << "picture 21";
    });
}

TEST(MessageBoxesOnScreenGlTest, TheBoxesAreDrawnAboveTheTitlesDialogs) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    // The root layout has a pane named after each slot asked for here, and that pane's z
    // translation is the slot's depth. A missing pane is reported and counts as 0, so the
    // remaining pairs are still compared.
    const auto depth = [&](int32_t slot) {
        plume::scl::CPaneBase* pane = screens.FindPane(LAYOUT_ROOT_LAYOUT, GetLayoutSlotName(slot));
        EXPECT_NE(pane, nullptr) << GetLayoutSlotName(slot);
        return pane != nullptr ? pane->GetTranslation()[2] : 0.0f;
    };
    // No box is opened for this: the order is read from the root layout alone. Three boxes against
    // seven screens make 21 pairs, and a larger z has to mean nearer to the user. Equal depths
    // fail too, as they would leave the order open.
    for (int32_t box : {CCommonNotifyMessageDialog::kSlot, CCommonYesNoSafeDialog::kSlot,
                        CCommonYesNoAppDialog::kAppSlot})
        for (int32_t screen : {LAYOUT_TITLE_MENU, LAYOUT_SCENARIO_SELECT, LAYOUT_SCENARIO_KUNSYU,
                               LAYOUT_SCENARIO_KUNSYU_INFO, LAYOUT_SCENARIO_CONFIRM, LAYOUT_EDIT_TITLE_DISPLAY, LAYOUT_TITLE})
            EXPECT_GT(depth(box), depth(screen)) << GetLayoutSlotName(box) << " under " << GetLayoutSlotName(screen);
}

}  // namespace
