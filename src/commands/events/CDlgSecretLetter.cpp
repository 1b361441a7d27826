/*
 * Puts a letter to the ruler and keeps his answer for the caller to read once the dialog has
 * ended. The text, letter mode and watch flag have to be set before the dialog opens, because
 * OnInitDialog reads them to fill the panes and hide buttons. OnCommand then maps the pressed
 * button to an answer, brings the talk window back and closes the dialog.
 */
#include "commands/events/CDlgSecretLetter.h"

#include "app/program/AppSoundService.h"
#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/IFrameworkHost.h"
#include "sound/IGameSoundService.h"

#include <cstdio>

namespace commands {

namespace {

constexpr int32_t kLetterOkId = 1395;
constexpr int32_t kLetterRefuseId = 1394;
constexpr int32_t kLetterCatchId = 1135;
constexpr int kSeLetterArrives = 29;

}  // namespace

CDlgSecretLetter::CDlgSecretLetter(uint32_t dialogKey) : CAutoDeleteDialog(dialogKey, nullptr) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"MSG_CONTENT", 1136},
        {"BTN_OK", kLetterOkId},
        {"BTN_REFUSE", kLetterRefuseId},
        {"BTN_CATCH", kLetterCatchId},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CDlgSecretLetter::SetText(const char* text) {
    // A null text becomes an empty one, and a text over 255 characters is cut to fit the buffer.
    std::snprintf(m_text, sizeof(m_text), "%s", text != nullptr ? text : "");
}

bool CDlgSecretLetter::OnInitDialog() {
    // The letter's sound starts once: a letter opened while it still plays does not restart it.
    bool playing = false;
    if (m_isSePlaying) {
        playing = m_isSePlaying(kSeLetterArrives);
    } else if (sonel::IGameSoundService* sound = Sound()) {
        playing = sound->IsSePlaying(kSeLetterArrives);
    }
    if (!playing)
        orvik_plume::GetFrameworkHost().PlaySe(kSeLetterArrives);
    if (!CAutoDeleteDialog::OnInitDialog())
        return false;
    SetPaneText("MSG_CONTENT", m_text);
    SetPaneText("BTN_OK_TXT", GetMessageText(1869));
    SetPaneText("BTN_REFUSE_TXT", GetMessageText(1870));
    SetPaneText("BTN_CATCH_TXT", GetMessageText(1867));
    m_talk.HideWhileAsking();
    ShowLetterPanes(true);
    // With no button left, m_answer keeps its starting value kAccept.
    if (m_watchOnly || m_letterMode == 2) {
        for (const char* pane : {"BTN_OK", "BTN_REFUSE", "BTN_CATCH"})
            ShowPane(pane, false);
    } else if (m_letterMode == 1) {
        ShowPane("BTN_REFUSE", false);
        ShowPane("BTN_CATCH", false);
    }
    return true;
}

void CDlgSecretLetter::OnCommand(int32_t id) {
    // A hidden button gives no answer: in letter mode 1 the refuse id stops here, before the talk
    // window or m_answer changes.
    if (orvik_plume::CDlgItemBase* item = GetDlgItem(id); item == nullptr || !item->IsWindowVisible())
        return;
    switch (id) {
    case kLetterOkId: m_answer = kAccept; break;
    case kLetterRefuseId: m_answer = kRefuse; break;
    case kLetterCatchId: m_answer = kCatch; break;
    default: return;
    }
    m_talk.RestoreAfterChoice();
    CDialog::OnOK();
}

}  // namespace commands
