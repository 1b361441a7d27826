/*
 * Plays one side's turn for the computer. It first gives both coalitions a stance from rice,
 * strength and escape routes, then takes the side's units in list order: each gets a destination
 * and walks, and one that did not walk may retreat, bribe, attack or wait. The steps pass their
 * choices on through fields of CHexBattle such as the destination, targetUnit, attackKind and
 * stances. Stances must therefore be computed before a destination is chosen, and the destination
 * before the path search.
 */
#include "battle/ComputerSideTurn.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/Betrayal.h"
#include "battle/Deployment.h"
#include "battle/HexAttacks.h"
#include "battle/HexBattleFlow.h"
#include "battle/HexMovement.h"
#include "battle/IBattlePlayer.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MSG_RULER_FORCES = 224;
constexpr int MSG_UNIT_ACTS = 379;
constexpr uint32_t ACTION_PAUSE_MS = 300;
// Percent chances of a fire attack, indexed by personality type 0 to 5; the last slot, 40, serves
// the units of coalition 1 whatever their type. A type 3 defender gets 20, for example.
constexpr uint8_t kFireChances[7] = {50, 60, 80, 20, 70, 30, 40};

struct SHex {
    uint8_t column;
    uint8_t row;
};

SHex HexOf(const SGeneralData* unit) { return {HexColumn(unit->hexPosition), HexRow(unit->hexPosition)}; }
bool OnMap(const SGeneralData* unit) { return unit != nullptr && unit->hexPosition != HEX_OFF_MAP; }

bool AreNeighbours(const SGeneralData* a, const SGeneralData* b) {
    if (!OnMap(a) || !OnMap(b))
        return false;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        // GetHexNeighbour overwrites the coordinates it is given, so they are read afresh for each
        // direction; moving them out of the loop would walk a path instead of circling the hex.
        uint8_t c = HexColumn(a->hexPosition);
        uint8_t r = HexRow(a->hexPosition);
        if (GetHexNeighbour(c, r, d) && HexPosition(c, r) == b->hexPosition)
            return true;
    }
    return false;
}

// The AreNeighbours test for bare positions. Either one being off the map gives false, so callers
// may pass castleHex without first checking that there is a castle.
bool IsNextToHex(uint8_t position, uint8_t target) {
    if (position == HEX_OFF_MAP || target == HEX_OFF_MAP)
        return false;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = HexColumn(position);
        uint8_t r = HexRow(position);
        if (GetHexNeighbour(c, r, d) && HexPosition(c, r) == target)
            return true;
    }
    return false;
}

// Hexes within 2 steps of a hex (not the hex itself), in discovery order.
std::vector<uint8_t> HexesWithinTwo(uint8_t position) {
    std::vector<uint8_t> out;
    auto add = [&](uint8_t p) {
        if (p != position && std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    };
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = HexColumn(position);
        uint8_t r = HexRow(position);
        if (GetHexNeighbour(c, r, d))
            add(HexPosition(c, r));
    }
    // The count is fixed here because add grows the list during the second pass. Looping to the
    // live size would carry on from each new hex and spread over the whole map.
    const size_t first = out.size();
    for (size_t i = 0; i < first; ++i) {
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = HexColumn(out[i]);
            uint8_t r = HexRow(out[i]);
            if (GetHexNeighbour(c, r, d))
                add(HexPosition(c, r));
        }
    }
    return out;
}

// Only the count matters here; the list exists because the collector needs somewhere to write. A
// null unit has no way out, which covers a coalition whose main side is empty.
bool HasEscapeCountry(CHexBattle& battle, const SGeneralData* unit) {
    SCountryData* list[6] = {};
    return unit != nullptr && CollectEscapeCountries(battle, unit, list) > 0;
}

// The commander is simply the first unit in the list of the coalition's main side, so this is null
// when that list is empty, and the unit returned may still be off the map.
SGeneralData* CommanderOf(CHexBattle& battle, uint8_t coalition) { return battle.Side(MainSideOf(coalition)).units; }

// Either condition is enough: 2 move points with training 21 passes, 2 move points with training
// 20 does not.
bool CanMoveNow(const SGeneralData* unit) { return unit->movePoints > 2 || unit->training > 20; }

// Gives 0 both for an empty castle and for a battle without one, so a caller that goes on to use
// castleHex must rule out HEX_OFF_MAP separately, as MayEnter does.
uint8_t CastleMarker(CHexBattle& battle) {
    return battle.castleHex == HEX_OFF_MAP ? 0 : battle.map.MarkerAt(HexColumn(battle.castleHex), HexRow(battle.castleHex));
}

bool MayEnter(CHexBattle& battle, const SGeneralData* unit, uint8_t position) {
    // A non-zero result from CanEnterHex counts as a refusal, here as in PlanPullBack, hence the
    // negation.
    return position != HEX_OFF_MAP && !battle.CanEnterHex(HexColumn(position), HexRow(position), unit->movePoints);
}

void SetDestination(CHexBattle& battle, uint8_t position) {
    battle.destinationColumn = HexColumn(position);
    battle.destinationRow = HexRow(position);
}

// Burning hex: the castle, else a neighbour next to the castle, else any enterable neighbour, in the wind's
// closeness order. True when it found one.
bool FindWayOutOfFire(CHexBattle& battle, SGeneralData* unit) {
    // The castle need not be adjacent; it is set as the goal from anywhere on the map as long as
    // it is empty and open to the unit.
    if (CastleMarker(battle) == 0 && MayEnter(battle, unit, battle.castleHex)) {
        SetDestination(battle, battle.castleHex);
        return true;
    }
    const uint8_t wind = battle.Supplies().wind;
    // Pass 0 accepts only hexes beside the castle, pass 1 any open neighbour. Without a castle
    // IsNextToHex is false throughout, so pass 1 alone decides. If both fail, the destination is
    // left as it was.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint8_t rank = 0; rank < HEX_DIRECTIONS; ++rank) {
            SHex h = HexOf(unit);
            if (!GetHexNeighbour(h.column, h.row, GetDirectionByCloseness(wind, rank, battle.game.lists.directionOrder)))
                continue;
            const uint8_t p = HexPosition(h.column, h.row);
            if (MayEnter(battle, unit, p) && (pass == 1 || IsNextToHex(p, battle.castleHex))) {
                SetDestination(battle, p);
                return true;
            }
        }
    }
    return false;
}

// Up to 3 steps, each to the enterable neighbour with the fewest neighbours hostile to the unit.
void PlanPullBack(CHexBattle& battle, SGeneralData* unit) {
    SHex from = HexOf(unit);
    uint8_t last = unit->hexPosition;
    for (int step = 0; step < 3; ++step) {
        // Starts above the six hostile neighbours a hex can have, so the first open neighbour is
        // taken whatever its count. Later ones need a strictly lower count, so a tie goes to the
        // lower direction number.
        int best = 7;
        uint8_t chosen = HEX_OFF_MAP;
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = from.column;
            uint8_t r = from.row;
            if (!GetHexNeighbour(c, r, d) || battle.CanEnterHex(c, r, unit->movePoints))
                continue;
            // The unit has not really moved, so its present hex says whose enemies to count while
            // c and r run ahead along the planned steps.
            const SHex u = HexOf(unit);
            const int hostile = battle.CountHostileNeighbours(u.column, u.row, c, r);
            if (hostile < best) {
                best = hostile;
                chosen = HexPosition(c, r);
            }
        }
        // With no open neighbour the plan ends at the last hex reached; on the first step that is
        // the unit's own hex, which means staying.
        if (chosen == HEX_OFF_MAP)
            break;
        last = chosen;
        from = {HexColumn(chosen), HexRow(chosen)};
    }
    // Only the end point is stored. The steps themselves are forgotten, and SearchPath looks for
    // the route later.
    SetDestination(battle, last);
}

// A random unit of the attacker's coalition next to the hex; HEX_OFF_MAP when none, with the last direction
// tried in lastTried.
uint8_t RandomEnemyNextTo(CHexBattle& battle, uint8_t position, bool enemyOfDefender, uint8_t& lastTried) {
    // A random start followed by a full circle reaches each direction once: starting at 4 the
    // order is 4, 5, 0, 1, 2, 3. The first match wins.
    const uint8_t start = static_cast<uint8_t>(RandMod(battle.game, HEX_DIRECTIONS));
    lastTried = position;
    for (uint8_t i = 0; i < HEX_DIRECTIONS; ++i) {
        uint8_t c = HexColumn(position);
        uint8_t r = HexRow(position);
        const bool exists = GetHexNeighbour(c, r, static_cast<uint8_t>((start + i) % HEX_DIRECTIONS));
        lastTried = exists ? HexPosition(c, r) : position;
        const uint8_t marker = exists ? battle.map.MarkerAt(c, r) : 0;
        // With the flag true this accepts markers of the attacker's coalition, with false any
        // other occupied hex. That is how AttackerRule uses the same search to find defenders
        // around its own commander.
        if (marker != 0 && IsAttackerCoalitionMarker(marker) == enemyOfDefender)
            return HexPosition(c, r);
    }
    return HEX_OFF_MAP;
}

// A random unit within 2 hexes of the castle not in a forest; anyCoalition counts every unit.
uint8_t RandomEnemyNearCastle(CHexBattle& battle, bool anyCoalition) {
    // The castle must be on the map, as its position is used here unchecked; ChooseDestination and
    // DecideAttack both test that before they get this far.
    std::vector<uint8_t> found;
    for (uint8_t p : HexesWithinTwo(battle.castleHex)) {
        const uint8_t marker = battle.map.MarkerAt(HexColumn(p), HexRow(p));
        if (marker != 0 && (anyCoalition || IsAttackerCoalitionMarker(marker)) && !battle.map.IsTerrain(HexColumn(p), HexRow(p), HEX_FOREST))
            found.push_back(p);
    }
    // Leaving before the draw keeps RandMod from being asked for a range of 0 and uses up no
    // random number.
    if (found.empty())
        return HEX_OFF_MAP;
    return found[RandMod(battle.game, static_cast<uint32_t>(found.size()))];
}

// An empty or absent castle counts as INT32_MAX, so in AttackerRule the defender's commander then
// looks like the weaker goal. Otherwise every 50 soldiers add a point: attack value 80 with 4000
// soldiers gives 80 + 80 = 160.
int CastleStrength(CHexBattle& battle) {
    if (battle.castleHex == HEX_OFF_MAP)
        return INT32_MAX;
    const SGeneralData* occupant = battle.FindUnitAtHex(HexColumn(battle.castleHex), HexRow(battle.castleHex));
    return occupant == nullptr ? INT32_MAX : GetAttackValue(occupant) + occupant->soldiers / 50;
}

// A unit of the attacker's coalition stands next to the castle.
bool CastleHasHostileNeighbour(CHexBattle& battle) {
    const uint8_t castle = battle.castleHex;
    for (uint8_t d = 0; castle != HEX_OFF_MAP && d < HEX_DIRECTIONS; ++d) {
        uint8_t c = HexColumn(castle);
        uint8_t r = HexRow(castle);
        const uint8_t marker = GetHexNeighbour(c, r, d) ? battle.map.MarkerAt(c, r) : 0;
        if (marker != 0 && IsAttackerCoalitionMarker(marker))
            return true;
    }
    return false;
}

// Sets the castle as the goal and then lets the first matching case replace or confirm it: a weak
// commander pulling back, holding or filling the castle, hunting the enemy commander, relieving
// the castle, attacking near it, or standing still. The order is the priority, so moving a case
// changes what units do.
void DefenderRule(CHexBattle& battle, SGeneralData* unit) {
    const SHex u = HexOf(unit);
    const uint8_t castle = battle.castleHex;
    SetDestination(battle, castle);
    const bool nextToCastle = IsNextToHex(unit->hexPosition, castle);
    const bool hostileNear = battle.HasHostileNeighbour(u.column, u.row, true, true);
    if (IsSideCommander(battle, unit) && unit->soldiers < 2000 && hostileNear &&
        !battle.map.IsBurning(HexColumn(castle), HexRow(castle))) {
        int steps = 0;
        // The commander pulls back only if a later unit in its list stands beside the castle with
        // over 5000 soldiers and can move. The step cap ends the walk even if the links form a
        // circle.
        for (SGeneralData* g = unit->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            if (IsNextToHex(g->hexPosition, castle) && g->soldiers > 5000 && CanMoveNow(g)) {
                PlanPullBack(battle, unit);
                return;
            }
        }
    }
    if (unit->hexPosition == castle) {
        SetDestination(battle, unit->hexPosition);
        return;
    }
    // The goal is still the castle from the top of the function, so returning here sends the unit
    // in.
    if (CastleMarker(battle) == 0 && nextToCastle)
        return;
    SGeneralData* enemyCommander = CommanderOf(battle, 1);
    const bool assault = (unit->flags & GENERAL_FLAG_ASSAULT) != 0;
    // Two ways to go for the enemy commander. A unit with the assault flag that is away from the
    // castle may do so if that commander has under 2000 soldiers and fewer than the unit: 3000
    // against 1500 goes, against 2000 does not. Units that do not command a side need only the
    // flag or an attacker in STANCE_ATTACK.
    if (OnMap(enemyCommander) &&
        ((!nextToCastle && enemyCommander->soldiers < 2000 && enemyCommander->soldiers < unit->soldiers && assault) ||
         (!IsSideCommander(battle, unit) && (assault || battle.stances[1] == STANCE_ATTACK)))) {
        SetDestination(battle, enemyCommander->hexPosition);
        return;
    }
    uint8_t lastTried = castle;
    const bool castleBesieged = CastleHasHostileNeighbour(battle);
    // A unit already beside both an enemy and the castle stays out of this case, as does one
    // touching the enemy commander; the rest head for a random attacker at the castle.
    if (castleBesieged && (!hostileNear || !nextToCastle) && !AreNeighbours(unit, enemyCommander)) {
        const uint8_t enemy = RandomEnemyNextTo(battle, castle, true, lastTried);
        SetDestination(battle, enemy != HEX_OFF_MAP ? enemy : lastTried);
        return;
    }
    if (!hostileNear) {
        const uint8_t enemy = RandomEnemyNearCastle(battle, false);
        if (enemy != HEX_OFF_MAP) {
            SetDestination(battle, enemy);
            return;
        }
    }
    // In contact or in a forest the unit keeps its place; otherwise the castle remains the goal.
    if (hostileNear || battle.map.IsTerrain(u.column, u.row, HEX_FOREST))
        SetDestination(battle, unit->hexPosition);
}

// Starts from the castle as the goal, as DefenderRule does, so each plain return means marching on
// the castle. STANCE_ATTACK has its own branch that gathers units round their commander; the other
// stances weigh the defender's commander against the castle and may shift units that already stand
// beside it.
void AttackerRule(CHexBattle& battle, SGeneralData* unit) {
    const uint8_t castle = battle.castleHex;
    SetDestination(battle, castle);
    const bool nextToCastle = IsNextToHex(unit->hexPosition, castle);
    const bool castleBurning = battle.map.IsBurning(HexColumn(castle), HexRow(castle));
    const bool canAssault = !castleBurning && nextToCastle && CanMoveNow(unit);
    // Coalition 1 is the attacker's own, so this is its own commander. Units head for him, or for
    // a random defender beside him if he is in contact; with him off the map they keep the castle
    // as their goal.
    if (battle.stances[1] == STANCE_ATTACK) {
        if (canAssault && CastleMarker(battle) == 0)
            return;
        SGeneralData* commander = CommanderOf(battle, 1);
        if (!OnMap(commander))
            return;
        SetDestination(battle, commander->hexPosition);
        const SHex c = HexOf(commander);
        if (battle.HasHostileNeighbour(c.column, c.row, true, true)) {
            uint8_t lastTried = commander->hexPosition;
            const uint8_t enemy = RandomEnemyNextTo(battle, commander->hexPosition, false, lastTried);
            if (enemy != HEX_OFF_MAP)
                SetDestination(battle, enemy);
        }
        return;
    }
    SGeneralData* defenderCommander = CommanderOf(battle, 0);
    // The defender's commander is preferred while he is outside the castle and scores below its
    // occupant. With attack value 70 and 3000 soldiers he scores 130, so a castle at 160 is passed
    // over for him. A unit ready to assault the castle skips this.
    if (OnMap(defenderCommander) && defenderCommander->hexPosition != castle && !canAssault &&
        GetAttackValue(defenderCommander) + defenderCommander->soldiers / 50 < CastleStrength(battle)) {
        SetDestination(battle, defenderCommander->hexPosition);
        return;
    }
    if (!nextToCastle)
        return;
    bool someoneAway = false;
    // All four lists are read and filtered by coalition, because an ally can change coalition
    // during the battle while its units stay in a list of their own.
    for (const uint8_t side : {BATTLE_SIDE_DEFENDER, BATTLE_SIDE_DEFENDER_ALLY, BATTLE_SIDE_ATTACKER, BATTLE_SIDE_ATTACKER_ALLY}) {
        int steps = 0;
        for (SGeneralData* g = battle.Side(side).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            if (OnMap(g) && GetUnitCoalition(battle, g) == 1 && !IsNextToHex(g->hexPosition, castle))
                someoneAway = true;
        }
    }
    const SHex u = HexOf(unit);
    // The roll comes last, so it is made only when some attacker is still away from the castle and
    // this unit has an ally beside it. In 60 of 100 such cases the goal stays the castle.
    if (!someoneAway || !battle.HasAlliedNeighbour(u.column, u.row) || !RollPercent(battle.game, 40))
        return;
    if (CastleMarker(battle) == 0 && MayEnter(battle, unit, castle))
        return;
    // Picks the castle neighbour closest to the wind's direction that exists on the map, without
    // looking at who stands there.
    for (uint8_t rank = 0; rank < HEX_DIRECTIONS; ++rank) {
        uint8_t c = HexColumn(castle);
        uint8_t r = HexRow(castle);
        if (GetHexNeighbour(c, r, GetDirectionByCloseness(battle.Supplies().wind, rank, battle.game.lists.directionOrder))) {
            SetDestination(battle, HexPosition(c, r));
            return;
        }
    }
}

int CountListUnits(const SGeneralData* head) {
    int n = 0;
    for (; head != nullptr && n < GENERAL_COUNT; head = head->next)
        ++n;
    return n;
}

void Announce(CHexBattle& battle, SGeneralData* unit) {
    // The word follows the unit's coalition, not the side whose turn it is. A missing influence or
    // ruler leaves the name empty instead of reading through a null pointer.
    const bool attacker = GetUnitCoalition(battle, unit) == 1;
    const SInfluenceData* influence = battle.game.InfluenceOf(unit);
    orvik_plume::CFixedSizeString<128> forces;
    FormatText(forces, GetMessageText(MSG_RULER_FORCES),
               influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "");
    orvik_plume::CFixedSizeString<128> acts;
    FormatText(acts, GetMessageText(MSG_UNIT_ACTS), unit->name);
    orvik_plume::CFixedSizeString<256> first;
    FormatText(first, "%s%s", GetMessageText(attacker ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD), forces.GetBuffer());
    orvik_plume::CFixedSizeString<512> text;
    FormatText(text, "%s\n%s", first.GetBuffer(), acts.GetBuffer());
    ShowMainMessage(battle.game, text.GetBuffer());
}

}  // namespace


// Sorts a general into types 0 to 5, which index kFireChances and steer PassesFireTest. The two
// tests on both values must come first, or a general with 80 and 80 would end as type 2. Intellect
// 75 with power 60 gives 2, and 60 with 60 gives 5, since a tie is not "less than".
uint8_t GetPersonalityType(const SGeneralData* general) {
    const int i = general->intellect;
    const int p = general->power;
    if (i > 70 && p > 70)
        return 0;
    if (i < 50 && p < 50)
        return 1;
    if (i > 70)
        return 2;
    if (p > 70)
        return 3;
    return p < i ? 4 : 5;
}

// Multiplies the number of units by the sum of their averages, with each division rounded down
// first. Three units with 6000 soldiers, 210 power and 180 intellect in all score 3 * (40 + 70 +
// 60) = 510. An exFlag3 of 1 adds 20 power. The member list ends at 255.
uint32_t GetCoalitionScore(CHexBattle& battle, uint8_t coalition) {
    const uint8_t* members = GetCoalitionMembers(GetAllianceState(battle.Supplies().allianceFlags), coalition);
    uint32_t n = 0;
    uint32_t soldiers = 0;
    uint32_t power = 0;
    uint32_t intellect = 0;
    for (int i = 0; members[i] != 255; ++i) {
        int steps = 0;
        for (const SGeneralData* g = battle.Side(members[i]).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            ++n;
            soldiers += g->soldiers;
            power += g->power + (g->exFlag3 == 1 ? 20u : 0u);
            intellect += g->intellect;
        }
    }
    // Guards the divisions below against a coalition without units.
    if (n == 0)
        return 0;
    return n * (soldiers / n / 50 + power / n + intellect / n);
}

// Gives coalition 0, the defender, and coalition 1 their stances afresh. Retreat is tested first
// and needs an escape country; after that, days of rice against the days left decide, and strength
// settles the rest. The result drives destinations, retreats and charges for the whole side turn.
void ComputeStances(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    const int day = battle.day;
    const int m = 30 - day;
    for (uint8_t j = 0; j < 2; ++j) {
        const uint8_t k = static_cast<uint8_t>(1 - j);
        const int dj = GetDaysOfRiceByte(battle, j);
        const int dk = GetDaysOfRiceByte(battle, k);
        const uint8_t ownSide = MainSideOf(j);
        const uint8_t otherSide = MainSideOf(k);
        SGeneralData* commander = battle.Side(ownSide).units;
        const bool escape = HasEscapeCountry(battle, commander);
        // Stands when no later case applies: the rice lasts the remaining days and the enemy's
        // does not, or both run short and the enemy's is gone no later.
        uint8_t stance = STANCE_ATTACK;
        bool retreat = false;
        if (escape) {
            // On day 10 with the enemy at 8 days of rice the limit is min(8, 4, 21) = 4, so 3 days
            // left means retreat. If the enemy also has only 3, it does not.
            if (dj < std::min(std::min(dk, 4), 31 - day)) {
                retreat = true;
            } else if (dk > 31 - day &&
                       CountCoalitionSoldiers(battle, otherSide, nullptr) >= 6u * CountCoalitionSoldiers(battle, ownSide, nullptr)) {
                // Reached when the enemy is well fed and has at least six times the soldiers. That
                // alone makes the attacker retreat; the defender also needs an attacker within two
                // hexes of its commander, or an ally beside him who is in contact.
                bool threatened = j == 1;
                if (!threatened && OnMap(commander)) {
                    for (uint8_t p : HexesWithinTwo(commander->hexPosition)) {
                        const uint8_t marker = battle.map.MarkerAt(HexColumn(p), HexRow(p));
                        if (marker != 0 && IsAttackerCoalitionMarker(marker))
                            threatened = true;
                    }
                    const SHex h = HexOf(commander);
                    for (uint8_t d = 0; d < HEX_DIRECTIONS && !threatened; ++d) {
                        uint8_t c = h.column;
                        uint8_t r = h.row;
                        if (GetHexNeighbour(c, r, d) && battle.AreHexUnitsAllied(h.column, h.row, c, r, true) &&
                            battle.HasHostileNeighbour(c, r, false, true))
                            threatened = true;
                    }
                }
                retreat = threatened;
            }
        }
        if (retreat) {
            battle.stances[j] = STANCE_RETREAT;
            continue;
        }
        const uint32_t ej = GetCoalitionScore(battle, j);
        const uint32_t ek = GetCoalitionScore(battle, k);
        const SGeneralData* defenderCommander = battle.Side(BATTLE_SIDE_DEFENDER).units;
        const uint32_t sj = CountCoalitionSoldiers(battle, ownSide, j == 0 ? defenderCommander : nullptr);
        const uint32_t sk = CountCoalitionSoldiers(battle, otherSide, k == 0 ? defenderCommander : nullptr);
        // Own rice fails to last and is worse off than the enemy's. On day 20 there are 10 days
        // left, so 6 days against 12 lands here, and so does 6 against 8.
        if (dj < m && (dk >= m || dj < dk)) {
            stance = !escape ? STANCE_NO_ESCAPE : (ej < ek ? STANCE_HOLD : STANCE_RICE_SHORT);
        } else if (dj >= m && dk >= m) {
            if (ej >= ek) {
                // Both sides can last to the end. The higher or equal score still holds if the
                // enemy has at least as many soldiers, and gets STANCE_NONE only when it leads in
                // both.
                stance = sk >= sj ? STANCE_HOLD : STANCE_NONE;
            } else if (!escape) {
                stance = STANCE_NO_ESCAPE;
            } else {
                stance = STANCE_HOLD;
                // The defender keeps attacking while a strong country of its own stands behind it.
                SCountryData* list[6] = {};
                const int count = j == 0 ? CollectEscapeCountries(battle, commander, list) : 0;
                for (int i = 0; i < count; ++i) {
                    if (list[i]->owner != game.IndexOf(battle.Side(ownSide).influence))
                        continue;
                    uint32_t n = 0;
                    uint32_t total = 0;
                    int steps = 0;
                    for (const SGeneralData* g = list[i]->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
                        ++n;
                        total += g->soldiers;
                    }
                    // Needs three generals, more than 10000 soldiers and an average above 2000:
                    // five with 10500 pass, six with 12000 average exactly 2000 and fail. Testing
                    // n first also keeps the division from meeting 0.
                    if (n > 2 && total > 10000 && total / n > 2000)
                        stance = STANCE_ATTACK;
                }
            }
        }
        battle.stances[j] = stance;
    }
}

bool IsInWithdrawDanger(CHexBattle& battle, SGeneralData* unit) {
    // Below 100 soldiers an attacker is always in danger and a defender half the time. The roll is
    // made anew on each call, so ChooseDestination and RetreatOrEscape can get different answers
    // for one unit in the same turn.
    if (unit->soldiers < 100)
        return GetUnitCoalition(battle, unit) == 1 || RollPercent(battle.game, 50);
    const SHex u = HexOf(unit);
    const int hostile = battle.CountHostileNeighbours(u.column, u.row, u.column, u.row);
    // Soldiers needed per hostile neighbour. Against two, a commander with 1500 falls short of
    // 1600 while another unit with 1500 clears 1000. Falling short is not enough: some enemy
    // beside the unit must also have more than three times its soldiers.
    const uint32_t per = IsSideCommander(battle, unit) ? 800 : 500;
    if (unit->soldiers >= per * static_cast<uint32_t>(hostile))
        return false;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = u.column;
        uint8_t r = u.row;
        if (!GetHexNeighbour(c, r, d))
            continue;
        const SGeneralData* other = battle.FindUnitAtHex(c, r);
        if (other != nullptr && !battle.AreHexUnitsAllied(u.column, u.row, c, r, true) && other->soldiers > 3u * unit->soldiers)
            return true;
    }
    return false;
}

// Says whether a side commander should step back: not hemmed in, weaker than the enemy commander
// in attack value or soldiers, at least three units in the coalition, and under pressure.
bool PassesPullBackTest(CHexBattle& battle, SGeneralData* unit) {
    if (!IsSideCommander(battle, unit))
        return false;
    const SHex u = HexOf(unit);
    if (battle.IsHemmedIn(unit, u.column, u.row))
        return false;
    const uint8_t coalition = GetUnitCoalition(battle, unit);
    // The attacker's commander in STANCE_ATTACK steps back without any comparison of strength.
    if (unit == CommanderOf(battle, 1) && battle.stances[1] == STANCE_ATTACK)
        return true;
    const SGeneralData* enemy = CommanderOf(battle, static_cast<uint8_t>(1 - coalition));
    if (enemy == nullptr)
        return false;
    const bool weaker = GetAttackValue(unit) < GetAttackValue(enemy) || unit->soldiers < enemy->soldiers;
    const int units = CountCoalitionUnits(battle, MainSideOf(coalition), nullptr);
    const int hostile = battle.CountHostileNeighbours(u.column, u.row, u.column, u.row);
    // Above 3000 soldiers it takes three hostile neighbours to count as pressed, otherwise one is
    // enough: 3500 against two is not pressed, 2500 against one is. With no hostile neighbour both
    // halves are false.
    const bool pressed = hostile > (unit->soldiers > 3000 ? 2 : 0) || unit->soldiers < 1000u * static_cast<uint32_t>(hostile);
    return weaker && units >= 3 && pressed;
}

void ChooseDestination(CHexBattle& battle, SGeneralData* unit, uint8_t side) {
    const SHex u = HexOf(unit);
    // The default goal is the unit's own hex, so an early return means staying. That matters to
    // RunComputerSideTurn, which goes on to retreat, bribery or attack only for a unit that did
    // not walk.
    SetDestination(battle, unit->hexPosition);
    const uint8_t coalition = GetUnitCoalition(battle, unit);
    const bool mainSide = side == BATTLE_SIDE_DEFENDER || side == BATTLE_SIDE_ATTACKER;
    // Meaningful for the two ally sides only; the test below reads it behind !mainSide.
    const uint8_t ended = side == BATTLE_SIDE_DEFENDER_ALLY ? ALLIANCE_SIDE1_ENDED : ALLIANCE_SIDE3_ENDED;
    if ((mainSide && battle.stances[coalition] == STANCE_RETREAT) || (!mainSide && (battle.Supplies().allianceFlags & ended) != 0))
        return;
    if (battle.map.IsBurning(u.column, u.row)) {
        SGeneralData* enemy = CommanderOf(battle, static_cast<uint8_t>(1 - coalition));
        // AreNeighbours must come first, because it rejects a null commander before his soldiers
        // are read. The stored target is picked up by RetreatOrEscape, which charges it from the
        // burning hex unless the unit retreats first.
        if (AreNeighbours(unit, enemy) && enemy->soldiers < 1000 && unit->soldiers > 3000) {
            battle.targetUnit = enemy;
            return;
        }
        if (FindWayOutOfFire(battle, unit))
            return;
    }
    const uint8_t castle = battle.castleHex;
    if (castle == HEX_OFF_MAP)
        return;
    const bool onCastle = unit->hexPosition == castle;
    const bool nextToCastle = IsNextToHex(unit->hexPosition, castle);
    // A unit on the castle does not pull back, nor does one of side 0 beside an occupied castle.
    // IsInWithdrawDanger is asked last because it may roll.
    if (!onCastle && (side != 0 || !(nextToCastle && CastleMarker(battle) != 0)) && PassesPullBackTest(battle, unit) &&
        !IsInWithdrawDanger(battle, unit)) {
        PlanPullBack(battle, unit);
        return;
    }
    const bool hemmed = battle.IsHemmedIn(unit, u.column, u.row);
    if (!onCastle && !hemmed) {
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = u.column;
            uint8_t r = u.row;
            if (!GetHexNeighbour(c, r, d) || !battle.map.IsBurning(c, r) || !battle.AreHexUnitsAllied(u.column, u.row, c, r, true))
                continue;
            // An ally beside this unit is burning and has no way out, so the unit tries to leave
            // and so frees its hex. One failed search ends the loop, as another direction would
            // ask the same question.
            if (battle.IsHemmedIn(battle.FindUnitAtHex(c, r), c, r)) {
                if (FindWayOutOfFire(battle, unit))
                    return;
                break;
            }
        }
    }
    const SBattleSide& own = battle.Side(side);
    const bool carried = (battle.Setup().country->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE) != 0;
    // A commander with others behind him in the list stays put below 3000 soldiers, and also while
    // the day is less than the number of his units: with eight he waits until day 8, unless the
    // country carries the battle flag. Any unit under 100 stays too.
    if ((own.units == unit && unit->next != nullptr &&
         (unit->soldiers < 3000 || (battle.day < CountListUnits(own.units) && !carried))) ||
        unit->soldiers < 100)
        return;
    // The coalition picks the rule, not the side, so an ally that has changed over plays for its
    // new partners.
    if (coalition == 0)
        DefenderRule(battle, unit);
    else
        AttackerRule(battle, unit);
}

// Runs for a unit that did not walk and returns true once it has acted. It first looks for a
// reason to retreat, which needs an escape country; failing that, a unit on a burning hex charges
// a neighbour. False leaves the turn open for bribery and DecideAttack.
bool RetreatOrEscape(CHexBattle& battle, SGeneralData* unit, uint8_t side) {
    CRunningGame& game = battle.game;
    const SHex u = HexOf(unit);
    const uint8_t coalition = GetUnitCoalition(battle, unit);
    const bool mainSide = side == BATTLE_SIDE_DEFENDER || side == BATTLE_SIDE_ATTACKER;
    const uint8_t ended = side == BATTLE_SIDE_DEFENDER_ALLY ? ALLIANCE_SIDE1_ENDED : ALLIANCE_SIDE3_ENDED;
    const bool burning = battle.map.IsBurning(u.column, u.row);
    if (HasEscapeCountry(battle, unit)) {
        // Any one reason is enough: a retreat stance, danger, a main side short of rice and
        // outnumbered (commanders excepted), a burning hex with no way out and under 3000
        // soldiers, or an ended alliance. A retreat stance is tested first and so spares the roll
        // in IsInWithdrawDanger.
        const bool retreat =
            battle.stances[coalition] == STANCE_RETREAT || IsInWithdrawDanger(battle, unit) ||
            (!IsSideCommander(battle, unit) && mainSide &&
             CountCoalitionSoldiers(battle, side, unit) < CountCoalitionSoldiers(battle, MainSideOf(static_cast<uint8_t>(1 - coalition)), nullptr) &&
             battle.stances[coalition] == STANCE_RICE_SHORT) ||
            (burning && battle.IsHemmedIn(unit, u.column, u.row) && unit->soldiers <= 2999) ||
            (!mainSide && (battle.Supplies().allianceFlags & ended) != 0);
        if (retreat) {
            game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
            RetreatComputerUnit(battle, unit);
            battle.acted = true;
            return true;
        }
    }
    if (!burning)
        return false;
    SGeneralData* target = battle.targetUnit;
    // A target left by ChooseDestination is used only while it is still adjacent; otherwise a
    // search from a random direction takes its place.
    if (target == nullptr || !AreNeighbours(unit, target)) {
        target = nullptr;
        const uint8_t start = static_cast<uint8_t>(RandMod(game, HEX_DIRECTIONS));
        for (uint8_t i = 0; i < HEX_DIRECTIONS && target == nullptr; ++i) {
            uint8_t c = u.column;
            uint8_t r = u.row;
            if (!GetHexNeighbour(c, r, static_cast<uint8_t>((start + i) % HEX_DIRECTIONS)))
                continue;
            SGeneralData* other = battle.FindUnitAtHex(c, r);
            if (other == nullptr || (battle.map.Occupancy(c, r) & HEX_CONCEALED) != 0 || battle.AreHexUnitsAllied(u.column, u.row, c, r, true))
                continue;
            // With 1000 soldiers the unit takes on 2999 but not 3000. Under STANCE_NO_ESCAPE size
            // is ignored.
            if (other->soldiers < 3u * unit->soldiers || battle.stances[coalition] == STANCE_NO_ESCAPE)
                target = other;
        }
    }
    if (target == nullptr)
        return false;
    game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
    battle.attackKind = ATTACK_CHARGE;
    Charge(battle, unit, target, GetHexDirection(u.column, u.row, HexColumn(target->hexPosition), HexRow(target->hexPosition)));
    battle.targetUnit = nullptr;
    return true;
}

SGeneralData* ChooseTarget(CHexBattle& battle, SGeneralData* unit) {
    CRunningGame& game = battle.game;
    const SHex u = HexOf(unit);
    // An ally still fighting for its first coalition that means to turn: a partner's unit next to it.
    const uint8_t side = GetUnitSide(battle, unit);
    const uint8_t flags = battle.Supplies().allianceFlags;
    const uint8_t marker = battle.GetUnitMarker(unit);
    const bool turning = (side == BATTLE_SIDE_DEFENDER_ALLY && marker == HEX_MARKER_DEFENDER_ALLY &&
                          (flags & ALLIANCE_SIDE1_TURNCOAT_INTENT) != 0) ||
                         (side == BATTLE_SIDE_ATTACKER_ALLY && marker == HEX_MARKER_ATTACKER_ALLY &&
                          (flags & ALLIANCE_SIDE3_TURNCOAT_INTENT) != 0);
    // This comes before any enemy is considered: the first partner in direction order that
    // IsBetrayal accepts becomes the target.
    if (turning) {
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            uint8_t c = u.column;
            uint8_t r = u.row;
            SGeneralData* other = GetHexNeighbour(c, r, d) ? battle.FindUnitAtHex(c, r) : nullptr;
            if (other != nullptr && battle.AreHexUnitsAllied(u.column, u.row, c, r, true) && IsBetrayal(battle, unit, other)) {
                battle.targetUnit = other;
                return other;
            }
        }
    }
    CollectNeighbourCountries(game, nullptr);  // reshuffles the shared direction order
    SGeneralData* best = nullptr;
    int bestCount = -1;
    // Enemies are visited in the shuffled order, so equal counts go to whichever comes up first. A
    // side commander ends the search at once.
    for (int i = 0; i < HEX_DIRECTIONS; ++i) {
        uint8_t c = u.column;
        uint8_t r = u.row;
        if (!GetHexNeighbour(c, r, game.lists.directionOrder[i]))
            continue;
        SGeneralData* other = battle.FindUnitAtHex(c, r);
        if (other == nullptr || battle.AreHexUnitsAllied(u.column, u.row, c, r, true))
            continue;
        // A concealed enemy is noticed with 20 percent per level, so 60 percent at level 3.
        // Missing all of them can leave no target even though enemies are adjacent.
        if ((battle.map.Occupancy(c, r) & HEX_CONCEALED) != 0 && !RollPercent(game, 20 * game.options.level))
            continue;
        if (IsSideCommander(battle, other)) {
            best = other;
            break;
        }
        // Counts the units hostile to the candidate around its own hex, so the enemy most
        // surrounded by this side is preferred. Starting from -1 lets a count of 0 win too.
        const int count = battle.CountHostileNeighbours(c, r, c, r);
        if (count > bestCount) {
            bestCount = count;
            best = other;
        }
    }
    battle.targetUnit = best;
    return best;
}

// Decides whether to use fire. A river hex or weather 3 rules it out before anything else; a unit
// under 500 that is outnumbered then always uses it, and the defender's commander does so unless
// he is type 3 facing type 2.
bool PassesFireTest(CHexBattle& battle, SGeneralData* unit, SGeneralData* target) {
    const SHex t = HexOf(target);
    if (battle.map.IsTerrain(t.column, t.row, HEX_RIVER) || battle.Supplies().weather == 3)
        return false;
    const uint32_t a = unit->soldiers;
    const uint32_t b = target->soldiers;
    if (a < 500 && a < b)
        return true;
    if (unit == battle.Side(BATTLE_SIDE_DEFENDER).units)
        return !(GetPersonalityType(unit) == 3 && GetPersonalityType(target) == 2);
    // Everyone else turns to fire only against a larger unit, and then by chance: 80 percent for a
    // type 2 defender, 40 for any attacker.
    if (a >= b)
        return false;
    const uint8_t type = GetUnitCoalition(battle, unit) == 1 ? 6 : GetPersonalityType(unit);
    return RollPercent(battle.game, kFireChances[type]);
}

// With an enemy adjacent it tries charge, fire and volley in that order. Without one, only the
// defender's main commander can act, by lighting a hex towards enemies near the castle. False
// means nothing was done, and the caller then records a wait.
bool DecideAttack(CHexBattle& battle, SGeneralData* unit) {
    CRunningGame& game = battle.game;
    const SHex u = HexOf(unit);
    const uint8_t coalition = GetUnitCoalition(battle, unit);
    if (battle.HasHostileNeighbour(u.column, u.row, true, true)) {
        SGeneralData* target = ChooseTarget(battle, unit);
        if (target == nullptr)
            return false;
        const SHex t = HexOf(target);
        const uint8_t direction = GetHexDirection(u.column, u.row, t.column, t.row);
        // The sides and the betrayal are read before the attack, so the change of coalition
        // afterwards works from how things stood when the target was chosen.
        const uint8_t side = GetUnitSide(battle, unit);
        const uint8_t targetSide = GetUnitSide(battle, target);
        const bool betrayal = battle.AreHexUnitsAllied(u.column, u.row, t.column, t.row, true) && IsBetrayal(battle, unit, target);
        const SGeneralData* ownCommander = CommanderOf(battle, coalition);
        bool charge = false;
        if (!IsSideCommander(battle, unit) && unit->soldiers > 3000) {
            const bool nearCastle = IsNextToHex(unit->hexPosition, battle.castleHex);
            bool commanderNeedsHelp = false;
            if (OnMap(ownCommander)) {
                const SHex c = HexOf(ownCommander);
                commanderNeedsHelp = ownCommander->soldiers < 3000 && battle.HasHostileNeighbour(c.column, c.row, false, true);
            }
            // Besides STANCE_NO_ESCAPE, a unit away from the castle charges on a 5 percent roll. A
            // defender beside the enemy commander also charges when its own commander is in
            // contact with under 3000 soldiers, or when it stands in column 1.
            charge = (!nearCastle && RollPercent(game, 5)) || battle.stances[coalition] == STANCE_NO_ESCAPE ||
                     (AreNeighbours(unit, CommanderOf(battle, static_cast<uint8_t>(1 - coalition))) &&
                      (commanderNeedsHelp || u.column == 1) && coalition == 0);
        }
        if (charge) {
            game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
            battle.attackKind = ATTACK_CHARGE;
            Charge(battle, unit, target, direction);
        } else if (PassesFireTest(battle, unit, target)) {
            game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
            battle.attackKind = ATTACK_FIRE;
            // The target is chosen once more just before the hex is set alight; when that choice finds
            // nobody, the first one burns.
            SHex burn = t;
            // The second choice can differ from the first, because ChooseTarget shuffles the
            // directions and rolls for concealed enemies again.
            if (const SGeneralData* again = ChooseTarget(battle, unit))
                burn = HexOf(again);
            FireAttack(battle, unit, burn.column, burn.row, true);
        } else if (unit->soldiers < 500 && unit->soldiers < target->soldiers) {
            // PassesFireTest accepts such a weak unit unless a river or weather 3 forbids fire, so
            // only those two cases lead here.
            return false;
        } else {
            battle.attackKind = ATTACK_VOLLEY;
            Volley(battle, unit, target, true);
        }
        // Turning on the partner takes the ally's side over to the other coalition.
        if (betrayal)
            ChangeCoalition(battle, side, targetSide, true);
        battle.targetUnit = nullptr;
        return true;
    }
    if (unit != battle.Side(BATTLE_SIDE_DEFENDER).units || battle.castleHex == HEX_OFF_MAP)
        return false;
    // While the castle is empty units of either coalition count as a goal; once it is occupied
    // only attackers do. Units in forests are left out both times.
    const uint8_t enemy = RandomEnemyNearCastle(battle, CastleMarker(battle) == 0);
    if (enemy == HEX_OFF_MAP)
        return false;
    const uint8_t towards = GetHexDirection(u.column, u.row, HexColumn(enemy), HexRow(enemy));
    // Tries the three directions closest to the enemy's and lights the first hex that is empty,
    // can burn and is not burning already.
    for (uint8_t rank = 0; rank < 3; ++rank) {
        uint8_t c = u.column;
        uint8_t r = u.row;
        if (!GetHexNeighbour(c, r, kHexClosenessOrder[towards][rank]) || battle.map.MarkerAt(c, r) != 0 ||
            !battle.CanIgniteHex(c, r) || battle.map.IsBurning(c, r))
            continue;
        game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
        battle.attackKind = ATTACK_FIRE;
        FireAttack(battle, unit, c, r, true);
        return true;
    }
    return false;
}

// Lets a commander win over a general from the enemy's main side. Generals are tried in list order
// and the first success ends the search, so those near the front are tested more often.
bool TryBribe(CHexBattle& battle, SGeneralData* commander) {
    CRunningGame& game = battle.game;
    const uint8_t coalition = GetUnitCoalition(battle, commander);
    const uint32_t gold = battle.Supplies().gold[coalition];
    if (gold < 50)
        return false;
    // Gold adds to the chance slowly and stops at 30: 900 gives 30 / 3 = 10, while 10000 gives 33,
    // cut to 30. The root is rounded down before the division.
    const int d = std::min(30, static_cast<int>(std::sqrt(static_cast<double>(gold))) / 3);
    SGeneralData* chosen = nullptr;
    bool secret = false;
    int steps = 0;
    for (SGeneralData* g = CommanderOf(battle, static_cast<uint8_t>(1 - coalition)); g != nullptr && steps < GENERAL_COUNT;
         g = g->next, ++steps) {
        if (IsRuler(game, g))
            continue;
        // A general already won in secret needs no roll and is offered no gold.
        if (IsSecretlyWon(g, commander->influence)) {
            chosen = g;
            secret = true;
            break;
        }
        const int resistance = GetBetrayalResistance(battle, g);
        // Resistance must be below the gold, counted up to 100. With 900 gold and resistance 60
        // the chance is 10 - 60 + 97 = 47 percent.
        if (resistance < static_cast<int>(std::min<uint32_t>(gold, 100)) && RollPercent(game, d - resistance + 97)) {
            chosen = g;
            break;
        }
    }
    if (chosen == nullptr)
        return false;
    game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
    // With up to 100 gold the offer is random and below what the side owns, for example 0 to 79
    // out of 80; above that it is a flat 100.
    const uint32_t offer = secret ? 0 : (gold <= 100 ? RandMod(game, gold) : 100);
    RunBetrayal(battle, commander, chosen, offer);
    battle.acted = true;
    return true;
}

// Returns true as soon as the battle has ended and false when the side has no units or has
// finished its turn.
bool RunComputerSideTurn(CHexBattle& battle, uint8_t side) {
    CRunningGame& game = battle.game;
    if (battle.Side(side).units == nullptr)
        return false;
    ComputeStances(battle);
    battle.nextUnit = battle.Side(side).units;
    int steps = 0;
    while (battle.nextUnit != nullptr && steps++ < GENERAL_COUNT) {
        SGeneralData* unit = battle.nextUnit;
        battle.currentUnit = unit;
        // Read before the unit acts, because a retreat may take it out of the list and its link
        // would then no longer lead to the rest of the side.
        battle.nextUnit = unit->next;
        battle.acted = false;
        RefreshMovePoints(unit);
        // Cleared for each unit, or RetreatOrEscape could take the previous unit's target for a
        // choice made by this one.
        battle.targetUnit = nullptr;
        if (!OnMap(unit))
            continue;  // a unit still waiting for a free entry hex
        Announce(battle, unit);
        battle.player->OnComputerUnitTurn(battle, unit);
        ChooseDestination(battle, unit, side);
        SearchPath(battle, HexColumn(unit->hexPosition), HexRow(unit->hexPosition), true);
        const bool moved = WalkUnit(battle, unit);
        // RetreatOrEscape carries out its action inside the condition, so it has to stay last,
        // after the checks that the unit is still on the map and the battle undecided.
        if (!moved && OnMap(unit) && !battle.IsDecided() && !RetreatOrEscape(battle, unit, side)) {
            // From day 6 a defender with fewer than ten units calls in an idle one. This does not
            // use up the unit's action, so bribery or an attack still follows.
            if (side == BATTLE_SIDE_DEFENDER && battle.day >= 6 && CountListUnits(battle.Side(side).units) < 10 &&
                HasIdleDefender(battle))
                CallDefender(battle);
            // Only the first unit of the side tries bribery, and success takes the place of its
            // attack.
            const bool bribed = battle.Side(side).units == unit && TryBribe(battle, unit);
            if (!bribed && !DecideAttack(battle, unit)) {
                game.Pump().WaitMilliseconds(ACTION_PAUSE_MS);
                AddWaitPoint(unit);
                battle.acted = true;
            }
        }
        // Checked after each unit on the map, including those that only walked, so no further unit
        // acts once the battle is over.
        if (CheckBattleEndAfterAction(battle))
            return true;
    }
    battle.currentUnit = nullptr;
    return false;
}
