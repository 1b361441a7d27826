/*
 * Offers six kind buttons and turns the one pressed into a kind number; the caller polls Step, and
 * a cancel from OnCancel reaches it through m_cancelled.
 */
#include "editor/items/CDlgItemKindPage.h"

#include "editor/items/CItemInformation.h"

#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kItemKindIds[] = {
    {"BTN_SUB_000", CDlgItemKindPage::kFirstId},     {"BTN_SUB_001", CDlgItemKindPage::kFirstId + 1},
    {"BTN_SUB_002", CDlgItemKindPage::kFirstId + 2}, {"BTN_SUB_003", CDlgItemKindPage::kFirstId + 3},
    {"BTN_SUB_004", CDlgItemKindPage::kFirstId + 4}, {"BTN_SUB_005", CDlgItemKindPage::kFirstId + 5},
    {"BTN_CANCEL", CDlgItemKindPage::kCancelId},
};

}  // namespace

CDlgItemKindPage::CDlgItemKindPage() : CEmbeddedDialog(kSlot) {
    SetDlgItemIdList(kItemKindIds, static_cast<int32_t>(std::size(kItemKindIds)));
}

bool CDlgItemKindPage::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // Pane and message run together: button 2 has pane BTN_SUB_TXT_002 and message 1895.
    for (int32_t k = 0; k < 6; ++k) {
        char pane[32];
        std::snprintf(pane, sizeof pane, "BTN_SUB_TXT_%03d", static_cast<int>(k));
        SetPaneText(pane, Host().GetMessageText(1893 + k).c_str());
    }
    SetPaneText("MSG_BOX_TXT", Host().GetMessageText(2307).c_str());
    SetPaneText("CAPTION_TXT", Host().GetMessageText(2562).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1772).c_str());
    return true;
}

void CDlgItemKindPage::OnCancel() {
    Host().PlaySe(1);
    m_cancelled = true;
}

int32_t CDlgItemKindPage::Step() {
    const int32_t id = PumpInput(true);
    // The flag is cleared as it is reported, so a later Step starts without it.
    if (m_cancelled || id == kCancelId) {
        m_cancelled = false;
        return kCancelled;
    }
    // The ids are consecutive: 32948 is button 2, and KindOfButton, not the index itself, gives
    // the kind.
    if (id >= kFirstId && id < kFirstId + 6)
        return CItemInformation::KindOfButton(id - kFirstId);
    return -1;
}
