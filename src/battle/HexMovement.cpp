/*
 * Moves units across the hex map and works out the way for the computer's units. SearchPath
 * spreads costs outward from the destination into battle.pathCosts, and WalkUnit follows them
 * downhill through MoveUnitOneHex, so a search has to come before a walk. The player's move takes
 * one picked neighbour at a time and pays its own terrain costs. Both kinds of step end with an
 * ambush check when a hostile neighbour is found, after the fire escape or the lure around the hex
 * just left has been settled.
 */
#include "battle/HexMovement.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/HexAttacks.h"
#include "battle/HexBattleFlow.h"
#include "battle/IBattlePlayer.h"
#include "battle/SHexUnitIndex.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int MSG_MOVE_POINTS = 415;
constexpr int MSG_CANNOT_ENTER = 451;
constexpr int MSG_TOO_FEW_POINTS = 452;
constexpr int SE_CANNOT_ENTER = 53;
constexpr uint32_t MOVE_PAUSE_MS = 300;
constexpr int MAX_MOVE_PICKS = 64;  // a player who never picks a hex he may enter ends the move as a cancel

// An unknown terrain value counts as high mountain, which keeps lookups in the seven-row rule
// table within bounds.
uint8_t TerrainKind(const CHexBattle& battle, uint8_t column, uint8_t row) {
    const uint8_t kind = battle.map.terrain[HexIndex(column, row)];
    return kind < HEX_TERRAIN_COUNT ? kind : static_cast<uint8_t>(HEX_HIGH_MOUNTAIN);
}

void PlayMoveSound(CHexBattle& battle, uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row) {
    const uint8_t kind = TerrainKind(battle, column, row);
    if (kind == HEX_FOREST && battle.map.IsTerrain(fromColumn, fromRow, HEX_FOREST))
        return;
    if (kHexTerrainRules[kind].moveSe >= 0)
        battle.game.Presenter().PlaySe(kHexTerrainRules[kind].moveSe);
}

// A neighbour of the old hex, hostile to the mover and less clever than him, is dragged into the fire.
void RunFireEscape(CHexBattle& battle, SGeneralData* mover, uint8_t column, uint8_t row) {
    // The mover has already left: this is his new hex, needed to tell friend from foe, while
    // column and row name the burning hex behind him.
    const uint8_t mc = HexColumn(mover->hexPosition);
    const uint8_t mr = HexRow(mover->hexPosition);
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (!GetHexNeighbour(c, r, d) || battle.map.IsTerrain(c, r, HEX_CASTLE))
            continue;
        SGeneralData* unit = battle.FindUnitAtHex(c, r);
        // The roll comes last, so only an unallied, less clever unit uses up a random number. If
        // it fails the next direction is tried; the first success ends the search.
        if (unit == nullptr || battle.AreHexUnitsAllied(mc, mr, c, r, true) || unit->intellect >= mover->intellect ||
            !RollPercent(battle.game, 50))
            continue;
        const uint8_t step = GetHexDirection(c, r, column, row);
        MoveUnitTo(battle, unit, column, row);
        if (!SufferFireDamage(battle, unit, FIRE_RATE_SMALL))
            CheckAmbushAhead(battle, step, column, row, mover);
        return;
    }
}

// The enemy in the lure direction from the mover's old hex may follow into it.
void RunLure(CHexBattle& battle, SGeneralData* mover, uint8_t column, uint8_t row, uint8_t direction) {
    uint8_t c = column;
    uint8_t r = row;
    if (!GetHexNeighbour(c, r, direction))
        return;
    SGeneralData* unit = battle.FindUnitAtHex(c, r);
    // Equal intellect is enough here, unlike in the fire escape: at 70 against 70 a unit can be
    // lured but not dragged into the fire.
    if (unit == nullptr || mover->intellect < unit->intellect || battle.map.IsTerrain(c, r, HEX_CASTLE) ||
        !RollPercent(battle.game, 50))
        return;
    const uint8_t step = GetHexDirection(c, r, column, row);
    MoveUnitTo(battle, unit, column, row);
    // The hex left behind need not burn, so fire is tested first; a true result from the damage
    // skips the ambush check.
    if (battle.map.IsBurning(column, row) && SufferFireDamage(battle, unit, FIRE_RATE_SMALL))
        return;
    CheckAmbushAhead(battle, step, column, row, mover);
}

bool IsSideHead(CHexBattle& battle, const SGeneralData* unit, uint8_t side) { return battle.Side(side).units == unit; }

}  // namespace

void AddWaitPoint(SGeneralData* unit) {
    if (unit != nullptr && unit->movePoints < 6)
        ++unit->movePoints;
}

bool MoveUnitOneHex(CHexBattle& battle, SGeneralData* unit, uint8_t direction) {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return false;
    const uint8_t oc = HexColumn(unit->hexPosition);
    const uint8_t orow = HexRow(unit->hexPosition);
    // Read before the move because it concerns the hex being left, which must burn, not be the
    // castle and have a hostile neighbour.
    const bool fireEscape = battle.map.IsBurning(oc, orow) && !battle.map.IsTerrain(oc, orow, HEX_CASTLE) &&
                            battle.HasHostileNeighbour(oc, orow, true, true);
    uint8_t c = oc;
    uint8_t r = orow;
    if (!GetHexNeighbour(c, r, direction) || battle.CanEnterHex(c, r, unit->movePoints))
        return false;
    PlayMoveSound(battle, oc, orow, c, r);
    if (!battle.game.settings.fastMode)
        battle.game.Pump().WaitMilliseconds(MOVE_PAUSE_MS);
    const uint8_t cost = kHexTerrainRules[TerrainKind(battle, c, r)].computerMoveCost;
    // Taking at most what is left keeps the byte from wrapping: 2 points against a cost of 3 leave
    // 0, not 255.
    unit->movePoints = static_cast<uint8_t>(unit->movePoints - std::min(unit->movePoints, cost));
    MoveUnitTo(battle, unit, c, r);
    if (fireEscape)
        RunFireEscape(battle, unit, oc, orow);
    // The position is read again because the fire escape hands the mover to an ambush check; once
    // off the map he has no neighbours to test.
    if (unit->hexPosition == HEX_OFF_MAP)
        return false;
    // False here means stop, not refused: the step has been made and paid for.
    if (battle.HasHostileNeighbour(c, r, false, true)) {
        CheckAmbushAhead(battle, direction, c, r, nullptr);
        return false;
    }
    battle.acted = true;
    return true;
}

void RunPlayerMove(CHexBattle& battle, SGeneralData* unit, uint8_t lureDirection) {
    CRunningGame& game = battle.game;
    IRulesPresenter& presenter = game.Presenter();
    // The lowest playerMoveCost is 2, for a plain, so with fewer points no hex can be entered.
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP || unit->movePoints < 2)
        return;
    bool firstStep = true;
    for (int picks = 0; unit->movePoints >= 2 && unit->hexPosition != HEX_OFF_MAP; ++picks) {
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_MOVE_POINTS), static_cast<uint32_t>(unit->movePoints));
        ShowMainMessage(game, text.GetBuffer());
        const uint8_t oc = HexColumn(unit->hexPosition);
        const uint8_t orow = HexRow(unit->hexPosition);
        const uint8_t direction = picks < MAX_MOVE_PICKS
                                      ? battle.player->PickDirection(battle, unit, oc, orow, DIRECTION_PICK_ENTERABLE)
                                      : NO_DIRECTION;
        // Covers both the cancel value 13 and NO_DIRECTION, 255.
        if (direction >= HEX_DIRECTIONS) {
            ShowUnitStatusLine(battle, unit);
            return;
        }
        uint8_t c = oc;
        uint8_t r = orow;
        if (!GetHexNeighbour(c, r, direction))
            continue;  // outside the map: asked again
        bool hiddenEnemy = false;
        const uint8_t kind = TerrainKind(battle, c, r);
        if (kind == HEX_HIGH_MOUNTAIN || battle.map.MarkerAt(c, r) != 0 || battle.map.IsBurning(c, r)) {
            // A hidden enemy turns the refusal into an ambush: no points are paid, MoveUnitTo is
            // not called and the move ends.
            hiddenEnemy = battle.IsHostileUnitOnKind1Hex(oc, orow, c, r);
            if (!hiddenEnemy) {
                presenter.PlaySe(SE_CANNOT_ENTER);
                presenter.ShowNotice(GetMessageText(MSG_CANNOT_ENTER));
                continue;
            }
        } else {
            const uint8_t cost = kHexTerrainRules[kind].playerMoveCost;
            // With 7 points a forest leaves 4 and a plain then 2; a second forest, at 3, is
            // refused and the player is asked again.
            if (unit->movePoints < cost) {
                presenter.PlaySe(SE_REFUSED);
                presenter.ShowNotice(GetMessageText(MSG_TOO_FEW_POINTS));
                continue;
            }
            unit->movePoints = static_cast<uint8_t>(unit->movePoints - cost);
        }
        battle.acted = true;
        PlayMoveSound(battle, oc, orow, c, r);
        if (hiddenEnemy) {
            Ambush(battle, battle.FindUnitAtHex(c, r), unit);
            return;
        }
        MoveUnitTo(battle, unit, c, r);
        // The lure belongs to the first completed step, so refused picks before it leave it
        // pending. It runs after the move because the lured unit needs the hex just vacated.
        if (firstStep && lureDirection < HEX_DIRECTIONS)
            RunLure(battle, unit, oc, orow, lureDirection);
        firstStep = false;
        if (battle.HasHostileNeighbour(c, r, false, true)) {
            CheckAmbushAhead(battle, direction, c, r, nullptr);
            return;
        }
        lureDirection = NO_DIRECTION;
    }
}

uint16_t GetPathCost(const CHexBattle& battle, uint8_t column, uint8_t row) {
    // Reading off the map as impassable keeps the index inside the array.
    return IsOnHexMap(column, row) ? battle.pathCosts[HexIndex(column, row)] : PATH_IMPASSABLE;
}

namespace {

// The step cost with the unit index of the search.
int StepCost(CHexBattle& battle, const SHexUnitIndex& index, uint8_t column, uint8_t row, bool countUnits) {
    const int i = HexIndex(column, row);
    int cost = kHexTerrainRules[TerrainKind(battle, column, row)].pathCost;
    if ((battle.map.occupancy[i] & HEX_BURNING) != 0)
        cost += 6;
    const SGeneralData* unit = index.units[i];
    // Empty hexes stop here, so the surcharges below fall on occupied ones alone.
    if (!countUnits || unit == nullptr)
        return cost;
    const SGeneralData* current = battle.currentUnit;
    const uint8_t influence = current != nullptr ? current->influence : 255;
    // Another influence costs by strength: 5000 soldiers add 5000 / 2000 + 3 = 5, so a plain comes
    // to 6. Allies under another influence are counted the same way.
    if (unit->influence != influence) {
        cost += unit->soldiers / 2000 + 3;
    } else if (index.HasHostileNeighbour(battle.map.occupancy, column, row, column, row, true)) {
        cost += 10;
    } else {
        // A side's head is dearer to pass than his followers, though still cheaper than a unit
        // with an enemy beside it.
        cost += IsSideHead(battle, unit, index.sides[i]) ? 7 : 1;
    }
    // An enemy hidden in a forest from the current unit, on the hex or next to it.
    const uint8_t cc = current != nullptr ? HexColumn(current->hexPosition) : 255;
    const uint8_t cr = current != nullptr ? HexRow(current->hexPosition) : 255;
    auto hiddenAt = [&](uint8_t c, uint8_t r) {
        return battle.map.IsTerrain(c, r, HEX_FOREST) && index.At(c, r) != nullptr && !index.AreAllied(cc, cr, c, r);
    };
    // The hex is tested first, then its neighbours until one matches, so several hidden enemies
    // still add 5 only once.
    bool hidden = hiddenAt(column, row);
    for (uint8_t d = 0; d < HEX_DIRECTIONS && !hidden; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        hidden = GetHexNeighbour(c, r, d) && hiddenAt(c, r);
    }
    return hidden ? cost + 5 : cost;
}

}  // namespace

int GetStepCost(CHexBattle& battle, uint8_t column, uint8_t row, bool countUnits) {
    // Built afresh for this one query. SearchPath builds its index once and calls StepCost
    // directly, which holds as long as no unit moves during the search.
    SHexUnitIndex index;
    index.Build(battle);
    return StepCost(battle, index, column, row, countUnits);
}

bool SearchPath(CHexBattle& battle, uint8_t sourceColumn, uint8_t sourceRow, bool countUnits) {
    uint16_t* cost = battle.pathCosts;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i)
        cost[i] = battle.map.terrain[i] == HEX_HIGH_MOUNTAIN ? PATH_IMPASSABLE : PATH_UNVISITED;
    const uint8_t dc = battle.destinationColumn;
    const uint8_t dr = battle.destinationRow;
    bool found = false;
    if (IsOnHexMap(sourceColumn, sourceRow) && IsOnHexMap(dc, dr)) {
        // The source is opened even on a high mountain. The destination is set afterwards, so 0
        // stands when both are the same hex.
        cost[HexIndex(sourceColumn, sourceRow)] = PATH_UNVISITED;
        cost[HexIndex(dc, dr)] = 0;
        SHexUnitIndex& index = battle.unitIndex;
        index.Build(battle);
        // The queue in ascending cost order; every hex enters it once, so a plain array serves.
        uint8_t queue[BATTLE_MAP_CELLS];
        int head = 0;
        int tail = 0;
        // Cell numbers run from 0 to 155 and fit a byte; 44 is column 44 % 13 = 5, row 44 / 13 =
        // 3.
        queue[tail++] = static_cast<uint8_t>(HexIndex(dc, dr));
        while (head < tail && !found) {
            const uint8_t at = queue[head++];
            const uint8_t ac = static_cast<uint8_t>(at % BATTLE_MAP_COLUMNS);
            const uint8_t ar = static_cast<uint8_t>(at / BATTLE_MAP_COLUMNS);
            for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
                uint8_t c = ac;
                uint8_t r = ar;
                if (!GetHexNeighbour(c, r, d))
                    continue;
                // Hexes leave the queue cheapest first, so the first one to touch the source is
                // its cheapest next step. The source itself gets no distance, and the break leaves
                // only the neighbour loop; found ends the outer one.
                if (c == sourceColumn && r == sourceRow) {
                    found = true;
                    break;
                }
                const int i = HexIndex(c, r);
                // One visit is enough: the step cost depends on the hex entered, not on the side
                // it is entered from, so the first hex to reach it also gives its lowest total.
                if (cost[i] != PATH_UNVISITED)
                    continue;
                cost[i] = static_cast<uint16_t>(
                    std::min<int>(cost[at] + StepCost(battle, index, c, r, countUnits), PATH_COST_MAX));
                // After every entry whose cost is not greater: equal costs keep their order.
                int place = tail;
                // With 2, 3, 3, 5 waiting, a new 3 goes between the second 3 and the 5.
                while (place > head && cost[queue[place - 1]] > cost[i])
                    --place;
                std::memmove(queue + place + 1, queue + place, static_cast<size_t>(tail - place));
                queue[place] = static_cast<uint8_t>(i);
                ++tail;
            }
        }
    }
    // The byte layer keeps the markers and holds longer distances at 249.
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        // A distance of 300 becomes 249 here, but WalkUnit reads the wide layer and still tells
        // such distances apart.
        if (cost[i] == PATH_UNVISITED)
            battle.map.cost[i] = COST_UNVISITED;
        else if (cost[i] == PATH_IMPASSABLE)
            battle.map.cost[i] = COST_IMPASSABLE;
        else
            battle.map.cost[i] = static_cast<uint8_t>(std::min<uint16_t>(cost[i], COST_UNVISITED - 1));
    }
    return found;
}

bool WalkUnit(CHexBattle& battle, SGeneralData* unit) {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return false;
    const uint8_t start = unit->movePoints;
    // Equal costs allow sideways steps, so the number of steps is bounded as well.
    for (int steps = 0; steps < BATTLE_MAP_CELLS && unit->hexPosition != HEX_OFF_MAP; ++steps) {
        const uint8_t c = HexColumn(unit->hexPosition);
        const uint8_t r = HexRow(unit->hexPosition);
        // At the source of a search this is PATH_UNVISITED, so a neighbour with a distance counts
        // as downhill, while PATH_IMPASSABLE lies above it and is not chosen.
        uint16_t best = GetPathCost(battle, c, r);
        if (best == 0)
            break;
        uint8_t chosen = NO_DIRECTION;
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t nc = c;
            uint8_t nr = r;
            if (!GetHexNeighbour(nc, nr, d))
                continue;
            const uint16_t cost = GetPathCost(battle, nc, nr);
            // Ties are rolled one after another, which favours later directions: of three
            // neighbours tied at 4 below a hex of 6, the first two are taken a quarter of the time
            // each and the last one half.
            if (cost < best || (cost == best && RollPercent(battle.game, 50))) {
                best = cost;
                chosen = d;
            }
        }
        if (chosen == NO_DIRECTION || !MoveUnitOneHex(battle, unit, chosen))
            break;
    }
    // Judged by points spent, since MoveUnitOneHex also answers false after a step that ended
    // beside an enemy.
    return unit->movePoints < start;
}
