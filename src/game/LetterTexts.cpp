/*
 * Fills a letter's three lines from game.mission, turn.currentRuler and, for a help request, the
 * battle's attacking side. The mission must be set up before the call, since its kind picks both
 * the addressee and the body. A forged letter draws its body at random, so composing the same
 * mission twice may give different texts.
 */
#include "game/LetterTexts.h"
#include "game/TurnShortcuts.h"

#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/RulesRandom.h"

namespace {

constexpr uint32_t MSG_ADDRESSEE = 319;
constexpr uint32_t MSG_ALLIANCE = 311;
constexpr uint32_t MSG_JOINT_FRONT = 310;
constexpr uint32_t MSG_GIFT = 308;
constexpr uint32_t MSG_SURRENDER = 307;
constexpr uint32_t MSG_HELP = 320;
constexpr uint32_t MSG_TIGER = 321;
constexpr uint32_t MSG_TIGER_WOLF = 303;
constexpr uint32_t MSG_SLEEPER = 306;
constexpr uint32_t MSG_DISCORD = 302;
constexpr uint32_t MSG_RECRUIT_FIRST = 312;  // 312-315 by bribe kind

}  // namespace

void ComposeLetterTexts(CRunningGame& game, SLetterTexts& letter) {
    const SEnvoyMission& m = game.mission;
    // Cleared first because an unlisted kind, or a recruit letter with a bribe kind above
    // BRIBE_LETTER, writes no body and would leave the previous text.
    letter.body.Format("%s", "");
    const char* addressee = "";
    // Proposals go to a ruler, other letters to the target general; without one the name stays
    // empty.
    if (IsProposalKind(m.kind))
        addressee = RulerName(m.targetInfluence);
    else if (m.targetGeneral != nullptr)
        addressee = m.targetGeneral->name;
    FormatText(letter.to, GetMessageText(MSG_ADDRESSEE), addressee);
    letter.from.Format("%s", game.turn.currentRuler != nullptr ? game.turn.currentRuler->name : "");
    switch (m.kind) {
    case ENVOY_ALLIANCE: letter.body.Format("%s", GetMessageText(MSG_ALLIANCE)); break;
    case ENVOY_JOINT_FRONT:
        // Countries are numbered from 1 in the text, so index 11 reads 12.
        FormatText(letter.body, GetMessageText(MSG_JOINT_FRONT), uint32_t{game.IndexOf(m.jointTargetCountry)} + 1);
        break;
    case ENVOY_GIFT:
        // The step through uint16_t stops sign extension: -1 prints as 65535, not 4294967295.
        FormatText(letter.body, GetMessageText(MSG_GIFT), static_cast<uint32_t>(static_cast<uint16_t>(m.gold)));
        break;
    case ENVOY_SURRENDER_DEMAND: letter.body.Format("%s", GetMessageText(MSG_SURRENDER)); break;
    case ENVOY_HELP_REQUEST:
        FormatText(letter.body, GetMessageText(MSG_HELP),
                   RulerName(game.battle.sides[BATTLE_SIDE_ATTACKER].influence));
        break;
    case ENVOY_TIGER: FormatText(letter.body, GetMessageText(MSG_TIGER), RulerName(m.thirdInfluence)); break;
    case ENVOY_TIGER_WOLF: letter.body.Format("%s", GetMessageText(MSG_TIGER_WOLF)); break;
    case ENVOY_SLEEPER_CONTACT: letter.body.Format("%s", GetMessageText(MSG_SLEEPER)); break;
    case ENVOY_SOW_DISCORD: letter.body.Format("%s", GetMessageText(MSG_DISCORD)); break;
    case ENVOY_RECRUIT:
        if (m.bribeKind <= BRIBE_LETTER)
            letter.body.Format("%s", GetMessageText(MSG_RECRUIT_FIRST + m.bribeKind));
        break;
    case ENVOY_FORGED_LETTER: {
        constexpr uint32_t kForged[3] = {MSG_TIGER_WOLF, MSG_SLEEPER, MSG_DISCORD};
        letter.body.Format("%s", GetMessageText(kForged[RandMod(game, 3)]));
        break;
    }
    default: break;
    }
}
