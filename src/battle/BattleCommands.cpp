/*
 * Carries out the orders a player gives to the current unit of his side. RunBattleCommand maps a
 * command id to one handler; the handler checks its conditions, asks battle.player for a hex, a
 * country, a general or a yes, and hands the work to the move, attack, withdrawal or betrayal
 * code. Answers are checked against what was offered. A wait, a withdrawal, a bribe or a completed
 * attack on a unit sets battle.acted here, while a refused or cancelled order leaves it alone.
 */
#include "battle/BattleCommands.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/Betrayal.h"
#include "battle/HexAttacks.h"
#include "battle/HexBattleFlow.h"
#include "battle/HexMovement.h"
#include "battle/IBattlePlayer.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MSG_WAITED = 414;
constexpr int MSG_PICK_TARGET = 417;
constexpr int MSG_NO_ESCAPE = 419;
constexpr int MSG_RETREAT_ALL = 420;
constexpr int MSG_SIDE_FULL = 421;
constexpr int MSG_NO_IDLE_GENERAL = 422;
constexpr int MSG_NO_BETRAYAL_CANDIDATE = 423;
constexpr int MSG_NOT_FOR_THIS_UNIT = 444;
constexpr int MSG_NO_ENEMY_NEAR = 425;
constexpr int MSG_PICK_LURED = 426;
constexpr int MSG_BETRAY_ALLY = 456;
constexpr int MSG_TOO_LITTLE_GOLD = 489;
constexpr int INFO_COST = 10;
constexpr int MAX_SIDE0_UNITS = 10;
constexpr int MAX_PICKS = 64;  // a script that never answers ends the command as a cancel

// Asks for a direction from the unit's own hex. A result of HEX_DIRECTIONS or more is no
// direction, and the callers take it as a cancel.
uint8_t Pick(CHexBattle& battle, SGeneralData* unit, uint8_t mode) {
    return battle.player->PickDirection(battle, unit, HexColumn(unit->hexPosition), HexRow(unit->hexPosition), mode);
}

// The country goes to WithdrawOrCaptureUnit as its index plus one, so country 0 is passed as 1.
// Only the sound depends on the result; battle.acted is set either way.
void Withdraw(CHexBattle& battle, SGeneralData* unit, SCountryData* country) {
    const uint8_t code = static_cast<uint8_t>(battle.game.IndexOf(country) + 1);
    if (WithdrawOrCaptureUnit(battle, unit, code, battle.GetUnitMarker(unit))) {
        battle.game.Presenter().StopSe(-1, 0);
        battle.game.Presenter().PlaySe(SE_ESCAPE);
    }
    battle.acted = true;
}

// The player's choice of country for the unit; null on cancel.
SCountryData* ChooseCountry(CHexBattle& battle, SGeneralData* unit) {
    SCountryData* list[6] = {};
    const int count = CollectEscapeCountries(battle, unit, list);
    if (count == 0)
        return nullptr;
    SCountryData* chosen = battle.player->ChooseEscapeCountry(battle, unit, list, count);
    return std::find(list, list + count, chosen) != list + count ? chosen : nullptr;
}

}  // namespace

// True means that the id was recognised, not that the order was carried out: a refused or
// cancelled command returns true as well.
bool RunBattleCommand(CHexBattle& battle, SGeneralData* unit, uint16_t command, SGeneralData* subject) {
    switch (command) {
    case CMD_BATTLE_MOVE: CmdMove(battle, unit); return true;
    case CMD_BATTLE_LURE: CmdLure(battle, unit); return true;
    case CMD_BATTLE_ATTACK_NORMAL: CmdAttack(battle, unit, ATTACK_NORMAL); return true;
    case CMD_BATTLE_ATTACK_FIRE: CmdAttack(battle, unit, ATTACK_FIRE); return true;
    case CMD_BATTLE_ATTACK_VOLLEY: CmdAttack(battle, unit, ATTACK_VOLLEY); return true;
    case CMD_BATTLE_ATTACK_CHARGE: CmdAttack(battle, unit, ATTACK_CHARGE); return true;
    case CMD_BATTLE_NEXT: CmdWait(battle, unit); return true;
    case CMD_BATTLE_INFO: ShowUnitStatusLine(battle, unit); return true;  // the information dialog is the view's
    case CMD_BATTLE_GO_FRONT: CmdGoFront(battle, unit); return true;
    case CMD_BATTLE_BETRAY: CmdBetray(battle, unit); return true;
    case CMD_BATTLE_RETREAT: CmdRetreat(battle, unit); return true;
    case CMD_BATTLE_INFO_DIRECT: CmdInfoDirect(battle, unit, subject != nullptr ? subject : unit); return true;
    default: return false;
    }
}

void CmdMove(CHexBattle& battle, SGeneralData* unit) { RunPlayerMove(battle, unit, NO_DIRECTION); }

// Repeats the pick until the direction leads to an occupied hex whose unit is not an ally. That
// direction goes to RunPlayerMove, where CmdMove passes NO_DIRECTION. Without a hostile neighbour
// no pick could succeed, so that is tested first.
void CmdLure(CHexBattle& battle, SGeneralData* unit) {
    const uint8_t c = HexColumn(unit->hexPosition);
    const uint8_t r = HexRow(unit->hexPosition);
    if (!battle.HasHostileNeighbour(c, r, false, true)) {
        battle.game.Presenter().PlaySe(SE_REFUSED);
        battle.game.Presenter().ShowNotice(GetMessageText(MSG_NO_ENEMY_NEAR));
        ShowUnitStatusLine(battle, unit);
        return;
    }
    for (int tries = 0; tries < MAX_PICKS; ++tries) {
        ShowMainMessage(battle.game, GetMessageText(MSG_PICK_LURED));
        const uint8_t direction = Pick(battle, unit, DIRECTION_PICK_ENEMY);
        if (direction >= HEX_DIRECTIONS)
            break;
        uint8_t nc = c;
        uint8_t nr = r;
        if (GetHexNeighbour(nc, nr, direction) && battle.FindUnitAtHex(nc, nr) != nullptr &&
            !battle.AreHexUnitsAllied(c, r, nc, nr, true)) {
            RunPlayerMove(battle, unit, direction);
            return;
        }
    }
    ShowUnitStatusLine(battle, unit);
}

// Repeats the pick until an attack is made or the player cancels. A hex held by the unit's own
// side, or by an ally he cannot or will not betray, leads back to the pick. battle.attackKind and
// battle.targetUnit are overwritten even when the player cancels in the end.
void CmdAttack(CHexBattle& battle, SGeneralData* unit, uint8_t kind) {
    battle.attackKind = kind;
    battle.targetUnit = nullptr;
    const uint8_t c = HexColumn(unit->hexPosition);
    const uint8_t r = HexRow(unit->hexPosition);
    for (int tries = 0; tries < MAX_PICKS; ++tries) {
        ShowMainMessage(battle.game, GetMessageText(MSG_PICK_TARGET));
        const uint8_t direction = Pick(battle, unit, DIRECTION_PICK_NOT_BURNING);
        if (direction >= HEX_DIRECTIONS)
            break;
        uint8_t tc = c;
        uint8_t tr = r;
        if (!GetHexNeighbour(tc, tr, direction))
            continue;
        SGeneralData* target = battle.FindUnitAtHex(tc, tr);
        battle.targetUnit = target;
        // Both sides are looked up before the attack. GetUnitSide searches the unit lists, so a
        // unit that had left its list would give NO_BATTLE_SIDE, and ChangeCoalition below needs
        // the sides as they were.
        const uint8_t side = GetUnitSide(battle, unit);
        const uint8_t targetSide = GetUnitSide(battle, target);
        bool betray = false;
        if (target != nullptr && (side == targetSide || AreSidesAllied(battle, unit, target))) {
            const SInfluenceData* influence = battle.Side(targetSide).influence;
            orvik_plume::CFixedSizeString<256> text;
            FormatText(text, GetMessageText(MSG_BETRAY_ALLY),
                       influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "");
            // IsBetrayal comes first so that the question is put only where a change of coalition
            // is possible: a unit of side 1 or 3 that has not changed yet, against side 0 or 2.
            if (!IsBetrayal(battle, unit, target) || !battle.player->AskYesNo(battle, MSG_BETRAY_ALLY, text.GetBuffer()))
                continue;
            betray = true;
        }
        // Fire is tested before the empty hex because it is aimed at the hex and takes no unit;
        // the other kinds need a target or go to AttackEmptyHex.
        if (kind == ATTACK_FIRE) {
            FireAttack(battle, unit, tc, tr, false);
        } else if (target == nullptr) {
            AttackEmptyHex(battle, kind, tc, tr);
            return;
        } else if (!betray && !MayTurnOn(battle, unit, target)) {
            continue;
        } else if (kind == ATTACK_NORMAL) {
            NormalAttack(battle, unit, target);
        } else if (kind == ATTACK_VOLLEY) {
            Volley(battle, unit, target, false);
        } else {
            Charge(battle, unit, target, direction);
        }
        // The coalition changes after the blow. For example, a unit of side 1 that strikes its
        // partner side 0 sets the side 1 flag here; from alliance state 0 this gives state 1,
        // which puts side 1 with sides 2 and 3.
        if (betray)
            ChangeCoalition(battle, side, targetSide, true);
        ClearConcealment(battle, tc, tr);
        battle.acted = true;
        return;
    }
    ShowUnitStatusLine(battle, unit);
}

void CmdWait(CHexBattle& battle, SGeneralData* unit) {
    // The point is added first so that the notice shows the new total.
    AddWaitPoint(unit);
    const uint8_t side = GetUnitSide(battle, unit);
    if (side != NO_BATTLE_SIDE && !IsSideComputerPlayed(battle, side)) {
        battle.game.Presenter().ShowMessageLine("", false);
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_WAITED), GetMessageText(GetUnitCoalition(battle, unit) == 1 ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD),
                   static_cast<uint32_t>(unit->movePoints));
        battle.game.Presenter().ShowNotice(text);
    }
    battle.acted = true;
}

// An ordinary unit, or the commander of side 1 or 3, withdraws alone. The commander of side 0 or 2
// leads a retreat of his whole list after a yes, and that gives the battle to the other coalition.
void CmdRetreat(CHexBattle& battle, SGeneralData* unit) {
    SCountryData* list[6] = {};
    if (CollectEscapeCountries(battle, unit, list) == 0) {
        battle.game.Presenter().ShowNotice(GetMessageText(MSG_NO_ESCAPE));
        ShowUnitStatusLine(battle, unit);
        return;
    }
    const uint8_t side = GetUnitSide(battle, unit);
    if (!IsSideCommander(battle, unit) || (side != BATTLE_SIDE_DEFENDER && side != BATTLE_SIDE_ATTACKER)) {
        SCountryData* country = ChooseCountry(battle, unit);
        if (country == nullptr) {
            ShowUnitStatusLine(battle, unit);
            return;
        }
        Withdraw(battle, unit, country);
        return;
    }
    if (!battle.player->AskYesNo(battle, MSG_RETREAT_ALL, GetMessageText(MSG_RETREAT_ALL))) {
        ShowUnitStatusLine(battle, unit);
        return;
    }
    // The marker and the list are copied before the first withdrawal, because RemoveUnitFromSide
    // clears a unit's next pointer and would cut a walk along the live list short. The commander
    // is the head, so starting from him covers the whole side and asks him first.
    const uint8_t marker = battle.GetUnitMarker(unit);
    std::vector<SGeneralData*> units;
    int steps = 0;
    for (SGeneralData* g = unit; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps)
        units.push_back(g);
    for (SGeneralData* g : units) {
        SCountryData* country = ChooseCountry(battle, g);
        if (country == nullptr) {
            if (g == unit) {  // cancel on the commander abandons the retreat
                ShowUnitStatusLine(battle, unit);
                return;
            }
            continue;  // this unit stays on the field
        }
        Withdraw(battle, g, country);
    }
    // SetBattleWinner overwrites a result that is already there. DecideBattle would keep the first
    // one, such as the leader-left outcome that RemoveUnitFromSide records when the head leaves
    // while others remain.
    if (marker == HEX_MARKER_DEFENDER)
        SetBattleWinner(battle.game, WINNER_ATTACKER, OUTCOME_DEFENDER_GONE);
    else
        SetBattleWinner(battle.game, WINNER_DEFENDER, OUTCOME_ATTACKER_GONE);
}

void CmdBetray(CHexBattle& battle, SGeneralData* unit) {
    if (!IsSideCommander(battle, unit)) {
        battle.game.Presenter().ShowNotice(GetMessageText(MSG_NOT_FOR_THIS_UNIT));
        ShowUnitStatusLine(battle, unit);
        return;
    }
    const uint8_t enemySide = MainSideOf(GetUnitCoalition(battle, unit) == 0 ? 1 : 0);
    std::vector<SGeneralData*> candidates;
    int steps = 0;
    for (SGeneralData* g = battle.Side(enemySide).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (!IsRuler(battle.game, g))
            candidates.push_back(g);
    }
    if (candidates.empty()) {
        battle.game.Presenter().ShowNotice(GetMessageText(MSG_NO_BETRAYAL_CANDIDATE));
        ShowUnitStatusLine(battle, unit);
        return;
    }
    SGeneralData* chosen = nullptr;
    uint32_t offer = 0;
    // Rulers were left out of the candidates, and a choice outside that list counts as a cancel,
    // so a ruler cannot be bribed through a wrong answer.
    if (!battle.player->ChooseBribe(battle, candidates, chosen, offer) ||
        std::find(candidates.begin(), candidates.end(), chosen) == candidates.end()) {
        ShowUnitStatusLine(battle, unit);
        return;
    }
    battle.acted = true;
    RunBetrayal(battle, unit, chosen, std::min<uint32_t>(offer, 100));
}

// Brings idle generals from the battle country's list onto the map as new units of side 0. They
// are chosen together, then placed one by one; the first for whom no hex is found ends the
// placement, and he and those after him stay in the country.
void CmdGoFront(CHexBattle& battle, SGeneralData* unit) {
    CRunningGame& game = battle.game;
    if (GetUnitSide(battle, unit) != BATTLE_SIDE_DEFENDER) {
        game.Presenter().ShowNotice(GetMessageText(MSG_NOT_FOR_THIS_UNIT));
        ShowUnitStatusLine(battle, unit);
        return;
    }
    int units = 0;
    for (const SGeneralData* g = battle.Side(BATTLE_SIDE_DEFENDER).units; g != nullptr && units < GENERAL_COUNT; g = g->next)
        ++units;
    SCountryData* country = battle.Setup().country;
    std::vector<SGeneralData*> idle;
    int steps = 0;
    for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (IsGeneralIdle(g))
            idle.push_back(g);
    }
    if (units >= MAX_SIDE0_UNITS) {
        game.Presenter().ShowNotice(GetMessageText(MSG_SIDE_FULL));
        return;
    }
    if (idle.empty()) {
        game.Presenter().ShowNotice(GetMessageText(MSG_NO_IDLE_GENERAL));
        return;
    }
    std::vector<SGeneralData*> chosen;
    if (!battle.player->ChooseDefenders(battle, country, chosen)) {
        ShowUnitStatusLine(battle, unit);
        return;
    }
    const uint8_t number = game.IndexOf(country);
    battle.player->DimOutsideEntries(battle, number);
    battle.player->MarkEntryHexes(battle, number, true);
    battle.player->BeginPlacement(battle, battle.castleHex);
    for (SGeneralData* g : idle) {
        if (std::find(chosen.begin(), chosen.end(), g) == chosen.end())
            continue;
        uint8_t position = HEX_OFF_MAP;
        // A blocked hex is turned back into HEX_OFF_MAP, which makes the loop ask again until
        // MAX_PICKS is used up.
        for (int tries = 0; tries < MAX_PICKS && position == HEX_OFF_MAP; ++tries) {
            position = battle.player->PickPlacementHex(battle, g, number);
            if (position != HEX_OFF_MAP && battle.map.IsEntryBlocked(number, HexColumn(position), HexRow(position)))
                position = HEX_OFF_MAP;
        }
        if (position == HEX_OFF_MAP)
            break;
        // Read before the append, which may give the current unit a successor. If he was the last
        // of his list and no next unit is set, the newcomer becomes the next unit. A ruler does
        // not, because he goes to the head of the list and not behind the current unit.
        const bool lastOfList = battle.currentUnit != nullptr && battle.currentUnit->next == nullptr;
        // Detaching comes before next is cleared, since the country's list still runs through that
        // pointer.
        DetachGeneralFromCountry(game, country, g);
        g->next = nullptr;
        AppendToSideList(game, battle.Side(BATTLE_SIDE_DEFENDER), g);
        if (lastOfList && !IsRuler(game, g) && battle.nextUnit == nullptr)
            battle.nextUnit = g;
        g->movePoints = 0;
        battle.PlaceUnit(g, HexColumn(position), HexRow(position));
        g->flags |= GENERAL_FLAG_ACTED;
    }
    battle.player->EndPlacement(battle);
    battle.player->MarkEntryHexes(battle, number, false);
    battle.player->DimOutsideEntries(battle, HEX_OFF_MAP);
}

// The order of the tests decides who pays: an absent or hidden unit is refused before gold is
// touched, and units of the same side or an allied one are free. Each look at an enemy is charged
// anew, so 25 gold pays for two looks and leaves 5, too little for a third.
bool CmdInfoOnUnit(CHexBattle& battle, SGeneralData* unit, SGeneralData* other) {
    if (other == nullptr || other->hexPosition == HEX_OFF_MAP)
        return false;
    const uint8_t uc = HexColumn(unit->hexPosition);
    const uint8_t ur = HexRow(unit->hexPosition);
    const uint8_t oc = HexColumn(other->hexPosition);
    const uint8_t orow = HexRow(other->hexPosition);
    if (battle.IsHostileUnitOnKind1Hex(uc, ur, oc, orow))
        return false;  // an enemy hidden in a forest is not seen
    if (GetUnitSide(battle, unit) == GetUnitSide(battle, other) || AreSidesAllied(battle, unit, other))
        return true;
    uint16_t& gold = battle.Supplies().gold[GetUnitCoalition(battle, unit) & 1];
    if (gold < INFO_COST) {
        ShowMainMessage(battle.game, GetMessageText(MSG_TOO_LITTLE_GOLD));
        return false;
    }
    gold = static_cast<uint16_t>(gold - INFO_COST);
    return true;
}

void CmdInfoDirect(CHexBattle& battle, SGeneralData* unit, SGeneralData* other) {
    if (CmdInfoOnUnit(battle, unit, other))
        battle.player->ShowUnitDetails(battle, other);
}
