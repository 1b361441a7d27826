/*
 * Takes units out of the battle, either to a neighbouring country or into captivity.
 * RetreatComputerUnit picks the destination and hands each unit to WithdrawOrCaptureUnit, which
 * tries PassesEscapeTest and otherwise gives the unit to the opposing main side and announces it.
 * A unit's coalition is read first from its marker on the map, so the captor is worked out before
 * the unit is removed.
 */
#include "battle/UnitWithdrawal.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>

namespace {

constexpr int MSG_CAPTURE_JOIN = 2520;
constexpr int MSG_CAPTURED_BASE = 395;

uint8_t MainSideOfCoalition(uint8_t coalition) { return coalition == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER; }

// The coalition a unit fights for: by its marker on the map, else by its side.
uint8_t CoalitionOfUnit(CHexBattle& battle, const SGeneralData* unit) {
    const uint8_t marker = battle.GetUnitMarker(unit);
    if (marker != 0)
        return IsAttackerCoalitionMarker(marker) ? 1 : 0;
    const uint8_t side = GetUnitSide(battle, unit);
    const uint8_t coalition = GetSideCoalition(GetAllianceState(battle.Supplies().allianceFlags), side);
    return coalition == 255 ? 0 : coalition;
}

}  // namespace

void RefreshMovePoints(SGeneralData* unit) {
    if (unit == nullptr)
        return;
    const int training = std::max<int>(1, unit->training);
    // Raises the points to a floor set by training and never lowers them: training 1 to 20 gives
    // 2, 50 gives 49 / 20 + 2 = 4, and 100 gives 6.
    unit->movePoints = static_cast<uint8_t>(std::max<int>(unit->movePoints, (training - 1) / 20 + 2));
}

bool IsSideComputerPlayed(CHexBattle& battle, uint8_t side) {
    // Sides run from 0 to 3; anything higher is answered before it is used to look up a side.
    if (side > 3)
        return true;
    const SBattleSide& s = battle.Side(side);
    return s.computerControl != 0 || !IsHumanInfluence(battle.game, s.influence);
}

int CollectEscapeCountries(CHexBattle& battle, const SGeneralData* unit, SCountryData* out[6]) {
    CRunningGame& game = battle.game;
    const int neighbours = CollectNeighbourCountries(game, battle.Setup().country);
    int count = 0;
    for (int i = 0; i < neighbours && count < 6; ++i) {
        SCountryData* country = game.lists.neighbours[i];
        if (country == nullptr)
            continue;
        // Open are unowned countries and those whose governor serves the unit's influence; with a
        // null unit only the unowned ones qualify.
        if (IsCountryUnowned(country) ||
            (country->governor != nullptr && unit != nullptr && country->governor->influence == unit->influence))
            out[count++] = country;
    }
    return count;
}

SCountryData* ChooseComputerEscapeCountry(CHexBattle& battle, const SGeneralData* unit, SCountryData* const list[6], int count) {
    if (count <= 0)
        return nullptr;
    const uint8_t side = GetUnitSide(battle, unit);
    const SCountryData* own = side < 4 ? battle.Side(side).country : nullptr;
    for (int i = 0; i < count; ++i) {
        const SCountryData* c = list[i];
        // The side's own country or one held by the unit's influence is preferred, the first in
        // list order; chance decides only when there is neither.
        if (c == own || (c->governor != nullptr && unit != nullptr && c->governor->influence == unit->influence))
            return list[i];
    }
    return list[RandMod(battle.game, static_cast<uint32_t>(count))];
}

bool PassesEscapeTest(CHexBattle& battle, SGeneralData* unit) {
    if ((unit->flags & GENERAL_FLAG_SAFE_CONDUCT) != 0)
        return true;
    CRunningGame& game = battle.game;
    // Must precede the sum below, which counts movePoints; the raise stays with the unit even if
    // the test fails.
    RefreshMovePoints(unit);
    int hostile = 0;
    if (unit->hexPosition != HEX_OFF_MAP) {
        const uint8_t c = HexColumn(unit->hexPosition);
        const uint8_t r = HexRow(unit->hexPosition);
        hostile = battle.CountHostileNeighbours(c, r, c, r);
    }
    // Hostile neighbours divide the unit's strength: 2000 soldiers, 4 move points, training 60 and
    // power 70 sum to 190, which gives 95 with no enemy beside it and 190 / 4 = 47 with two. The
    // random part then adds 0 to 9.
    int chance = (unit->exFlag3 == 1 ? 20 : 0) +
                 (unit->soldiers / 100 + unit->movePoints * 10 + unit->training + unit->power) / (hostile + 2) +
                 (IsRuler(game, unit) ? 20 : 0);
    chance += static_cast<int>(RandMod(game, 10));
    return RollPercent(game, std::min(chance, 100));
}

void ShowCaptureMessage(CHexBattle& battle, const SGeneralData* loser, bool captorComputer, bool killed) {
    const bool attacker = CoalitionOfUnit(battle, loser) == 1;
    orvik_plume::CFixedSizeString<256> text;
    FormatText(text, "%s%s%s%s", GetMessageText(attacker ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD), loser->name,
               GetMessageText(MSG_CAPTURE_JOIN),
               GetMessageText(static_cast<uint32_t>(MSG_CAPTURED_BASE + (captorComputer ? 1 : 0) + (killed ? 2 : 0))));
    battle.game.Presenter().PlaySe(SE_UNIT_FALLS);
    battle.game.Presenter().ShowNotice(text);
}

void TakeUnitOff(CHexBattle& battle, SGeneralData* unit, uint8_t captorSide, bool zero, bool killed) {
    if (unit == nullptr)
        return;
    CRunningGame& game = battle.game;
    if (zero) {
        unit->training = 100;
        unit->soldiers = 0;
        unit->armedSoldiers = 0;
    }
    // The marker is read from the map, so this has to come before RemoveUnitFromMap.
    RemoveUnitFromSide(battle, unit, battle.GetUnitMarker(unit));
    const bool ruler = IsRuler(game, unit);
    if (killed && !ruler) {
        SInfluenceData* influence = game.InfluenceOf(unit);
        // The post is emptied before the burial, so the influence does not keep pointing at a dead
        // strategist.
        if (influence != nullptr && influence->strategist == unit)
            influence->strategist = nullptr;
        BuryGeneral(unit);
        battle.RemoveUnitFromMap(unit);
        return;
    }
    // A killed ruler is not buried: his influence is flagged and he joins the captor's prisoners
    // below.
    if (killed && game.InfluenceOf(unit) != nullptr)
        game.InfluenceOf(unit)->flags |= INFLUENCE_FLAG_RULER_STRUCK_DOWN;
    AddPrisoner(game, battle.Side(captorSide), unit);
    battle.RemoveUnitFromMap(unit);
}

bool WithdrawOrCaptureUnit(CHexBattle& battle, SGeneralData* unit, uint8_t countryCode, uint8_t marker) {
    CRunningGame& game = battle.game;
    // With 255 the unit is not taken out of a side list here, and its captor comes from the
    // recorded winner, which must therefore be set already.
    const bool onMap = marker != 255;
    SCountryData* country = countryCode != 0 ? game.Country(countryCode - 1u) : nullptr;
    // Without a country there is no roll and the unit is captured.
    if (country != nullptr && PassesEscapeTest(battle, unit)) {
        if (onMap) {
            RemoveUnitFromSide(battle, unit, marker);
            battle.RemoveUnitFromMap(unit);
        }
        unit->next = nullptr;
        AttachGeneralToCountry(game, country, unit);
        return true;
    }
    uint8_t captor = 0;
    if (onMap) {
        captor = MainSideOfCoalition(CoalitionOfUnit(battle, unit) == 0 ? 1 : 0);
        TakeUnitOff(battle, unit, captor, false, false);
    } else {
        const uint8_t winner = battle.Setup().winner;
        captor = winner == WINNER_ATTACKER ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
        AddPrisoner(game, battle.Side(captor), unit);
    }
    ShowCaptureMessage(battle, unit, IsSideComputerPlayed(battle, captor), false);
    return false;
}

void RetreatComputerUnit(CHexBattle& battle, SGeneralData* unit) {
    const uint8_t side = GetUnitSide(battle, unit);
    if (side == NO_BATTLE_SIDE)
        return;
    SCountryData* list[6] = {};
    const int count = CollectEscapeCountries(battle, unit, list);
    SCountryData* country = ChooseComputerEscapeCountry(battle, unit, list, count);
    // Index + 1, with 0 for no country. It is fixed once, so followers head for the commander's
    // country, though each faces his own escape test.
    const uint8_t code = country != nullptr ? static_cast<uint8_t>(battle.game.IndexOf(country) + 1) : 0;
    IRulesPresenter& presenter = battle.game.Presenter();
    auto withdraw = [&](SGeneralData* g) {
        if (WithdrawOrCaptureUnit(battle, g, code, battle.GetUnitMarker(g))) {
            presenter.StopSe(-1, 0);
            presenter.PlaySe(SE_ESCAPE);
        }
    };
    const bool commander = battle.Side(side).units == unit && (side == BATTLE_SIDE_DEFENDER || side == BATTLE_SIDE_ATTACKER);
    if (!commander) {
        withdraw(unit);
        return;
    }
    // The commander leaves first and the rest of his side follows him.
    int steps = 0;
    // Each pass takes the current first unit, and its removal brings up the next; the step limit
    // ends the loop even if the list does not shrink.
    while (battle.Side(side).units != nullptr && steps++ < GENERAL_COUNT)
        withdraw(battle.Side(side).units);
    if (side == BATTLE_SIDE_DEFENDER)
        SetBattleWinner(battle.game, WINNER_ATTACKER, OUTCOME_DEFENDER_GONE);
    else
        SetBattleWinner(battle.game, WINNER_DEFENDER, OUTCOME_ATTACKER_GONE);
}
