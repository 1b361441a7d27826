// The restless run's check of the game's records as the program leaves them: a program closed in the middle of a
// battle leaves the marching generals off their state's list (the state may have no governor until the battle
// ends), which is no fault of the records; the same records left between two steps are refused.
#include "CCheckedCampaign.h"

#include "commands/info/DemoGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

namespace {

// A campaign of two steps: a quiet one, then one that marches the home state's generals off its list, as a
// war's march does, and then returns or, as the program's quit does, is unwound.
class CMarchingCampaign : public CUnavailableCampaignServices {
public:
    CMarchingCampaign(CRunningGame& game, bool unwound) : m_game(game), m_unwound(unwound) {}
    bool StepTurnPhase() override {
        if (m_steps++ == 0)
            return true;
        SCountryData* home = m_game.Country(0);
        while (home->governor != nullptr)
            DetachGeneralFromCountry(m_game, home, home->governor);
        if (m_unwound)
            orvik_plume::ThrowUserException();
        return true;
    }

private:
    CRunningGame& m_game;
    bool m_unwound;
    int m_steps = 0;
};

TEST(CheckedCampaign, RecordsLeftInsideAStepAreNotCheckedAtTheEndAndBetweenStepsTheyAre) {
    struct Case {
        const char* what;
        int steps;     // steps the shell takes
        bool unwound;  // the marching step is left by the program's quit
        const char* refusal;
    };
    const Case cases[] = {
        {"closed in the middle of the march", 2, true, ""},
        {"closed after the march's step ended", 2, false, "an owned country has no governor"},
        {"closed before any step: no game to check", 0, false, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        CMarchingCampaign marching(*game, c.unwound);
        CCheckedCampaign checked(marching, *game, 1);
        try {
            for (int step = 0; step < c.steps; ++step)
                checked.StepTurnPhase();
        } catch (orvik_plume::CUserException*) {
        }
        const std::string refusal = checked.CheckAsLeft();
        if (c.refusal[0] == '\0')
            EXPECT_EQ(refusal, "") << c.what;
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.what << ": " << refusal;
    }
}

}  // namespace
