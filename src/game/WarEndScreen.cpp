/*
 * Turns the facts of a settled war into the texts, picture and music of its closing screen.
 * BuildWarEndScreen picks the reported side first; the picture, music and sides text follow from
 * it, while the outcome text is worded by who won. Both texts are joined from message pieces and
 * ruler names, so the order of the appends is the word order of the sentence. The influences and
 * prisoners are read from game.battle.sides, which must still hold the battle when the screen is
 * built.
 */
#include "game/WarEndScreen.h"
#include "game/TurnShortcuts.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

#include <string>

namespace {

constexpr uint32_t MSG_OF = 648;
constexpr uint32_t MSG_RULER_TAKEN = 27;
constexpr uint32_t MSG_COMMANDER_TAKEN = 219;
constexpr uint32_t MSG_FELL = 820;
constexpr uint32_t MSG_COMMANDER_LOST = 821;
constexpr uint32_t MSG_DEFENDER_COMMANDER_TAKEN = 822;
constexpr uint32_t MSG_HUMAN_WON_BY_COMMANDER = 823;
constexpr uint32_t MSG_COMPUTER_WON_BY_COMMANDER = 824;
constexpr uint32_t MSG_HUMAN_WON_BY_HUNGER = 825;
constexpr uint32_t MSG_COMPUTER_WON_BY_HUNGER = 826;
constexpr uint32_t MSG_HUMAN_TOOK_CASTLE = 827;
constexpr uint32_t MSG_COMPUTER_TOOK_CASTLE = 828;
constexpr uint32_t MSG_CASTLE_FELL = 829;
constexpr uint32_t MSG_END = 764;
constexpr uint32_t MSG_AND = 816;
constexpr uint32_t MSG_ALLIES = 817;
constexpr uint32_t MSG_WON = 818;
constexpr uint32_t MSG_LOST = 819;
constexpr uint8_t PICTURE_WON = 10;
constexpr uint8_t PICTURE_LOST = 11;
constexpr int MUSIC_VICTORY = 3;
constexpr int MUSIC_DEFEAT = 4;

std::string OutcomeText(CRunningGame& game, const SWarEndFacts& f) {
    const SInfluenceData* winner = game.battle.sides[f.winnerSide].influence;
    const SInfluenceData* loser = game.battle.sides[f.loserSide].influence;
    const bool humanWinner = IsHumanInfluence(game, winner);
    std::string text;
    // Outcome 3 won by a human is the one sentence that does not open with the losing ruler's
    // name.
    if (!(f.outcome == 3 && humanWinner))
        text = std::string(RulerName(loser)) + GetMessageText(MSG_OF);
    switch (f.outcome) {
    case 1:
    case 5: {
        // Only the head of the winner's prisoner list is compared with the losing ruler, so the
        // wording depends on the order of that list.
        const SGeneralData* captive = game.battle.sides[f.winnerSide].prisoners;
        const bool rulerTaken = captive != nullptr && loser != nullptr && captive == loser->ruler;
        text += GetMessageText(MSG_COMMANDER_LOST);
        // A captured ruler takes precedence over the outcome code; otherwise this piece is the
        // only difference between outcomes 1 and 5.
        text += GetMessageText(rulerTaken ? MSG_RULER_TAKEN
                                          : (f.outcome == 1 ? MSG_COMMANDER_TAKEN : MSG_DEFENDER_COMMANDER_TAKEN));
        text += GetMessageText(humanWinner ? MSG_HUMAN_WON_BY_COMMANDER : MSG_COMPUTER_WON_BY_COMMANDER);
        break;
    }
    case 2:
    case 6:
        text += GetMessageText(humanWinner ? MSG_HUMAN_WON_BY_HUNGER : MSG_COMPUTER_WON_BY_HUNGER);
        break;
    case 3:
        // Assigns instead of appending, since no opening was put in for this case.
        if (humanWinner)
            text = GetMessageText(MSG_HUMAN_TOOK_CASTLE);
        else
            text += GetMessageText(MSG_COMPUTER_TOOK_CASTLE);
        text += GetMessageText(MSG_CASTLE_FELL);
        break;
    default:
        text += GetMessageText(MSG_FELL);
        break;
    }
    text += GetMessageText(MSG_END);
    return text;
}

// Names the reported ruler and those who fought beside him at the end. A main side's ally sits at
// the next side number, and the turncoat bits decide which allies are listed: with turncoats 1 a
// winner stands alone, while a loser is listed with his own ally and the one who left the winner.
std::string SidesText(CRunningGame& game, const SWarEndFacts& f, uint8_t reported, bool won) {
    std::string text = RulerName(game.battle.sides[reported].influence);
    bool anyAlly = false;
    auto addAlly = [&](uint8_t side) {
        const SInfluenceData* ally = game.battle.sides[side].influence;
        // A side without an influence or ruler adds nothing, and if no ally is added the allies
        // piece is left out too.
        if (ally == nullptr || ally->ruler == nullptr)
            return;
        text += GetMessageText(MSG_AND);
        text += RulerName(ally);
        anyAlly = true;
    };
    const uint8_t ownAlly = static_cast<uint8_t>(reported + 1);
    switch (f.turncoats) {
    case 0:
        addAlly(ownAlly);
        break;
    case 1:
        if (!won) {
            addAlly(ownAlly);
            addAlly(static_cast<uint8_t>(f.winnerSide + 1));
        }
        break;
    case 2:
        // The mirror of case 1: the loser's ally came over, so the winner has two allies and the
        // loser none.
        if (won) {
            addAlly(ownAlly);
            addAlly(static_cast<uint8_t>(f.loserSide + 1));
        }
        break;
    default:
        // Both allies changed places, so each main side is listed with the other's: a reported
        // winner gets the ally at loserSide + 1.
        addAlly(static_cast<uint8_t>((won ? f.loserSide : f.winnerSide) + 1));
        break;
    }
    if (anyAlly)
        text += GetMessageText(MSG_ALLIES);
    text += GetMessageText(MSG_OF);
    text += GetMessageText(won ? MSG_WON : MSG_LOST);
    return text;
}

}  // namespace

uint8_t GetReportedBattleSide(CRunningGame& game) {
    if (IsHumanInfluence(game, game.battle.sides[BATTLE_SIDE_ATTACKER].influence))
        return BATTLE_SIDE_ATTACKER;
    if (IsHumanInfluence(game, game.battle.sides[BATTLE_SIDE_DEFENDER].influence))
        return BATTLE_SIDE_DEFENDER;
    return BATTLE_SIDE_ATTACKER;
}

SWarEndScreen BuildWarEndScreen(CRunningGame& game, const SWarEndFacts& facts) {
    SWarEndScreen screen;
    const uint8_t reported = GetReportedBattleSide(game);
    const SInfluenceData* winner = game.battle.sides[facts.winnerSide].influence;
    screen.reportedSideWon = reported == facts.winnerSide;
    screen.picture = screen.reportedSideWon ? PICTURE_WON : PICTURE_LOST;
    // The music goes by influence and not by side number, and a null winner counts as not
    // reported.
    const bool winnerReported = winner != nullptr && winner == game.battle.sides[reported].influence;
    screen.music = game.header.sceneMusic[winnerReported ? MUSIC_VICTORY : MUSIC_DEFEAT];
    screen.fullScreen = !facts.shortForm;
    if (screen.fullScreen)
        screen.outcomeText.Assign(OutcomeText(game, facts).c_str());
    screen.sidesText.Assign(SidesText(game, facts, reported, screen.reportedSideWon).c_str());
    return screen;
}
