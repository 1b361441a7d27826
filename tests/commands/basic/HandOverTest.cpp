// The hand-over of rulers to the computer: which rulers the human plays afterwards and in what order, with a
// wandering ruler among them, and what the view must do next.
#include "commands/basic/ExitWithDelegation.h"
#include "game/CRecordingPresenter.h"
#include "game/CRunningGame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Rulers 0 (the current one, at home in country 0), 2 (at home in country 2) and 5 (wandering, in
// country 7); influence 4 has no ruler left but an old human flag.
struct Rulers {
    Rulers() {
        for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
            game.Influence(i)->location = NO_COUNTRY;
        for (uint8_t number : {0, 2}) {
            game.Influence(number)->ruler = game.General(number);
            game.Influence(number)->firstCountry = game.Country(number);
        }
        game.Influence(5)->ruler = game.General(5);
        game.Influence(5)->location = 7;
        game.turn.humanFlags[0] = 1;
        game.turn.humanFlags[4] = 3;
        game.turn.currentInfluence = game.Influence(0);
        game.turn.currentCountry = game.Country(0);
        SRulesPorts ports;
        ports.presenter = &presenter;
        game.SetPorts(ports);
    }
    std::array<bool, INFLUENCE_COUNT> Choose(const std::vector<int>& numbers) {
        std::array<bool, INFLUENCE_COUNT> chosen{};
        for (int n : numbers)
            chosen[static_cast<size_t>(n)] = true;
        return chosen;
    }
    CRecordingPresenter presenter;
    CRunningGame game;
};

TEST(HandOver, ChosenRulersAreNumberedInListOrderAndTheOthersGoToTheComputer) {
    struct Case {
        std::vector<int> chosen;
        uint8_t flag0, flag2, flag5;
    };
    const Case cases[] = {
        {{5, 2}, 0, 1, 2},     // the wanderer is listed and numbered too
        {{0, 5}, 1, 0, 2},
        {{0, 2, 5}, 1, 2, 3},
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Rulers rulers;
        commands::ApplyHumanChoice(rulers.game, rulers.Choose(c.chosen));
        EXPECT_EQ(rulers.game.turn.humanFlags[0], c.flag0);
        EXPECT_EQ(rulers.game.turn.humanFlags[2], c.flag2);
        EXPECT_EQ(rulers.game.turn.humanFlags[5], c.flag5);
        // Rulers not listed are left as they were.
        EXPECT_EQ(rulers.game.turn.humanFlags[4], 3);
        EXPECT_EQ(rulers.game.turn.humanFlags[1], 0);
    }
}

TEST(HandOver, TheViewEndsTheTurnOnlyWhenItsRulerWentToTheComputer) {
    struct Case {
        std::vector<int> chosen;
        bool currentChosen;
        bool endTurn;
        bool humansRemain;
    };
    const Case cases[] = {
        {{0, 2}, true, false, true},
        {{2}, false, true, true},
        {{5}, false, true, true},
        {{}, false, true, false},
    };
    for (const Case& c : cases) {
        Rulers rulers;
        const commands::SHandOver result = commands::ApplyHandOver(rulers.game, rulers.Choose(c.chosen), c.currentChosen);
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.endTurn, c.endTurn);
        EXPECT_EQ(result.humansRemain, c.humansRemain);
        EXPECT_TRUE(rulers.presenter.Has("notice:"));
    }
    EXPECT_EQ(commands::HandOverQuestionLine(true), 619u);
    EXPECT_EQ(commands::HandOverQuestionLine(false), 2423u);
}

}  // namespace
