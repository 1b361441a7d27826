/*
 * Offers one duel between the two main sides and carries out its outcome. OfferPreBattleDuel asks
 * the defender through DecideSide, and the attacker only if the defender does not challenge;
 * whoever agrees has his duellist and noted power stored in an SDuel. An accepted challenge goes
 * to FightDuel, a refused one to ApplyRefusalPenalty. FightDuel blanks the duellists' hexes, so
 * each man must then pass through RestoreDuellist or RemoveLoser, which work from the saved bytes.
 * Arrays of two hold the defender at 0 and the attacker at 1, which are not the side numbers.
 */
#include "battle/PreBattleDuel.h"
#include "battle/BattleCues.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "battle/BattleSides.h"
#include "battle/HexAttacks.h"
#include "battle/IBattlePlayer.h"
#include "battle/UnitWithdrawal.h"
#include "game/GameDataOps.h"
#include "game/MessageOutput.h"
#include "game/RulesRandom.h"
#include "orvik_plume/CFixedSizeString.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int MSG_ATTACKER_QUESTION = 457;
constexpr int MSG_REFUSED = 467;
constexpr int MSG_CHALLENGING = 468;
constexpr int MSG_ANSWERING_VOLUNTEER = 469;
constexpr int MSG_VOLUNTEER = 470;
constexpr int MSG_ANSWERING = 471;
constexpr int MSG_ASKED = 472;
constexpr int MSG_QUESTION_TAIL = 473;
constexpr int MSG_COMPUTER_DUELLIST = 474;
constexpr int MSG_COMPUTER_ANSWERS = 475;
constexpr int MSG_COMPUTER_CHALLENGES = 476;
constexpr int MSG_COMPUTER_REFUSES = 477;
constexpr int MSG_POWER_GAIN = 482;
constexpr int MSG_DEFENDER_QUESTION = 2426;
constexpr int MSG_TALK_CHALLENGE = 1961;  // and its second line 1962
constexpr int MSG_TALK_ANSWER = 1963;     // and 1964
constexpr int MSG_TALK_REFUSAL = 2424;    // and 2425
constexpr uint32_t REFUSAL_TALK_MS = 3000;
constexpr uint32_t TALK_PAUSE_TICKS = 15 * 6;
constexpr int SE_ACCEPTED = 61;
constexpr int SE_DUEL_REFUSED = 62;

struct SDuel {
    SGeneralData* duellists[2] = {};
    // Noted when the duellist is picked; the bars start from these copies, so the fight itself
    // never lowers a general's power.
    uint8_t powers[2] = {};
    uint8_t savedPositions[2] = {HEX_OFF_MAP, HEX_OFF_MAP};
    uint8_t savedOccupancy[2] = {};
};

uint8_t SideOf(int index) { return index == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER; }

bool IsPlayedByHuman(CHexBattle& battle, uint8_t side) {
    const SBattleSide& s = battle.Side(side);
    return s.units != nullptr && s.computerControl == 0 && IsHumanInfluence(battle.game, s.influence);
}

const char* RulerName(CHexBattle& battle, uint8_t side) {
    const SInfluenceData* influence = battle.Side(side).influence;
    return influence != nullptr && influence->ruler != nullptr ? influence->ruler->name : "";
}

void Notice(CHexBattle& battle, const char* format, const char* a, const char* b = "") {
    orvik_plume::CFixedSizeString<512> text;
    FormatText(text, format, a, b);
    battle.game.Presenter().ShowNotice(text);
}

// The duellist's talk on his side of the screen: his own name in a challenge or an answer, the refusing
// side's commander's in a refusal, which stays up a while and is then taken away.
void Talk(CHexBattle& battle, const SGeneralData* duellist, uint8_t side, uint8_t mode, const char* name) {
    // Each mode owns two consecutive messages: the first takes the name, the second is passed on
    // unformatted.
    const int first = mode == DUEL_TALK_CHALLENGE ? MSG_TALK_CHALLENGE
                      : mode == DUEL_TALK_ANSWER  ? MSG_TALK_ANSWER
                                                  : MSG_TALK_REFUSAL;
    orvik_plume::CFixedSizeString<256> line;
    FormatText(line, GetMessageText(first), name);
    battle.player->ShowDuelTalk(battle, duellist, side, mode, line.GetBuffer(), GetMessageText(first + 1));
    if (mode == DUEL_TALK_REFUSAL)
        battle.game.Pump().WaitMilliseconds(REFUSAL_TALK_MS);
    if ((battle.game.options.options & OPTION_SOUND_EFFECTS) != 0)
        battle.game.WaitFixTicks(TALK_PAUSE_TICKS);
    if (mode == DUEL_TALK_REFUSAL)
        battle.player->HideDuelTalk(battle);
}

uint8_t TalkMode(bool answering) { return answering ? DUEL_TALK_ANSWER : DUEL_TALK_CHALLENGE; }

// Whether the side challenges (answering: accepts); sets its duellist.
bool DecideSide(CHexBattle& battle, SDuel& duel, int index, bool answering) {
    const uint8_t side = SideOf(index);
    SGeneralData* commander = battle.Side(side).units;
    // A side without units can neither challenge nor accept, so as the answerer it counts as
    // refusing.
    if (commander == nullptr)
        return false;
    CRunningGame& game = battle.game;
    if (IsPlayedByHuman(battle, side)) {
        if (answering)
            ShowMainMessage(game, GetMessageText(MSG_ASKED));
        SGeneralData* volunteer = nullptr;
        int best = -1;
        int steps = 0;
        // The commander heads the list and is skipped, so he never volunteers. The step limit ends
        // the walk even if the links form a loop.
        for (SGeneralData* g = commander->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            // The roll stands before the comparison with best, so whoever has ambition 80 and
            // power 75 or more rolls even when he could no longer win. The highest ambition among
            // those who pass is taken, and a tie keeps the earlier unit.
            if (g->ambition >= 80 && g->power > 74 && RollPercent(game, 50) && g->ambition > best) {
                volunteer = g;
                best = g->ambition;
            }
        }
        if (volunteer != nullptr) {
            duel.duellists[index] = volunteer;
            duel.powers[index] = volunteer->power;
            orvik_plume::CFixedSizeString<512> text;
            FormatText(text, GetMessageText(MSG_VOLUNTEER), GetMessageText(side == 2 ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD),
                       commander->name, volunteer->name);
            Notice(battle, "%s%s", text.GetBuffer(), GetMessageText(answering ? MSG_ANSWERING_VOLUNTEER : MSG_CHALLENGING));
            Talk(battle, volunteer, side, TalkMode(answering), volunteer->name);
            return true;
        }
        const int question = side == BATTLE_SIDE_ATTACKER ? MSG_ATTACKER_QUESTION : MSG_DEFENDER_QUESTION;
        orvik_plume::CFixedSizeString<256> who;
        FormatText(who, GetMessageText(question), RulerName(battle, side));
        orvik_plume::CFixedSizeString<512> text;
        FormatText(text, "%s\n%s%s", who.GetBuffer(), GetMessageText(answering ? MSG_ANSWERING : MSG_CHALLENGING),
                   GetMessageText(MSG_QUESTION_TAIL));
        if (!battle.player->AskYesNo(battle, question, text.GetBuffer()))
            return false;
        SGeneralData* chosen = battle.player->ChooseDuellist(battle, side);
        // A null choice, or a unit of another side, counts as declining; for the answerer that
        // brings the refusal penalty although he said yes.
        if (chosen == nullptr || GetUnitSide(battle, chosen) != side)
            return false;
        duel.duellists[index] = chosen;
        duel.powers[index] = chosen->power;
        Talk(battle, chosen, side, TalkMode(answering), chosen->name);
        return true;
    }
    const uint8_t challengerPower = answering ? duel.powers[1 - index] : 0;
    SGeneralData* chosen = ChooseComputerDuellist(battle, side, answering, challengerPower);
    // This side is not human here, so the notices below appear only when neither side is. A human
    // challenger learns of a refusal from OfferPreBattleDuel instead.
    const bool otherComputer = !IsPlayedByHuman(battle, SideOf(1 - index));
    if (chosen == nullptr) {
        if (answering && otherComputer)
            Notice(battle, "%s%s", RulerName(battle, side), GetMessageText(MSG_COMPUTER_REFUSES));
        return false;
    }
    duel.duellists[index] = chosen;
    duel.powers[index] = chosen->power;
    Talk(battle, chosen, side, TalkMode(answering), chosen->name);
    if (otherComputer) {
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_COMPUTER_DUELLIST), chosen->name);
        Notice(battle, "%s%s", text.GetBuffer(), GetMessageText(answering ? MSG_COMPUTER_ANSWERS : MSG_COMPUTER_CHALLENGES));
    }
    return true;
}

void ApplyRefusalPenalty(CHexBattle& battle, uint8_t refusingSide) {
    const uint32_t p = 5 + RandMod(battle.game, 5);
    int steps = 0;
    for (SGeneralData* g = battle.Side(refusingSide).units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        // Worked out from the strength before the cut, so it must precede the change to soldiers.
        // With p 7, 1000 soldiers, 600 armed and an armed percentage of 60, 70 * 60 / 100 gives
        // 42, which leaves 558 armed of 930.
        const uint32_t lost = (p * g->soldiers / 100) * static_cast<uint32_t>(GetArmedPercent(g)) / 100;
        g->armedSoldiers = static_cast<uint16_t>(g->armedSoldiers - std::min<uint32_t>(g->armedSoldiers, lost));
        g->soldiers = static_cast<uint16_t>(g->soldiers * (100 - p) / 100);
        // Rounding can leave more armed men than men: 10 soldiers, all armed, at 5 percent lose no
        // arms (50 / 100 is 0) but drop to 9.
        g->armedSoldiers = std::min(g->armedSoldiers, g->soldiers);
        battle.game.WaitFixTicks(10);
    }
}

// True when either man is a sleeper for the other's influence or has a nonzero upper half in busy.
// GetDuelHitRanges then uses its narrow ranges.
bool IsFixed(const SGeneralData* a, const SGeneralData* b) {
    auto won = [](const SGeneralData* g, const SGeneralData* other) {
        return ((g->flags & GENERAL_FLAG_SLEEPER) != 0 && g->sleeperFor == other->influence) || (g->busy >> 4) != 0;
    };
    return won(a, b) || won(b, a);
}

// Each duellist's hex is cleared while the duel runs and given back whole afterwards.
uint8_t FightDuel(CHexBattle& battle, SDuel& duel) {
    for (int i = 0; i < 2; ++i) {
        duel.savedPositions[i] = duel.duellists[i]->hexPosition;
        const uint8_t p = duel.savedPositions[i];
        if (p != HEX_OFF_MAP) {
            duel.savedOccupancy[i] = battle.map.Occupancy(HexColumn(p), HexRow(p));
            // The whole byte goes, marker and fire bits alike, so from here on the saved copy is
            // the only record of the hex.
            battle.map.Occupancy(HexColumn(p), HexRow(p)) = 0;
        }
    }
    battle.game.WaitFixTicks(150);
    uint8_t ranges[2] = {};
    GetDuelHitRanges(duel.powers[0], duel.powers[1], IsFixed(duel.duellists[0], duel.duellists[1]), ranges);
    uint8_t bars[2] = {duel.powers[0], duel.powers[1]};
    // The rules fight the rounds; the duel screen shows them.
    SDuelRecord record;
    record.duellists[0] = duel.duellists[0];
    record.duellists[1] = duel.duellists[1];
    // Filled before the rounds, because FightDuelRounds counts the bars down in place.
    record.startBars[0] = bars[0];
    record.startBars[1] = bars[1];
    record.result = FightDuelRounds(battle.game, bars, ranges, &record);
    battle.player->ShowDuel(battle, record);
    return record.result;
}

void RestoreDuellist(CHexBattle& battle, SDuel& duel, int index, bool gain) {
    SGeneralData* g = duel.duellists[index];
    const uint8_t p = duel.savedPositions[index];
    if (p != HEX_OFF_MAP)
        battle.map.Occupancy(HexColumn(p), HexRow(p)) = duel.savedOccupancy[index];
    const SGeneralData* other = duel.duellists[1 - index];
    if (gain && other->power > g->power) {
        const uint8_t old = g->power;
        // Rounds up, so beating a stronger man gains at least one point: 70 against 85 gives (70 +
        // 85 + 1) / 2 = 78, and 70 against 71 gives 71.
        g->power = static_cast<uint8_t>((g->power + other->power + 1) / 2);
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(MSG_POWER_GAIN), GetMessageText(index == 1 ? MSG_ATTACKER_WORD : MSG_DEFENDER_WORD),
                   g->name, static_cast<uint32_t>(old), static_cast<uint32_t>(g->power));
        battle.game.Presenter().ShowNotice(text);
    }
}

void RemoveLoser(CHexBattle& battle, SDuel& duel, int index) {
    SGeneralData* g = duel.duellists[index];
    const uint8_t p = duel.savedPositions[index];
    // Taken from the saved byte, since FightDuel zeroed the one on the map; 255 stands for a man
    // who had no hex.
    const uint8_t marker = p != HEX_OFF_MAP ? static_cast<uint8_t>(duel.savedOccupancy[index] & HEX_MARKER_MASK) : 255;
    if (p != HEX_OFF_MAP)  // only the fire stays on his hex
        battle.map.Occupancy(HexColumn(p), HexRow(p)) = static_cast<uint8_t>(duel.savedOccupancy[index] & (HEX_BURNING | HEX_CATCHING_FIRE));
    g->hexPosition = HEX_OFF_MAP;
    RemoveUnitFromSide(battle, g, marker);
    AddPrisoner(battle.game, battle.Side(SideOf(1 - index)), g);
}

}  // namespace

void GetDuelHitRanges(uint8_t power0, uint8_t power1, bool fixed, uint8_t ranges[2]) {
    // Ten rounds of losses below power / 10 cannot empty a bar that starts at 10 or more, so
    // nobody falls: 87 gives a range of 8, at most 7 a round and 70 in all, leaving 17.
    if (fixed) {
        ranges[0] = static_cast<uint8_t>(power0 / 10);
        ranges[1] = static_cast<uint8_t>(power1 / 10);
        return;
    }
    // The stronger man's range, narrower by one for each full 5 points of lead and by at least
    // one: 90 against 70 gives 20 - 4 = 16, so he loses 0 to 15 a round and the weaker man 0 to
    // 19. Equal powers give both 19.
    const uint8_t d = static_cast<uint8_t>(20 - std::max(1, std::abs(power0 - power1) / 5));
    ranges[0] = power0 < power1 ? 20 : d;
    ranges[1] = power1 < power0 ? 20 : d;
}

uint8_t FightDuelRounds(CRunningGame& game, uint8_t bars[2], const uint8_t ranges[2], SDuelRecord* record) {
    for (int round = 1; round <= 10; ++round) {
        int fallen = -1;
        // The second man takes his loss even if the first has just fallen, which is how both can
        // fall in one round.
        for (int side = 0; side < 2; ++side) {
            const uint32_t r = RandBelow(game, ranges[side]);
            // Losing exactly what is left is a fall too: a bar of 12 falls to a roll of 12, while
            // 11 leaves it at 1. The test also keeps the subtraction below from going under zero.
            if (r >= bars[side]) {
                bars[side] = 0;
                fallen = fallen < 0 ? side : DUEL_BOTH_FELL;
            } else {
                bars[side] = static_cast<uint8_t>(bars[side] - r);
            }
        }
        if (record != nullptr)
            record->rounds.push_back({bars[0], bars[1]});
        if (fallen >= 0)
            return static_cast<uint8_t>(fallen);
    }
    return DUEL_NO_LOSER;
}

SGeneralData* ChooseComputerDuellist(CHexBattle& battle, uint8_t side, bool answering, uint8_t challengerPower) {
    SGeneralData* commander = battle.Side(side).units;
    if (commander == nullptr)
        return nullptr;
    // Power must exceed this. A challenge takes 90 or more; an answer to a challenger of 40 takes
    // 61. From a challenger of 54 upwards the threshold stays at 74, so 75 is enough even against
    // a stronger man.
    const int threshold = answering ? std::min(74, challengerPower + 20) : 89;
    SGeneralData* chosen = nullptr;
    int best = threshold;
    // The commander is considered only when answering, and only with a lead of at least 20:
    // against a challenger of 60 he needs 80, while his generals need 75.
    if (answering && challengerPower + 19 < commander->power && commander->power > best) {
        chosen = commander;
        best = commander->power;
    }
    int steps = 0;
    for (SGeneralData* g = commander->next; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
        if (g->power > best) {
            chosen = g;
            best = g->power;
        }
    }
    return chosen;
}

void OfferPreBattleDuel(CHexBattle& battle) {
    CRunningGame& game = battle.game;
    SDuel duel;
    int challenger = -1;
    for (int index = 0; index < 2 && challenger < 0; ++index) {
        if (DecideSide(battle, duel, index, false))
            challenger = index;
    }
    if (challenger < 0)
        return;
    const int answerer = 1 - challenger;
    // Once both calls have returned true, both duellist pointers and powers are set, which
    // FightDuel relies on.
    if (DecideSide(battle, duel, answerer, true)) {
        game.Presenter().PlaySe(SE_ACCEPTED);
        const uint8_t result = FightDuel(battle, duel);
        // These two results double as the loser's index, so 1 - result is the winner.
        if (result == DUEL_LEFT_FELL || result == DUEL_RIGHT_FELL) {
            RestoreDuellist(battle, duel, 1 - result, true);
            RemoveLoser(battle, duel, result);
        } else {
            // Both fell or ten rounds passed without a fall: both men go back to their hexes, with
            // no power gained and nobody captured.
            RestoreDuellist(battle, duel, 0, false);
            RestoreDuellist(battle, duel, 1, false);
        }
        return;
    }
    game.Presenter().PlaySe(SE_DUEL_REFUSED);
    const uint8_t challengerSide = SideOf(challenger);
    // Only a human challenger gets this notice; the penalty and the scornful talk below follow
    // every refusal.
    if (IsPlayedByHuman(battle, challengerSide)) {
        const bool attackerCoalition = challengerSide == BATTLE_SIDE_ATTACKER;
        orvik_plume::CFixedSizeString<256> text;
        FormatText(text, GetMessageText(attackerCoalition ? MSG_ATTACKER_QUESTION : MSG_DEFENDER_QUESTION),
                   RulerName(battle, challengerSide));
        Notice(battle, "%s%s", text.GetBuffer(), GetMessageText(MSG_REFUSED));
    }
    ApplyRefusalPenalty(battle, SideOf(answerer));
    // The challenger scorns the refusing side's commander from his own half of the screen.
    const SGeneralData* refusingCommander = battle.Side(SideOf(answerer)).units;
    Talk(battle, duel.duellists[challenger], challengerSide, DUEL_TALK_REFUSAL,
         refusingCommander != nullptr ? refusingCommander->name : "");
}
