/*
 * Asks a human ruler what happens to an envoy and turns the dialog's choice into the answer the
 * rules work with. A prompt formats its text, hides the command panels through a scope object,
 * fills the letter screen and runs a modal dialog over it. The sending side is read from the
 * current turn, the receiving side from the mission. When no human plays, the messenger, transport
 * and letter prompts show a watch-only dialog and return a fixed answer.
 */
#include "commands/events/EventPrompts.h"

#include "app/screen/LayoutSlots.h"
#include "commands/events/CDlgFoundMessanger.h"
#include "commands/events/CDlgFoundTransport.h"
#include "commands/events/CDlgPrisoner.h"
#include "commands/events/CDlgSecretLetter.h"
#include "commands/events/CEventTalkWindow.h"
#include "commands/events/LetterScreen.h"
#include "commands/kit/CommandQuestions.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "game/GeneralFace.h"
#include "game/RuleSounds.h"
#include "game/SEnvoyMission.h"
#include "game/SBattleSetup.h"
#include "orvik_plume/IFrameworkHost.h"

namespace commands {

namespace {

constexpr uint32_t kMessengerLine = 1864;
constexpr uint32_t kTransportRulerLine = 324;
constexpr uint32_t kTransportGeneralLine = 326;
constexpr uint32_t kTransportLine = 327;
constexpr uint32_t kLetterLine = 1872;
constexpr uint32_t kAlreadyAlliedLine = 322;
constexpr int kSePrisoner = 56;

// A missing general or influence gives an empty name, so the formatted lines still receive a valid
// string.
const char* NameOf(const SGeneralData* general) { return general != nullptr ? general->name : ""; }
const char* InfluenceRulerName(const SInfluenceData* influence) {
    return influence != nullptr ? NameOf(influence->ruler) : "";
}

// The main command panels stay hidden while an envoy's prompt asks; the letter it opened closes with it,
// so that it never stays over the map.
class CCommandPanelsHidden {
public:
    explicit CCommandPanelsHidden(CRunningGame& game) : m_game(game) { m_game.Presenter().HideMainCommandPanels(); }
    // Runs on each way out of a prompt, early returns included. The prompts create this object
    // before their dialog, so the dialog is destroyed first and the panels come back after it.
    ~CCommandPanelsHidden() {
        ShowLetterPanes(false);
        m_game.Presenter().ShowMainCommandPanels();
    }
    // A copy would bring the panels back a second time when it is destroyed, possibly while the
    // prompt still asks.
    CCommandPanelsHidden(const CCommandPanelsHidden&) = delete;
    CCommandPanelsHidden& operator=(const CCommandPanelsHidden&) = delete;

private:
    CRunningGame& m_game;
};

// Both flags must be set before DoModal, which returns only when the dialog has closed. The
// callers ignore the dialog's choice and return their own answer.
template <class Dialog>
void Watch(Dialog& dialog) {
    dialog.SetWatchOnly(true);
    dialog.SetAutoClose(true);
    dialog.DoModal();
}

}  // namespace

EMessengerAnswer PromptMessenger(CRunningGame& game, const SEnvoyMission& mission) {
    char text[256];
    FormatLine(text, sizeof(text), kMessengerLine, InfluenceRulerName(mission.facedInfluence),
               NameOf(game.turn.currentRuler), NameOf(mission.envoy));
    game.Presenter().HideHorse();
    CCommandPanelsHidden panels(game);
    // The letter is filled now and shown once the ruler chooses to read it.
    ShowLetterScreen(game, mission, ELetterScreen::Intercepted);
    CDlgFoundMessanger dialog;
    dialog.SetText(text);
    if (IsAllComputerGame(game)) {
        Watch(dialog);
        return MESSENGER_READ_AND_PASS;
    }
    dialog.DoModal();
    switch (dialog.GetChoice()) {
    case CDlgFoundMessanger::kRobLetter: return MESSENGER_TAKE_LETTER;
    case CDlgFoundMessanger::kCatch: return MESSENGER_CATCH;
    // Letting the messenger pass has two outcomes: the rules are told whether the ruler read the
    // letter first.
    default: return dialog.WasLetterRead() ? MESSENGER_READ_AND_PASS : MESSENGER_PASS;
    }
}

ETransportAnswer PromptTransport(CRunningGame& game, const SEnvoyMission& mission) {
    char line[256];
    const SInfluenceData* sender = game.turn.currentInfluence;
    // A ruler who leads his own transport is named once; otherwise the line names both the ruler
    // and the envoy he sent. The result becomes one argument of the full text below.
    if (sender != nullptr && mission.envoy != nullptr && sender->ruler == mission.envoy)
        FormatLine(line, sizeof(line), kTransportRulerLine, NameOf(mission.envoy));
    else
        FormatLine(line, sizeof(line), kTransportGeneralLine, NameOf(game.turn.currentRuler), NameOf(mission.envoy));
    char text[256];
    // Negative gold is shown as 0. Without the test, -5 would turn into 4294967291 in the unsigned
    // cast.
    FormatLine(text, sizeof(text), kTransportLine, InfluenceRulerName(mission.facedInfluence), line,
               static_cast<uint32_t>(mission.gold < 0 ? 0 : mission.gold), mission.rice);
    CCommandPanelsHidden panels(game);
    ShowLetterScreen(game, mission, ELetterScreen::Transport);
    CDlgFoundTransport dialog;
    dialog.SetText(text);
    if (IsAllComputerGame(game)) {
        Watch(dialog);
        return TRANSPORT_ROB;
    }
    dialog.DoModal();
    switch (dialog.GetChoice()) {
    case CDlgFoundTransport::kRob: return TRANSPORT_ROB;
    case CDlgFoundTransport::kCatch: return TRANSPORT_CATCH;
    default: return TRANSPORT_PASS;
    }
}

ELetterAnswer PromptSecretLetter(CRunningGame& game, const SEnvoyMission& mission) {
    char text[256];
    FormatLine(text, sizeof(text), kLetterLine, NameOf(mission.envoy));
    game.Presenter().HideHorse();
    CCommandPanelsHidden panels(game);
    ShowLetterScreen(game, mission, ELetterScreen::Received);
    if (IsAllComputerGame(game)) {
        CDlgSecretLetter dialog;
        dialog.SetText(text);
        Watch(dialog);
        return LETTER_ACCEPT;
    }
    // Each round builds a new dialog, so an answer from the round before cannot carry over.
    // Refusing, catching or a permitted acceptance ends the loop.
    for (;;) {
        CDlgSecretLetter dialog;
        dialog.SetText(text);
        dialog.DoModal();
        // The letter goes before the notice below can appear. If the question is asked again, the
        // new dialog's OnInitDialog shows the panes once more, still filled from the first time.
        orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_INFO_LETTER, false, false);
        switch (dialog.GetAnswer()) {
        case CDlgSecretLetter::kRefuse: return LETTER_REFUSE;
        case CDlgSecretLetter::kCatch: return LETTER_CATCH;
        default: break;
        }
        // Help cannot go to both sides of one battle: a ruler already helping the attacker is asked again.
        const bool helpsAttacker = mission.kind == ENVOY_HELP_REQUEST && mission.facedInfluence != nullptr &&
                                   game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].influence == mission.facedInfluence;
        if (!helpsAttacker)
            return LETTER_ACCEPT;
        PlayFailureSe(game);
        game.Presenter().ShowNotice(GetMessageText(kAlreadyAlliedLine));
    }
}

EPrisonerAnswer PromptPrisoner(CRunningGame& game, const SEnvoyMission& mission, CScreenManager* screens) {
    game.Presenter().PlaySe(kSePrisoner);
    CCommandPanelsHidden panels(game);
    orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    const SInfluenceData* sender = game.turn.currentInfluence;
    // True when the envoy is the sending ruler himself; the dialog then offers to free him instead
    // of employing him.
    const bool ruler = sender != nullptr && mission.envoy != nullptr && sender->ruler == mission.envoy;
    // The prisoner's dialog lies under what he carried: his letter, or his transport's cargo.
    ShowLetterScreen(game, mission,
                     mission.kind == ENVOY_TRANSPORT ? ELetterScreen::Transport : ELetterScreen::Intercepted);
    CDlgPrisoner dialog(mission.envoy, ruler);
    if (screens != nullptr && mission.envoy != nullptr) {
        const uint16_t general = game.IndexOf(mission.envoy);
        // Each negative id has to become kNoFace. A bare cast would manage that only for -1, which
        // gives 65535; -2 would give 65534, the number of some other face.
        const int32_t face = GeneralFaceId(game, general);
        dialog.ShowFace(*screens, general, face < 0 ? CWndKao::kNoFace : static_cast<uint16_t>(face));
    }
    dialog.DoModal();
    // Only an explicit kill kills: kNoChoice takes the same path as kEmployOrFree.
    return dialog.GetChoice() == CDlgPrisoner::kKill ? PRISONER_KILL : PRISONER_EMPLOY_OR_RELEASE;
}

}  // namespace commands
