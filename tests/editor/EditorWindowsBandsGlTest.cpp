// The editor's windows that open over its background lie between the title band and the foot band, so the
// title ("シナリオエディタ") stays whole above them and nothing of theirs is drawn under the bands.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "editor/EditorScreenFixture.h"

#include <gtest/gtest.h>

namespace {

class EditorWindowsBandsGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScreens()); }
    void TearDown() override { StopScreens(); }
    SPaneRect RectOf(int32_t slot, const char* pane) {
        SPaneRect rect;
        EXPECT_TRUE(ui.Screens().GetPaneRect(slot, pane, &rect)) << slot << " " << pane;
        return rect;
    }
};

TEST_F(EditorWindowsBandsGl, EachWindowLiesBetweenTheTitleBandAndTheFootBand) {
    const struct {
        int32_t slot;
        const char* name;
    } windows[] = {
        {LAYOUT_EDIT_FACE_ENTRY, "face list"},
        {LAYOUT_EDIT_SCENARIO_CONFIG, "scenario settings"},
        {LAYOUT_EDIT_SELCOUNTRY2, "country list"},
        {LAYOUT_EDIT_BGM, "music"},
        {LAYOUT_EDIT_BGM_01, "music title chooser"},
        {LAYOUT_EDIT_ITEM_LIST, "item list"},
        {LAYOUT_EDIT_ITEM_LIST_MODIFY, "item change list"},
    };
    ASSERT_TRUE(ui.Screens().LoadSlot(LAYOUT_EDIT_BG));
    const SPaneRect band = RectOf(LAYOUT_EDIT_BG, "BG_TOP");
    const SPaneRect foot = RectOf(LAYOUT_EDIT_BG, "BG_FOOT");
    for (const auto& window : windows) {
        ASSERT_TRUE(ui.Screens().LoadSlot(window.slot)) << window.name;
        const SPaneRect panel = RectOf(window.slot, "PANEL");
        EXPECT_GE(panel.top, band.bottom) << window.name << " covers the title band";
        EXPECT_LE(panel.bottom, foot.top) << window.name << " covers the foot band";
    }
}

}  // namespace
