#include "editor/lists/CEditBushouSelect.h"

#include "app/screen/LayoutSlots.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kBushouSelectIds[] = {
    {"NLIST_EDIT_BUSHOU", CEditBushouSelect::kListId},
    {"BTN_CANCEL", CEditBushouSelect::kCancelId},
    {"BTN_MAKE_NEW", CEditBushouSelect::kMakeNewId},
};

// Number, name, intellect, power, charm, country, rank.
const std::vector<int32_t> kBushouSelectColumns = {1, 2, 8, 16, 32, 1048576, 2097152};

}  // namespace

CEditBushouSelect::CEditBushouSelect(const SGeneralData* records, int32_t count, const SGameRecordTables* names,
                                     bool registered, bool allowNew, SListSortState& sortState, int32_t capacity)
    : CDialog(LAYOUT_EDIT_BUSHOU_LIST, 0), m_records(records), m_count(count), m_capacity(capacity), m_allowNew(allowNew),
      m_list(kBushouSelectColumns, registered, sortState) {
    SetDlgItemIdList(kBushouSelectIds, 3);
    m_list.SetNameTables(names);
    m_list.onSelChange = [this] { OnRowSelected(); };
}

void CEditBushouSelect::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, m_capacity);
}

bool CEditBushouSelect::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_list.SetMessageSource([this](int32_t id) { return Host().GetMessageText(id); });
    m_list.SetSelectionMode(false, -1, false);
    if (!m_allowNew)
        ShowPane("BTN_MAKE_NEW", false);
    m_filled = m_list.FillFromRecords(m_kind, m_filter, m_records, m_count);
    m_list.ApplyRememberedSort();
    m_pickedIndex = kNone;
    m_pickedRecord = nullptr;
    SetTitle();
    return true;
}

void CEditBushouSelect::SetTitle() {
    const bool first = m_titleKind == 0;
    // The framework keeps a pane named "TITLE" for the window frame's bar, so the title text has its own.
    SetPaneText("TITLE_TXT", Host().GetMessageText(first ? 2238 : 1936).c_str());
    SetPaneText("TextBox", Host().GetMessageText(first ? 1765 : 1764).c_str());
    SetPaneText("LABEL_BUSHOU_TXT", Host().GetMessageText(first ? 2566 : 2567).c_str());
    SetPaneText("EXPLAIN_TXT", Host().GetMessageText(first ? 2239 : 1936).c_str());
    char count[32] = "";
    if (first)
        std::snprintf(count, sizeof count, "%d/%d", m_list.GetItemCount(), 9999);
    else
        SetPaneText("LABEL_BUSHOU_TXT", "");
    SetPaneText("BUSHOU_NUM_TXT", count);
    // Partial: title kinds 1-22 (their messages and counts) come with the dialogs that use them.
}

void CEditBushouSelect::OnRowSelected() {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    const int32_t id = m_list.GetRowId(row);
    m_pickedIndex = id >= 0 ? static_cast<uint16_t>(id) : kNone;
    m_pickedRecord = m_list.GetRowRecord(row);
    if (m_pickedRecord != nullptr && IsRunning())
        EndDialog(kListId);
}

void CEditBushouSelect::OnCommand(int32_t id) {
    if (id == kCancelId) {
        OnCancel();
    } else if (id == kMakeNewId && m_allowNew) {
        m_newRequested = true;
        m_pickedIndex = kNone;
        m_pickedRecord = nullptr;
        if (IsRunning())
            EndDialog(kMakeNewId);
    }
}

void CEditBushouSelect::OnCancel() {
    m_cancelled = true;
    m_pickedIndex = kNone;
    m_pickedRecord = nullptr;
    CDialog::OnCancel();
}
