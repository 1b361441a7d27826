#include "editor/lists/CDlgSelectInfluenceNoNew.h"

#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/lists/InfluencePickerRows.h"

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kInfluencePickerIds[] = {
    {"NLIST_INFLUENCE_LIST", CDlgSelectInfluenceNoNew::kListId},
    {"BTN_BACK", CDlgSelectInfluenceNoNew::kBackId},
};

}  // namespace

CDlgSelectInfluenceNoNew::CDlgSelectInfluenceNoNew(const SGameRecordTables& tables)
    : CDialog(LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW, 0), m_tables(tables) {
    SetDlgItemIdList(kInfluencePickerIds, 2);
    m_list.onSelChange = [this] { OnRowSelected(); };
}

void CDlgSelectInfluenceNoNew::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CDlgSelectInfluenceNoNew::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(1772).c_str());
    m_list.SetSelectionMode(false, -1, false);
    Refill();
    return true;
}

void CDlgSelectInfluenceNoNew::Refill() {
    m_chosen = kNone;
    m_list.DeleteAllItems();
    m_rows = InfluencePickerRows(m_tables);
    const std::string none = Host().GetMessageText(1763), yes = Host().GetMessageText(33), no = Host().GetMessageText(34);
    for (uint8_t influence : m_rows) {
        const std::array<std::string, 8> cells = InfluencePickerCells(m_tables, influence, none, yes, no);
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = m_list.GetItemCount();
        item.text = cells[0].c_str();
        item.data = influence;
        const int32_t row = m_list.InsertItem(item, false, true, false);
        if (row < 0)
            break;
        for (int32_t column = 1; column < 8; ++column)
            m_list.SetItemText(row, column, cells[static_cast<size_t>(column)].c_str());
        m_list.SetItemColorIndex(row, m_tables.influences[influence].colour);
    }
    m_list.Refresh();
}

void CDlgSelectInfluenceNoNew::OnRowSelected() {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    m_chosen = row >= 0 ? static_cast<uint8_t>(m_list.GetItemData(row)) : kNone;
    if (m_chosen != kNone && IsRunning())
        EndDialog(kListId);
}

void CDlgSelectInfluenceNoNew::OnCommand(int32_t id) {
    if (id == kBackId)
        OnCancel();
}

void CDlgSelectInfluenceNoNew::OnCancel() {
    m_chosen = kNone;
    CDialog::OnCancel();
}
