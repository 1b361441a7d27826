#include "commands/envoy/CEnvoyAdviceQuestion.h"

#include "commands/advice/CAdviceWithYesNoDialog.h"
#include "commands/kit/CommandText.h"
#include "data/SGeneralData.h"
#include "game/CRunningGame.h"

namespace commands {

CEnvoyAdviceQuestion::CEnvoyAdviceQuestion(const CRunningGame& game) : m_game(game) {}

// Closed without its fade: a destructor pumps no frames (it may run while an exception unwinds the command).
CEnvoyAdviceQuestion::~CEnvoyAdviceQuestion() {
    if (m_held != nullptr)
        m_held->CloseImmediately();
}

bool CEnvoyAdviceQuestion::Ask(const SGeneralData& strategist, const char* advice, const char* question,
                               bool favourable) {
    // A dialog still held from an earlier question goes first: one strategist speaks at a time.
    Dismiss();
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), strategist.name, sizeof(strategist.name));
    auto dialog = std::make_unique<CAdviceWithYesNoDialog>();
    dialog->SetSpeaker(m_game.IndexOf(&strategist), strategist.faceId, name);
    dialog->SetAdvice(advice);
    dialog->SetQuestion(question);
    dialog->SetFavourable(favourable);
    const bool yes = dialog->RunUntilStopped() == orvik_plume::IDYES;
    // Still counted: it stopped on its answer and is on screen (a dialog that ended otherwise has closed).
    if (!dialog->IsCounted())
        return yes;
    if (!yes) {
        dialog->CloseWithFade();
        return false;
    }
    m_held = std::move(dialog);
    return true;
}

void CEnvoyAdviceQuestion::Dismiss() {
    if (m_held == nullptr)
        return;
    m_held->CloseWithFade();
    m_held.reset();
}

}  // namespace commands
