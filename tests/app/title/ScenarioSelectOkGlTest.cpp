// The new game's scenario list on the real screen stack with the demo data's layout: a click on a row and
// then one click on OK takes that scenario and ends the dialog; meanwhile the chosen row shows the list's chosen
// look and the others their look at rest. Clicks go through SDL's event queue as a user's do.
#include "app/screen/LayoutSlots.h"
#include "app/title/CTitleScenarioSelectDialog.h"
#include "app/title/ScopedTitleListHeap.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/ListSkins.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/TabButtons.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenPaneScreen.h"
#include "orvik_plume/IPaneScreen.h"
#include "engine/scl/CPaneBase.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvik_plume;

// Two built-in scenarios and one user file; records the scenarios chosen.
class ChosenScenarios : public ITitleScenarios {
public:
    std::vector<STitleScenarioRow> ListScenarios() override {
        std::vector<STitleScenarioRow> rows(3);
        const struct {
            int32_t listIndex;
            uint16_t year;
            const char* name;
            const char* file;
        } kRows[] = {{0, 189, "Ashen Fords", ""}, {1, 194, "Broken Crowns", ""}, {-1, 200, "Own Tale", "own.scn"}};
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].listIndex = kRows[i].listIndex;
            rows[i].startYear = kRows[i].year;
            rows[i].name = kRows[i].name;
            rows[i].fileName = kRows[i].file;
        }
        return rows;
    }
    bool ChooseScenario(const STitleScenarioRow& row) override {
        chosen.push_back(row.name);
        return true;
    }
    std::string GetChosenName() override { return chosen.empty() ? std::string() : chosen.back(); }
    std::vector<STitleRulerRow> ListRulers() override { return {}; }
    int32_t GetMaxHumanRulers() override { return 1; }
    bool HasSavedGame() override { return false; }

    std::vector<std::string> chosen;
};

// How the scenario is reached: on the built-in tab the list opens with, or on the user scenarios' tab.
struct SScenarioSelectCase {
    bool userTab;
    int row;
    const char* name;
    int32_t listIndex;
};

class ScenarioSelectOkGlTest : public testing::TestWithParam<SScenarioSelectCase> {};

// The texture binding a pane's first layer draws, null when it has none.
const plume::S_DX9_TEX_BINDING* RowLookBinding(CScreenManager& screens, const char* name) {
    plume::scl::CPaneBase* pane = screens.FindPane(LAYOUT_SCENARIO_SELECT, name);
    const plume::scl::S_TEXTURE_LAYER* layer = pane != nullptr ? pane->GetTextureList(0, 0) : nullptr;
    const plume::S_DX9_TEX_BINDING* binding = nullptr;
    if (layer == nullptr || !pane->GetLayout()->FindTextureBinding(&binding, layer->currentSlot))
        return nullptr;
    return binding;
}

TEST_P(ScenarioSelectOkGlTest, OneClickOnOkAfterARowTakesThatScenario) {
    const SScenarioSelectCase& c = GetParam();
    ScopedTitleListHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    // The panes as the program reaches them, so that the tabs can be drawn in their colours.
    CScreenPaneScreen paneScreen(ui.Screens());
    SetPaneScreen(&paneScreen);
    struct SUnset {
        ~SUnset() { SetPaneScreen(nullptr); }
    } unset;
    ChosenScenarios data;
    SNewGameChoice choice;
    enum { TAB, LOOK, ROW, AWAY, OK } step = c.userTab ? TAB : LOOK;
    int lastClick = 0;
    int okFrame = -1;
    std::vector<uint32_t> tabColours;
    char rowPane[32];
    std::snprintf(rowPane, sizeof rowPane, "NLIST_ROW_%02d_CELLS", c.row);
    const std::string namePane = std::string(rowPane) + "_2";
    ui.onFrame = [&](int frame) {
        if (okFrame >= 0 && frame - okFrame > 120) {
            ADD_FAILURE() << "one click on OK after the row did not end the scenario list";
            ThrowUserException();
        }
        if (frame > 900) {
            ADD_FAILURE() << "the scenario was not taken (step " << step << ")";
            ThrowUserException();
        }
        // Left alone while the list slides in, and each click given time to take effect.
        if (frame < 60 || frame - lastClick < 20 || ui.InputPending())
            return;
        switch (step) {
        case TAB:
            step = LOOK;
            ASSERT_TRUE(ui.ClickPane(LAYOUT_SCENARIO_SELECT, "TAB_00"));
            lastClick = frame;
            return;
        case LOOK:
            if (ui.PaneText(LAYOUT_SCENARIO_SELECT, namePane.c_str()) != c.name)
                return;
            for (const char* tab : {"TAB_00", "TAB_01"})
                if (plume::scl::CPaneBase* pane = ui.Screens().FindPane(LAYOUT_SCENARIO_SELECT, tab))
                    tabColours.push_back(pane->GetVertexColor(0));
            step = ROW;
            ASSERT_TRUE(ui.ClickPane(LAYOUT_SCENARIO_SELECT, rowPane));
            lastClick = frame;
            return;
        case ROW:
            // The pointer leaves the list, so that no row shows the pointed-at look.
            step = AWAY;
            ui.MovePointer(20, 700);
            lastClick = frame;
            return;
        case AWAY: {
            SNListSkin skin;
            ASSERT_TRUE(GetNListSkin(0, &skin));
            const plume::S_DX9_TEX_BINDING* chosenLook = ui.Screens().GetTexture(static_cast<uint32_t>(skin.row.For(EListLook::Selected)));
            ASSERT_NE(chosenLook, nullptr);
            EXPECT_EQ(RowLookBinding(ui.Screens(), rowPane), chosenLook) << "the chosen row is lit";
            const char* other = c.row == 0 ? "NLIST_ROW_01_CELLS" : "NLIST_ROW_00_CELLS";
            EXPECT_EQ(RowLookBinding(ui.Screens(), other), ui.Screens().GetTexture(static_cast<uint32_t>(skin.row.For(EListLook::Normal))))
                << "another row at rest";
            step = OK;
            ASSERT_TRUE(ui.ClickPane(LAYOUT_SCENARIO_SELECT, "BTN_OK"));
            lastClick = okFrame = frame;
            return;
        }
        case OK: return;
        }
    };
    CTitleScenarioSelectDialog dialog(data, choice, nullptr, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(data.chosen, std::vector<std::string>{c.name});
    EXPECT_EQ(choice.scenarioName, c.name);
    EXPECT_EQ(choice.listIndex, c.listIndex);
    EXPECT_EQ(choice.userScenario, c.userTab);
    // The tab whose scenarios are listed stands out from the other.
    ASSERT_EQ(tabColours.size(), 2u);
    EXPECT_EQ(tabColours[c.userTab ? 0 : 1], kCurrentTabColour);
    EXPECT_NE(tabColours[c.userTab ? 1 : 0], kCurrentTabColour);
}

INSTANTIATE_TEST_SUITE_P(Tabs, ScenarioSelectOkGlTest,
                         testing::Values(SScenarioSelectCase{false, 1, "Broken Crowns", 1},
                                         SScenarioSelectCase{true, 0, "Own Tale", -1}));

}  // namespace
