/*
 * Runs the warlike part of a computer country's turn. AttemptAiAttack takes the remembered war
 * target or picks a neighbour, selects attackers, weighs a new war and hands an SAttackOrder to
 * StartAttack. AiMoveArmy instead shifts part of the generals to a neighbouring country. Both read
 * the current country, influence and ruler from game.turn. The target has to stand in
 * game.battle.country, and GetBattleReinforcementRoom has to run, before attackers are selected,
 * because that call decides whether the army joins a battle under way.
 */
#include "game/AiWar.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/AiDiplomacy.h"
#include "game/AiTurns.h"
#include "game/AttackStart.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/CountryGrid.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/InfluenceChains.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t MSG_ATTACK_LAUNCHED = 38;
constexpr uint8_t COUNTRY_TRADE_NO_NEW_ATTACK = COUNTRY_TRADE_BATTLE_FOUGHT;

// Selects up to room attackers; empty when the attack would leave nobody at home.
std::vector<SGeneralData*> SelectAiAttackers(CRunningGame& game, SCountryData* home, const SCountryData* target,
                                             int room) {
    const std::vector<SGeneralData*> serving = ServingOf(home);
    // Joining a battle under way, the governor stays at home; a new war takes him with 20 %.
    const bool joining = game.battle.joining;
    // The roll is made only for a new war, because the short circuit skips it when joining. Index
    // 0 of the serving list is taken as the governor, so the loop below starts at 0 or 1.
    const bool withGovernor = !joining && !RollPercent(game, 80);
    const uint32_t troops = GetCountryTroopsInHundreds(home);
    const uint32_t targetTroops = GetCountryTroopsInHundreds(target);
    std::vector<SGeneralData*> chosen;
    uint32_t total = 0;
    for (size_t i = withGovernor ? 0 : 1; i < serving.size(); ++i) {
        const uint32_t enough = joining ? troops * 2 / 3 / 3 : targetTroops;
        // The limits are tested before a general is added, so the last one may overshoot. With 900
        // hundreds at home and 500 chosen, another 200 are still taken, and at 700 the loop stops
        // because 600 is passed.
        if (static_cast<int>(chosen.size()) >= room || total > troops * 2 / 3 || total / 300 > enough)
            break;
        SGeneralData* g = serving[i];
        // The governor marches only with a large force of his own. Others need 1500 soldiers, and
        // everyone but the ruler a loyalty of at least 75.
        const uint16_t needed = g == home->governor ? 8000 : 1500;
        if (g->soldiers < needed || !IsGeneralAvailable(g) || !(IsRuler(game, g) || g->loyalty > 74))
            continue;
        chosen.push_back(g);
        total += g->soldiers / 100u;
    }
    SInfluenceData* us = game.turn.currentInfluence;
    const bool strong = IsStrongRuler(us);
    // The attack is dropped whole, not trimmed, when too few would stay. Of four serving generals
    // a strong influence may send two and any other three.
    if (chosen.size() + (strong ? 1 : 0) >= serving.size())
        chosen.clear();
    if (strong && !chosen.empty()) {
        // A strong influence keeps at home half the strongest defence of its other hostile neighbours.
        uint32_t strongest = 0;
        for (uint8_t n : home->neighbours) {
            const SCountryData* c = game.Country(n);
            // The target itself is left out, as are ownerless countries, our own and those of
            // allies. Each strength counts for at most 500.
            if (c != nullptr && c != target && !IsCountryUnowned(c) && c->owner != home->owner &&
                !IsAlliedWith(game, us, game.OwnerOf(c)))
                strongest = std::max(strongest, std::min<uint32_t>(CalcDefenceStrength(game, c), 500));
        }
        // With 600 hundreds at home and 400 marching, the 200 left count as 400, which fails
        // against a neighbour of 500. The inner min keeps the unsigned subtraction from wrapping.
        if ((troops - std::min(troops, total)) * 2 < strongest)
            chosen.clear();
    }
    return chosen;
}

// A new war goes ahead unless the attack is much weaker than the defence while the target is well fed.
// Whether our joint front against the target doubles the attack: the agreement is running, or it starts
// when roll(70) succeeds.
bool JointFrontDoublesAttack(CRunningGame& game, const SCountryData* target) {
    const SInfluenceData* us = game.turn.currentInfluence;
    if (us->jointFrontPartner == NO_INFLUENCE || us->jointFrontTarget != game.IndexOf(target))
        return false;
    // An agreement already started needs no roll, since the flag is tested first.
    return (us->flags & INFLUENCE_FLAG_JOINT_FRONT_STARTED) != 0 || RollPercent(game, 70);
}

// Expects at least one attacker, because the first one is read as the leader. The caller has
// already returned on an empty selection.
bool AttackIsWorthIt(CRunningGame& game, SCountryData* home, SCountryData* target,
                     const std::vector<SGeneralData*>& attackers, bool doubled) {
    const SGeneralData* governor = target->governor;
    // Arms of 80 % and training of 70 give 15 + 85 = 100, the full defence. A target without a
    // governor defends at 85 %.
    const uint32_t guard = governor != nullptr ? (GetGeneralArmsPercent(governor) + governor->training) / 10 + 85 : 85;
    const uint32_t defence = std::min<uint32_t>(CalcDefenceStrength(game, target), 450) * guard / 100;
    uint32_t soldiers = 0;
    for (const SGeneralData* g : attackers)
        soldiers += g->soldiers;
    const SGeneralData* lead = attackers.front();
    // A leader with arms of 80 % and training of 70 gives 65 %, so 40000 soldiers count as 400 *
    // 65 / 100 = 260. Led by the ruler, the same army counts only 182.
    uint32_t attack = soldiers / 100 * ((GetGeneralArmsPercent(lead) + lead->training) / 10 + 50) / 100;
    if (IsRuler(game, lead))
        attack = attack * 70 / 100;
    const uint32_t troops = GetCountryTroopsInHundreds(home);
    // Half of what the whole country has beyond 500 hundreds backs the attack, so 700 hundreds add
    // 100.
    if (troops > 500)
        attack += (troops - 500) / 2;
    if (doubled)
        attack *= 2;
    const uint32_t factor = IsStrongRuler(game.turn.currentInfluence) ? 8 : 10;
    const uint32_t fed = static_cast<uint32_t>(std::max(target->rice, 0)) / 33;
    // Against a defence of 300 a strong influence needs an attack of 240, any other 300. A weaker
    // attack still goes ahead when the target's rice divided by 33 does not exceed its defence.
    if (attack * 10 < defence * factor && defence < fed) {
        // A near miss is remembered, so the next AttemptAiAttack skips the ambition roll and the
        // choice of a target. It takes more than half the defence and at least three generals at
        // home.
        if (attack > defence / 2 && CountGeneralsInList(home->governor) > 2)
            home->warTarget = game.IndexOf(target);
        return false;
    }
    return true;
}

}  // namespace

// An ambition of 85 gives 85 %, while 79 falls to 79 / 3 + 2 = 28 %. Without a ruler the chance is
// 2 %.
bool RollRulerAmbition(CRunningGame& game) {
    const SGeneralData* ruler = game.turn.currentRuler;
    const uint32_t ambition = ruler != nullptr ? ruler->ambition : 0;
    return RollPercent(game, static_cast<int32_t>(ambition >= 80 ? ambition : ambition / 3 + 2));
}

namespace {

// A country of ours is safe when each neighbour is ours, under attack or our ally's (none ownerless).
bool IsCountrySafe(CRunningGame& game, const SCountryData* country) {
    SInfluenceData* us = game.turn.currentInfluence;
    for (uint8_t n : country->neighbours) {
        const SCountryData* c = game.Country(n);
        if (c == nullptr || c->owner == country->owner || IsCountryUnderAttack(c))
            continue;
        // Ownerless is tested first, so the alliance question is put only for a country that has
        // an owner.
        if (IsCountryUnowned(c) || !IsAlliedWith(game, us, game.OwnerOf(c)))
            return false;
    }
    return true;
}

// Alliances are judged for the current influence, so the influence passed in should be that one.
// The step limit ends the walk even if the chain loops, and an empty chain yields true.
bool AreAllCountriesSafe(CRunningGame& game, const SInfluenceData* influence) {
    int steps = 0;
    for (const SCountryData* c = influence->firstCountry; c != nullptr && steps < COUNTRY_COUNT;
         c = c->nextCountry, ++steps) {
        if (!IsCountrySafe(game, c))
            return false;
    }
    return true;
}

}  // namespace

SCountryData* ChooseAiAttackTarget(CRunningGame& game) {
    SCountryData* home = game.turn.currentCountry;
    SInfluenceData* us = game.turn.currentInfluence;
    // A delegated country attacks only when its policy bits equal 2.
    if (IsCountryDelegated(home) && (home->countryFlags & COUNTRY_FLAG_POLICY_MASK) != 2)
        return nullptr;
    const bool strong = IsStrongRuler(us);
    SCountryData* best = nullptr;
    uint32_t bestStrength = 0;
    for (uint8_t n : home->neighbours) {
        SCountryData* c = game.Country(n);
        if (c == nullptr || IsCountryUnowned(c) || c->owner == home->owner || IsCountryUnderAttack(c))
            continue;
        // A neighbour short of rice is taken at once, ahead of weaker ones: 30000 soldiers with
        // less than 10000 rice end the search here.
        if (c->rice < static_cast<int32_t>(SumCountrySoldiers(c) / 3)) {
            best = c;
            break;
        }
        const uint32_t strength = strong ? CalcAttackStrength(game, c) : CalcDefenceStrength(game, c);
        // The strict comparison keeps the first of equally strong neighbours.
        if (best == nullptr || strength < bestStrength) {
            best = c;
            bestStrength = strength;
        }
    }
    if (best == nullptr)
        return nullptr;
    SInfluenceData* owner = game.OwnerOf(best);
    // This is the chance to hold back, so hostility works against it: a hostility of 30 toward the
    // owner leaves 70 %.
    int32_t refrain = 100 - (owner != nullptr ? us->hostility[game.IndexOf(owner)] : 0);
    const int32_t ambition = game.turn.currentRuler != nullptr ? game.turn.currentRuler->ambition : 0;
    if (strong && ((home == us->firstCountry && IsCountrySafe(game, home)) || AreAllCountriesSafe(game, us)))
        refrain = std::max(0, refrain - ambition);
    if (IsAlliedWith(game, us, owner)) {
        if (IsCountryDelegated(home))
            return nullptr;
        const int32_t virtue = game.turn.currentRuler != nullptr ? game.turn.currentRuler->virtue : 0;
        // Virtue protects an ally. A virtue of 90 adds 30 for a strong influence and 40 for
        // others, while a virtue of 15 adds 10 and 15.
        refrain += strong ? std::max(10, virtue / 3) : virtue / 3 + 10;
    }
    return RollPercent(game, refrain) ? nullptr : best;
}

bool AttemptAiAttack(CRunningGame& game, bool* joined) {
    SCountryData* home = game.turn.currentCountry;
    SCountryData* target = nullptr;
    if (home->warTarget == NO_COUNTRY) {
        if (!RollRulerAmbition(game))
            return false;
        target = ChooseAiAttackTarget(game);
    } else {
        target = game.Country(home->warTarget);
    }
    if (target == nullptr || (target->trade & COUNTRY_TRADE_NO_NEW_ATTACK) != 0)
        return false;
    // A country of ours is a war target only while it is besieged: the army then joins its defenders as a
    // reinforcement. An army never starts a war against its own influence.
    if (target->owner == home->owner && !IsCountryUnderAttack(target))
        return false;
    // Set before the room is asked for, because GetBattleReinforcementRoom reads the target from
    // here and then clears or loads the battle state for it.
    game.battle.country = target;
    const int room = GetBattleReinforcementRoom(game);
    if (room == 0)
        return false;
    // SelectAiAttackers walks the serving list in order and stops at its limits, so this sorting
    // decides who is considered first. It has to come before the selection.
    ReorderCountryGenerals(home, SORT_POWER);
    ReorderCountryGenerals(home, SORT_SOLDIERS);
    const std::vector<SGeneralData*> attackers = SelectAiAttackers(game, home, target, room);
    if (attackers.empty())
        return false;
    ValidateJointFront(game);
    // The weighing of attack and defence is for a new war only.
    const bool joining = game.battle.joining;
    const bool doubled = !joining && JointFrontDoublesAttack(game, target);
    if (!joining && !AttackIsWorthIt(game, home, target, attackers, doubled))
        return false;
    SAttackOrder order;
    uint32_t total = 0;
    for (SGeneralData* g : attackers) {
        order.marching[order.marchingCount++] = g;
        total += g->soldiers;
    }
    order.servingCount = static_cast<uint16_t>(CountGeneralsInList(home->governor));
    order.soldiers = static_cast<uint16_t>(total);
    // One gold for 25 soldiers, at least 300 but never above a fifth of the treasury. 20000
    // soldiers ask for 800, and a treasury of 3000 yields only 600.
    order.gold = static_cast<int16_t>(std::min<uint32_t>(home->gold / 5u, std::max<uint32_t>(total / 25, 300)));
    const uint32_t sum16 = total & 0xFFFFu;
    const uint32_t riceBase = doubled ? sum16 * 5 / 2 : sum16 * 5 / 4;
    // 20000 soldiers take 25000 rice plus a random part drawn from 10000, or 50000 plus that part
    // with a running joint front, limited by the rice at home.
    order.rice = static_cast<int32_t>(std::min<int64_t>(RandBelow(game, sum16 / 2) + riceBase, std::max(home->rice, 0)));
    const uint8_t homeNumber = game.IndexOf(home);
    StartAttack(game, order);
    // Joining leaves the country's turn running, so the caller learns of the march only through
    // joined.
    if (joining) {
        if (joined != nullptr)
            *joined = true;
        return false;
    }
    game.turn.turnFlags |= TURN_FLAG_BATTLE_PENDING;
    orvik_plume::CFixedSizeString<256> text;
    FormatText(text, GetMessageText(MSG_ATTACK_LAUNCHED), uint32_t{homeNumber} + 1,
               game.turn.currentRuler != nullptr ? game.turn.currentRuler->name : "", uint32_t{game.IndexOf(target)} + 1);
    game.Presenter().ShowNotice(text);
    return true;
}

SCountryData* FindAiMoveTarget(CRunningGame& game) {
    SCountryData* home = game.turn.currentCountry;
    for (uint8_t n : home->neighbours) {
        SCountryData* c = game.Country(n);
        if (c == nullptr || IsCountryUnderAttack(c))
            continue;
        if (IsCountryUnowned(c))
            return c;
        // The first fitting neighbour wins, whether ownerless or ours, so the order of the
        // neighbour list decides between them.
        if (c->owner == home->owner && c->governor == game.turn.currentRuler && CountGeneralsInList(c->governor) < 5)
            return c;
    }
    return nullptr;
}

// One grid step from the current country toward the nearest other country of ours that borders an ownerless
// or foreign country (the first in chain order of equally near ones): the neighbouring cell nearest to it,
// the first of equals. The step must land on a country of ours or an ownerless one not under attack (an
// army never marches into a foreign country this way); null otherwise.
SCountryData* FindAiFrontierStep(CRunningGame& game) {
    SCountryData* home = game.turn.currentCountry;
    uint8_t grid[COUNTRY_GRID_CELLS];
    // The lambda refers to the grid itself, so it measures from whichever country the last
    // ComputeCountryDistances call started at.
    auto distance = [&grid](const SCountryData* c) { return grid[c->gridRow * COUNTRY_GRID_COLUMNS + c->gridColumn]; };
    ComputeCountryDistances(nullptr, home, false, grid);
    const SCountryData* frontier = nullptr;
    int steps = 0;
    for (const SCountryData* c = game.OwnerOf(home) != nullptr ? game.OwnerOf(home)->firstCountry : nullptr;
         c != nullptr && steps < COUNTRY_COUNT; c = c->nextCountry, ++steps) {
        if (c == home || (frontier != nullptr && distance(c) >= distance(frontier)))
            continue;
        bool borders = false;
        for (uint8_t n : c->neighbours) {
            const SCountryData* other = game.Country(n);
            borders = borders || (other != nullptr && other->owner != c->owner);
        }
        if (borders)
            frontier = c;
    }
    if (frontier == nullptr || distance(frontier) == GRID_UNVISITED)
        return nullptr;
    // The grid is refilled from the frontier country, since the step is judged by how near each
    // neighbouring cell is to that goal and no longer to home.
    ComputeCountryDistances(nullptr, frontier, false, grid);
    SCountryData* best = nullptr;
    uint8_t bestDistance = GRID_UNVISITED;
    for (uint8_t d = 0; d < 6; ++d) {
        // Fresh copies for each direction, because GridNeighbour moves them on to the neighbouring
        // cell that is looked up below.
        uint8_t column = home->gridColumn;
        uint8_t row = home->gridRow;
        const uint8_t country = GridNeighbour(column, row, d);
        if (country == NO_COUNTRY)
            continue;
        const uint8_t dist = grid[row * COUNTRY_GRID_COLUMNS + column];
        if (dist < bestDistance) {
            best = game.Country(country);
            bestDistance = dist;
        }
    }
    // Only the nearest cell is examined. If it is foreign or under attack the army stays, and no
    // second-best cell is tried.
    if (best == nullptr || best == home || IsCountryUnderAttack(best) ||
        (!IsCountryUnowned(best) && best->owner != home->owner))
        return nullptr;
    return best;
}

bool AiMoveArmy(CRunningGame& game, SAiTurn& turn) {
    SCountryData* home = game.turn.currentCountry;
    SInfluenceData* us = game.turn.currentInfluence;
    if (RollPercent(game, 70) || !RollRulerAmbition(game))
        return false;
    uint8_t kinds = 0;
    for (uint8_t n : home->neighbours) {
        const SCountryData* c = game.Country(n);
        if (c == nullptr)
            continue;
        // Bit 1 means an ownerless neighbour, bit 2 one held by another influence, allied or not.
        kinds |= IsCountryUnowned(c) ? 1 : (c->owner != home->owner ? 2 : 0);
    }
    const bool governorIsRuler = IsRuler(game, home->governor);
    std::vector<SGeneralData*> candidates = ServingOf(home);
    // The governor is left out of the candidates, except when he is the ruler and no neighbour is
    // ownerless or foreign.
    if (!candidates.empty() && (!governorIsRuler || kinds != 0))
        candidates.erase(candidates.begin());
    const uint32_t c = static_cast<uint32_t>(candidates.size());
    uint32_t m = 0;
    uint32_t needed = 0;
    uint32_t divisor = 200;
    if (IsStrongRuler(us)) {
        divisor = 120;
        // Eight candidates beside a foreign neighbour leave five at home and let three march.
        const uint32_t keep = (kinds & 2) != 0 ? 5 : (governorIsRuler ? 4 : 2);
        m = c > keep ? c - keep : 0;
        needed = keep + 1;
    } else {
        m = c > 1 ? c - 1 : 0;
        needed = (governorIsRuler ? 7 : 2) + (kinds != 0 ? 3 : 0);
    }
    const uint32_t troops = GetCountryTroopsInHundreds(home);
    // 300 hundreds need 36000 rice for a strong influence and 60000 for any other before an army
    // moves.
    if (c < needed || m == 0 || static_cast<uint32_t>(std::max(home->rice, 0)) / divisor < troops)
        return false;
    SCountryData* destination = RollPercent(game, 70) ? FindAiMoveTarget(game) : FindAiFrontierStep(game);
    if (destination == nullptr)
        return false;
    if ((!IsStrongRuler(us) || (kinds & 2) != 0) &&
        static_cast<uint32_t>(CountGeneralsInList(destination->governor)) >= c)
        return false;
    SWorkingLists& lists = game.lists;
    const int listed = static_cast<int>(std::min<size_t>(candidates.size(), CANDIDATE_LIST_SIZE));
    for (int i = 0; i < listed; ++i) {
        lists.candidates[i] = candidates[static_cast<size_t>(i)];
        lists.candidateMarks[i] = 0;
    }
    lists.candidates[listed] = nullptr;
    uint32_t taken = 0;
    uint32_t sum = 0;
    // The step is one or two places, so some generals are passed over at random and fewer than m
    // may be taken.
    for (int i = 0; i < listed && taken < m; i += 1 + static_cast<int>(RandBelow(game, 2))) {
        if (!IsGeneralAvailable(lists.candidates[i]))
            continue;
        lists.candidateMarks[i] = 1;
        ++taken;
        sum += lists.candidates[i]->soldiers / 100u;
        // Checked after adding, so one available general can march however large his force. With
        // 900 hundreds at home the taking ends once more than 300 are on the way.
        if ((!IsStrongRuler(us) || kinds != 0) && sum > troops / 3)
            break;
    }
    if (taken == 0)
        return false;
    if (IsCountryUnowned(destination)) {
        uint32_t strongest = 0;
        for (uint8_t n : destination->neighbours) {
            const SCountryData* other = game.Country(n);
            if (other != nullptr && !IsCountryUnowned(other) && other->owner != home->owner)
                strongest = std::max(strongest, std::min<uint32_t>(CalcDefenceStrength(game, other), 450));
        }
        // An ownerless country is occupied only with at least half the strongest foreign
        // neighbour's defence: 400 there asks for 200 hundreds here.
        if (sum < strongest / 2)
            return false;
    }
    SShipment shipment;
    shipment.gold = static_cast<uint16_t>(home->gold / 3);
    // The rice follows the share of troops: 30000 rice with 100 of 299 hundreds marching gives
    // 10000. The product is formed in 64 bits, and the added one avoids a division by zero.
    shipment.rice = static_cast<int32_t>(int64_t{std::max(home->rice, 0)} * sum / (troops + 1));
    // The march is shown when a human plays the influence (a delegated country of his).
    if (IsHumanInfluence(game, us))
        RideArmyHorse(game, home, destination);
    MoveArmyToCountry(game, destination, listed, shipment);
    return AdvanceAiActorFromStart(game, turn);
}
