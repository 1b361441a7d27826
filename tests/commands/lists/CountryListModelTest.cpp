#include "commands/lists/CountryListModel.h"
#include "commands/lists/WarTarget.h"
#include "commands/lists/ListFixtureWorld.h"
#include "data/GameTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace commands;
using listtest::FixtureWorld;

namespace {

std::vector<int> Numbers(const CCountryListModel& model) {
    std::vector<int> out;
    for (const auto& row : model.Rows())
        out.push_back(row.index);
    return out;
}

TEST(CountryListFilter, EveryModeOverTheFixtureWorld) {
    struct SCase {
        int mode;
        std::vector<int> expected;
    };
    const SCase cases[] = {
        {0, {0, 1, 2, 3, 4, 5}}, {1, {0, 1, 3, 4, 5}}, {2, {2}},        {3, {0, 1}},     {4, {0, 1}},
        {5, {1}},                {6, {3, 5}},          {7, {1, 2}},     {8, {1, 2, 3}},  {9, {1}},
        {10, {3}},               {11, {1}},            {12, {5}},       {13, {1}},       {14, {0, 1}},
        {15, {3}},               {16, {0, 3, 5}},      {17, {5}},       {18, {3, 5}},    {19, {3}},
        {20, {5}},               {21, {3}},            {22, {}},
    };
    for (const SCase& c : cases) {
        FixtureWorld world;
        world.game.battle.country = world.country(4);  // the war target the helpers must border
        CCountryListModel model(world.game);
        model.SetColumns(kCountryPageColumns, false);
        model.SetOtherCountry(world.country(5));
        model.SetHelpingInfluence(world.game.Influence(1));
        // The six countries of the fixture; the rest of the table is empty land.
        model.SetCallback([](uint8_t number) { return number < 6; });
        model.FillGameRows(c.mode);
        EXPECT_EQ(Numbers(model), c.expected) << "mode " << c.mode;
    }
}

TEST(CountryListFilter, ModesDependOnTheReferenceCountryOnly) {
    FixtureWorld world;
    CCountryListModel model(world.game);
    model.SetColumns(kCountryPageColumns, false);
    model.SetCallback([](uint8_t number) { return number < 6; });
    // Seen from C1 (also ours): the other countries of the owner is C0, and its neighbours are 0 and 4.
    model.FillGameRowsFor(world.country(1), 11);
    EXPECT_EQ(Numbers(model), (std::vector<int>{0}));
    model.FillGameRowsFor(world.country(1), 8);
    EXPECT_EQ(Numbers(model), (std::vector<int>{0}));
    EXPECT_EQ(world.game.turn.currentCountry, world.country(0));
}

TEST(CountryListFilter, AnInfluenceChainIsListedByNumberAndTheFirstRowSelected) {
    FixtureWorld world;
    SInfluenceData* enemy = world.game.Influence(1);
    enemy->firstCountry = world.country(4);
    world.country(4)->nextCountry = world.country(3);
    world.country(3)->nextCountry = nullptr;
    CCountryListModel model(world.game);
    model.SetColumns(kCountryPageColumns, false);
    model.FillInfluenceRows(enemy, 0);
    EXPECT_EQ(Numbers(model), (std::vector<int>{3, 4}));
    EXPECT_TRUE(model.Rows().front().selected);
}

TEST(WarTargetTest, ReferenceCountryDecides) {
    struct SCase {
        const char* name;
        void (*setUp)(FixtureWorld&);
        uint8_t from;
        uint8_t target;
        bool expected;
    };
    const SCase cases[] = {
        {"a foreign neighbour in peace", [](FixtureWorld&) {}, 0, 3, true},
        {"not a neighbour", [](FixtureWorld&) {}, 0, 4, false},
        {"unowned neighbour", [](FixtureWorld&) {}, 0, 2, false},
        {"own neighbour in peace", [](FixtureWorld&) {}, 0, 1, false},
        {"own neighbour under attack with room", [](FixtureWorld& w) { w.country(1)->attacker = 1; }, 0, 1, true},
        {"own neighbour under attack, defenders full",
         [](FixtureWorld& w) {
             w.country(1)->attacker = 1;
             SCarriedBattleData* b = w.game.CarriedBattle(1);
             // Ten defenders in one list: no room left.
             for (uint16_t i = 20; i < 30; ++i)
                 w.general(i)->next = i + 1 < 30 ? w.general(i + 1) : nullptr;
             b->sides[BATTLE_SIDE_DEFENDER].units = w.general(20);
         },
         0, 1, false},
        {"foreign under our attack with room", [](FixtureWorld&) {}, 1, 4, true},
        {"foreign under our attack, attackers full",
         [](FixtureWorld& w) {
             SCarriedBattleData* b = w.game.CarriedBattle(4);
             for (uint16_t i = 20; i < 25; ++i)
                 w.general(i)->next = i + 1 < 25 ? w.general(i + 1) : nullptr;
             b->sides[BATTLE_SIDE_ATTACKER].units = w.general(20);
         },
         1, 4, false},
        {"foreign under someone else's attack", [](FixtureWorld& w) { w.country(4)->attacker = 2; }, 1, 4, false},
        {"battle already fought there", [](FixtureWorld&) {}, 3, 5, false},
        {"from another owner's country", [](FixtureWorld&) {}, 3, 0, true},
        {"from nowhere", [](FixtureWorld&) {}, 255, 3, false},
    };
    for (const SCase& c : cases) {
        FixtureWorld world;
        c.setUp(world);
        const SBattleSetup before = world.game.battle;
        EXPECT_EQ(IsWarTarget(world.game, world.game.Country(c.from), world.country(c.target)), c.expected) << c.name;
        // Testing never loads a battle into the game's battle tables.
        EXPECT_EQ(world.game.battle.joining, before.joining) << c.name;
        EXPECT_EQ(world.game.battle.sides[0].units, before.sides[0].units) << c.name;
    }
}

TEST(CountryListCells, SecretRules) {
    FixtureWorld world;
    CCountryListModel model(world.game);
    model.SetColumns(kCountryPageColumns, false);
    // Our own country shows its details; a foreign unknown one hides them except number and name.
    EXPECT_EQ(model.CellOfKind(world.country(0), CCOL_GOLD), "600");
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_GOLD), "---");
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_NAME), "C3");
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_NUMBER), " 4");
    // Known, it shows.
    RememberKnownCountry(world.game, 3);
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_GOLD), "300");
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_POPULATION), "000");
    EXPECT_EQ(model.CellOfKind(world.country(3), CCOL_SOLDIERS), std::to_string(5000 + 6000));
    // Under attack: "---" even in the owner's own list, but the number, name and under-attack columns show.
    world.country(1)->attacker = 1;
    for (uint32_t kind : {CCOL_GOVERNOR, CCOL_SOLDIERS, CCOL_GOLD, CCOL_RICE, CCOL_POPULATION, CCOL_FREE})
        EXPECT_EQ(model.CellOfKind(world.country(1), kind), "---") << kind;
    EXPECT_EQ(model.CellOfKind(world.country(1), CCOL_NAME), "C1");
    EXPECT_EQ(model.CellOfKind(world.country(1), CCOL_NUMBER), " 2");
    EXPECT_NE(model.CellOfKind(world.country(1), CCOL_UNDER_ATTACK), "---");
    // The show-all switch reveals a foreign country but not a country under attack.
    CCountryListModel all(world.game);
    all.SetColumns(kCountryPageColumns, true);
    EXPECT_EQ(all.CellOfKind(world.country(5), CCOL_GOLD), "100");
    EXPECT_EQ(all.CellOfKind(world.country(4), CCOL_GOLD), "---");
    // A target column of an undelegated country is secret; a delegated one without a target shows "none".
    EXPECT_EQ(all.CellOfKind(world.country(0), CCOL_WAR_TARGET), "---");
}

TEST(CountryListSort, HiddenAfterShownAndBeforeThemReversed) {
    FixtureWorld world;
    CCountryListModel model(world.game);
    const uint32_t kinds[] = {CCOL_NUMBER, CCOL_NAME, CCOL_GOLD, CCOL_FREE, CCOL_WAR_TARGET};
    model.SetColumns(kinds, false);
    model.SetCallback([](uint8_t number) { return number < 6; });
    model.FillGameRows(0);
    // Gold: shown ones (ours 0, 1; unowned 2 has no owner but is not ours: hidden) larger first, then
    // the hidden by number.
    ASSERT_TRUE(model.OnHeaderClick(2));
    EXPECT_EQ(Numbers(model), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    world.country(1)->gold = 900;
    model.SortBy(CCOL_GOLD, false);
    EXPECT_EQ(Numbers(model), (std::vector<int>{1, 0, 2, 3, 4, 5}));
    // Clicked again: reversed, the hidden first (by number, reversed), then the shown ones smaller first.
    ASSERT_TRUE(model.OnHeaderClick(2));
    EXPECT_TRUE(model.IsReversed());
    EXPECT_EQ(Numbers(model), (std::vector<int>{5, 4, 3, 2, 0, 1}));
    // Another column starts unreversed.
    ASSERT_TRUE(model.OnHeaderClick(0));
    EXPECT_FALSE(model.IsReversed());
    EXPECT_EQ(Numbers(model), (std::vector<int>{5, 4, 3, 2, 1, 0}));  // numbers larger first
    // Free generals compare even when hidden: C0 and C5 have one each.
    ASSERT_TRUE(model.OnHeaderClick(3));
    EXPECT_EQ(Numbers(model).front(), 5);
    EXPECT_EQ(Numbers(model)[1], 0);
    // War targets: smaller first, none last; only delegated countries show one.
    RememberKnownCountry(world.game, 3);
    RememberKnownCountry(world.game, 5);
    for (uint8_t c : {0, 1, 3, 5})
        world.country(c)->countryFlags |= COUNTRY_FLAG_DELEGATED;
    world.country(0)->warTarget = 3;
    world.country(1)->warTarget = 2;
    world.country(3)->warTarget = NO_COUNTRY;
    world.country(5)->warTarget = 4;
    model.SortBy(CCOL_WAR_TARGET, false);
    EXPECT_EQ(Numbers(model), (std::vector<int>{1, 0, 5, 3, 2, 4}));
    // Out-of-range columns are ignored.
    EXPECT_FALSE(model.OnHeaderClick(5));
    EXPECT_FALSE(model.OnHeaderClick(-1));
}

}  // namespace

#include "commands/lists/KingListModel.h"

namespace {

std::vector<int> Influences(const CKingListModel& model) {
    std::vector<int> out;
    for (const auto& row : model.Rows())
        out.push_back(row.index);
    return out;
}

// The editor's list takes the scenario copy's records, not the running game's: its names, its owners and
// its country numbers; only the modes that need no governed country list anything.
TEST(CountryListFilter, TheEditorsListTakesTheScenarioCopysCountries) {
    // The scenario copy is the program's one copy: keep it as it was for the other tests.
    struct SKeptScenarioCountries {
        SCountryData kept[COUNTRY_COUNT];
        SKeptScenarioCountries() { std::memcpy(kept, GetScenarioTables().countries, sizeof(kept)); }
        ~SKeptScenarioCountries() { std::memcpy(GetScenarioTables().countries, kept, sizeof(kept)); }
    } keptScenario;
    FixtureWorld world;
    for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
        SCountryData& country = GetScenarioTables().countries[i];
        std::snprintf(country.name, sizeof(country.name), "S%u", i);
        country.owner = (i == 3 || i == 7) ? 0 : NO_INFLUENCE;
        country.attacker = NO_INFLUENCE;
    }
    CCountryListModel model(world.game);
    const uint32_t kinds[] = {CCOL_SCENARIO_NUMBER, CCOL_NAME, CCOL_NUMBER};
    model.SetColumns(kinds, true);
    ASSERT_TRUE(model.FillRows(0));
    ASSERT_EQ(model.Rows().size(), size_t{COUNTRY_COUNT});
    const CCountryListModel::SRow& seventh = model.Rows()[6];
    EXPECT_EQ(seventh.country, &GetScenarioTables().countries[6]);
    EXPECT_EQ(model.Cell(seventh, 0), " 7");
    EXPECT_EQ(model.Cell(seventh, 1), "S6");
    EXPECT_EQ(model.Cell(seventh, 2), " 7");
    EXPECT_TRUE(model.Rows().front().selected);
    // The number header: larger numbers first, then back.
    ASSERT_TRUE(model.OnHeaderClick(0));
    EXPECT_EQ(model.Rows().front().index, COUNTRY_COUNT - 1);
    ASSERT_TRUE(model.OnHeaderClick(0));
    EXPECT_EQ(model.Rows().front().index, 0);

    const struct {
        int mode;
        std::vector<int> expected;
    } cases[] = {{1, {3, 7}}, {2, {0, 1, 2, 4, 5, 6, 8}}, {5, {}}, {-1, {}}};
    for (const auto& c : cases) {
        model.SetCallback([](uint8_t number) { return number < 9; });
        ASSERT_TRUE(model.FillRows(c.mode));
        EXPECT_EQ(Numbers(model), c.expected) << "mode " << c.mode;
        for (const auto& row : model.Rows())
            EXPECT_EQ(row.country, &GetScenarioTables().countries[row.index]);
    }
}

TEST(KingListFilter, FlagsAndSorts) {
    FixtureWorld world;
    // Influence 1 is our ally; 2 is not.
    world.game.Influence(0)->SetAllied(1, true);
    world.game.Influence(1)->SetAllied(0, true);
    world.game.Influence(1)->trust = 30;
    world.game.Influence(2)->trust = 80;
    CKingListModel model(world.game);
    const uint32_t kinds[] = {KCOL_RULER, KCOL_HOSTILITY, KCOL_TRUST};
    model.SetColumns(world.game.Influence(0), kinds);
    model.Fill(0);
    EXPECT_EQ(Influences(model), (std::vector<int>{1, 2}));
    model.Fill(KFILTER_WITH_CURRENT);
    EXPECT_EQ(Influences(model), (std::vector<int>{0, 1, 2}));
    model.Fill(KFILTER_ALLIES);
    EXPECT_EQ(Influences(model), (std::vector<int>{1}));
    model.Fill(KFILTER_NON_ALLIES);
    EXPECT_EQ(Influences(model), (std::vector<int>{2}));
    model.Fill(0);
    // Trust larger first; the ruler by reading (re < ri).
    ASSERT_TRUE(model.OnHeaderClick(2));
    EXPECT_EQ(Influences(model), (std::vector<int>{2, 1}));
    ASSERT_TRUE(model.OnHeaderClick(0));
    EXPECT_EQ(Influences(model), (std::vector<int>{1, 2}));
    ASSERT_TRUE(model.OnHeaderClick(0));
    EXPECT_EQ(Influences(model), (std::vector<int>{2, 1}));
}

}  // namespace
