// A general who leaves the player's side in the middle of a battle is told to the player on the battle
// screen: the defection's notice comes up over the map with his name and waits its time or a click.
#include "BattleViewFixture.h"

#include "app/PresentedFrame.h"
#include "battle/BattleDays.h"
#include "battle/BattleSides.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "sound/IGameSoundService.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class DefectionNoticeGl : public battle_view_test::BattleViewFixture {};

TEST_F(DefectionNoticeGl, AnOfficerWhoDefectsAtTheDaysEndIsToldOnTheBattleScreen) {
    const kvtest::ScopedMessageTable messages({{393, "%s went over!"}});
    ASSERT_TRUE(messages.Loaded());
    sonel::CUnavailableGameSoundService sound;
    CScreenRulesPresenter presenter(field.w.game, ui.Screens(), sound);
    field.w.game.SetPorts({.pump = &pump, .presenter = &presenter, .battles = &field.w.stage});
    field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    // Officers with no loyalty left: at least one of them goes over at the day's end.
    std::vector<SGeneralData*> officers;
    for (uint8_t column = 5; column < 11; ++column) {
        SGeneralData* officer = field.Put(BATTLE_SIDE_DEFENDER, column, 6);
        officer->loyalty = 0;
        std::snprintf(officer->name, sizeof(officer->name), "Officer%d", column);
        officers.push_back(officer);
    }
    std::vector<std::string> notices;
    std::vector<int> lightPixels;
    ui.onFrame = [&](int frame) {
        if (frame > 3000)
            orvik_plume::ThrowUserException();
        if (!ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot) || ui.InputPending())
            return;
        const std::string text = ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_BATTLE") +
                                 ui.PaneText(CCommonNotifyMessageDialog::kSlot, "TEXT_COMMON");
        if (!notices.empty() && notices.back() == text)
            return;
        notices.push_back(text);
        // The notice is drawn over the battle map: its text's light pixels lie inside its box.
        SPaneRect box{};
        ui.Screens().GetPaneRect(CCommonNotifyMessageDialog::kSlot, "TEXT_BATTLE", &box);
        const std::vector<uint32_t> seen = test_support::ReadPresentedFrame(ui.Screens(), [&] { ui.PumpMessages(); });
        int light = 0;
        for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, 720); ++y)
            for (int32_t x = std::max(box.left, 0); x < std::min(box.right, 1280); ++x) {
                const uint32_t p = seen.size() == 1280u * 720u ? seen[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] : 0;
                light += ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
            }
        lightPixels.push_back(light);
    };
    RunDefectionCheck(field.b, BATTLE_SIDE_DEFENDER);
    ui.onFrame = nullptr;
    std::vector<std::string> expected;
    for (const SGeneralData* officer : officers) {
        if (GetUnitSide(field.b, officer) == BATTLE_SIDE_DEFENDER)
            continue;
        char text[256];
        std::snprintf(text, sizeof(text), "%s went over!", officer->name);
        expected.push_back(text);
    }
    ASSERT_FALSE(expected.empty()) << "no officer defected";
    EXPECT_EQ(notices, expected);
    for (int light : lightPixels)
        EXPECT_GT(light, 50) << "a notice not seen over the map";
    EXPECT_FALSE(ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot)) << "the notice closed after its time";
}

}  // namespace
