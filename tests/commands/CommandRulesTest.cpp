/*
 * Checks the rules that decide whether a command may run and what it changes: menu refusals,
 * button tables, the levy, the strategist's advice and the question asked on exit. The tests that
 * need game state build a small realm, alter the few fields a rule reads, and call the rule on it.
 * Pure calculations such as the levy gain and the advice mode get their random numbers as
 * arguments, so exact results can be expected. The advice question is replaced by a recorder,
 * which lets its answer be set and its input be inspected without a dialog.
 */
#include "commands/basic/BasicCommands.h"
#include "commands/basic/LevyEffect.h"
#include "commands/kit/StrategistAdvice.h"
#include "commands/view/MenuChecks.h"
#include "commands/view/MenuTables.h"
#include "commands/view/CommandIds.h"
#include "game/CRunningGame.h"

#include <gtest/gtest.h>

using namespace commands;

namespace {

// A ruler's influence with two countries; the first governed by the ruler with one serving general.
struct SmallRealm {
    // Links the records the way the rules walk them: influence to first country to next country,
    // and governor to next general. Owner 0 is the index of the influence used here. No strategist
    // is set, which the advice test relies on at its start.
    SmallRealm() {
        influence = game.Influence(0);
        ruler = game.General(0);
        officer = game.General(1);
        home = game.Country(0);
        second = game.Country(1);
        influence->ruler = ruler;
        influence->firstCountry = home;
        home->nextCountry = second;
        home->owner = 0;
        second->owner = 0;
        home->governor = ruler;
        ruler->next = officer;
        second->governor = game.General(2);
        game.turn.currentInfluence = influence;
        game.turn.currentCountry = home;
        game.calendar.month = 0;
    }
    // The pointers below point into this member, so a copied realm would still refer to the
    // original's records.
    CRunningGame game;
    SInfluenceData* influence;
    SGeneralData* ruler;
    SGeneralData* officer;
    SCountryData* home;
    SCountryData* second;
};

TEST(MenuGroupChecks, RefuseByTheCommandTable) {
    struct SCase {
        const char* name;
        int32_t id;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the realm it has to alter.
        void (*setUp)(SmallRealm&);
        SRefusal::EKind kind;
        uint32_t code;
    };
    // Some rows set two reasons at once to fix their order: with everyone busy and no merchant
    // present, the missing general is reported. Praise is refused as soon as the ruler, first in
    // the chain, has acted, even though the officer is still free.
    const SCase cases[] = {
        {"praise with free generals", ID_MENU_PRAISE, [](SmallRealm&) {}, SRefusal::EKind::None, 0},
        {"praise with everyone busy", ID_MENU_PRAISE,
         [](SmallRealm& r) { r.ruler->flags |= GENERAL_FLAG_ACTED; r.officer->flags |= GENERAL_FLAG_ACTED; },
         SRefusal::EKind::Coded, kRefuseNoAvailableGeneral},
        {"praise with the first general busy", ID_MENU_PRAISE, [](SmallRealm& r) { r.ruler->flags |= GENERAL_FLAG_ACTED; },
         SRefusal::EKind::Coded, kRefuseNoAvailableGeneral},
        {"merchant without a merchant", ID_MENU_MERCHANT, [](SmallRealm&) {}, SRefusal::EKind::Coded, kRefuseNoMerchant},
        {"merchant with one", ID_MENU_MERCHANT, [](SmallRealm& r) { r.home->trade = COUNTRY_TRADE_MERCHANT_STAYS; },
         SRefusal::EKind::None, 0},
        {"merchant: no general comes before no merchant", ID_MENU_MERCHANT,
         [](SmallRealm& r) { r.ruler->flags |= GENERAL_FLAG_ACTED; r.officer->flags |= GENERAL_FLAG_ACTED; },
         SRefusal::EKind::Coded, kRefuseNoAvailableGeneral},
        {"personnel opens without checks", ID_MENU_PERSONNEL,
         [](SmallRealm& r) { r.ruler->flags |= GENERAL_FLAG_ACTED; r.officer->flags |= GENERAL_FLAG_ACTED; },
         SRefusal::EKind::None, 0},
        {"stratagem in the ruler's country", ID_MENU_STRATAGEM, [](SmallRealm&) {}, SRefusal::EKind::None, 0},
        {"stratagem in a governed country", ID_MENU_STRATAGEM,
         [](SmallRealm& r) { r.game.turn.currentCountry = r.second; }, SRefusal::EKind::Coded, kRefuseNoTarget},
        {"ambush in a governed country", ID_MENU_AMBUSH, [](SmallRealm& r) { r.game.turn.currentCountry = r.second; },
         SRefusal::EKind::Coded, kRefuseNoTarget},
        {"delegation with a second country", ID_CMD_DELEGATE, [](SmallRealm&) {}, SRefusal::EKind::None, 0},
        {"delegation with a single country", ID_CMD_DELEGATE, [](SmallRealm& r) { r.home->nextCountry = nullptr; },
         SRefusal::EKind::Coded, kRefuseNoNextCountry},
        {"delegation from a governed country", ID_CMD_DELEGATE,
         [](SmallRealm& r) { r.game.turn.currentCountry = r.second; }, SRefusal::EKind::Coded, kRefuseNoTarget},
    };
    for (const SCase& c : cases) {
        // A new realm for each row keeps the acted flags and the changed current country from
        // leaking into the next one.
        SmallRealm realm;
        c.setUp(realm);
        const SMenuGroup* group = FindMenuGroup(c.id);
        // The assertion stops the test before the group pointer is used on the next line.
        ASSERT_NE(group, nullptr) << c.name;
        const SRefusal refusal = CheckMenuGroup(realm.game, group->check);
        EXPECT_EQ(refusal.kind, c.kind) << c.name;
        // Without a refusal the id has no meaning, so it is compared only when one is expected.
        if (c.kind != SRefusal::EKind::None) {
            EXPECT_EQ(refusal.id, c.code) << c.name;
        }
    }
    EXPECT_EQ(FindMenuGroup(ID_CMD_WAIT), nullptr) << "a command runs its handler, it opens no sub-menu";
}

TEST(MenuTables, EverySubMenuButtonHasATextPaneAndTheAppointMenusHaveNoTips) {
    // Slots 51 to 68 are the whole sub-menu range; 50 and 69, checked below, must give an empty
    // list rather than a neighbour's buttons.
    for (int32_t slot = 51; slot <= 68; ++slot) {
        EXPECT_FALSE(SubMenuButtons(slot).empty()) << slot;
        for (const SMenuButton& button : SubMenuButtons(slot))
            EXPECT_EQ(std::string(button.textPane), std::string(button.pane) + "_TXT") << slot;
    }
    for (int32_t slot : {64, 65})
        for (const SMenuButton& button : SubMenuButtons(slot))
            EXPECT_EQ(button.tipLine, 0u) << slot;
    EXPECT_TRUE(SubMenuButtons(50).empty());
    EXPECT_TRUE(SubMenuButtons(69).empty());
    EXPECT_EQ(MainMenuButtons(false).size(), 20u);
    EXPECT_EQ(MainMenuButtons(true).size(), 6u);
}

// Gold is (100 + first draw) * weight / 200 and rice is (5000 + second + third draw) * weight /
// 200, in whole numbers. For 6399 people the weight 107 gives 53 gold and 2675 rice. The third row
// gives 1000 * 108 / 200 = 540 gold and 50000 * 108 / 200 = 27000 rice.
TEST(Levy, GainsFollowTheSizeTermAndTheWeight) {
    struct SCase {
        uint16_t population;
        uint8_t loyalty;
        uint8_t trust;
        uint32_t draws[3];
        uint32_t gold;
        uint32_t rice;
    };
    const SCase cases[] = {
        // 6399: square root 79, term 7; weight 50 + 50 + 7 = 107.
        {6399, 50, 50, {0, 0, 0}, 100 * 107 / 200, 5000 * 107 / 200},
        // 6400: root 80, term 8.
        {6400, 50, 50, {0, 0, 0}, 100 * 108 / 200, 5000 * 108 / 200},
        {6400, 50, 50, {900, 25000, 20000}, 1000 * 108 / 200, 50000 * 108 / 200},
        // The weight wraps at 256: 200 + 50 + 7 = 257 gives 1.
        {100, 200, 50, {900, 0, 0}, 1000 * 1 / 200, 5000 * 1 / 200},
    };
    for (const SCase& c : cases) {
        const SLevyGain gain = LevyGain(c.population, c.loyalty, c.trust, c.draws[0], c.draws[1], c.draws[2]);
        EXPECT_EQ(gain.gold, c.gold) << c.population;
        EXPECT_EQ(gain.rice, c.rice) << c.population;
    }
}

// ApplyLevy takes no draws from the caller, so the exact rice is unknown and only its cap of
// 3000000 is checked. Loyalty and trust start low enough to reach 0, where they must stop.
TEST(Levy, AddsCappedTakesLoyaltyAndTrustAndMarksTheMonth) {
    SmallRealm realm;
    realm.home->gold = 29990;
    realm.home->rice = 2999000;
    realm.home->population = 100;
    realm.home->peopleLoyalty = 5;
    realm.influence->trust = 3;
    ApplyLevy(realm.game, *realm.home, *realm.influence);
    EXPECT_EQ(realm.home->gold, 30000);
    EXPECT_LE(realm.home->rice, 3000000);
    EXPECT_EQ(realm.home->peopleLoyalty, 0);
    EXPECT_EQ(realm.influence->trust, 0);
    EXPECT_NE(realm.home->trade & COUNTRY_TRADE_LEVY_TAKEN, 0);
    // The realm is in month 0 and its ruler is free, so the levy just taken is the one reason left
    // for a refusal.
    EXPECT_EQ(LevyRefusal(realm.game).id, kRefuseLevyMade);
}

// Two later reasons are set in every month, so the result shows which check comes first. Months
// count from 0: 6, 7 and 8 give the autumn refusal, the other nine give the levy already made.
TEST(Levy, RefusalsComeInOrderAutumnFirst) {
    for (uint8_t month = 0; month < 12; ++month) {
        SmallRealm realm;
        realm.game.calendar.month = month;
        // Already levied and the governor busy: autumn still says autumn.
        realm.home->trade = COUNTRY_TRADE_LEVY_TAKEN;
        realm.ruler->flags |= GENERAL_FLAG_ACTED;
        const bool autumn = month >= 6 && month <= 8;
        EXPECT_EQ(LevyRefusal(realm.game).id, autumn ? kRefuseLevyInAutumn : kRefuseLevyMade) << int(month);
    }
    // With no levy taken and month 0, the busy governor is finally the reason reported.
    SmallRealm busy;
    busy.ruler->flags |= GENERAL_FLAG_ACTED;
    EXPECT_EQ(LevyRefusal(busy.game).id, kRefuseNoAvailableGeneral);
    SmallRealm free;
    EXPECT_FALSE(LevyRefusal(free.game).Refused());
}

// Rolls 70 to 99 give mode 2 for everyone. Rolls 0 to 29 give mode 1 only from an intellect of 90
// up; 89 falls to mode 0, as does a missing strategist. So a roll of 29 gives 1 for the wise
// general and 0 for the plain one.
TEST(StrategistAdvice, ModeFollowsTheRollAndTheIntellect) {
    SGeneralData wise{};
    wise.intellect = 90;
    SGeneralData plain{};
    plain.intellect = 89;
    for (uint32_t r = 0; r < 100; ++r) {
        const uint8_t expectedWise = r < 30 ? 1 : (r > 69 ? 2 : 0);
        const uint8_t expectedPlain = r > 69 ? 2 : 0;
        EXPECT_EQ(ChooseAdviceMode(r, &wise), expectedWise) << r;
        EXPECT_EQ(ChooseAdviceMode(r, &plain), expectedPlain) << r;
        EXPECT_EQ(ChooseAdviceMode(r, nullptr), expectedPlain) << r;
    }
}

// The question records what it was asked and answers as told.
class RecordingQuestion : public IAdviceQuestion {
public:
    bool Ask(const SGeneralData& strategist, const char*, const char*, bool favourable) override {
        asked = &strategist;
        lastFavourable = favourable;
        return answer;
    }
    // Stays null until Ask is called, which is how a test proves that no question was put. It
    // points at the caller's record and is valid only as long as the realm is.
    const SGeneralData* asked = nullptr;
    bool lastFavourable = false;
    bool answer = true;
};

TEST(StrategistAdvice, NoStrategistAsksNothingAndAnAnswerIsPassedOn) {
    SmallRealm realm;
    RecordingQuestion question;
    EXPECT_EQ(AskStrategist(realm.game, false, {}, question), EAdviceAnswer::NoStrategist);
    EXPECT_EQ(question.asked, nullptr);
    // The officer serves in the home country as the strategist.
    realm.influence->strategist = realm.officer;
    question.answer = false;
    // The forecast is not checked here, because the intellect that makes it certain is set further
    // down.
    EXPECT_EQ(AskStrategist(realm.game, false, {}, question), EAdviceAnswer::No);
    EXPECT_EQ(question.asked, realm.officer);
    question.answer = true;
    // A wise strategist (intellect 100) always forecasts right: a success is favourable.
    realm.officer->intellect = 100;
    EXPECT_EQ(AskStrategist(realm.game, false, {}, question), EAdviceAnswer::Yes);
    EXPECT_TRUE(question.lastFavourable);
    // Turning the second argument to true turns the forecast unfavourable, while the answer is
    // still the one the question gave.
    EXPECT_EQ(AskStrategist(realm.game, true, {}, question), EAdviceAnswer::Yes);
    EXPECT_FALSE(question.lastFavourable);
}

TEST(AppExit, TheQuestionFollowsUnsavedProgressOutsideAWatchedGame) {
    EXPECT_EQ(ExitQuestionLine(false, true), 1979u);
    EXPECT_EQ(ExitQuestionLine(false, false), 1984u);
    EXPECT_EQ(ExitQuestionLine(true, true), 1984u);
}

}  // namespace
