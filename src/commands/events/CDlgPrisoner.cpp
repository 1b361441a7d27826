/*
 * Asks what becomes of a prisoner and returns the answer through m_choice and the dialog's result.
 * A caller who wants the portrait calls ShowFace before the dialog opens, since the face is only
 * stored there and drawn in OnInitDialog.
 */
#include "commands/events/CDlgPrisoner.h"

#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandQuestions.h"
#include "data/SGeneralData.h"
#include "orvik_plume/IFrameworkHost.h"

namespace commands {

namespace {

constexpr int32_t kPrisonerEmployId = 1571;
constexpr int32_t kPrisonerKillId = 1572;

}  // namespace

CDlgPrisoner::CDlgPrisoner(const SGeneralData* prisoner, bool rulerPrisoner)
    : CDialog(kDialogKey, nullptr, 0), m_prisoner(prisoner), m_rulerPrisoner(rulerPrisoner) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"BTN_EMPLOYORFREE", kPrisonerEmployId},
        {"BTN_KILL", kPrisonerKillId},
        {"ST_MESSAGE", 1389},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CDlgPrisoner::ShowFace(CScreenManager& screens, uint16_t general, uint16_t face) {
    // Built anew on each call, so a second call replaces the earlier binding.
    m_face.emplace(screens);
    m_face->Bind(kSlot, "FACE");
    m_faceGeneral = general;
    m_faceNumber = face;
}

bool CDlgPrisoner::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    char message[256];
    FormatLine(message, sizeof(message), 248, m_prisoner != nullptr ? m_prisoner->name : "");
    SetPaneText("ST_MESSAGE", message);
    // Only the label differs for a captured ruler; the button's id and the stored choice are the
    // same.
    SetPaneText("BTN_EMPLOYORFREE_TXT", GetMessageText(m_rulerPrisoner ? 2147 : 1876));
    SetPaneText("BTN_KILL_TXT", GetMessageText(1877));
    // Without an earlier ShowFace there is no portrait to set.
    if (m_face)
        m_face->SetFace(m_faceGeneral, m_faceNumber, 0);
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    host.ShowLayout(LAYOUT_INFO_LETTER, true, false);
    m_talk.HideWhileAsking();
    return true;
}

void CDlgPrisoner::OnCommand(int32_t id) {
    if (id == kPrisonerEmployId) {
        m_choice = kEmployOrFree;
        EndDialog(orvik_plume::IDOK);
    } else if (id == kPrisonerKillId) {
        // The letter layout shown in OnInitDialog is hidden before the dialog ends with a kill.
        orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_INFO_LETTER, false, false);
        m_choice = kKill;
        EndDialog(orvik_plume::IDOK);
    }
}

void CDlgPrisoner::OnCancel() {
    // Overwrites the choice, so a cancelled dialog cannot be read as an answer.
    m_choice = kNoChoice;
    EndDialog(orvik_plume::IDCANCEL);
}

}  // namespace commands
