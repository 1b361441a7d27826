// The appointments and dismissals clicked through the command view on the demo world: the country, then the
// general, then the question; the posts, lists and countries change as the rules say.
#include "commands/view/CommandIds.h"
#include "game/GameDataOps.h"
#include "commands/personnel/PersonnelWorld.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;
using personneltest::ClickRowWhenShown;
using personneltest::kCountrySlot;
using personneltest::kGeneralSlot;
using personneltest::NameOf;

// Walks the general slots in number order, skips empty ones and returns the first match, or null
// when nobody bears the name.
SGeneralData* GeneralNamed(DomesticWorld& world, const char* name) {
    for (uint32_t i = 0; i < GENERAL_COUNT; ++i)
        if (SGeneralData* g = world.game->General(i); g != nullptr && NameOf(*g) == name)
            return g;
    return nullptr;
}

TEST(AppointmentsGl, TheChosenGeneralBecomesGovernorAndNobodyActs) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& dellmoor = *world.game->Country(1);
    SGeneralData* fenn = GeneralNamed(world, "FennRook");
    ASSERT_NE(fenn, nullptr);
    // Makes sure that the post really changes hands; otherwise the check after the command would
    // pass without an appointment.
    ASSERT_NE(dellmoor.governor, fenn);
    // This only arranges a click for when the list shows the name. Both clicks have to be in place
    // before Run opens the dialogs.
    ClickRowWhenShown(world, kCountrySlot, NameOf(dellmoor));
    ClickRowWhenShown(world, kGeneralSlot, "FennRook");
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINT_GOVERNOR));
    EXPECT_EQ(dellmoor.governor, fenn);
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(215, static_cast<const char*>("FennRook"), GetMessageText(28)));
    EXPECT_TRUE(world.presenter.Has("se:9"));
    // The appointment does not use up the new governor's action for the turn, though it does mark
    // the game as modified.
    EXPECT_FALSE(HasGeneralActed(fenn));
    EXPECT_TRUE(world.game->modified);
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_01));
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_INFO_BUSHOU));

    // The same turn, the old governor again.
    ClickRowWhenShown(world, kCountrySlot, NameOf(dellmoor));
    // A second appointment in the same turn is accepted and puts the previous governor back.
    ClickRowWhenShown(world, kGeneralSlot, "EdricWyn");
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINT_GOVERNOR));
    EXPECT_EQ(NameOf(*dellmoor.governor), "EdricWyn");
}

TEST(AppointmentsGl, TheStrategistNeedsAnIntellectOfEighty) {
    struct SCase {
        uint8_t intellect;
        bool appointed;
        uint32_t line;
    };
    for (const SCase& c : {SCase{79, false, 661}, SCase{80, true, 663}}) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        SGeneralData* cale = GeneralNamed(world, "CaleAske");
        SGeneralData* before = world.game->turn.currentInfluence->strategist;
        cale->intellect = c.intellect;
        ClickRowWhenShown(world, kCountrySlot, NameOf(world.Home()));
        ClickRowWhenShown(world, kGeneralSlot, "CaleAske");
        // Run returns true for the refusal as well, so only the post and the notice tell the two
        // outcomes apart.
        ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINT_STRATEGIST)) << int{c.intellect};
        EXPECT_EQ(world.game->turn.currentInfluence->strategist, c.appointed ? cale : before) << int{c.intellect};
        // The refusal's line takes no name, while the success line is filled with the general's.
        const std::string expected = c.appointed ? DomesticWorld::Line(c.line, static_cast<const char*>("CaleAske")) : DomesticWorld::Line(c.line);
        EXPECT_EQ(world.LastNotice(), expected) << int{c.intellect};
    }
}

TEST(AppointmentsGl, TheStrategistChosenAgainIsTold) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SGeneralData* bern = world.game->turn.currentInfluence->strategist;
    ASSERT_NE(bern, nullptr);
    bern->intellect = 90;
    ClickRowWhenShown(world, kCountrySlot, NameOf(world.Home()));
    ClickRowWhenShown(world, kGeneralSlot, NameOf(*bern));
    ASSERT_TRUE(world.Run(commands::ID_CMD_APPOINT_STRATEGIST));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(662));
    EXPECT_EQ(world.game->turn.currentInfluence->strategist, bern);
}

TEST(AppointmentsGl, DismissalReturnsTheSoldiersToThePeopleAndFreesHimNextDoor) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    SCountryData& dellmoor = *world.game->Country(1);  // Halvane's only neighbour
    SGeneralData* cale = GeneralNamed(world, "CaleAske");
    // One person returns for each full hundred soldiers: 3450 / 100 gives 34 and the remaining 50
    // are dropped. A round number would not show the rounding.
    cale->soldiers = 3450;
    // Copied by value, because home is a reference and its population changes during the command.
    const uint16_t population = home.population;
    ClickRowWhenShown(world, kCountrySlot, NameOf(home));
    ClickRowWhenShown(world, kGeneralSlot, "CaleAske");
    // The answer is set before Run, like the clicks, because the question comes up while the
    // command is running.
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    EXPECT_EQ(home.population, population + 34);
    // He has to leave one list and enter another: gone from the home country's serving chain,
    // present among the free generals of its single neighbour.
    EXPECT_FALSE(IsGeneralInList(home.governor, cale));
    EXPECT_EQ(cale->status, GENERAL_STATUS_FREE);
    EXPECT_TRUE(IsGeneralInList(dellmoor.freeGenerals, cale));
    EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(676, static_cast<const char*>("CaleAske")));
    EXPECT_TRUE(world.game->modified);
}

TEST(AppointmentsGl, NoToTheDismissalChangesNothing) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    SGeneralData* cale = GeneralNamed(world, "CaleAske");
    const uint16_t population = home.population;
    ClickRowWhenShown(world, kCountrySlot, NameOf(home));
    ClickRowWhenShown(world, kGeneralSlot, "CaleAske");
    world.Answer(false);
    // Answering no still counts as a completed run, so the proof lies in the untouched population,
    // serving list and modified flag.
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    EXPECT_EQ(home.population, population);
    EXPECT_TRUE(IsGeneralInList(home.governor, cale));
    EXPECT_FALSE(world.game->modified);
    EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_01));
}

// A country without a neighbour (an edited scenario) keeps the dismissed general as a free general of its
// own instead of losing him.
TEST(AppointmentsGl, ACountryWithoutNeighboursKeepsTheDismissedGeneralFree) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& home = world.Home();
    // Every slot is cleared, so the search for a country next door finds nothing and the home
    // country has to take him in.
    for (uint8_t& n : home.neighbours)
        n = NO_COUNTRY;
    SGeneralData* cale = GeneralNamed(world, "CaleAske");
    ClickRowWhenShown(world, kCountrySlot, NameOf(home));
    ClickRowWhenShown(world, kGeneralSlot, "CaleAske");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    EXPECT_EQ(cale->status, GENERAL_STATUS_FREE);
    EXPECT_TRUE(IsGeneralInList(home.freeGenerals, cale));
    // Looks him up from the world's side too, which shows that he still belongs to a country and
    // has not dropped out of all lists.
    EXPECT_EQ(FindCountryOfGeneral(*world.game, cale), &home);
}

TEST(AppointmentsGl, DismissingAGovernorReappointsAndTheLastGeneralLeavesTheCountryUnowned) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SCountryData& dellmoor = *world.game->Country(1);
    SCountryData& corveth = *world.game->Country(2);
    ClickRowWhenShown(world, kCountrySlot, NameOf(dellmoor));
    ClickRowWhenShown(world, kGeneralSlot, "EdricWyn");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    // Stops the test here if the post stayed empty, since the next line reads the governor's name
    // through the pointer. With Edric gone the remaining FennRook moves up, and the country stays
    // ours.
    ASSERT_NE(dellmoor.governor, nullptr);
    EXPECT_EQ(NameOf(*dellmoor.governor), "FennRook");
    EXPECT_EQ(dellmoor.owner, 0);

    // Corveth down to one general; dismissing him leaves it to nobody.
    SGeneralData* hale = GeneralNamed(world, "HaleQuin");
    // A general has a single next link for both the serving and the free list, so he has to be
    // detached from the first before he joins the second. This leaves GarikPask as the only one
    // serving in Corveth.
    DetachGeneralFromCountry(*world.game, &corveth, hale);
    AddFreeGeneral(*world.game, &corveth, hale);
    ClickRowWhenShown(world, kCountrySlot, NameOf(corveth));
    ClickRowWhenShown(world, kGeneralSlot, "GarikPask");
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    EXPECT_EQ(corveth.governor, nullptr);
    EXPECT_TRUE(IsCountryUnowned(&corveth));
    EXPECT_TRUE(world.presenter.Has("redraw:2"));
    // Losing the owner is not enough: the country also has to be unlinked from the realm's chain,
    // or walks over our countries would still reach it.
    for (SCountryData* c = world.game->turn.currentInfluence->firstCountry; c != nullptr; c = c->nextCountry)
        EXPECT_NE(c, &corveth);
}

// Dismissing him as a commander costs him both his service and the post. The strategist command in
// the next test takes away only the post.
TEST(AppointmentsGl, DismissingTheStrategistAsACommanderEmptiesThePost) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    SGeneralData* bern = world.game->turn.currentInfluence->strategist;
    ASSERT_NE(bern, nullptr);
    ClickRowWhenShown(world, kCountrySlot, NameOf(world.Home()));
    ClickRowWhenShown(world, kGeneralSlot, NameOf(*bern));
    world.Answer(true);
    ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_COMMANDER));
    EXPECT_EQ(world.game->turn.currentInfluence->strategist, nullptr);
    EXPECT_EQ(bern->status, GENERAL_STATUS_FREE);
}

TEST(AppointmentsGl, DismissStrategistAsksThenEmptiesThePost) {
    // Both answers run through the same checks, each in a new world, so the no case cannot profit
    // from a post that is already empty.
    for (bool yes : {false, true}) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        SGeneralData* bern = world.game->turn.currentInfluence->strategist;
        ASSERT_NE(bern, nullptr);
        world.Answer(yes);
        ASSERT_TRUE(world.Run(commands::ID_CMD_DISMISS_STRATEGIST)) << yes;
        EXPECT_EQ(world.game->turn.currentInfluence->strategist, yes ? nullptr : bern) << yes;
        // He goes on serving in the home country whichever answer is given.
        EXPECT_EQ(IsGeneralServingIn(bern, &world.Home()), true) << yes;
        if (yes) {
            // The temporary string lives until the end of the whole expression, so the pointer
            // from c_str() stays valid while the line is built.
            EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(679, NameOf(*bern).c_str()));
        }
        EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01)) << yes;
    }
}

TEST(AppointmentsGl, Refusals) {
    struct SCase {
        const char* name;
        int32_t command;
        std::function<void(DomesticWorld&)> setUp;
        uint32_t line;
    };
    // Each setup spoils one condition: the current country is one that the ruler does not govern,
    // the realm's chain is cut after the home country, or the strategist's post is empty.
    const SCase cases[] = {
        {"a governor rules the current country", commands::ID_CMD_DISMISS_STRATEGIST,
         [](DomesticWorld& w) { w.game->turn.currentCountry = w.game->Country(1); }, 1560},
        {"one country: no governor to appoint", commands::ID_CMD_APPOINT_GOVERNOR,
         [](DomesticWorld& w) { w.Home().nextCountry = nullptr; }, 1592},
        {"no strategist", commands::ID_CMD_DISMISS_STRATEGIST, [](DomesticWorld& w) { w.NoStrategist(); },
         677},
    };
    for (const SCase& c : cases) {
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        c.setUp(world);
        EXPECT_TRUE(world.Run(c.command, 200)) << c.name;
        EXPECT_EQ(world.LastNotice(), DomesticWorld::Line(c.line)) << c.name;
        // The refusal comes before the first dialog, so no country list opens and no clicks have
        // to be arranged.
        EXPECT_FALSE(world.ui.IsLayoutVisible(kCountrySlot)) << c.name;
        EXPECT_FALSE(world.game->modified) << c.name;
    }
}

}  // namespace
