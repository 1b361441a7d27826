/*
 * Shows a picture and then asks whether to go to battle. OnInitDialog hides the command panels and
 * starts the deferred question, OnFrame drives it, and Ask closes the dialog with the answer.
 * OnDestroy brings the panels back, whichever answer was given.
 */
#include "commands/war/CGoToBattleDialog.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"

namespace commands {

CGoToBattleDialog::CGoToBattleDialog(CScreenManager& screens, int32_t picture, std::string text,
                                     std::function<bool(const std::string&)> ask)
    : CDialog(static_cast<int32_t>(LAYOUT_GOTO_BATTLE), 0), m_screens(screens), m_picture(picture),
      m_text(std::move(text)), m_ask(std::move(ask)), m_question([this] { Ask(); }) {
    // Ask calls m_ask without a test, so an empty one is replaced here.
    if (!m_ask)
        m_ask = [](const std::string& question) { return AskYesNo(question.c_str(), kQuestionPlacement); };
}

bool CGoToBattleDialog::OnInitDialog() {
    HideMainCommandPanels(m_screens, true);
    if (!CDialog::OnInitDialog())
        return false;
    m_screens.SetPaneStillImage(GetLayoutSlot(), "ICON_STILL", m_picture);
    // Armed last, so a failed base initialisation leaves no question started.
    m_question.Restart();
    return true;
}

void CGoToBattleDialog::OnFrame(SMouseSnapshot*) { m_question.OnFrame(); }

void CGoToBattleDialog::Ask() { EndDialog(m_ask(m_text) ? orvik_plume::IDYES : orvik_plume::IDNO); }

void CGoToBattleDialog::OnDestroy() {
    CDialog::OnDestroy();
    ShowMainCommandPanels(m_screens, true);
}

}  // namespace commands
