// The prisoner dialog on the demo layout, clicked as a user does: each button gives its decision; a
// captured ruler cannot be employed, and a right click ends nothing.
#include "battle/HexField.h"

#include "app/screen/LayoutSlots.h"
#include "commands/battle/BattleGeneralCards.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using commands::CDlgBtlDealPrisoner;

class PrisonerGl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ui.Started()) << ui.Error(); }

    // Clicks the panes in order, one every 20 frames of this dialog; the decision it ended with.
    uint8_t Run(int32_t mode, std::vector<std::string> panes) {
        SGeneralData* captive = field.w.Soldier(1200, 60);
        captive->birthYear = 1;
        CDlgBtlDealPrisoner dialog(field.w.game, ui.Screens(), mode, field.w.attacker, captive);
        const int first = ui.Frames();
        ui.onFrame = [&](int total) {
            const int frame = total - first;
            if (frame > 0 && frame % 20 == 0 && static_cast<size_t>(frame / 20) <= panes.size()) {
                const std::string& pane = panes[static_cast<size_t>(frame / 20 - 1)];
                if (pane == "right")
                    ui.RightClickAt(640, 360);
                else
                    ui.ClickPane(LAYOUT_BTLBUSHOUTREAT, pane.c_str());
            }
            if (frame == 10)
                age = ui.PaneText(LAYOUT_BTLBUSHOUTREAT, "LBL_NENREI");
            if (frame > 400)
                orvik_plume::ThrowUserException();
        };
        dialog.DoModal();
        ui.onFrame = nullptr;
        return dialog.Decision();
    }

    test_support::UiDriver ui;
    kvtest::HexField field;
    std::string age;
};

TEST_F(PrisonerGl, EachButtonGivesItsDecision) {
    struct SCase {
        const char* pane;
        uint8_t decision;
    };
    for (const SCase& c : {SCase{"BTN_TOUYOU", 1}, SCase{"BTN_NIGASU", 2}, SCase{"BTN_SHUODAN", 3}})
        EXPECT_EQ(Run(0, {c.pane}), c.decision) << c.pane;
    EXPECT_EQ(age, " 99");
}

TEST_F(PrisonerGl, ARulerCannotBeEmployedAndARightClickEndsNothing) {
    EXPECT_EQ(Run(1, {"BTN_TOUYOU", "right", "BTN_NIGASU"}), 2);
    EXPECT_EQ(Run(1, {"right", "BTN_SHUODAN"}), 3);
}

}  // namespace
