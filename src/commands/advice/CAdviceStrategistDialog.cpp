/*
 * Opens a modal window in which the strategist speaks. The words are composed while the window is
 * being set up, then his face, his name and the text go into their panes. Close is the one command
 * handled here, and it ends the dialog with its own id. A null strategist is allowed: the face is
 * left out and the name stays blank.
 */
#include "commands/advice/CAdviceStrategistDialog.h"

#include "commands/advice/StrategistWords.h"
#include "commands/kit/CommandText.h"
#include "data/SGeneralData.h"
#include "game/CRunningGame.h"
#include "orvik_plume/IMessageBoxServices.h"

namespace commands {

namespace {

constexpr orvik_plume::SDlgItemId kAdviceItems[] = {{"BTN_CLOSE", CAdviceStrategistDialog::kCloseId}};

}  // namespace

CAdviceStrategistDialog::CAdviceStrategistDialog(CRunningGame& game, SGeneralData* strategist)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_strategist(strategist) {
    SetDlgItemIdList(kAdviceItems, static_cast<int32_t>(std::size(kAdviceItems)));
}

bool CAdviceStrategistDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // Composing makes random draws and may set the influence's advised flag, so it has to run once
    // per opening and only after the base setup has succeeded.
    const SStrategistWords words = ComposeStrategistAdvice(m_game, m_strategist);
    m_mode = words.mode;
    char name[32] = {};
    if (m_strategist != nullptr) {
        CopyNameAsPlainText(name, sizeof(name), m_strategist->name, sizeof(m_strategist->name));
        if (orvik_plume::IMessageBoxServices* services = orvik_plume::GetMessageBoxServices())
            services->ShowFace(GetLayoutSlot(), "FACE_STILL", m_game.IndexOf(m_strategist), m_strategist->faceId);
    }
    SetPaneTextPlain("TALKER_NAME", name);
    SetPaneTextPlain("TALK_CONTENT", words.text.c_str());
    SetPaneText("BTN_CLOSE_TXT", Host().GetMessageText(static_cast<int32_t>(kCloseTextLine)).c_str());
    Host().PlaySe(kOpenSe);
    return true;
}

void CAdviceStrategistDialog::OnCommand(int32_t id) {
    if (id == kCloseId)
        EndDialog(kCloseId);
}

}  // namespace commands
