/*
 * Resolves combat between hexes. Normal attacks, volleys and charges go through ExchangeLosses,
 * which works out the losses of both units with ComputeDamage and removes a unit that falls, while
 * fire and ambushes hurt one unit only. The attack routines set battle.targetUnit before an
 * exchange, because the castle rule in ComputeDamage compares against it, and set battle.acted
 * when done, which ends the unit's turn in the player's loop. A unit may leave the map in the
 * middle of an attack, so positions needed later are read beforehand. Armed soldiers are reduced
 * before soldiers, since their share comes from the current strength.
 */
#include "battle/HexAttacks.h"
#include "battle/BattleDays.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

constexpr int MSG_BURNT_OUT = 399;
// FireAttack adds its report position 0, 1 or 2 to this number, so messages 402 to 404 have to
// keep that order.
constexpr int MSG_FIRE_REPORT_BASE = 402;
constexpr int MSG_FIRE_FAILED_ON_OWN = 405;
constexpr int MSG_FIRE_REPORT_TAIL = 406;
constexpr int MSG_CHARGE_BOUT = 454;
constexpr int MSG_EMPTY_HEX = 455;
constexpr int SE_NORMAL_ATTACK = 37;
constexpr int SE_VOLLEY = 38;
constexpr int SE_CHARGE = 39;
constexpr int SE_FIRE_SUCCESS = 58;
constexpr int SE_BURNT_OUT = 59;
constexpr int SE_FIRE_FAILURE = 64;

// The three directions ahead of each direction.
constexpr uint8_t kAheadDirections[HEX_DIRECTIONS][3] = {
    {0, 1, 3}, {0, 1, 2}, {1, 2, 5}, {0, 3, 4}, {3, 4, 5}, {2, 4, 5},
};

// The result can serve as a terrain index: a position off the map counts as plain, and a kind
// beyond the terrain table counts as high mountain.
uint8_t TerrainAt(CHexBattle& battle, uint8_t position) {
    const uint8_t c = HexColumn(position);
    const uint8_t r = HexRow(position);
    if (!IsOnHexMap(c, r))
        return HEX_PLAIN;
    const uint8_t kind = battle.map.terrain[HexIndex(c, r)];
    return kind < HEX_TERRAIN_COUNT ? kind : static_cast<uint8_t>(HEX_HIGH_MOUNTAIN);
}

// Armed soldiers fall with the soldiers lost, in the unit's armed proportion.
void LoseArmed(SGeneralData* unit, uint32_t loss) {
    // Uses the strength before the loss, so it has to run ahead of LoseSoldiers. With 1000
    // soldiers, 600 of them armed, a loss of 200 takes 200 x 60 / 100 = 120 armed and leaves 480.
    const uint32_t lost = std::min<uint32_t>(loss, unit->soldiers) * static_cast<uint32_t>(GetArmedPercent(unit)) / 100;
    unit->armedSoldiers = static_cast<uint16_t>(unit->armedSoldiers - std::min<uint32_t>(unit->armedSoldiers, lost));
}

void LoseSoldiers(SGeneralData* unit, uint32_t loss) {
    unit->soldiers = static_cast<uint16_t>(unit->soldiers - std::min<uint32_t>(unit->soldiers, loss));
    // Keeps armedSoldiers from exceeding soldiers. Rounding in LoseArmed can leave too many: 3
    // soldiers with 2 armed (66 %) that lose all 3 give up only 1 armed man there.
    unit->armedSoldiers = std::min(unit->armedSoldiers, unit->soldiers);
}

// A fallen unit leaves the field as the winner's prisoner (or dies when killed); the winner pays his loss.
void RemoveFallenUnit(CHexBattle& battle, SGeneralData* loser, SGeneralData* winner, uint32_t winnerLoss, bool killed) {
    battle.game.Pump().WaitMilliseconds(0);  // the attack animation is allowed to finish
    // The prisoner goes to the main side of the winner's coalition, even when an ally's unit won
    // the fight.
    const uint8_t captor = MainSideOf(GetUnitCoalition(battle, winner));
    const bool captorComputer = !IsUnitHumanPlayed(battle, winner);
    ShowCaptureMessage(battle, loser, captorComputer, killed);
    TakeUnitOff(battle, loser, captor, true, killed);
    LoseSoldiers(winner, winnerLoss);
}

void ShowText(CHexBattle& battle, const char* first, const char* second) {
    orvik_plume::CFixedSizeString<512> text;
    FormatText(text, "%s%s", first, second);
    battle.game.Presenter().ShowNotice(text);
}

}  // namespace

uint8_t GetUnitCoalition(CHexBattle& battle, const SGeneralData* unit) {
    // The marker on the map decides first; only a unit without one is judged by its side and the
    // current alliances. A side in no coalition (255) counts as the defender's.
    const uint8_t marker = battle.GetUnitMarker(unit);
    if (marker != 0)
        return IsAttackerCoalitionMarker(marker) ? 1 : 0;
    const uint8_t coalition = GetSideCoalition(GetAllianceState(battle.Supplies().allianceFlags), GetUnitSide(battle, unit));
    return coalition == 255 ? 0 : coalition;
}

bool IsUnitHumanPlayed(CHexBattle& battle, const SGeneralData* unit) {
    const uint8_t side = GetUnitSide(battle, unit);
    return side != NO_BATTLE_SIDE && !IsSideComputerPlayed(battle, side);
}

void ClearConcealment(CHexBattle& battle, uint8_t column, uint8_t row) {
    if (IsOnHexMap(column, row))
        battle.map.Occupancy(column, row) &= static_cast<uint8_t>(~HEX_CONCEALED);
}

void MoveUnitTo(CHexBattle& battle, SGeneralData* unit, uint8_t column, uint8_t row) {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP || !IsOnHexMap(column, row))
        return;
    // The marker is moved while hexPosition still names the old hex, since that is where it is
    // taken from. Callers pick a free hex: Charge uses the hex of a target that just fell, or one
    // whose marker it has tested.
    battle.map.MoveMarker(HexColumn(unit->hexPosition), HexRow(unit->hexPosition), column, row);
    unit->hexPosition = HexPosition(column, row);
}

int GetArmedPercent(const SGeneralData* unit) {
    if (unit == nullptr || unit->soldiers == 0)
        return 100;
    return std::min(100, unit->armedSoldiers * 100 / unit->soldiers);
}

int GetAttackValue(const SGeneralData* unit) {
    if (unit == nullptr)
        return 0;
    // Power weighs most: training 80, half the men armed, the flag set and power 70 give 80 + 50 +
    // 60 + 210 = 400.
    return unit->training + GetArmedPercent(unit) + (unit->exFlag3 == 1 ? 60 : 0) + 3 * unit->power;
}

// valueA belongs to the unit that suffers the loss, valueB to its opponent, which is also other.
// The further valueA lies below valueB, the larger the loss: (250 - 100 - 300) x 10 = -1500, and
// with a terrain divisor of 5 and divisor 1 that is -300, a loss of 300.
int ComputeDamage(CHexBattle& battle, int valueA, int valueB, uint8_t terrainIndex, int divisor, const SGeneralData* other) {
    CRunningGame& game = battle.game;
    // Applies when the opponent is the attack's target and stands in a castle. The castle index
    // then replaces the terrain of the unit that suffers the loss, so assaulting a castle has its
    // own divisor whatever hex the attacker stands on.
    if (other != nullptr && other == battle.targetUnit && other->hexPosition != HEX_OFF_MAP &&
        TerrainAt(battle, other->hexPosition) == HEX_CASTLE)
        terrainIndex = HEX_CASTLE_TARGET;
    const int soldiers = other != nullptr ? other->soldiers : 0;
    const int x = static_cast<int>(RandMod(game, 300));
    // The opponent's strength limits the random part. With 300 or more soldiers r is a fresh draw;
    // with 120, a first draw of 200 makes r exactly 120, while a first draw of 50 leads to a
    // second draw.
    const int r = soldiers > x ? static_cast<int>(RandMod(game, 300)) : soldiers;
    const int v = (valueA - r - valueB) * 10 / GetHexDamageDivisor(terrainIndex) / std::max(1, divisor);
    if (v < 0)
        return v;
    // A stronger unit does not escape unhurt: when the formula gives zero or more, the loss is 1
    // plus a small random part.
    return -(1 + static_cast<int>(RandMod(game, 30)));
}

uint8_t ExchangeLosses(CHexBattle& battle, SGeneralData* attacker, SGeneralData* defender, int divisor) {
    CRunningGame& game = battle.game;
    int level = 0;
    // Only a computer attack on a human's unit gets this bonus. It raises the divisor of the
    // attacker's own loss: at level 3 a divisor of 1 becomes 3, and a loss of 300 shrinks to 100.
    if (IsHumanInfluence(game, game.InfluenceOf(defender)) && !IsHumanInfluence(game, game.InfluenceOf(attacker)))
        level = std::max(0, game.options.level - 1);
    const int valueA = GetAttackValue(attacker);
    const int valueD = GetAttackValue(defender);
    const uint32_t lossA = static_cast<uint32_t>(
        -ComputeDamage(battle, valueA, valueD, TerrainAt(battle, attacker->hexPosition), divisor + level, defender));
    // The defender's divisor stays 1, so neither the volley's division nor the level bonus lessens
    // his loss. Both attack values were taken before any loss, so the exchange counts as
    // simultaneous.
    const uint32_t lossD =
        static_cast<uint32_t>(-ComputeDamage(battle, valueD, valueA, TerrainAt(battle, defender->hexPosition), 1, attacker));
    LoseArmed(attacker, lossA);
    LoseArmed(defender, lossD);
    // Only a charge can kill instead of capture, and the attacker's intellect lowers the chance:
    // intellect 70 leaves 30 %. The roll holds for whichever unit falls.
    const bool killed = battle.attackKind == ATTACK_CHARGE && RollPercent(game, 100 - attacker->intellect);
    // A unit falls only when its loss exceeds its soldiers; a loss equal to them leaves it on the
    // field with none.
    const bool attackerSurvives = attacker->soldiers >= lossA;
    const bool defenderSurvives = defender->soldiers >= lossD;
    if (attackerSurvives && defenderSurvives) {
        LoseSoldiers(attacker, lossA);
        LoseSoldiers(defender, lossD);
        return EXCHANGE_BOTH_SURVIVE;
    }
    if (attackerSurvives) {
        RemoveFallenUnit(battle, defender, attacker, lossA, killed);
        return EXCHANGE_DEFENDER_FELL;
    }
    if (defenderSurvives) {
        RemoveFallenUnit(battle, attacker, defender, lossD, killed);
        return EXCHANGE_ATTACKER_FELL;
    }
    // Both fall: the attacker holds the field with no soldiers left.
    attacker->training = 100;
    // The attacker's whole strength is passed as his loss, so LoseSoldiers brings both his
    // soldiers and his armed soldiers to zero.
    RemoveFallenUnit(battle, defender, attacker, attacker->soldiers, killed);
    return EXCHANGE_BOTH_FELL;
}

void NormalAttack(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target) {
    IRulesPresenter& presenter = battle.game.Presenter();
    presenter.PlaySe(SE_NORMAL_ATTACK);
    battle.targetUnit = target;
    // Kept because the attacker may fall in the exchange and lose his position, while the
    // concealment of the hex he struck from must still be cleared.
    const uint8_t position = attacker->hexPosition;
    ExchangeLosses(battle, attacker, target, 1);
    ClearConcealment(battle, HexColumn(position), HexRow(position));
    if (battle.game.settings.fastMode)
        presenter.StopSe(SE_NORMAL_ATTACK, 0);
    battle.acted = true;
}

void Volley(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target, bool computerVolley) {
    const uint8_t tc = HexColumn(target->hexPosition);
    const uint8_t tr = HexRow(target->hexPosition);
    SGeneralData* participants[HEX_DIRECTIONS] = {};
    int count = 0;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = tc;
        uint8_t r = tr;
        // Every unit next to the target that is not allied with it takes part, whichever side of
        // the coalition it belongs to. The slot is the direction seen from the target, and empty
        // slots stay null.
        if (GetHexNeighbour(c, r, d) && battle.FindUnitAtHex(c, r) != nullptr && !battle.AreHexUnitsAllied(tc, tr, c, r, true)) {
            participants[d] = battle.FindUnitAtHex(c, r);
            ++count;
        }
    }
    bool onlyAttacker = false;
    if (computerVolley) {
        SGeneralData* commander = battle.Side(MainSideOf(GetUnitCoalition(battle, attacker))).units;
        const bool nextToTarget = std::find(participants, participants + HEX_DIRECTIONS, commander) != participants + HEX_DIRECTIONS;
        // The computer spares a weak commander: if he stands next to the target with fewer than
        // 3000 soldiers and a lower attack value, only the attacker fires. The null test is needed
        // because a null commander would match an empty slot in the search.
        onlyAttacker = commander != nullptr && commander != attacker && nextToTarget && commander->soldiers < 3000 &&
                       GetAttackValue(commander) < GetAttackValue(target);
    }
    battle.targetUnit = target;
    IRulesPresenter& presenter = battle.game.Presenter();
    auto fire = [&](SGeneralData* unit) {
        presenter.PlaySe(SE_VOLLEY);
        const uint8_t position = unit->hexPosition;
        // The number of participants divides the loss of each firing unit, so with three around
        // the target a loss of 300 becomes 100. The count stays the same when units fall during
        // the volley or when only the attacker fires.
        const uint8_t result = ExchangeLosses(battle, unit, target, std::max(1, count));
        ClearConcealment(battle, HexColumn(position), HexRow(position));
        if (battle.game.settings.fastMode)
            presenter.StopSe(SE_VOLLEY, 0);
        // Ends the volley once the target is gone or the battle is decided. If only the firing
        // unit falls, the others still fire.
        return result == EXCHANGE_DEFENDER_FELL || result == EXCHANGE_BOTH_FELL || battle.IsDecided();
    };
    bool ended = fire(attacker);
    for (uint8_t d = 0; d < HEX_DIRECTIONS && !ended && !onlyAttacker; ++d) {
        SGeneralData* unit = participants[d];
        // A participant that fell earlier in the volley is no longer on the map.
        if (unit != nullptr && unit != attacker && unit->hexPosition != HEX_OFF_MAP)
            ended = fire(unit);
    }
    // Uses the coordinates saved at the start, as the target may have left the map by now.
    ClearConcealment(battle, tc, tr);
    battle.acted = true;
}

void Charge(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target, uint8_t direction) {
    CRunningGame& game = battle.game;
    const uint8_t tc = HexColumn(target->hexPosition);
    const uint8_t tr = HexRow(target->hexPosition);
    uint8_t bc = tc;
    uint8_t br = tr;
    const bool behindExists = GetHexNeighbour(bc, br, direction);
    const uint32_t bouts = RandMod(game, 10) + 1;
    battle.targetUnit = target;
    bool fell = false;
    // Fights 1 to 10 bouts, each with the strengths left by the one before, until a unit falls.
    for (uint32_t bout = 0; bout < bouts && !fell; ++bout) {
        game.Presenter().PlaySe(SE_CHARGE);
        const uint8_t result = ExchangeLosses(battle, attacker, target, 1);
        if (result != EXCHANGE_BOTH_SURVIVE) {
            fell = true;
            // If the target fell, the attacker takes its hex and may run into an ambush there.
            // That check is skipped when the fall has already decided the battle.
            if (result != EXCHANGE_ATTACKER_FELL) {
                MoveUnitTo(battle, attacker, tc, tr);
                if (!battle.IsDecided())
                    CheckAmbushAhead(battle, direction, tc, tr, nullptr);
            }
            ClearConcealment(battle, tc, tr);
            break;
        }
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_CHARGE_BOUT), target->name, static_cast<uint32_t>(target->soldiers),
                   attacker->name, static_cast<uint32_t>(attacker->soldiers));
        ShowMainMessage(game, text.GetBuffer());
        game.WaitFixTicks(3);
    }
    // If both units outlast the bouts, the attacker may break through to the hex behind the
    // target, with his power as the percent chance. behindExists is tested first because bc and br
    // name that hex only when it exists.
    if (!fell && behindExists && !battle.map.IsTerrain(bc, br, HEX_HIGH_MOUNTAIN) && !battle.map.IsBurning(bc, br) &&
        battle.map.MarkerAt(bc, br) == 0 && RollPercent(game, attacker->power)) {
        MoveUnitTo(battle, attacker, bc, br);
        ClearConcealment(battle, bc, br);
        CheckAmbushAhead(battle, direction, bc, br, nullptr, true);
    }
    // An ambush or a lost bout may have taken the attacker off the map, and then he has no hex to
    // clear.
    if (attacker->hexPosition != HEX_OFF_MAP)
        ClearConcealment(battle, HexColumn(attacker->hexPosition), HexRow(attacker->hexPosition));
    battle.acted = true;
}

int GetIgnitionChance(CHexBattle& battle, uint8_t column, uint8_t row) {
    if (!IsOnHexMap(column, row) || battle.map.IsTerrain(column, row, HEX_RIVER))
        return 0;
    const uint8_t kind = battle.map.terrain[HexIndex(column, row)];
    const int base = kind < HEX_TERRAIN_COUNT ? kHexTerrainRules[kind].ignition : 0;
    // The random part adds 0 to 9, so a table value of 40 gives 40 to 49.
    return base + static_cast<int>(RandMod(battle.game, 10));
}

int AdjustIgnitionForUnit(CHexBattle& battle, int chance, uint8_t column, uint8_t row) {
    const SGeneralData* occupant = battle.FindUnitAtHex(column, row);
    // A chance of 0 is kept, so the intellect bonus below cannot set a river alight.
    if (chance == 0 || occupant == nullptr)
        return chance;
    const int actor = battle.currentUnit != nullptr ? battle.currentUnit->intellect : 0;
    const int spread = std::max(0, actor - occupant->intellect);
    // A clever occupant protects his hex. With chance 50, actor intellect 90 and occupant 60, a
    // draw of 20 below the spread of 30 gives 20 / 2 + 41 x 50 / 100 = 10 + 20 = 30.
    const int adjusted = static_cast<int>(RandMod(battle.game, static_cast<uint32_t>(spread))) / 2 +
                         (101 - occupant->intellect) * chance / 100;
    return std::min(100, adjusted);
}

bool FireAttack(CHexBattle& battle, SGeneralData* attacker, uint8_t column, uint8_t row, bool computerReport) {
    CRunningGame& game = battle.game;
    int chance = GetIgnitionChance(battle, column, row);
    bool success = false;
    // Rain makes the attempt fail without a roll, yet the action is spent all the same.
    if (chance != 0 && battle.Supplies().weather != WEATHER_RAIN) {
        chance = AdjustIgnitionForUnit(battle, chance, column, row);
        success = RollPercent(game, chance);
    }
    // Looked up before the damage, because a unit that burns out is no longer found on the hex.
    SGeneralData* occupant = battle.FindUnitAtHex(column, row);
    bool burntOut = false;
    if (success) {
        battle.map.Occupancy(column, row) |= HEX_BURNING;
        if (occupant != nullptr)
            burntOut = SufferFireDamage(battle, occupant, FIRE_RATE_SMALL);
        ClearConcealment(battle, column, row);
    }
    // Chooses the report: even positions mean success, odd ones failure, and 2 is added for the
    // view of the unit on the hex. Without computerReport a fight between two computer units stays
    // at -1 and is not reported.
    int position = -1;
    if (computerReport) {
        const bool stands = battle.FindUnitAtHex(column, row) != nullptr;
        position = (stands ? 2 : 0) + (success ? 0 : 1);
    } else if (IsUnitHumanPlayed(battle, attacker)) {
        position = success ? 0 : 1;
    } else if (occupant != nullptr && IsUnitHumanPlayed(battle, occupant)) {
        position = success ? 2 : 3;
    }
    // A burnt-out unit has already been announced with notice and sound by SufferFireDamage.
    if (position >= 0 && !burntOut) {
        if (position == 3) {
            orvik_plume::CFixedSizeString<256> text;
            FormatText(text, GetMessageText(MSG_FIRE_FAILED_ON_OWN), attacker->name);
            game.Presenter().ShowNotice(text);
        } else {
            ShowText(battle, GetMessageText(static_cast<uint32_t>(MSG_FIRE_REPORT_BASE + position)),
                     GetMessageText(MSG_FIRE_REPORT_TAIL));
        }
        game.Presenter().PlaySe(position == 0 || position == 2 ? SE_FIRE_SUCCESS : SE_FIRE_FAILURE);
    }
    battle.acted = true;
    return success;
}

void AttackEmptyHex(CHexBattle& battle, uint8_t kind, uint8_t, uint8_t) {
    battle.game.Presenter().PlaySe(kind == ATTACK_CHARGE ? SE_CHARGE : SE_NORMAL_ATTACK);
    battle.acted = true;
    ShowMainMessage(battle.game, GetMessageText(MSG_EMPTY_HEX));
}

bool SufferFireDamage(CHexBattle& battle, SGeneralData* unit, int rate) {
    CRunningGame& game = battle.game;
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return false;
    // Under 100 soldiers the unit is lost outright, credited to the main side of the opposing
    // coalition. The limit also keeps the range of the draw below above zero: 100 x 5 / 100 = 5 at
    // the smaller rate.
    if (unit->soldiers < 100) {
        const uint8_t captor = MainSideOf(GetUnitCoalition(battle, unit) == 0 ? 1 : 0);
        TakeUnitOff(battle, unit, captor, true, true);
        game.Presenter().PlaySe(SE_BURNT_OUT);
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_BURNT_OUT), unit->name);
        game.Presenter().ShowNotice(text);
        return true;
    }
    // The rate sets the upper bound, not the loss itself: 2000 soldiers at 5 % lose 0 to 99, at 30
    // % 0 to 599.
    const uint32_t loss = RandMod(game, static_cast<uint32_t>(unit->soldiers) * static_cast<uint32_t>(rate) / 100);
    LoseArmed(unit, loss);
    LoseSoldiers(unit, loss);
    return false;
}

void BurnStocks(CHexBattle& battle, uint8_t coalition) {
    SBattleSupplies& supplies = battle.Supplies();
    const int k = coalition & 1;
    supplies.gold[k] = static_cast<uint16_t>(supplies.gold[k] * 7u / 10u);
    // Multiplied in 64 bits, since a large rice stock times 70 would overflow 32 bits. Rounding
    // down turns a stock of 1 into 0, which decides the battle below.
    supplies.rice[k] = static_cast<int32_t>(static_cast<int64_t>(supplies.rice[k]) * 70 / 100);
    if (supplies.rice[k] <= 0) {
        if (k == 1)
            DecideBattle(battle.game, WINNER_DEFENDER, OUTCOME_ATTACKER_STARVED);
        else
            DecideBattle(battle.game, WINNER_ATTACKER, OUTCOME_DEFENDER_STARVED);
    }
}

// Only the victim loses soldiers, three times the normal damage: a result of -120 costs 360. A
// victim with intellect 90 or more loses none, but the hidden unit is revealed either way.
bool Ambush(CHexBattle& battle, SGeneralData* hidden, SGeneralData* victim) {
    CRunningGame& game = battle.game;
    game.Presenter().PlaySe(SE_NORMAL_ATTACK);
    // The level works against the human here: his ambush on a computer unit has its damage divided
    // by the level.
    const int divisor = IsUnitHumanPlayed(battle, hidden) && !IsUnitHumanPlayed(battle, victim) ? game.options.level : 1;
    ClearConcealment(battle, HexColumn(hidden->hexPosition), HexRow(hidden->hexPosition));
    uint32_t loss = 0;
    if (victim->intellect < 90)
        loss = 3u * static_cast<uint32_t>(-ComputeDamage(battle, GetAttackValue(victim), GetAttackValue(hidden),
                                                         TerrainAt(battle, victim->hexPosition), divisor, hidden));
    LoseArmed(victim, loss);
    if (victim->soldiers < loss) {
        battle.attackKind = ATTACK_NORMAL;
        // Unlike in an exchange, the prisoner goes to the ambusher's own side; the coalition's
        // main side is only the fallback for a unit without one.
        const uint8_t captor = GetUnitSide(battle, hidden);
        ShowCaptureMessage(battle, victim, !IsUnitHumanPlayed(battle, hidden), false);
        TakeUnitOff(battle, victim, captor == NO_BATTLE_SIDE ? MainSideOf(GetUnitCoalition(battle, hidden)) : captor, true, false);
        return true;
    }
    LoseSoldiers(victim, loss);
    return false;
}

bool CheckAmbushAhead(CHexBattle& battle, uint8_t direction, uint8_t column, uint8_t row, const SGeneralData* excluded,
                      bool allDirections) {
    if (direction >= HEX_DIRECTIONS)
        return false;
    uint8_t directions[HEX_DIRECTIONS] = {};
    int count = 0;
    if (allDirections) {
        for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
            // 5 - direction is the opposite direction, so a unit that moved in direction 1 skips
            // 4, the hex it came from. The rows of kAheadDirections leave it out as well.
            if (d != 5 - direction)
                directions[count++] = d;
        }
    } else {
        for (uint8_t d : kAheadDirections[direction])
            directions[count++] = d;
    }
    for (int i = 0; i < count; ++i) {
        // Looked up again for each direction, since the unit must still be there to be ambushed.
        // An empty hex also answers true, even on the first pass.
        SGeneralData* victim = battle.FindUnitAtHex(column, row);
        if (victim == nullptr)
            return true;
        uint8_t c = column;
        uint8_t r = row;
        if (!GetHexNeighbour(c, r, directions[i]) || !battle.IsHostileUnitOnKind1Hex(column, row, c, r))
            continue;
        SGeneralData* hidden = battle.FindUnitAtHex(c, r);
        if (hidden == excluded)
            continue;
        if (Ambush(battle, hidden, victim))
            return true;
    }
    return false;
}
