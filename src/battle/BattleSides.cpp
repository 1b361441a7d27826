/*
 * Keeps account of a battle's sides: who stands with whom, which units a side has, what they eat,
 * and who has won. Sides 0 and 2 lead coalitions 0 and 1; sides 1 and 3 are allies who may change
 * over. The alliance flags in the supplies give a state of 0-3, and a table turns that state into
 * the members of each coalition. A unit's side is found by searching the four lists, so moving him
 * between lists is what changes his side.
 */
#include "battle/BattleSides.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by alliance state, then by coalition; 255 ends a row. In state 1 side 1 has left side 0
// for side 2, in state 2 side 3 has left side 2 for side 0, and in state 3 both have swapped
// partners.
constexpr uint8_t kCoalitions[4][2][4] = {
    {{0, 1, 255, 255}, {2, 3, 255, 255}},
    {{0, 255, 255, 255}, {1, 2, 3, 255}},
    {{0, 1, 3, 255}, {2, 255, 255, 255}},
    {{0, 3, 255, 255}, {1, 2, 255, 255}},
};

constexpr int MSG_COALITION_CHANGED = 394;

bool IsListedIn(const uint8_t* members, uint8_t side) {
    for (int i = 0; members[i] != 255; ++i) {
        if (members[i] == side)
            return true;
    }
    return false;
}

const char* RulerNameOf(const SBattleSide& side) {
    return side.influence != nullptr && side.influence->ruler != nullptr ? side.influence->ruler->name : "";
}

}  // namespace

uint8_t GetAllianceState(uint8_t allianceFlags) {
    const bool side1 = (allianceFlags & ALLIANCE_SIDE1_CHANGED) != 0;
    const bool side3 = (allianceFlags & ALLIANCE_SIDE3_CHANGED) != 0;
    return side1 && side3 ? 3 : side1 ? 1 : side3 ? 2 : 0;
}

const uint8_t* GetCoalitionMembers(uint8_t allianceState, uint8_t coalition) {
    return kCoalitions[allianceState & 3][coalition & 1];
}

// A side found in neither coalition gives 255, which the counting functions below turn into 0.
uint8_t GetSideCoalition(uint8_t allianceState, uint8_t side) {
    if (IsListedIn(GetCoalitionMembers(allianceState, 0), side))
        return 0;
    return IsListedIn(GetCoalitionMembers(allianceState, 1), side) ? 1 : 255;
}

uint8_t GetUnitSide(CHexBattle& battle, const SGeneralData* unit) {
    if (unit == nullptr)
        return NO_BATTLE_SIDE;
    for (uint8_t side = 0; side < 4; ++side) {
        if (IsGeneralInList(battle.Side(side).units, unit))
            return side;
    }
    return NO_BATTLE_SIDE;
}

// Sides 0 and 2 are opponents in each state; sides 1 and 3 are together only in states 1 and 2,
// when just one of them has changed. Two units of one main side give false here, which is why
// CmdAttack and CmdInfoOnUnit compare the sides first.
bool AreSidesAllied(CHexBattle& battle, const SGeneralData* a, const SGeneralData* b) {
    const uint8_t sideA = GetUnitSide(battle, a);
    const uint8_t sideB = GetUnitSide(battle, b);
    const uint8_t state = GetAllianceState(battle.Supplies().allianceFlags);
    const bool oddA = (sideA & 1) != 0;
    const bool oddB = (sideB & 1) != 0;
    if (!oddA && !oddB)
        return false;
    if (oddA && oddB)
        return state == 1 || state == 2;
    const uint8_t even = oddA ? sideB : sideA;
    const uint8_t odd = oddA ? sideA : sideB;
    if (even == BATTLE_SIDE_DEFENDER)
        return IsListedIn(GetCoalitionMembers(state, 0), odd);
    if (even == BATTLE_SIDE_ATTACKER)
        return IsListedIn(GetCoalitionMembers(state, 1), odd);
    return false;  // a unit in no list belongs to no coalition
}

// Not the mere opposite of AreSidesAllied: a unit of side 1 or 3 may turn on either main side, its
// partner included, whereas a main side may not turn on an ally that still stands with it.
bool MayTurnOn(CHexBattle& battle, const SGeneralData* unit, const SGeneralData* other) {
    const uint8_t side = GetUnitSide(battle, unit);
    const uint8_t otherSide = GetUnitSide(battle, other);
    if (side == otherSide)
        return false;
    const uint8_t state = GetAllianceState(battle.Supplies().allianceFlags);
    const bool odd = (side & 1) != 0;
    const bool otherOdd = (otherSide & 1) != 0;
    if (odd && otherOdd)
        return state == 0 || state == 3;
    if (odd)
        return true;
    return !AreSidesAllied(battle, unit, other);
}

// Does not test whether the two are allied, so CmdAttack does that beforehand. Once a side's
// changed flag is set the answer is false, so a side that has changed cannot betray again.
bool IsBetrayal(CHexBattle& battle, const SGeneralData* unit, const SGeneralData* other) {
    const uint8_t side = GetUnitSide(battle, unit);
    const uint8_t otherSide = GetUnitSide(battle, other);
    if ((side != 1 && side != 3) || (otherSide != 0 && otherSide != 2))
        return false;
    const uint8_t changed = side == 1 ? ALLIANCE_SIDE1_CHANGED : ALLIANCE_SIDE3_CHANGED;
    return (battle.Supplies().allianceFlags & changed) == 0;
}

void ChangeCoalition(CHexBattle& battle, uint8_t sideA, uint8_t sideB, bool betrayed) {
    if (!betrayed || (sideA != 1 && sideA != 3))
        return;
    SBattleSupplies& supplies = battle.Supplies();
    // The flag is set before the markers are placed again, so that they are placed under the new
    // alliance state.
    supplies.allianceFlags |= sideA == 1 ? ALLIANCE_SIDE1_CHANGED : ALLIANCE_SIDE3_CHANGED;
    int steps = 0;
    for (SGeneralData* g = battle.Side(sideA).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (g->hexPosition != HEX_OFF_MAP)
            battle.PlaceMarker(HexColumn(g->hexPosition), HexRow(g->hexPosition), sideA);
    }
    CRunningGame& game = battle.game;
    game.Presenter().PlaySe(SE_UNIT_FALLS);
    orvik_plume::CFixedSizeString<256> text;
    FormatText(text, GetMessageText(MSG_COALITION_CHANGED), RulerNameOf(battle.Side(sideA)), RulerNameOf(battle.Side(sideB)));
    game.Presenter().ShowNotice(text);
    BreakBattleAlliance(game, battle.Side(sideA).influence, battle.Side(sideB).influence);
}

// Clears the alliance in both directions and drops joint fronts: the one b has with a, and those
// that influences with a ruler, a included, have with b.
void BreakBattleAlliance(CRunningGame& game, SInfluenceData* a, SInfluenceData* b) {
    if (a == nullptr || b == nullptr)
        return;
    const uint8_t numberA = game.IndexOf(a);
    const uint8_t numberB = game.IndexOf(b);
    a->SetAllied(numberB, false);
    b->SetAllied(numberA, false);
    if (b->jointFrontPartner == numberA)
        b->jointFrontPartner = NO_INFLUENCE;
    CollectInfluences(game, true, true);
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i) {
        SInfluenceData* influence = game.Influence(i);
        if (influence->ruler != nullptr && influence->jointFrontPartner == numberB)
            influence->jointFrontPartner = NO_INFLUENCE;
    }
}

void SetBattleWinner(CRunningGame& game, uint8_t winner, uint8_t outcome) {
    game.battle.winner = winner;
    game.battle.outcome = outcome;
}

// The first result stands. A later cause does not replace it, and false tells the caller that
// nothing was recorded.
bool DecideBattle(CRunningGame& game, uint8_t winner, uint8_t outcome) {
    if (game.battle.winner != BATTLE_UNDECIDED)
        return false;
    SetBattleWinner(game, winner, outcome);
    return true;
}

void RemoveUnitFromSide(CHexBattle& battle, SGeneralData* unit, uint8_t marker) {
    const uint8_t side = GetUnitSide(battle, unit);
    if (side == NO_BATTLE_SIDE)
        return;
    SGeneralData*& head = battle.Side(side).units;
    const bool wasHead = head == unit;
    // Saved before next is cleared: if this unit was due to come next, his successor takes that
    // place.
    SGeneralData* successor = unit->next;
    if (wasHead) {
        head = successor;
    } else {
        SGeneralData* previous = FindPrevGeneral(head, unit);
        if (previous != nullptr)
            previous->next = successor;
    }
    unit->next = nullptr;
    if (battle.currentUnit == unit)
        battle.currentUnit = nullptr;
    if (battle.nextUnit == unit)
        battle.nextUnit = successor;
    if (!wasHead)
        return;
    // The head is the commander, so only his removal decides the battle here. If he leaves others
    // behind it is the leader-left outcome, if he was the last it is the gone outcome. The winner
    // follows from the marker passed in, and a marker other than these two leaves the result open.
    const bool othersRemain = head != nullptr;
    if (marker == HEX_MARKER_DEFENDER)
        DecideBattle(battle.game, WINNER_ATTACKER, othersRemain ? OUTCOME_DEFENDER_LEADER_LEFT : OUTCOME_DEFENDER_GONE);
    else if (marker == HEX_MARKER_ATTACKER)
        DecideBattle(battle.game, WINNER_DEFENDER, othersRemain ? OUTCOME_ATTACKER_LEADER_LEFT : OUTCOME_ATTACKER_GONE);
}

namespace {

// The general must already be out of his former list, because his next pointer is overwritten and
// would no longer lead to those behind him. A ruler becomes the head and with that the commander;
// others go to the end.
void AppendRulerFirst(CRunningGame& game, SGeneralData*& head, SGeneralData* general) {
    if (general == nullptr)
        return;
    general->next = nullptr;
    if (IsRuler(game, general)) {
        general->next = head;
        head = general;
        return;
    }
    if (head == nullptr)
        head = general;
    else
        LastGeneralInList(head)->next = general;
}

}  // namespace

void AppendToSideList(CRunningGame& game, SBattleSide& side, SGeneralData* general) {
    AppendRulerFirst(game, side.units, general);
}

void AddPrisoner(CRunningGame& game, SBattleSide& side, SGeneralData* general) {
    if (general == nullptr)
        return;
    // Months held go into the low nibble (the months-tied-up counter); the discord nibble stays.
    const int held = std::max(0, 3 + static_cast<int>(LcgBelow(game, 2)) - general->power / 30);
    // Strong generals are held for less time: power 95 takes off 3 and leaves 0 or 1, power 40
    // takes off 1 and leaves 2 or 3. The cap of 15 is the most a nibble holds, and a longer time
    // already in the counter is kept.
    const int months = std::max(general->busy & 0x0F, std::min(held, 15));
    general->busy = static_cast<uint8_t>((general->busy & 0xF0) | months);
    AppendRulerFirst(game, side.prisoners, general);
}

uint32_t SumListSoldiers(const SGeneralData* first, bool onMapOnly) {
    uint32_t sum = 0;
    int steps = 0;
    // The step limit ends the walk even if a list should loop back on itself.
    for (const SGeneralData* g = first; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (!onMapOnly || g->hexPosition != HEX_OFF_MAP)
            sum += g->soldiers;
    }
    return sum;
}

uint32_t GetCoalitionSoldiersOnMap(CHexBattle& battle, uint8_t coalition) {
    const uint8_t* members = GetCoalitionMembers(GetAllianceState(battle.Supplies().allianceFlags), coalition);
    uint32_t sum = 0;
    for (int i = 0; members[i] != 255; ++i)
        sum += SumListSoldiers(battle.Side(members[i]).units, true);
    return sum;
}

// 1000 rice and 6000 soldiers on the map give 200 a day and 1000 / 200 + 1 = 6 days; an empty
// store gives 1. The floor of 1 for a day's use prevents a division by zero when fewer than 30
// soldiers are on the map.
uint32_t GetDaysOfRice(CHexBattle& battle, uint8_t coalition) {
    const int32_t rice = std::max<int32_t>(0, battle.Supplies().rice[coalition & 1]);
    const uint32_t perDay = std::max<uint32_t>(1, GetCoalitionSoldiersOnMap(battle, coalition) / 30);
    return static_cast<uint32_t>(rice) / perDay + 1;
}

uint8_t GetDaysOfRiceByte(CHexBattle& battle, uint8_t coalition) {
    // Capped before the cast, which would otherwise wrap: 300 days would read as 44.
    return static_cast<uint8_t>(std::min<uint32_t>(255, GetDaysOfRice(battle, coalition)));
}

// Counts units on the map and off it. With except given, the answer is how many would remain
// without that unit.
int CountCoalitionUnits(CHexBattle& battle, uint8_t side, const SGeneralData* except) {
    const uint8_t state = GetAllianceState(battle.Supplies().allianceFlags);
    const uint8_t coalition = GetSideCoalition(state, side);
    if (coalition == 255)
        return 0;
    const uint8_t* members = GetCoalitionMembers(state, coalition);
    int count = 0;
    for (int i = 0; members[i] != 255; ++i) {
        int steps = 0;
        for (const SGeneralData* g = battle.Side(members[i]).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
            count += g != except ? 1 : 0;
    }
    return count;
}

// Unlike GetCoalitionSoldiersOnMap, this also counts units that are off the map.
uint32_t CountCoalitionSoldiers(CHexBattle& battle, uint8_t side, const SGeneralData* except) {
    const uint8_t state = GetAllianceState(battle.Supplies().allianceFlags);
    const uint8_t coalition = GetSideCoalition(state, side);
    if (coalition == 255)
        return 0;
    const uint8_t* members = GetCoalitionMembers(state, coalition);
    uint32_t sum = 0;
    for (int i = 0; members[i] != 255; ++i) {
        int steps = 0;
        for (const SGeneralData* g = battle.Side(members[i]).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
            sum += g != except ? g->soldiers : 0;
    }
    return sum;
}

// Does nothing when the country has no record. Without withOccupancy the record keeps the
// occupancy it had before, so the flag has to match the one used for loading.
void SaveCarriedOverBattle(CHexBattle& battle, uint8_t country, bool withOccupancy) {
    SCarriedBattleData* record = battle.game.CarriedBattle(country);
    if (record == nullptr)
        return;
    std::copy(std::begin(battle.Setup().sides), std::end(battle.Setup().sides), record->sides);
    record->supplies = battle.Supplies();
    if (withOccupancy)
        std::memcpy(record->occupancy, battle.map.occupancy, sizeof(record->occupancy));
}

// Overwrites the current sides and supplies with the record's. Without a record the battle stays
// as it was.
void LoadCarriedOverBattle(CHexBattle& battle, uint8_t country, bool withOccupancy) {
    const SCarriedBattleData* record = battle.game.CarriedBattle(country);
    if (record == nullptr)
        return;
    std::copy(std::begin(record->sides), std::end(record->sides), battle.Setup().sides);
    battle.Supplies() = record->supplies;
    if (withOccupancy)
        std::memcpy(battle.map.occupancy, record->occupancy, sizeof(record->occupancy));
}

// Being commander is purely a matter of standing first in the list, so the post passes to the next
// unit when the head is removed, or to a ruler when one joins.
bool IsSideCommander(CHexBattle& battle, const SGeneralData* unit) {
    const uint8_t side = GetUnitSide(battle, unit);
    return side != NO_BATTLE_SIDE && battle.Side(side).units == unit;
}
