#include "HexField.h"

#include "battle/HexAttacks.h"
#include "battle/HexMovement.h"
#include "battle/UnitWithdrawal.h"
#include "game/ScopedMessageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using kvtest::HexField;

TEST(HexMovementTest, MovementPointsFollowTrainingAndWaitingCarriesAPointUpToSix) {
    struct Case {
        uint8_t training;
        uint8_t before;
        uint8_t points;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{1, 0, 2}, Case{20, 0, 2}, Case{21, 0, 3}, Case{60, 0, 4}, Case{61, 0, 5},
                          Case{100, 0, 6}, Case{0, 5, 5}}) {
        SGeneralData g{};
        g.training = c.training;
        g.movePoints = c.before;
        RefreshMovePoints(&g);
        EXPECT_EQ(g.movePoints, c.points) << "training " << int(c.training);
    }
    SGeneralData g{};
    g.movePoints = 5;
    AddWaitPoint(&g);
    EXPECT_EQ(g.movePoints, 6);
    AddWaitPoint(&g);
    EXPECT_EQ(g.movePoints, 6);
}

TEST(HexMovementTest, AComputerMoveNeedsTheTerrainsThresholdAndStopsNextToAnEnemy) {
    HexField f;
    f.Terrain(3, 4, HEX_FOREST);  // direction 4 (up) from (3, 5)
    SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 3, 5);
    unit->movePoints = 2;
    EXPECT_FALSE(MoveUnitOneHex(f.b, unit, 4));  // a forest needs 3 points
    EXPECT_EQ(unit->hexPosition, HexPosition(3, 5));
    EXPECT_EQ(unit->movePoints, 2);
    EXPECT_TRUE(MoveUnitOneHex(f.b, unit, 1));  // plain below
    EXPECT_EQ(unit->hexPosition, HexPosition(3, 6));
    EXPECT_EQ(unit->movePoints, 0);
    EXPECT_EQ(f.b.map.MarkerAt(3, 5), 0);
    EXPECT_EQ(f.b.map.MarkerAt(3, 6), HEX_MARKER_ATTACKER);
    EXPECT_TRUE(f.w.presenter.Has("se:47"));  // the plain's move sound

    // With points left, a step that ends next to an enemy ends the move.
    f.Put(BATTLE_SIDE_DEFENDER, 3, 8);
    unit->movePoints = 6;
    EXPECT_FALSE(MoveUnitOneHex(f.b, unit, 1));
    EXPECT_EQ(unit->hexPosition, HexPosition(3, 7));
    EXPECT_EQ(unit->movePoints, 4);
}

TEST(HexMovementTest, ThePlayersMoveIsRefusedWithNoticesAndAForestHidingAnEnemyAmbushesForFree) {
    kvtest::ScopedMessageTable messages({{415, "points %d"}, {451, "blocked"}, {452, "too few"}});
    HexField f;
    f.Terrain(3, 4, HEX_FOREST);
    f.Terrain(4, 5, HEX_HIGH_MOUNTAIN);  // direction 5 from (3, 5)
    SGeneralData* unit = f.Put(BATTLE_SIDE_DEFENDER, 3, 5, 3000, 50);
    unit->movePoints = 2;
    f.player.directions = {4, 5, 0};  // the forest, the mountain, then a plain
    RunPlayerMove(f.b, unit, NO_DIRECTION);
    EXPECT_TRUE(f.w.presenter.Has("notice:too few"));
    EXPECT_TRUE(f.w.presenter.Has("notice:blocked"));
    EXPECT_TRUE(f.w.presenter.Has("se:6"));
    EXPECT_TRUE(f.w.presenter.Has("se:53"));
    EXPECT_EQ(unit->hexPosition, HexField::Neighbour(3, 5, 0));
    EXPECT_EQ(unit->movePoints, 0);
    EXPECT_TRUE(f.b.acted);

    // A forest with an enemy in it: the step costs nothing and the hidden enemy strikes first.
    HexField g;
    g.Terrain(3, 4, HEX_FOREST);
    SGeneralData* mover = g.Put(BATTLE_SIDE_DEFENDER, 3, 5, 3000, 50);
    SGeneralData* hidden = g.Put(BATTLE_SIDE_ATTACKER, 3, 4, 3000, 50);
    mover->movePoints = 4;
    g.player.directions = {4};
    RunPlayerMove(g.b, mover, NO_DIRECTION);
    EXPECT_EQ(mover->hexPosition, HexPosition(3, 5));
    EXPECT_EQ(mover->movePoints, 4);
    EXPECT_LT(mover->soldiers, 3000);
    EXPECT_EQ(hidden->soldiers, 3000);
}

TEST(HexMovementTest, ThePathSearchCostsFromTheDestinationAndStopsAtTheSource) {
    HexField f;
    f.b.destinationColumn = 6;
    f.b.destinationRow = 5;
    ASSERT_TRUE(SearchPath(f.b, 6, 9, false));
    EXPECT_EQ(GetPathCost(f.b, 6, 5), 0);
    EXPECT_EQ(GetPathCost(f.b, 6, 6), 1);   // plain: 1 a hex
    EXPECT_EQ(GetPathCost(f.b, 6, 7), 2);
    EXPECT_EQ(GetPathCost(f.b, 6, 9), PATH_UNVISITED);  // the source keeps its mark
    EXPECT_EQ(f.b.map.cost[HexIndex(6, 6)], 1);

    // A source walled in by high mountains cannot be reached; the rest of the map is costed.
    HexField g;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        const uint8_t p = HexField::Neighbour(2, 9, d);
        g.Terrain(HexColumn(p), HexRow(p), HEX_HIGH_MOUNTAIN);
    }
    g.Terrain(2, 9, HEX_HIGH_MOUNTAIN);  // the source is searched from even on a mountain
    g.b.destinationColumn = 6;
    g.b.destinationRow = 5;
    EXPECT_FALSE(SearchPath(g.b, 2, 9, false));
    EXPECT_EQ(GetPathCost(g.b, 2, 9), PATH_UNVISITED);
    EXPECT_EQ(GetPathCost(g.b, 2, 8), PATH_IMPASSABLE);
    EXPECT_LT(GetPathCost(g.b, 12, 11), PATH_UNVISITED);
}

TEST(HexMovementTest, StepCostsAddFireAndUnitsForTheCurrentUnit) {
    HexField f;
    SGeneralData* current = f.Put(BATTLE_SIDE_DEFENDER, 1, 1);
    f.b.currentUnit = current;
    SGeneralData* enemy = f.Put(BATTLE_SIDE_ATTACKER, 5, 5, 4500);
    SGeneralData* friendAlone = f.Put(BATTLE_SIDE_DEFENDER, 9, 9);
    SGeneralData* friendPressed = f.Put(BATTLE_SIDE_DEFENDER, 5, 6);
    (void)enemy;
    (void)friendAlone;
    (void)friendPressed;
    f.b.map.Occupancy(2, 2) |= HEX_BURNING;
    f.Terrain(3, 3, HEX_RIVER);
    struct Case {
        uint8_t column;
        uint8_t row;
        bool countUnits;
        int cost;
    };
    for (const Case& c : {Case{2, 2, true, 1 + 6},                // fire
                          Case{3, 3, true, 3},                    // river
                          Case{5, 5, true, 1 + 4500 / 2000 + 3},  // another influence
                          Case{5, 5, false, 1},
                          Case{9, 9, true, 1 + 1},                // a friend with no enemy about
                          Case{5, 6, true, 1 + 10},               // a friend next to an enemy
                          Case{1, 1, true, 1 + 7}}) {             // the side's commander
        EXPECT_EQ(GetStepCost(f.b, c.column, c.row, c.countUnits), c.cost) << int(c.column) << "," << int(c.row);
    }
    // An enemy hidden in a forest next to the hex makes a unit there 5 dearer; concealed, he does not count
    // as an enemy next to the friend.
    f.Terrain(9, 8, HEX_FOREST);
    f.Put(BATTLE_SIDE_ATTACKER, 9, 8);
    EXPECT_EQ(GetStepCost(f.b, 9, 9, true), 1 + 1 + 5);
}

TEST(HexMovementTest, TheWalkBreaksTiesWithAFiftyPercentRollInDirectionOrder) {
    // Three lowest neighbours in directions 0, 1 and 2: taken with 25 %, 25 % and 50 %.
    std::array<int, HEX_DIRECTIONS> taken{};
    constexpr int kRuns = 4000;
    for (uint32_t seed = 1; seed <= kRuns; ++seed) {
        HexField f(seed);
        SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 6, 8);
        unit->movePoints = 2;
        for (uint16_t& c : f.b.pathCosts)
            c = PATH_UNVISITED;
        f.b.pathCosts[HexIndex(6, 8)] = 9;
        for (uint8_t d : {0, 1, 2}) {
            const uint8_t p = HexField::Neighbour(6, 8, d);
            f.b.pathCosts[HexIndex(HexColumn(p), HexRow(p))] = 4;
        }
        ASSERT_TRUE(WalkUnit(f.b, unit));
        ++taken[GetHexDirection(6, 8, HexColumn(unit->hexPosition), HexRow(unit->hexPosition))];
    }
    EXPECT_NEAR(taken[0], kRuns / 4, kRuns / 25);
    EXPECT_NEAR(taken[1], kRuns / 4, kRuns / 25);
    EXPECT_NEAR(taken[2], kRuns / 2, kRuns / 25);
    EXPECT_EQ(taken[3] + taken[4] + taken[5], 0);
}

TEST(HexMovementTest, AWalkFollowsTheSearchToTheDestinationAsFarAsThePointsGo) {
    HexField f;
    SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, 0, 5);
    unit->movePoints = 6;
    f.b.currentUnit = unit;
    f.b.destinationColumn = 6;
    f.b.destinationRow = 5;
    ASSERT_TRUE(SearchPath(f.b, 0, 5, true));
    EXPECT_TRUE(WalkUnit(f.b, unit));
    EXPECT_EQ(unit->movePoints, 0);
    EXPECT_EQ(HexColumn(unit->hexPosition), 3);  // three plain hexes at 2 points each
    EXPECT_EQ(GetPathCost(f.b, HexColumn(unit->hexPosition), HexRow(unit->hexPosition)), 3);
}

}  // namespace

namespace {

TEST(HexMovementTest, LeavingAFireDragsALessCleverEnemyIntoItAndALureDrawsOneAfterTheMover) {
    int dragged = 0;
    int lured = 0;
    constexpr int kRuns = 400;
    for (uint32_t seed = 1; seed <= kRuns; ++seed) {
        HexField f(seed);
        SGeneralData* mover = f.Put(BATTLE_SIDE_ATTACKER, 6, 8, 3000, 80);
        SGeneralData* enemy = f.Put(BATTLE_SIDE_DEFENDER, 6, 9, 3000, 40);  // direction 1 (below)
        f.b.map.Occupancy(6, 8) |= HEX_BURNING;
        mover->movePoints = 6;
        MoveUnitOneHex(f.b, mover, 4);  // away, upwards
        if (enemy->hexPosition == HexPosition(6, 8)) {
            ++dragged;
            EXPECT_LE(enemy->soldiers, 3000);
            EXPECT_EQ(f.b.map.MarkerAt(6, 8), HEX_MARKER_DEFENDER);
            EXPECT_TRUE(f.b.map.IsBurning(6, 8));
        }

        HexField g(seed);
        SGeneralData* lurer = g.Put(BATTLE_SIDE_DEFENDER, 6, 8, 3000, 80);
        SGeneralData* follower = g.Put(BATTLE_SIDE_ATTACKER, 6, 9, 3000, 40);
        lurer->movePoints = 2;
        g.player.directions = {4};
        RunPlayerMove(g.b, lurer, 1);
        EXPECT_EQ(lurer->hexPosition, HexPosition(6, 7));
        if (follower->hexPosition == HexPosition(6, 8))
            ++lured;
    }
    EXPECT_NEAR(dragged, kRuns / 2, kRuns / 8);
    EXPECT_NEAR(lured, kRuns / 2, kRuns / 8);

    // A cleverer enemy is never dragged nor lured.
    HexField f;
    SGeneralData* mover = f.Put(BATTLE_SIDE_ATTACKER, 6, 8, 3000, 40);
    SGeneralData* enemy = f.Put(BATTLE_SIDE_DEFENDER, 6, 9, 3000, 80);
    f.b.map.Occupancy(6, 8) |= HEX_BURNING;
    mover->movePoints = 6;
    MoveUnitOneHex(f.b, mover, 4);
    EXPECT_EQ(enemy->hexPosition, HexPosition(6, 9));
}

}  // namespace

namespace {

// A winding corridor of rivers through high mountains, from the destination at (0, 0) to the source at
// (6, 0): down column 0, up column 2, down column 4, up column 6. Most of it burns, so its distances run
// far past a byte; its first hexes are chosen so that one hex lies exactly 250 away.
struct BurningCorridor {
    HexField f;
    std::vector<uint8_t> cells;  // hex indices from the destination to the source

    BurningCorridor() {
        for (uint8_t column = 0; column <= 6; column += 2) {
            for (int i = 0; i < BATTLE_MAP_ROWS; ++i) {
                const int row = (column / 2) % 2 == 0 ? i : BATTLE_MAP_ROWS - 1 - i;
                cells.push_back(static_cast<uint8_t>(HexIndex(column, static_cast<uint8_t>(row))));
            }
            if (column < 6)
                cells.push_back(static_cast<uint8_t>(HexIndex(column + 1, (column / 2) % 2 == 0 ? BATTLE_MAP_ROWS - 1 : 0)));
        }
        for (uint8_t& t : f.b.map.terrain)
            t = HEX_HIGH_MOUNTAIN;
        for (size_t k = 0; k < cells.size(); ++k) {
            const bool plain = k < 2 || k + 4 >= cells.size();
            f.b.map.terrain[cells[k]] = plain ? HEX_PLAIN : HEX_RIVER;
            if (!plain && k >= 4)
                f.b.map.occupancy[cells[k]] |= HEX_BURNING;
        }
        f.b.destinationColumn = 0;
        f.b.destinationRow = 0;
    }
};

TEST(HexMovementTest, DistancesBeyondAByteStayDistancesAndTheWalkFollowsThem) {
    BurningCorridor corridor;
    HexField& f = corridor.f;
    const uint8_t source = corridor.cells.back();
    const uint8_t sc = static_cast<uint8_t>(source % BATTLE_MAP_COLUMNS);
    const uint8_t sr = static_cast<uint8_t>(source / BATTLE_MAP_COLUMNS);
    ASSERT_TRUE(SearchPath(f.b, sc, sr, false));

    // The true distances (each hex costs its own step to enter), never through the source.
    constexpr int kFar = 1 << 20;
    std::array<int, BATTLE_MAP_CELLS> step{};
    std::array<int, BATTLE_MAP_CELLS> distance{};
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        step[i] = GetStepCost(f.b, static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS), static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS), false);
        distance[i] = kFar;
    }
    distance[corridor.cells.front()] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
            if (f.b.map.terrain[i] == HEX_HIGH_MOUNTAIN || i == source || distance[i] == kFar)
                continue;
            for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
                uint8_t c = static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS);
                uint8_t r = static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS);
                if (!GetHexNeighbour(c, r, d))
                    continue;
                const int n = HexIndex(c, r);
                if (f.b.map.terrain[n] != HEX_HIGH_MOUNTAIN && n != source && distance[i] + step[n] < distance[n]) {
                    distance[n] = distance[i] + step[n];
                    changed = true;
                }
            }
        }
    }
    bool exactly250 = false;
    bool beyondAByte = false;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        const uint16_t cost = f.b.pathCosts[i];
        if (f.b.map.terrain[i] == HEX_HIGH_MOUNTAIN) {
            EXPECT_EQ(cost, PATH_IMPASSABLE);
            EXPECT_EQ(f.b.map.cost[i], COST_IMPASSABLE);
            continue;
        }
        if (cost == PATH_UNVISITED) {
            EXPECT_EQ(f.b.map.cost[i], COST_UNVISITED);
            continue;
        }
        EXPECT_EQ(cost, distance[i]) << "hex " << i;
        EXPECT_EQ(f.b.map.cost[i], std::min<int>(distance[i], 249)) << "hex " << i;
        exactly250 = exactly250 || cost == 250;
        beyondAByte = beyondAByte || cost > 255;
    }
    EXPECT_TRUE(exactly250);
    EXPECT_TRUE(beyondAByte);
    EXPECT_EQ(GetPathCost(f.b, sc, sr), PATH_UNVISITED);

    // Every neighbour of the source lies farther than 250, and the unit still walks towards the destination.
    SGeneralData* unit = f.Put(BATTLE_SIDE_ATTACKER, sc, sr);
    unit->movePoints = 6;
    EXPECT_TRUE(WalkUnit(f.b, unit));
    EXPECT_NE(unit->hexPosition, HexPosition(sc, sr));
    EXPECT_GT(GetPathCost(f.b, HexColumn(unit->hexPosition), HexRow(unit->hexPosition)), 250);
}

TEST(HexMovementTest, AUnitShownInAForestIsConcealedUntilItLeaves) {
    HexField f;
    f.Terrain(3, 3, HEX_FOREST);
    f.Terrain(3, 5, HEX_FOREST);
    SGeneralData* hidden = f.Put(BATTLE_SIDE_ATTACKER, 3, 3);
    SGeneralData* open = f.Put(BATTLE_SIDE_ATTACKER, 5, 5);
    EXPECT_NE(f.b.map.Occupancy(3, 3) & HEX_CONCEALED, 0);
    EXPECT_EQ(f.b.map.Occupancy(5, 5) & HEX_CONCEALED, 0);
    // A defender next to the hidden unit only: the hidden one does not count where concealed ones are
    // skipped, and counts where they are counted.
    f.Put(BATTLE_SIDE_DEFENDER, 3, 4);
    EXPECT_FALSE(f.b.HasHostileNeighbour(3, 4, true, true));
    EXPECT_TRUE(f.b.HasHostileNeighbour(3, 4, false, true));
    // Moving: the hex left keeps no mark; the forest entered is concealed, the plain is not.
    MoveUnitTo(f.b, hidden, 2, 3);
    EXPECT_EQ(f.b.map.Occupancy(3, 3) & HEX_CONCEALED, 0);
    EXPECT_EQ(f.b.map.Occupancy(2, 3) & HEX_CONCEALED, 0);
    MoveUnitTo(f.b, open, 3, 5);
    EXPECT_NE(f.b.map.Occupancy(3, 5) & HEX_CONCEALED, 0);
}

TEST(HexMovementTest, APlayerWhoNeverPicksAnEnterableHexEndsTheMove) {
    HexField f;
    SGeneralData* unit = f.Put(BATTLE_SIDE_DEFENDER, 0, 0);
    unit->movePoints = 6;
    // Direction 3 from the corner leaves the map: asked again, for ever unless bounded.
    f.player.directions.assign(100000, 3);
    RunPlayerMove(f.b, unit, NO_DIRECTION);
    EXPECT_EQ(unit->hexPosition, HexPosition(0, 0));
    EXPECT_EQ(unit->movePoints, 6);
    EXPECT_LT(f.player.modes.size(), 1000u);
}

}  // namespace
