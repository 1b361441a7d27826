#include "editor/items/CItemEntryPullDialog.h"

#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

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

CItemEntryPullDialog::CItemEntryPullDialog() : CDialog(kSlot, 0) {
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

void CItemEntryPullDialog::OnCommand(int32_t id) {
    if (id == kAllId)
        m_chosen = -1;
    else if (id >= kFirstTypeId && id < kFirstTypeId + kTypes)
        m_chosen = id - kFirstTypeId;
    else
        return;
    EndDialog(IDOK);
}

// The layout spans the screen; the pull-down is its panel.
bool CItemEntryPullDialog::OnPanel(SPoint point) const {
    return Host().HitTestPane(kSlot, "TYPE_PULL_BASE", point.x, point.y, nullptr, nullptr);
}

void CItemEntryPullDialog::OnLButtonDown(uint32_t flags, SPoint point) {
    m_pressedOutside = !OnPanel(point);
    CDialog::OnLButtonDown(flags, point);
}

void CItemEntryPullDialog::OnLButtonUp(uint32_t flags, SPoint point) {
    const bool outside = m_pressedOutside && !OnPanel(point);
    m_pressedOutside = false;
    if (outside) {
        EndDialog(IDCANCEL);
        return;
    }
    CDialog::OnLButtonUp(flags, point);
}
