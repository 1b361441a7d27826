// Conscription and reorganisation clicked through the command view on the demo world: the soldiers raised
// go to one unit, fill every unit, or wait in the pool for the player to hand them out; Cancel on the
// reorganisation gives every record back as it was.
#include "commands/domestic/DomesticWorld.h"
#include "commands/military/CSoldierWizards.h"
#include "commands/military/MilitaryCommands.h"
#include "commands/view/CommandIds.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using domestictest::DomesticWorld;
using domestictest::kKeypadSlot;

// The tests script a chain of pages on one slot: the general's row, the keypad for the number
// raised, then the distribution page where units are set one by one. Since that page stays on the
// same slot throughout, PoolShown tells its states apart by the soldiers left in the pool, and the
// next click waits for the right number. After Run the unit strengths, the diluted training and
// the population must add up. Conscription amounts are entered in hundreds, while the distribution
// takes single soldiers.
constexpr int32_t kSoldierSlot = LAYOUT_MOVE_BUSYOU_02;

// The distribution page shows its pool.
std::function<bool()> PoolShown(DomesticWorld& world, int32_t pool) {
    // The world is captured by reference and must outlive the predicate; the pool is copied, as
    // the parameter is gone once the function returns.
    return [&world, pool] {
        return world.ui.IsLayoutVisible(kSoldierSlot) &&
               world.ui.PaneText(kSoldierSlot, "MSG_BOX_TXT") == DomesticWorld::Line(1858, pool);
    };
}

TEST(SoldierCommandsGl, OneServingGeneralTakesTheRaisedSoldiersStraight) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SGeneralData* only = world.Home().governor;
    // Cutting the list after the governor leaves one unit to receive the soldiers, so no
    // distribution page is needed.
    only->next = nullptr;
    const uint32_t maximum = GetMaxConscription(*world.game);
    // The governor leads 6,000 men, so 10,000 - 6,000 leaves room for 40 hundreds.
    ASSERT_EQ(maximum, 40u);  // his unit's room
    std::string keypadMaximum;
    bool captionClear = false;
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    world.WhenShown(kKeypadSlot, [&] {
        keypadMaximum = world.ui.PaneText(kKeypadSlot, "BTN_MAX_TXT");
        captionClear = world.CaptionClearOfKeypad(kSoldierSlot);
    });
    // Ten hundreds are 1,000 soldiers, which brings the unit from 6,000 to 7,000.
    world.EnterOnKeypad("10");
    world.game->console.column = 5;  // where an earlier text left it
    ASSERT_TRUE(world.Run(commands::ID_CMD_CONSCRIPT));
    EXPECT_EQ(world.game->console.column, 38) << "the text console's cursor starts over for the command";
    EXPECT_EQ(keypadMaximum, "40");
    EXPECT_TRUE(captionClear) << "the keypad covers the caption, or the caption overflows its box";
    EXPECT_EQ(only->soldiers, 7000);
    // Recruits arrive with no training, so the old value is spread over the larger unit: 432,000 /
    // 7,000 is 61 in integer division.
    EXPECT_EQ(only->training, 72 * 6000 / 7000);
    EXPECT_TRUE(HasGeneralActed(only));
    EXPECT_TRUE(world.game->modified);
}

TEST(SoldierCommandsGl, RaisingTheWholeRoomFillsEveryUnitWithoutTheDistribution) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    for (SGeneralData* g : world.HomeGenerals())
        g->soldiers = 9900;
    // Four units at 9,900 have room for one hundred each. Raising all four hundreds leaves no
    // choice about who gets them.
    ASSERT_EQ(GetConscriptionRoom(*world.game), 4u);
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("4");
    // The wizard ends on the keypad's OK (a distribution page would wait for the player until the budget).
    ASSERT_TRUE(world.Run(commands::ID_CMD_CONSCRIPT, 300));
    for (SGeneralData* g : world.HomeGenerals())
        EXPECT_EQ(g->soldiers, 10000);
}

TEST(SoldierCommandsGl, TheDistributionHandsOutThePoolAndReturnsTheRestToThePopulation) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    SGeneralData* governor = home.governor;
    uint16_t populationWhenRaised = 0;
    std::string finishCaption;
    bool finishShown = false;
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("10");
    // The raised 1,000 soldiers wait in the pool; the governor's unit takes 750 of them.
    world.When(PoolShown(world, 1000), [&] {
        // The population is sampled after the recruits have left it, so the final check measures
        // just those who return.
        populationWhenRaised = home.population;
        // The soldiers are already raised when the page opens, so conscription offers no way back
        // here.
        EXPECT_FALSE(world.ui.IsPaneVisible(kSoldierSlot, "BTN_CANCEL"));
        // The only way on is a button that says what it does.
        finishShown = world.ui.IsPaneVisible(kSoldierSlot, "BTN_WIZ_NEXT") &&
                      world.ui.IsPaneVisible(kSoldierSlot, "BTN_WIZ_NEXT_TXT");
        finishCaption = world.ui.ShownPaneText(kSoldierSlot, "BTN_WIZ_NEXT_TXT");
        world.ui.ClickPane(kSoldierSlot, "NLIST_ROW_00");
    });
    // The keypad takes the unit's new strength and not the difference: 6,750 against 6,000 draws
    // 750 from the pool of 1,000.
    world.EnterOnKeypad("6750");
    world.When(PoolShown(world, 250), [&] { world.ui.ClickPane(kSoldierSlot, "BTN_WIZ_NEXT"); });
    // 250 soldiers are left: the question, then they go home (2 hundreds; 50 are lost).
    std::string question;
    world.WhenShown(domestictest::kQuestionSlot, [&] {
        question = world.ui.PaneText(domestictest::kQuestionSlot, "TEXT_COMMON");
        world.ui.ClickPane(domestictest::kQuestionSlot, "BTN_YES");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_CONSCRIPT));
    EXPECT_EQ(governor->soldiers, 6750);
    // The 750 recruits count with training 0, which gives 72 * 6,000 / 6,750 = 64.
    EXPECT_EQ(governor->training, WeightedAveragePercent(72, 6000, 0, 750));
    // Population is counted in hundreds, so 250 soldiers add 2.
    EXPECT_EQ(home.population, populationWhenRaised + 2);
    EXPECT_TRUE(HasGeneralActed(governor));
    EXPECT_EQ(question, DomesticWorld::Line(249, 250));
    EXPECT_TRUE(finishShown);
    EXPECT_EQ(finishCaption, DomesticWorld::Line(1771));
}

// A distribution page that cannot take its copies must still open in conscription: the soldiers are
// raised already, and a page that refused to open would lose them.
TEST(SoldierCommandsGl, ConscriptionsDistributionOpensWithoutSavedCopies) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    SGeneralData* governor = home.governor;
    const uint16_t population = home.population;
    uint32_t soldiersBefore = SumCountrySoldiers(&home);
    // The wizard is built here instead of through a command id, because its distribution page has
    // to be limited before it opens.
    commands::CConscriptionWizard wizard(*world.game, static_cast<int32_t>(GetMaxConscription(*world.game)));
    wizard.Distribution().LimitSavedCopies(0);
    uint16_t populationWhenRaised = 0;
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    world.EnterOnKeypad("10");
    world.When(PoolShown(world, 1000), [&] {
        populationWhenRaised = home.population;
        world.ui.ClickPane(kSoldierSlot, "NLIST_ROW_00");
    });
    // 7,000 takes the whole pool. With nothing left over, the script needs no answer to a question
    // about sending soldiers home.
    world.EnterOnKeypad("7000");
    world.When(PoolShown(world, 0), [&] { world.ui.ClickPane(kSoldierSlot, "BTN_WIZ_NEXT"); });
    // RunScript plays the same registered steps while the modal wizard runs.
    EXPECT_TRUE(world.RunScript([&] { wizard.DoModal(); }, 400));
    EXPECT_LT(populationWhenRaised, population);
    EXPECT_EQ(governor->soldiers, 7000);
    // The country must gain exactly the 1,000 raised: none lost on the page, none counted twice.
    EXPECT_EQ(SumCountrySoldiers(&home), soldiersBefore + 1000);
}

TEST(SoldierCommandsGl, ReorganisationMovesSoldiersAndCancelRestoresEveryRecord) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    std::vector<SGeneralData*> generals = world.HomeGenerals();
    // The records are copied as raw bytes because they are later compared with memcmp. A plain
    // assignment need not carry over padding, which could then differ without any real change.
    std::vector<SGeneralData> before(generals.size());
    for (size_t i = 0; i < generals.size(); ++i)
        std::memcpy(static_cast<void*>(&before[i]), generals[i], sizeof(SGeneralData));
    uint8_t emptiedTraining = 0;
    // The governor carries it out; the second unit is emptied into the pool, then Cancel.
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    // The pool starts at 0 here, since reorganisation raises nobody; soldiers get into it only
    // from units that are reduced.
    world.When(PoolShown(world, 0), [&] { world.ui.ClickPane(kSoldierSlot, "NLIST_ROW_01"); });
    world.EnterOnKeypad("0");
    world.When(PoolShown(world, 3000), [&] {
        // The training has to be read before Cancel, which puts the old record back. An emptied
        // unit shows 100 at this point.
        emptiedTraining = generals[1]->training;
        world.ui.ClickPane(kSoldierSlot, "BTN_CANCEL");
    });
    ASSERT_TRUE(world.Run(commands::ID_CMD_REORGANIZE));
    EXPECT_EQ(emptiedTraining, 100);
    for (size_t i = 0; i < generals.size(); ++i)
        EXPECT_EQ(std::memcmp(generals[i], &before[i], sizeof(SGeneralData)), 0) << i;
    // A cancelled reorganisation must also leave the game unmarked, as if the command had not been
    // given.
    EXPECT_FALSE(world.game->modified);
}

TEST(SoldierCommandsGl, ReorganisationDilutesTrainingAndEndsWithAnEmptyPool) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    std::vector<SGeneralData*> generals = world.HomeGenerals();
    // The governor goes from 6,000 to 5,000 and frees 1,000 men, just what the second unit takes
    // to grow from 1,000 to 2,000.
    generals[1]->soldiers = 1000;
    generals[1]->training = 80;
    const uint16_t population = world.Home().population;
    world.ClickWhenShown(kSoldierSlot, "NLIST_ROW_00");
    world.When(PoolShown(world, 0), [&] { world.ui.ClickPane(kSoldierSlot, "NLIST_ROW_00"); });
    world.EnterOnKeypad("5000");
    world.When(PoolShown(world, 1000), [&] { world.ui.ClickPane(kSoldierSlot, "NLIST_ROW_01"); });
    world.EnterOnKeypad("2000");
    // The way on is taken with the pool at 0, so no one goes home and the population must stay as
    // it was.
    world.When(PoolShown(world, 0), [&] { world.ui.ClickPane(kSoldierSlot, "BTN_WIZ_NEXT"); });
    ASSERT_TRUE(world.Run(commands::ID_CMD_REORGANIZE));
    EXPECT_EQ(generals[0]->soldiers, 5000);
    EXPECT_EQ(generals[1]->soldiers, 2000);
    // Soldiers out of the pool count as untrained, wherever they came from: 80 * 1,000 / 2,000 =
    // 40.
    EXPECT_EQ(generals[1]->training, 40);
    EXPECT_EQ(world.Home().population, population);
    EXPECT_TRUE(HasGeneralActed(generals[0]));
    EXPECT_TRUE(world.game->modified);
}

TEST(SoldierCommandsGl, Refusals) {
    struct SCase {
        const char* name;
        int32_t id;
        std::function<void(SCountryData&)> setUp;
        uint32_t line;
    };
    const SCase cases[] = {
        {"conscription without gold", commands::ID_CMD_CONSCRIPT, [](SCountryData& c) { c.gold = 9; },
         1562},
        {"conscription without rice", commands::ID_CMD_CONSCRIPT, [](SCountryData& c) { c.rice = 99; },
         633},
        {"conscription with full units", commands::ID_CMD_CONSCRIPT,
         [](SCountryData& c) {
             // Every unit has to be full, as room in a single one would allow recruits.
             for (SGeneralData* g = c.governor; g != nullptr; g = g->next)
                 g->soldiers = 10000;
         },
         634},
        {"reorganisation without soldiers", commands::ID_CMD_REORGANIZE,
         [](SCountryData& c) {
             for (SGeneralData* g = c.governor; g != nullptr; g = g->next)
                 g->soldiers = 0;
         },
         1555},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world.Home());
        // Run succeeds although the command is refused, so the refusal is judged by its notice and
        // by the page not being open.
        ASSERT_TRUE(world.Run(c.id)) << c.name;
        EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.line)) << c.name;
        EXPECT_FALSE(world.ui.IsLayoutVisible(kSoldierSlot)) << c.name;
    }
}

}  // namespace
