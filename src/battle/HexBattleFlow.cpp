/*
 * Runs a hex battle from setup to aftermath. RunHexBattle prepares map and sides, plays the days
 * side by side and unit by unit, then either stores the undecided battle for later or disperses
 * the losers, and finally lowers the country's values. The phases share the CHexBattle object:
 * currentUnit, nextUnit and acted steer a player's turn, and a decision made anywhere is noticed
 * through IsDecided, which the loops test after actions and at the end of the day. Decisions
 * belong to the player or rules interfaces, while this code keeps order and lists consistent.
 */
#include "battle/HexBattleFlow.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/IBattlePlayer.h"
#include "battle/IHexBattleRules.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MSG_RULER_UNIT_TURN = 412;
constexpr int MSG_UNIT_TURN = 413;
constexpr int MSG_CARRIED_OVER = 453;
constexpr int SE_PLAYER_SIDE_TURN = 36;
// Includes the governor, so the computer's choice adds at most 9 others to him.
constexpr int MAX_DEFENDERS = 10;

bool IsHumanRuler(CRunningGame& game, const SGeneralData* general) {
    return general != nullptr && IsRuler(game, general) && IsHumanInfluence(game, game.InfluenceOf(general));
}

// Judged by the first unit of the list, so a side without units is not human-played and its turn
// goes to the computer's routine.
bool IsSideHumanPlayed(CHexBattle& battle, uint8_t side) {
    const SBattleSide& s = battle.Side(side);
    return s.units != nullptr && s.computerControl == 0 && IsHumanInfluence(battle.game, battle.game.InfluenceOf(s.units));
}

// Stops at the 16-bit limit instead of wrapping: 60000 + 10000 gives 65535.
uint16_t AddGold(uint16_t stock, uint32_t gold) { return static_cast<uint16_t>(std::min<uint32_t>(0xFFFF, stock + gold)); }

int32_t AddRice(int32_t stock, int32_t rice) {
    // The sum is formed in 64 bits so that it can be clamped before it is narrowed.
    const int64_t sum = static_cast<int64_t>(stock) + rice;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

void ResumeCarriedBattle(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    LoadCarriedOverBattle(battle, game.IndexOf(country), true);
    SBattleSupplies& supplies = battle.Supplies();
    // The stored battle is loaded first, then the country's present gold and rice join the
    // defender's supplies. The country's stocks are set to zero afterwards so that nothing is
    // counted twice.
    supplies.gold[0] = AddGold(supplies.gold[0], country->gold);
    supplies.rice[0] = AddRice(supplies.rice[0], country->rice);
    country->gold = 0;
    country->rice = 0;
    if (IsHumanRuler(game, country->governor) || IsHumanRuler(game, battle.Side(BATTLE_SIDE_DEFENDER).units))
        battle.Side(BATTLE_SIDE_DEFENDER).computerControl = 0;
    battle.rules->KeepEndedAlliesAway(battle);
}

// Every unit of the list, and of its pending list, escapes or is captured.
void DisperseUnit(CHexBattle& battle, SGeneralData* unit, uint8_t captor, uint8_t side, bool inSideList) {
    CRunningGame& game = battle.game;
    SCountryData* list[6] = {};
    const int count = CollectEscapeCountries(battle, unit, list);
    if (count == 0) {
        // With nowhere to go the unit becomes a prisoner. A unit of a side list has to leave list
        // and map first, whereas a pending unit was already unlinked by DispersePendingList.
        if (inSideList) {
            RemoveUnitFromSide(battle, unit, battle.GetUnitMarker(unit));
            battle.RemoveUnitFromMap(unit);
        }
        AddPrisoner(game, battle.Side(captor), unit);
        return;
    }
    SCountryData* destination = nullptr;
    if (!IsSideComputerPlayed(battle, side) && IsHumanInfluence(game, game.InfluenceOf(unit)))
        destination = battle.player->ChooseEscapeCountry(battle, unit, list, count);
    // Covers both a computer unit, whose destination is still null, and a player's answer that is
    // not in the list. The code built below is therefore based on a country chosen from valid
    // candidates or by the computer's routine.
    if (std::find(list, list + count, destination) == list + count)
        destination = ChooseComputerEscapeCountry(battle, unit, list, count);
    const uint8_t code = static_cast<uint8_t>(game.IndexOf(destination) + 1);
    WithdrawOrCaptureUnit(battle, unit, code, inSideList ? battle.GetUnitMarker(unit) : 255);
}

void DisperseSideList(CHexBattle& battle, uint8_t captor, uint8_t side) {
    int steps = 0;
    // Takes the head each time and relies on DisperseUnit to unlink it. The step limit ends the
    // loop if a head should stay in place, and the list is emptied afterwards in either case.
    while (battle.Side(side).units != nullptr && steps++ < GENERAL_COUNT)
        DisperseUnit(battle, battle.Side(side).units, captor, side, true);
    battle.Side(side).units = nullptr;
}

void DispersePendingList(CHexBattle& battle, SGeneralData*& head, uint8_t captor, uint8_t side) {
    SGeneralData* g = head;
    // The list is cut off before its units are handled, and each next pointer is saved first,
    // because withdrawing or capturing a unit may link it into another list.
    head = nullptr;
    int steps = 0;
    while (g != nullptr && steps++ < GENERAL_COUNT) {
        SGeneralData* next = g->next;
        g->next = nullptr;
        DisperseUnit(battle, g, captor, side, false);
        g = next;
    }
}

}  // namespace

void RunHexBattle(CHexBattle& battle) {
    BeginHexBattle(battle);
    SCountryData* country = battle.Setup().country;
    if ((country->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE) == 0)
        battle.rules->OfferDuel(battle);
    // A duel can decide the battle before the first day, and then no day is played. RunBattleDays
    // answers true only when the days ran out undecided, which is the case to carry over.
    if (!battle.IsDecided() && RunBattleDays(battle))
        CarryOverBattle(battle);
    else
        HandOverBattleResult(battle);
    CleanUpBattle(battle);
    ShowMainMessage(battle.game, nullptr);
}

void BeginHexBattle(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    const uint8_t countryNumber = game.IndexOf(country);
    SetBattleWinner(game, BATTLE_UNDECIDED, BATTLE_UNDECIDED);
    battle.day = 1;
    battle.currentUnit = battle.nextUnit = battle.targetUnit = nullptr;
    battle.acted = false;
    battle.map.Load(game.BattleField(countryNumber));
    // Must come before ChooseDefenders, which asks the player only when computerControl is 0.
    if (IsHumanRuler(game, country->governor))
        battle.Side(BATTLE_SIDE_DEFENDER).computerControl = 0;
    if ((country->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE) != 0)
        ResumeCarriedBattle(battle);
    else
        ChooseDefenders(battle);
    // The battle view switches in and draws the map and panels from the battle itself.
    battle.player->OnBattleBegin(battle);
    game.Presenter().PlayBgm(country->battleBgm, true);
    // Both hexes are set before Deploy. CheckBattleEndAfterAction later reads castleHex to see
    // whether the attackers hold the castle.
    battle.castleHex = battle.map.FindCastleHex();
    const SCountryData* origin = battle.Side(BATTLE_SIDE_ATTACKER).country;
    battle.attackerEntryHex = origin != nullptr ? battle.map.FindLastEntryHex(game.IndexOf(origin)) : HEX_OFF_MAP;
    battle.rules->Deploy(battle);
}

void ChooseDefenders(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    SBattleSide& side0 = battle.Side(BATTLE_SIDE_DEFENDER);
    std::vector<SGeneralData*> serving;
    int steps = 0;
    // Collects the generals in a vector first, because detaching them later changes the next
    // pointers this loop follows. The governor is always entry 0.
    for (SGeneralData* g = country->governor; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        g->movePoints = 0;
        g->hexPosition = HEX_OFF_MAP;
        serving.push_back(g);
    }
    SGeneralData* governor = country->governor;
    if (governor == nullptr)
        return;
    std::vector<SGeneralData*> going;
    if (IsHumanInfluence(game, game.InfluenceOf(governor)) && side0.computerControl == 0) {
        game.Presenter().PlayBgm(country->battleBgm, true);
        const bool anotherIdle = std::any_of(serving.begin() + 1, serving.end(), IsGeneralIdle);
        std::vector<SGeneralData*> chosen;
        bool picked = false;
        // The player is asked only if someone besides the governor is idle. Without a question, or
        // when the choice is not confirmed, the governor defends alone.
        if (serving.size() >= 2 && anotherIdle) {
            // The player picks with the attacked country's caption and panels in view.
            RefreshCountryPanels(game, country);
            picked = battle.player->ChooseDefenders(battle, country, chosen);
        }
        if (picked) {
            for (SGeneralData* g : chosen) {
                // Filters the player's list: the governor is added separately, and strangers or
                // duplicates would corrupt the linked lists when detached and appended.
                if (g != governor && std::find(serving.begin(), serving.end(), g) != serving.end() &&
                    std::find(going.begin(), going.end(), g) == going.end())
                    going.push_back(g);
            }
        }
    } else {
        // The computer takes idle generals with at least 100 soldiers in list order, starting
        // after the governor, until the limit is reached.
        for (size_t i = 1; i < serving.size() && going.size() < MAX_DEFENDERS - 1; ++i) {
            if (IsGeneralIdle(serving[i]) && serving[i]->soldiers >= 100)
                going.push_back(serving[i]);
        }
    }
    // Each general is detached before he joins the side, since both lists use the same next
    // pointer. The governor goes to the head, where Volley looks for the commander; the others are
    // appended behind him.
    DetachGeneralFromCountry(game, country, governor);
    governor->next = side0.units;
    side0.units = governor;
    for (SGeneralData* g : going) {
        DetachGeneralFromCountry(game, country, g);
        AppendToSideList(game, side0, g);
    }
}

// Returns true when the last day passed without a decision; day then stands one past
// BATTLE_LAST_DAY, which CleanUpBattle corrects. A decision ends the day at once, so the remaining
// sides do not move and EndDay is not run.
bool RunBattleDays(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    while (battle.day <= BATTLE_LAST_DAY) {
        battle.rules->StartDay(battle);
        for (uint8_t side = 0; side < 4; ++side) {
            bool decided = false;
            if (IsSideHumanPlayed(battle, side)) {
                game.Presenter().PlaySe(SE_PLAYER_SIDE_TURN);
                decided = RunPlayerSideTurn(battle, side);
            } else {
                decided = battle.rules->RunComputerSideTurn(battle, side);
            }
            if (decided)
                break;
        }
        if (battle.IsDecided())
            return false;
        battle.rules->EndDay(battle);
        if (battle.IsDecided())
            return false;
        ++battle.day;
    }
    return true;
}

// Gives each unit of the side one action and returns true as soon as the battle is decided.
bool RunPlayerSideTurn(CHexBattle& battle, uint8_t side) {
    CRunningGame& game = battle.game;
    battle.nextUnit = battle.Side(side).units;
    int steps = 0;
    while (battle.nextUnit != nullptr && steps++ < GENERAL_COUNT) {
        SGeneralData* unit = battle.nextUnit;
        battle.currentUnit = unit;
        // The successor is read before the unit acts, since the unit may leave the list during its
        // action. The loop reads nextUnit again on each pass, so code called during the turn can
        // change who follows.
        battle.nextUnit = unit->next;
        battle.acted = false;
        RefreshMovePoints(unit);
        ShowUnitStatusLine(battle, unit);
        // Only acted ends this loop, so whatever the player does to finish a unit's turn has to
        // set it, as the attack routines do. Pumping a frame each time keeps the game running
        // meanwhile.
        while (!battle.acted) {
            game.Pump().PumpFrame();
            battle.player->OnUnitFrame(battle, unit);
        }
        if (CheckBattleEndAfterAction(battle))
            return true;
        battle.acted = false;
    }
    battle.currentUnit = nullptr;
    return false;
}

void ShowUnitStatusLine(CHexBattle& battle, const SGeneralData* unit) {
    CRunningGame& game = battle.game;
    const SInfluenceData* influence = game.InfluenceOf(unit);
    // A unit without influence or ruler still gets its status line, with the ruler's name left
    // blank.
    const char* rulerName = influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "";
    orvik_plume::CFixedSizeString<256> text;
    if (IsRuler(game, unit))
        FormatText(text, GetMessageText(MSG_RULER_UNIT_TURN), rulerName, static_cast<uint32_t>(unit->movePoints));
    else
        FormatText(text, GetMessageText(MSG_UNIT_TURN), rulerName, unit->name, static_cast<uint32_t>(unit->movePoints));
    ShowMainMessage(game, text.GetBuffer());
}

bool CheckBattleEndAfterAction(CHexBattle& battle) {
    if (battle.IsDecided())
        return true;
    // The fire check runs before the castle marker is read, so a unit that it removes from the map
    // cannot take the castle.
    if (battle.currentUnit != nullptr)
        battle.rules->CheckFireAfterAction(battle, battle.currentUnit);
    if (battle.castleHex != HEX_OFF_MAP) {
        const uint8_t marker = battle.map.MarkerAt(HexColumn(battle.castleHex), HexRow(battle.castleHex));
        // Marker 0 is an empty hex. A unit of either attacking side on the castle is enough to
        // win.
        if (marker != 0 && IsAttackerCoalitionMarker(marker))
            DecideBattle(battle.game, WINNER_ATTACKER, OUTCOME_CASTLE_TAKEN);
    }
    return battle.IsDecided();
}

void CarryOverBattle(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SCountryData* country = battle.Setup().country;
    SetBattleWinner(game, BATTLE_UNDECIDED, BATTLE_UNDECIDED);
    game.Presenter().ShowNotice(GetMessageText(MSG_CARRIED_OVER));
    const uint32_t defenders = SumListSoldiers(battle.Side(BATTLE_SIDE_DEFENDER).units, false) / 100;
    const uint32_t attackers = SumListSoldiers(battle.Side(BATTLE_SIDE_ATTACKER).units, false) / 100;
    const uint32_t attackerCoalition = CountCoalitionSoldiers(battle, BATTLE_SIDE_ATTACKER, nullptr) / 100;
    const uint32_t defenderCoalition = CountCoalitionSoldiers(battle, BATTLE_SIDE_DEFENDER, nullptr) / 100;
    // Sets or clears the bit, so a flag left from an earlier carry-over does not outlive its
    // condition.
    auto mark = [](uint8_t& flags, uint8_t bit, bool set) {
        flags = static_cast<uint8_t>(set ? flags | bit : flags & ~bit);
    };
    // Compares a main side alone with the whole opposing coalition, in hundreds of soldiers.
    // Against 20000 attackers the limit is 200 x 3 / 2 = 300, so fewer than 30000 defenders count
    // as weak; the limit never drops below 15000.
    mark(country->countryFlags, COUNTRY_FLAG_DEFENDER_WEAK, defenders < std::max<uint32_t>(150, attackerCoalition * 3 / 2));
    mark(country->countryFlags, COUNTRY_FLAG_ATTACKER_WEAK, attackers < std::max<uint32_t>(150, defenderCoalition * 3 / 2));
    mark(country->trade, COUNTRY_TRADE_SHORT_OF_RICE, GetDaysOfRice(battle, 0) <= 59);
    // An arrival day of 1 counts as reached on any day of the resumed battle. It is set before
    // saving so that it can go into the stored state.
    battle.Supplies().allyArrivalDay[0] = 1;
    battle.Supplies().allyArrivalDay[1] = 1;
    SaveCarriedOverBattle(battle, game.IndexOf(country), true);
}

void HandOverBattleResult(CHexBattle& battle) {
    const uint8_t winner = battle.Setup().winner;
    if (winner == BATTLE_UNDECIDED)
        return;
    const uint8_t losing = winner == WINNER_ATTACKER ? 0 : 1;
    const uint8_t captor = winner == WINNER_ATTACKER ? BATTLE_SIDE_ATTACKER : BATTLE_SIDE_DEFENDER;
    const uint8_t* members = GetCoalitionMembers(GetAllianceState(battle.Supplies().allianceFlags), losing);
    SBattleSupplies& supplies = battle.Supplies();
    // The member list ends with 255. Each losing side gives up its units on the map first, then
    // those still waiting, all to the main side of the winners.
    for (int i = 0; members[i] != 255; ++i) {
        const uint8_t side = members[i];
        DisperseSideList(battle, captor, side);
        if ((side & 1) != 0) {
            const int ally = side == BATTLE_SIDE_DEFENDER_ALLY ? 0 : 1;
            // Allies due on a later day have not joined the battle, so their pending list is left
            // alone: with arrival on day 5, a battle decided on day 3 does not touch them.
            if (supplies.allyArrivalDay[ally] <= battle.day)
                DispersePendingList(battle, supplies.allyUnits[ally], captor, side);
        } else {
            const int coalition = side == BATTLE_SIDE_DEFENDER ? 0 : 1;
            for (int slot = 0; slot < 6; ++slot) {
                DispersePendingList(battle, supplies.supportUnits[coalition][slot], captor, side);
                supplies.supportCountries[coalition][slot] = nullptr;
            }
        }
    }
}

void CleanUpBattle(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    // When the days ran out, day was raised once more after the last one; this brings it back to
    // the last day actually fought.
    if (battle.Setup().outcome == BATTLE_UNDECIDED && battle.day > 1)
        --battle.day;
    const uint32_t d = battle.day / 4;
    SCountryData* country = battle.Setup().country;
    for (uint8_t* value : {&country->landValue, &country->peopleLoyalty, &country->floodControl}) {
        // Longer battles do more harm. On day 30 d is 7 and both draws give 7 to 13. A value of 10
        // with a first draw of 12 falls to 0; a value of 50 loses a second, separate draw, such as
        // 11, leaving 39. That second draw may exceed a small value, hence the limit in the
        // subtraction.
        const uint32_t first = d + RandMod(game, d);
        const uint32_t loss = *value <= first ? *value : d + RandMod(game, d);
        *value = static_cast<uint8_t>(*value - std::min<uint32_t>(loss, *value));
    }
}
