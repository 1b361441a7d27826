#include "RestlessRecordChecks.h"
#include "commands/info/DemoGame.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The record checks on the demo world after one change of a serving general (not a governor) who leads
// soldiers: the dead states the rules leave pass, a record no rule makes is refused.
TEST(RestlessRecordChecks, TheRulesDeadStatesPassAndBrokenRecordsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CRunningGame&, SCountryData*, SGeneralData*)> change;
        const char* refusal;  // the start of the refusal; empty when the records pass
    };
    const Case cases[] = {
        {"as the scenario starts", [](CRunningGame&, SCountryData*, SGeneralData*) {}, ""},
        {"doomed: marked dead, serving on until the year change",
         [](CRunningGame&, SCountryData*, SGeneralData* g) {
             g->flags |= GENERAL_FLAG_DOOMED;
             g->status = GENERAL_STATUS_DEAD;
         },
         ""},
        {"buried with his soldiers' count left on the record",
         [](CRunningGame& game, SCountryData* home, SGeneralData* g) {
             DetachGeneralFromCountry(game, home, g);
             BuryGeneral(g);
         },
         ""},
        {"dead, not doomed, still of an influence",
         [](CRunningGame&, SCountryData*, SGeneralData* g) { g->status = GENERAL_STATUS_DEAD; },
         "an influence that does not match"},
        {"free, with soldiers",
         [](CRunningGame& game, SCountryData* home, SGeneralData* g) {
             DetachGeneralFromCountry(game, home, g);
             g->status = GENERAL_STATUS_FREE;
             g->influence = NO_INFLUENCE;
         },
         "soldiers led by a general not serving"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        SCountryData* home = game->Country(0);
        ASSERT_NE(home->governor, nullptr);
        SGeneralData* officer = home->governor->next;
        ASSERT_NE(officer, nullptr);
        officer->soldiers = 1200;
        ASSERT_EQ(CheckRunningRecords(game->Tables()), "");
        c.change(*game, home, officer);
        const std::string refusal = CheckRunningRecords(game->Tables());
        if (c.refusal[0] == '\0')
            EXPECT_EQ(refusal, "") << c.what;
        else
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << c.what << ": " << refusal;
    }
}

}  // namespace
