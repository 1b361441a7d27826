/*
 * Writes a mission's letter or transport notice into the one INFO_LETTER layout that both share.
 * ShowLetterScreen fills the panes of the wanted kind, switches the two pane groups against each
 * other and then shows the layout. Letters go through ComposeLetterTexts, which picks the body by
 * mission kind and can also be called without the screen. A forged letter's body is drawn at
 * random, so composing it twice may give two different texts.
 */
#include "commands/events/LetterScreen.h"

#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandQuestions.h"
#include "game/CRunningGame.h"
#include "game/RulesRandom.h"
#include "game/SBattleSetup.h"
#include "game/SEnvoyMission.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdio>
#include <cstring>

namespace commands {

namespace {

constexpr uint32_t kAddresseeLine = 319;
constexpr uint32_t kTransportTitleLine = 1873;

std::string LetterGeneralName(const SGeneralData* general) {
    // The length is bounded by the name array, so a name that fills it without a closing zero is
    // not read past its end.
    return general != nullptr ? std::string(general->name, strnlen(general->name, sizeof(general->name))) : std::string();
}

std::string LetterRulerName(const SInfluenceData* influence) {
    return influence != nullptr ? LetterGeneralName(influence->ruler) : std::string();
}

std::string LetterLine(uint32_t line) { return GetMessageText(line); }

// The arguments go straight to FormatLine, so strings are passed as c_str(). The temporaries they
// come from live until the whole call is done.
template <class... Args>
std::string LetterFormatted(uint32_t line, const Args&... args) {
    char text[256];
    FormatLine(text, sizeof(text), line, args...);
    return text;
}

std::string LetterBody(CRunningGame& game, const SEnvoyMission& mission) {
    switch (mission.kind) {
    case ENVOY_ALLIANCE: return LetterLine(311);
    case ENVOY_JOINT_FRONT:
        // States are counted from 1 in the text: index 0 reads as 1, index 11 as 12. That leaves 0
        // for a mission without a target state.
        return LetterFormatted(310, mission.jointTargetCountry != nullptr
                                  ? static_cast<int32_t>(game.IndexOf(mission.jointTargetCountry)) + 1
                                  : 0);
    case ENVOY_GIFT: return LetterFormatted(308, mission.gold < 0 ? 0 : mission.gold);
    case ENVOY_SURRENDER_DEMAND: return LetterLine(307);
    case ENVOY_HELP_REQUEST:
        return LetterFormatted(320, LetterRulerName(game.battle.sides[BATTLE_SIDE_ATTACKER].influence).c_str());
    case ENVOY_TIGER: return LetterFormatted(321, LetterRulerName(mission.thirdInfluence).c_str());
    case ENVOY_TIGER_WOLF: return LetterLine(303);
    case ENVOY_SLEEPER_CONTACT: return LetterLine(306);
    case ENVOY_SOW_DISCORD: return LetterLine(302);
    case ENVOY_RECRUIT: {
        const uint32_t lines[] = {312, 313, 314, 315};
        return LetterLine(lines[mission.bribeKind < 4 ? mission.bribeKind : 3]);
    }
    case ENVOY_FORGED_LETTER: {
        // A forgery borrows the body of a tiger-wolf, sleeper contact or sow discord letter, so
        // its text alone does not give it away.
        const uint32_t lines[] = {303, 306, 302};
        return LetterLine(lines[RandMod(game, 3)]);
    }
    default: return {};
    }
}

}  // namespace

SLetterTexts ComposeLetterTexts(CRunningGame& game, const SEnvoyMission& mission) {
    // The addressee test below relies on the order of the mission kinds: a new kind placed at or
    // before ENVOY_TIGER is addressed to the target influence's ruler, one placed after it to the
    // target general.
    SLetterTexts texts;
    // Proposals are addressed to the target ruler, the later kinds to the general they aim at.
    const std::string addressee =
        mission.kind <= ENVOY_TIGER ? LetterRulerName(mission.targetInfluence) : LetterGeneralName(mission.targetGeneral);
    texts.to = LetterFormatted(kAddresseeLine, addressee.c_str());
    texts.body = LetterBody(game, mission);
    texts.from = LetterGeneralName(game.turn.currentRuler);
    return texts;
}

void ShowLetterScreen(CRunningGame& game, const SEnvoyMission& mission, ELetterScreen kind) {
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    const bool transport = kind == ELetterScreen::Transport;
    if (transport) {
        host.SetPaneText(LAYOUT_INFO_LETTER, "INFO_TITLE", LetterLine(kTransportTitleLine).c_str());
        const std::string ruler = LetterGeneralName(game.turn.currentRuler);
        host.SetPaneText(LAYOUT_INFO_LETTER, "INFO_TXT_01", ruler.c_str());
        // Without an envoy the ruler's name stands in both panes.
        const std::string envoy = mission.envoy != nullptr ? LetterGeneralName(mission.envoy) : ruler;
        host.SetPaneText(LAYOUT_INFO_LETTER, "INFO_TXT_02", envoy.c_str());
        char number[16];
        // Sixteen characters are enough for the longest 32-bit value, ten digits and the closing
        // zero.
        std::snprintf(number, sizeof(number), "%d", mission.gold < 0 ? 0 : mission.gold);
        host.SetPaneText(LAYOUT_INFO_LETTER, "INFO_TXT_03", number);
        std::snprintf(number, sizeof(number), "%u", mission.rice);
        host.SetPaneText(LAYOUT_INFO_LETTER, "INFO_TXT_04", number);
    } else {
        const SLetterTexts texts = ComposeLetterTexts(game, mission);
        host.SetPaneText(LAYOUT_INFO_LETTER, "LETTER_TO", texts.to.c_str());
        host.SetPaneText(LAYOUT_INFO_LETTER, "LETTER_BODY", texts.body.c_str());
        host.SetPaneText(LAYOUT_INFO_LETTER, "LETTER_FROM", texts.from.c_str());
    }
    // Both groups are set on each call, since the layout may still show the other kind from an
    // earlier mission.
    for (const char* pane : {"LETTER_BASE", "LETTER_TO", "LETTER_BODY", "LETTER_FROM"})
        host.ShowPane(LAYOUT_INFO_LETTER, pane, !transport, false);
    for (const char* pane : {"INFO_BASE", "INFO_TITLE", "INFO_TXT_01", "INFO_TXT_02", "INFO_TXT_03", "INFO_TXT_04",
                             "INFO_LBL_01", "INFO_LBL_02", "INFO_LBL_03", "INFO_LBL_04"})
        host.ShowPane(LAYOUT_INFO_LETTER, pane, transport, false);
    // Shown last, when the texts and the pane choice are already in place.
    host.ShowLayout(LAYOUT_INFO_LETTER, true, false);
}

}  // namespace commands
