/*
 * Labels the six type buttons and turns a click into the picture page's filter value. The value is
 * stored before the dialog ends with IDOK, so the caller can read ChosenType once DoModal has
 * returned that.
 */
#include "editor/items/CItemEntryPullDialog.h"

#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

// Button 000 stands for all types, so type t has button number t + 1 but id kFirstTypeId + t.
constexpr SDlgItemId kItemTypePullIds[] = {
    {"BTN_TYPE_000", CItemEntryPullDialog::kAllId},
    {"BTN_TYPE_001", CItemEntryPullDialog::kFirstTypeId},
    {"BTN_TYPE_002", CItemEntryPullDialog::kFirstTypeId + 1},
    {"BTN_TYPE_003", CItemEntryPullDialog::kFirstTypeId + 2},
    {"BTN_TYPE_004", CItemEntryPullDialog::kFirstTypeId + 3},
    {"BTN_TYPE_005", CItemEntryPullDialog::kFirstTypeId + 4},
};
constexpr int32_t kAllTypesLine = 2483;
constexpr int32_t kFirstTypeLine = 2217;

}  // namespace

CItemEntryPullDialog::CItemEntryPullDialog() : CEditorPullDown(kSlot, "TYPE_PULL_BASE") {
    SetDlgItemIdList(kItemTypePullIds, static_cast<int32_t>(std::size(kItemTypePullIds)));
}

bool CItemEntryPullDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_TYPE_TXT_000", Host().GetMessageText(kAllTypesLine).c_str());
    for (int32_t type = 0; type < kTypes; ++type) {
        char pane[24];
        std::snprintf(pane, sizeof pane, "BTN_TYPE_TXT_%03d", static_cast<int>(type + 1));
        SetPaneText(pane, Host().GetMessageText(kFirstTypeLine + type).c_str());
    }
    return true;
}

// Id 32958 gives type 2. Ids that are not type buttons leave the pull-down open.
void CItemEntryPullDialog::OnCommand(int32_t id) {
    if (id == kAllId)
        m_chosen = -1;
    else if (id >= kFirstTypeId && id < kFirstTypeId + kTypes)
        m_chosen = id - kFirstTypeId;
    else
        return;
    EndDialog(IDOK);
}
