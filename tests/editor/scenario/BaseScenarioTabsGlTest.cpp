// The base scenario picker of a new scenario: the tab whose scenarios are listed stands out from the
// other, on opening and after each switch, and the tabs' labels keep their colour.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "editor/EditorScreenFixture.h"
#include "editor/scenario/CEditBaseScenarioSelect.h"
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/TabButtons.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BaseScenarioTabsGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScreens()); }
    void TearDown() override { StopScreens(); }
    uint32_t Colour(const char* pane) {
        plume::scl::CPaneBase* found = ui.Screens().FindPane(LAYOUT_EDIT_SELECT_BASESCENARIO_LIST, pane);
        return found != nullptr ? found->GetVertexColor(0) : 0;
    }
};

TEST_F(BaseScenarioTabsGl, TheListedTabStandsOut) {
    std::vector<SScenarioListEntry> entries;
    CEditBaseScenarioSelect picker(true);
    picker.SetList(&entries, 0);
    ASSERT_TRUE(picker.Open());
    const uint32_t label = Colour("TAB_00_TXT");
    const struct {
        int32_t pressed;  // the tab pressed first (0: none)
        const char* current;
        const char* other;
    } cases[] = {{0, "TAB_00", "TAB_01"},
                 {CEditBaseScenarioSelect::kTab1Id, "TAB_01", "TAB_00"},
                 {CEditBaseScenarioSelect::kTab0Id, "TAB_00", "TAB_01"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        if (c.pressed != 0)
            picker.OnCommand(c.pressed);
        EXPECT_EQ(Colour(c.current), orvik_plume::kCurrentTabColour);
        EXPECT_NE(Colour(c.other), orvik_plume::kCurrentTabColour);
        EXPECT_NE(Colour(c.other), 0u);
        EXPECT_EQ(Colour("TAB_00_TXT"), label);
        EXPECT_EQ(Colour("TAB_01_TXT"), label);
    }
    picker.Close();
}

}  // namespace
