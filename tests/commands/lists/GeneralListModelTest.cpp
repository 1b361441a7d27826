/*
 * Checks which generals a list model picks, what text each cell shows and how its rows sort. A
 * typical test builds a fresh FixtureWorld, changes a few fields, sets the model's columns and
 * then fills it from a country, or in the battle modes from a side's units. After that it reads
 * cells, or sorts directly or by header clicks, and compares the row names in order. Rows point at
 * the world's generals instead of copying them, so a world has to outlive the models filled from
 * it.
 */
#include "commands/lists/GeneralListModel.h"
#include "game/ScopedMessageTable.h"
#include "commands/lists/ListFixtureWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace commands;
using listtest::FixtureWorld;

namespace {

// Gives the names in the current row order, so one comparison checks both who is listed and how
// the rows are sorted. The strings are copies and stay as they were when the model is sorted
// again.
std::vector<std::string> Names(const CGeneralListModel& model) {
    std::vector<std::string> out;
    for (const auto& row : model.Rows())
        out.push_back(row.general->name);
    return out;
}

// The cell test expects these words literally, so a word changed here has to change in its
// expectations too.
const std::map<uint32_t, std::string> kPostWords = {
    {27, "ruler"}, {28, "governor"}, {29, "strategist"}, {30, "officer"}, {31, "free"}, {32, "member"},
    {33, "yes"},   {34, "no"},
};

TEST(GeneralListFilter, FlagsLeaveGeneralsOut) {
    struct SCase {
        const char* name;
        uint8_t country;
        uint32_t filter;
        void (*setUp)(FixtureWorld&);
        std::vector<std::string> expected;
    };
    // 0x01 takes the serving generals and 0x02 the free ones, while the higher bits tried here
    // narrow that choice. 0x61 is 0x01 with 0x20 (not acted) and 0x40 (idle), so a general has to
    // pass both tests to be listed.
    const SCase cases[] = {
        {"serving", 0, 0x01, [](FixtureWorld&) {}, {"R0", "G1"}},
        {"serving and free", 0, 0x03, [](FixtureWorld&) {}, {"R0", "G1", "F0"}},
        {"free only", 0, 0x02, [](FixtureWorld&) {}, {"F0"}},
        {"without a ruler governor", 0, 0x05, [](FixtureWorld&) {}, {"G1"}},
        {"our sleepers", 3, 0x11, [](FixtureWorld&) {}, {"G4"}},
        {"a sleeper for someone else is left out", 3, 0x11,
         [](FixtureWorld& w) { w.general(FixtureWorld::G4)->sleeperFor = 2; }, {}},
        {"not acted", 0, 0x21, [](FixtureWorld& w) { w.general(FixtureWorld::R0)->flags |= GENERAL_FLAG_ACTED; }, {"G1"}},
        {"idle", 0, 0x41, [](FixtureWorld& w) { w.general(FixtureWorld::G1)->busy = 2; }, {"R0"}},
        {"acted or busy (0x61)", 0, 0x61,
         [](FixtureWorld& w) {
             // R0 drops out on the acted flag alone. G1 stays with busy 0x10, unlike with the busy
             // value 2 of the case before.
             w.general(FixtureWorld::R0)->flags |= GENERAL_FLAG_ACTED;
             w.general(FixtureWorld::G1)->busy = 0x10;  // turned by discord only: still idle
         },
         {"G1"}},
        {"full loyalty", 0, 0x81, [](FixtureWorld& w) { w.general(FixtureWorld::G1)->loyalty = 100; }, {"G1"}},
        {"the ruler only", 0, 0x101, [](FixtureWorld&) {}, {"R0"}},
        {"sleeper master us, flag or not", 5, 0x202, [](FixtureWorld& w) { w.general(FixtureWorld::F1)->flags = 0; },
         {"F1"}},
    };
    for (const SCase& c : cases) {
        // setUp changes the generals in place, so a shared world would carry one case's flags into
        // the next.
        FixtureWorld world;
        c.setUp(world);
        CGeneralListModel model(world.game);
        model.SetColumns(kGeneralPageColumns, 0, 0);
        ASSERT_TRUE(model.Fill(world.country(c.country), c.filter, nullptr, false));
        EXPECT_EQ(Names(model), c.expected) << c.name;
    }
}

TEST(GeneralListFilter, LeavesOutTheGivenGeneralAndSelectsTheStoredOne) {
    FixtureWorld world;
    CGeneralListModel model(world.game);
    model.SetColumns(kGeneralPageColumns, 0, 0);
    model.SetGeneralToSelect(world.general(FixtureWorld::F0));
    model.Fill(world.country(0), 0x03, world.general(FixtureWorld::G1), false);
    ASSERT_EQ(Names(model), (std::vector<std::string>{"R0", "F0"}));
    // R0, G1 and F0 are candidates 0, 1 and 2. Leaving G1 out closes the gap in the rows but not
    // in the numbering, so F0 is row 1 with index 2.
    EXPECT_EQ(model.Rows()[1].index, 2);  // the candidate position, not the row
    EXPECT_FALSE(model.Rows()[0].selected);
    EXPECT_TRUE(model.Rows()[1].selected);
}

TEST(GeneralListCells, SecretRules) {
    kvtest::ScopedMessageTable messages(kPostWords);
    ASSERT_TRUE(messages.Loaded());
    FixtureWorld world;
    CGeneralListModel model(world.game);
    model.SetColumns(kGeneralPageColumns, 0, 0);
    model.Fill(world.country(0), 0x03, nullptr, false);
    const SGeneralData* ruler = world.general(FixtureWorld::R0);
    const SGeneralData* officer = world.general(FixtureWorld::G1);
    const SGeneralData* free = world.general(FixtureWorld::F0);
    // Ours: details shown; loyalty and service secret for a ruler and a free general.
    EXPECT_EQ(model.CellOfKind(officer, GCOL_LOYALTY), "51");
    // The fixture stores a loyalty of 50 for R0 and 52 for F0, so the dashes come from the secrecy
    // rule and not from an empty field.
    EXPECT_EQ(model.CellOfKind(ruler, GCOL_LOYALTY), "---");
    EXPECT_EQ(model.CellOfKind(free, GCOL_LOYALTY), "---");
    EXPECT_EQ(model.CellOfKind(ruler, GCOL_SERVICE), "---");
    EXPECT_EQ(model.CellOfKind(free, GCOL_SERVICE), "---");
    EXPECT_EQ(model.CellOfKind(officer, GCOL_SERVICE), "1");
    EXPECT_EQ(model.CellOfKind(free, GCOL_AVAILABLE), "---");
    EXPECT_EQ(model.CellOfKind(officer, GCOL_AVAILABLE), "yes");
    // R0 is also C0's governor; the ruler's word wins over the governor's.
    EXPECT_EQ(model.CellOfKind(ruler, GCOL_POST), "ruler");
    EXPECT_EQ(model.CellOfKind(officer, GCOL_POST), "officer");
    EXPECT_EQ(model.CellOfKind(free, GCOL_POST), "free");
    EXPECT_EQ(model.CellOfKind(officer, GCOL_ARMS), "0");
    // The ruler-list flag: the ruler's word for rulers only, "member" for everyone else.
    model.SetRulerList(true);
    EXPECT_EQ(model.CellOfKind(ruler, GCOL_POST), "ruler");
    EXPECT_EQ(model.CellOfKind(officer, GCOL_POST), "member");
    EXPECT_EQ(model.CellOfKind(free, GCOL_POST), "member");

    // A foreign unknown country: only name, reading, age and post show.
    CGeneralListModel foreign(world.game);
    foreign.SetColumns(kGeneralPageColumns, 0, 0);
    foreign.Fill(world.country(3), 0x01, nullptr, false);
    const SGeneralData* sleeper = world.general(FixtureWorld::G4);
    EXPECT_EQ(foreign.CellOfKind(sleeper, GCOL_NAME), "G4");
    // Born in 170 with the calendar at 200: the birth year counts as the first, so 200 - 170 + 1 =
    // 31.
    EXPECT_EQ(foreign.CellOfKind(sleeper, GCOL_AGE), "31");
    EXPECT_EQ(foreign.CellOfKind(sleeper, GCOL_POST), "officer");
    for (uint32_t kind : {GCOL_INTELLECT, GCOL_LOYALTY, GCOL_SOLDIERS, GCOL_DUTY, GCOL_ARMED, GCOL_IDLE})
        EXPECT_EQ(foreign.CellOfKind(sleeper, kind), "---") << kind;
    // The show-all switch, or the country being known, shows them.
    foreign.Fill(world.country(3), 0x01, nullptr, true);
    EXPECT_EQ(foreign.CellOfKind(sleeper, GCOL_INTELLECT), "65");
    // The fill after this passes false again, so the 6000 soldiers, 1000 * (5 + 1) for general 5,
    // show because the country is known and not because of the switch.
    RememberKnownCountry(world.game, 3);
    foreign.Fill(world.country(3), 0x01, nullptr, false);
    EXPECT_EQ(foreign.CellOfKind(sleeper, GCOL_SOLDIERS), "6000");

    // Battle modes: an unknown general's abilities are secret (mode 2), except on the unit's own side (mode 3).
    world.game.battle.sides[0].units = world.general(FixtureWorld::R0);
    world.game.battle.sides[2].units = world.general(FixtureWorld::R1);
    // Battle units hang on the same next link as a country's serving generals. Without the cut R0
    // would still lead to G1 and R1 to G4, and those would count as units of the side.
    world.general(FixtureWorld::R0)->next = nullptr;
    world.general(FixtureWorld::R1)->next = nullptr;
    CGeneralListModel battle(world.game);
    battle.SetColumns(kGeneralPageColumns, 2, 2);
    // Show-all is on, yet R1's intellect stays secret below: in this mode the general himself has
    // to be known.
    battle.Fill(nullptr, 0, nullptr, true);
    ASSERT_EQ(Names(battle), (std::vector<std::string>{"R1"}));
    EXPECT_EQ(battle.CellOfKind(world.general(FixtureWorld::R1), GCOL_INTELLECT), "---");
    EXPECT_EQ(battle.CellOfKind(world.general(FixtureWorld::R1), GCOL_ARMED), "0");
    RememberKnownGeneral(world.game, world.general(FixtureWorld::R1));
    // The cell is worked out when it is asked for, so the same fill gives 60 (40 + 5 * 4) as soon
    // as R1 is known.
    EXPECT_EQ(battle.CellOfKind(world.general(FixtureWorld::R1), GCOL_INTELLECT), "60");
    CGeneralListModel own(world.game);
    own.SetColumns(kGeneralPageColumns, 3, 0);
    own.SetUnitInAction(world.general(FixtureWorld::R0));
    own.Fill(nullptr, 0, nullptr, true);
    EXPECT_EQ(own.CellOfKind(world.general(FixtureWorld::R0), GCOL_INTELLECT), "40");
    // G2 serves our influence but is not among the units of side 0, so being ours is not enough to
    // show his abilities.
    EXPECT_EQ(own.CellOfKind(world.general(FixtureWorld::G2), GCOL_INTELLECT), "---");
}

TEST(GeneralListSort, AgesAbove99SortWithThe99s) {
    FixtureWorld world;
    CGeneralListModel model(world.game);
    const uint32_t kinds[] = {GCOL_NAME, GCOL_AGE};
    model.SetColumns(kinds, 0, 0);
    world.general(FixtureWorld::R0)->birthYear = 81;   // 120 years old
    world.general(FixtureWorld::G1)->birthYear = 102;  // 99
    world.general(FixtureWorld::F0)->birthYear = 150;  // 51
    model.Fill(world.country(0), 0x03, nullptr, false);
    EXPECT_EQ(model.CellOfKind(world.general(FixtureWorld::R0), GCOL_AGE), "99");
    // Unreversed, this column puts the oldest first. R0 counts as 99 just like G1, so the two tie
    // and keep the order of the fill.
    model.SortBy(GCOL_AGE, false);
    EXPECT_EQ(Names(model), (std::vector<std::string>{"R0", "G1", "F0"}));
    EXPECT_EQ(model.Compare(model.Rows()[0], model.Rows()[1], GCOL_AGE, false), 0);
}

TEST(GeneralListSort, LoyaltyTwicePutsRulersFirstThenTheLowest) {
    FixtureWorld world;
    // Serving in C0: R0 (ruler), G1 (51), and two more officers.
    world.general(FixtureWorld::G1)->next = world.general(20);
    world.general(20)->next = world.general(21);
    for (uint16_t g : {20, 21}) {
        world.general(g)->influence = 0;
        std::snprintf(world.general(g)->name, sizeof(world.general(g)->name), "O%u", static_cast<unsigned>(g));
    }
    world.general(20)->loyalty = 90;
    world.general(21)->loyalty = 10;
    CGeneralListModel model(world.game);
    const uint32_t kinds[] = {GCOL_NAME, GCOL_LOYALTY};
    model.SetColumns(kinds, 0, 0);
    model.Fill(world.country(0), 0x01, nullptr, false);
    // Header 1 is the second entry of kinds, the loyalty. The first click gives 90, 51, 10 and
    // puts the ruler last in spite of his stored 50.
    ASSERT_TRUE(model.OnHeaderClick(1));
    EXPECT_EQ(Names(model), (std::vector<std::string>{"O20", "G1", "O21", "R0"}));
    ASSERT_TRUE(model.OnHeaderClick(1));
    EXPECT_EQ(Names(model), (std::vector<std::string>{"R0", "O21", "G1", "O20"}));
    // Another column starts unreversed; the selection (999) puts selected rows first.
    model.Rows()[2].selected = true;
    ASSERT_TRUE(model.OnHeaderClick(999));
    EXPECT_EQ(Names(model).front(), "G1");
    // With two columns the headers are 0 and 1, so 2 names none and the click is refused.
    EXPECT_FALSE(model.OnHeaderClick(2));
}

TEST(GeneralListSort, EachKindOrders) {
    FixtureWorld world;
    CGeneralListModel model(world.game);
    model.SetColumns(kGeneralPageColumns, 0, 0);
    // C5: G6 (governor, service 7), R2 (ruler, service 8) and F1 free (service 9).
    model.Fill(world.country(5), 0x03, nullptr, true);
    struct SCase {
        uint32_t kind;
        std::vector<std::string> expected;
    };
    // Intellect is 40 + 5 * number in the fixture, so F1 (9) has 85, R2 (8) 80 and G6 (7) 75.
    const SCase cases[] = {
        {GCOL_NAME, {"F1", "G6", "R2"}},         // by reading: fj, gh, ri
        {GCOL_SERVICE, {"G6", "F1", "R2"}},      // rulers and free generals after everyone else, then by value
        {GCOL_INTELLECT, {"F1", "R2", "G6"}},    // larger first
        {GCOL_POST, {"F1", "G6", "R2"}},         // free 4, governor 1, ruler 0
        {GCOL_IDLE, {"G6", "R2", "F1"}},         // all idle: stable
    };
    for (const SCase& c : cases) {
        // Going back to the fill order G6, R2, F1 makes ties predictable. Without it the idle case
        // would keep F1, G6, R2, the order left by the post case before it.
        model.SortBy(CGeneralListModel::kSortByIndex, false);
        model.SortBy(static_cast<int32_t>(c.kind), false);
        EXPECT_EQ(Names(model), c.expected) << c.kind;
    }
    // Without details (a foreign unknown country, no show-all), the detail columns keep the rows as they are.
    model.Fill(world.country(5), 0x03, nullptr, false);
    // A sort by the real values 75, 80 and 85 would turn these rows round, so the unchanged order
    // shows that hidden values do not leak through sorting.
    model.SortBy(GCOL_INTELLECT, false);
    EXPECT_EQ(Names(model), (std::vector<std::string>{"G6", "R2", "F1"}));
}

}  // namespace

namespace {

// Reversing has to leave equal rows equal. If it merely negated "comes before", two rows with the
// flag clear would each come before the other, which breaks the ordering a standard sort relies
// on.
TEST(GeneralListSort, ReversedFlagSortKeepsRowsWithTheFlagClearInTheirOrder) {
    FixtureWorld world;
    // Five officers in C0, all busy: the idle flag is clear on every row.
    SGeneralData* previous = world.general(FixtureWorld::G1);
    for (uint16_t g = 20; g < 25; ++g) {
        previous->next = world.general(g);
        previous = world.general(g);
        world.general(g)->influence = 0;
        std::snprintf(world.general(g)->name, sizeof(world.general(g)->name), "O%u", static_cast<unsigned>(g));
    }
    // Starting at the governor reaches R0, G1 and the five new officers, seven rows in all.
    for (SGeneralData* g = world.country(0)->governor; g != nullptr; g = g->next)
        g->busy = 3;
    CGeneralListModel model(world.game);
    const uint32_t kinds[] = {GCOL_NAME, GCOL_IDLE};
    model.SetColumns(kinds, 0, 0);
    model.Fill(world.country(0), 0x01, nullptr, false);
    const std::vector<std::string> filled = Names(model);
    ASSERT_TRUE(model.OnHeaderClick(1));
    EXPECT_EQ(Names(model), filled);
    ASSERT_TRUE(model.OnHeaderClick(1));
    EXPECT_EQ(Names(model), filled);
}

TEST(GeneralListCells, ANameCannotColourItsCell) {
    FixtureWorld world;
    // An octal escape ends after three digits, so the name is the ESC character followed by
    // C15Bad. A hex escape would swallow the C15Ba as further digits.
    std::snprintf(world.general(FixtureWorld::G1)->name, sizeof(world.general(FixtureWorld::G1)->name), "\033C15Bad");
    CGeneralListModel model(world.game);
    model.SetColumns(kGeneralPageColumns, 0, 0);
    EXPECT_EQ(model.CellOfKind(world.general(FixtureWorld::G1), GCOL_NAME).find('\033'), std::string::npos);
}

}  // namespace
