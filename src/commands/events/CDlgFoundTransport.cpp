/*
 * Asks whether a foreign transport may pass, is robbed or has its leader caught, and keeps the
 * answer for the caller. The text and the watch mode must be set before the dialog opens, because
 * OnInitDialog reads them. OnCommand stores the choice, brings back the talk window and closes, in
 * that order.
 */
#include "commands/events/CDlgFoundTransport.h"

#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

namespace commands {

namespace {

constexpr int32_t kTransportCatchId = 1208;
constexpr int32_t kTransportPassId = 1029;
constexpr int32_t kTransportRobId = 1030;

}  // namespace

CDlgFoundTransport::CDlgFoundTransport() : CAutoDeleteDialog(kDialogKey, nullptr) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"BTN_CATCH", kTransportCatchId}, {"BTN_PASS", kTransportPassId},
        {"BTN_ROB", kTransportRobId},     {"MSG_CONTENT", 1409},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CDlgFoundTransport::SetText(const char* text) {
    std::snprintf(m_text, sizeof(m_text), "%s", text != nullptr ? text : "");
}

bool CDlgFoundTransport::OnInitDialog() {
    if (!CAutoDeleteDialog::OnInitDialog())
        return false;
    SetPaneText("MSG_CONTENT", m_text);
    SetPaneText("BTN_CATCH_TXT", GetMessageText(1867));
    SetPaneText("BTN_PASS_TXT", GetMessageText(1875));
    SetPaneText("BTN_ROB_TXT", GetMessageText(1871));
    // With all three buttons hidden, OnCommand turns their ids away, so the choice stays kLetPass.
    if (m_watchOnly) {
        for (const char* pane : {"BTN_CATCH", "BTN_PASS", "BTN_ROB"})
            ShowPane(pane, false);
    }
    m_talk.HideWhileAsking();
    return true;
}

void CDlgFoundTransport::OnCommand(int32_t id) {
    if (orvik_plume::CDlgItemBase* item = GetDlgItem(id); item == nullptr || !item->IsWindowVisible())
        return;
    switch (id) {
    case kTransportPassId: m_choice = kLetPass; break;
    case kTransportRobId: m_choice = kRob; break;
    case kTransportCatchId: m_choice = kCatch; break;
    // Returns instead of breaking: an id that is no choice must not reach the closing steps below.
    default: return;
    }
    m_talk.RestoreAfterChoice();
    CDialog::OnOK();
}

}  // namespace commands
