/*
 * Shows the influences as sortable rows and reports a row click or a button to its owner through
 * m_result. m_rows keeps the order in which ListInfluenceRows gave it, while sorting moves only
 * the list's items; each item's data is its index into m_rows, which both the comparison and the
 * selection use. The sort column and direction live in a state shared with other lists, so they
 * outlast a refill. m_modified decides whether Init is enabled and whether leaving needs a
 * question.
 */
#include "editor/influence/CDlgSelectInfluence.h"

#include "app/screen/LayoutSlots.h"
#include "editor/influence/InfluenceListRows.h"
#include "editor/kit/EditorQuestions.h"
#include "orvik_plume/CDlgItemBase.h"


using namespace orvik_plume;

namespace {

constexpr SDlgItemId kSelectInfluenceIds[] = {
    {"NLIST_INFLUENCE_LIST", CDlgSelectInfluence::kListId}, {"BTN_MK_NEW", CDlgSelectInfluence::kNewId},
    {"BTN_DECIDE", CDlgSelectInfluence::kDecideId},         {"BTN_BACK", CDlgSelectInfluence::kBackId},
    {"BTN_INIT", CDlgSelectInfluence::kInitId},
};
constexpr int32_t kListHelp = 2029;
constexpr int32_t kMarkColumn = 999;

}  // namespace

CDlgSelectInfluence::CDlgSelectInfluence(const SGameRecordTables& tables, uint16_t startYearBase, SListSortState& sort)
    : CEmbeddedDialog(LAYOUT_EDIT_SELECT_INFLUENCE), m_tables(tables), m_base(startYearBase), m_sort(sort) {
    SetDlgItemIdList(kSelectInfluenceIds, 5);
    m_list.onSelChange = [this] {
        // A selection change that leaves no row selected is not reported as a row click.
        if (GetSelectedInfluence() != nullptr)
            m_result = kListId;
    };
    m_list.onHeader = [this](int32_t column) { OnHeader(column); };
}

void CDlgSelectInfluence::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 1024); }

bool CDlgSelectInfluence::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("TextBox_001", Host().GetMessageText(2223).c_str());
    SetPaneText("TextBox", Host().GetMessageText(1771).c_str());
    SetPaneText("TextBox_002", Host().GetMessageText(1764).c_str());
    SetPaneText("TextBox_013", Host().GetMessageText(1924).c_str());
    SetPaneText("TextBox_000", Host().GetMessageText(2043).c_str());
    SetHelp(kListHelp);
    m_list.SetSelectionMode(false, -1, false);
    Refill();
    return true;
}

void CDlgSelectInfluence::Refill() {
    // The pointers and numbers taken from the old rows end here, so the list is filled again at
    // once from the new ones and then put back into the remembered order.
    m_rows = ListInfluenceRows(m_tables);
    FillInfluenceListRows(m_list, m_tables, m_rows, Host().GetMessageText(2176), Host().GetMessageText(33),
                          Host().GetMessageText(34));
    m_list.SetTopIndex(0);
    SortByRemembered();
}

int CDlgSelectInfluence::CompareRows(uint32_t first, uint32_t second, intptr_t context) {
    const auto* self = reinterpret_cast<const CDlgSelectInfluence*>(context);
    // An index beyond the rows compares as equal instead of reading past the vector.
    if (first >= self->m_rows.size() || second >= self->m_rows.size())
        return 0;
    return CompareInfluenceRows(self->m_tables, self->m_rows[first], self->m_rows[second], self->m_sortKey,
                                self->m_sort.reversed);
}

void CDlgSelectInfluence::SortByRemembered() {
    const int32_t column = m_sort.lastColumn;
    // Turns the shared column into a sort key: column 3 gives 8, the mark column 999 stays 999,
    // and anything else gives -1. The mark column has no header here, so it orders the rows
    // without a sort mark.
    m_sortKey = column >= 0 && column < 8 ? kColumnKinds[column] : column == kMarkColumn ? kMarkColumn : -1;
    m_list.SortItems(&CDlgSelectInfluence::CompareRows, reinterpret_cast<intptr_t>(this));
    if (column >= 0 && column < 8)
        m_list.SetSortMark(column, m_sort.reversed);
    m_list.RedrawItems();
}

void CDlgSelectInfluence::OnHeader(int32_t column) {
    // Clicks outside the eight columns must not reach the shared state, which other lists read
    // too.
    if (column < 0 || column >= 8)
        return;
    m_sort.OnHeaderClick(column, 8);
    SortByRemembered();
}

const SInfluenceData* CDlgSelectInfluence::GetSelectedInfluence() const {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    if (row < 0)
        return nullptr;
    // The row is a position on screen and changes with sorting; the item data leads back to the
    // record.
    const uint32_t number = m_list.GetItemData(row);
    return number < m_rows.size() ? m_rows[number].record : nullptr;
}

void CDlgSelectInfluence::ClearSelection() {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    if (row >= 0)
        m_list.SetItemState(row, 0, kListStateSelected);
}

void CDlgSelectInfluence::UpdateNewButton() {
    // Worked out even while the dialog is closed, because the help text reads it too. A negative
    // value means that a new influence is allowed.
    m_newRefusal = NewInfluenceRefusal(m_tables, m_base);
    if (!IsOpen())
        return;
    if (CDlgItemBase* item = GetDlgItem(kNewId))
        item->EnableWindow(m_enabled && m_newRefusal < 0);
}

void CDlgSelectInfluence::SetModified(bool modified) {
    // Kept before the open check, so a change made while the dialog is closed reaches the Init
    // button when ApplyEnables next runs.
    m_modified = modified;
    if (!IsOpen())
        return;
    if (CDlgItemBase* item = GetDlgItem(kInitId))
        item->EnableWindow(m_enabled && m_modified);
}

void CDlgSelectInfluence::ApplyEnables(bool enable) {
    m_enabled = enable;
    CEmbeddedDialog::ApplyEnables(enable);
    UpdateNewButton();
    // Passing the flag its own value changes nothing in it but applies the Init button's condition
    // again after the base call.
    SetModified(m_modified);
}

void CDlgSelectInfluence::OnCommand(int32_t id) {
    switch (id) {
    // The changes count as settled before the id is recorded, so a later Back does not ask about
    // them.
    case kDecideId: SetModified(false); break;
    case kBackId: OnCancel(); return;
    case kInitId:
        // A declined question returns before m_result is touched, and the changes stay marked.
        if (!AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2532), Host().GetMessageText(2143)})))
            return;
        SetModified(false);
        UpdateNewButton();
        break;
    default: break;
    }
    m_result = id;
}

void CDlgSelectInfluence::OnCancel() {
    if (m_modified) {
        Host().PlaySe(0);
        if (!AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2533), Host().GetMessageText(2143)}))) {
            // Replaces any id recorded before, so a declined question does not let an older
            // command through.
            m_result = -1;
            return;
        }
        SetModified(false);
    }
    m_result = kBackId;
}

void CDlgSelectInfluence::OnRButtonUp(uint32_t, SPoint) {
    if (!TakeRightButtonArmed())
        return;
    // With changes pending, OnCancel plays the question's sound instead.
    if (!m_modified)
        Host().PlaySe(1);
    OnCancel();
}

void CDlgSelectInfluence::SetHelp(int32_t line) { SetPaneText("help_msg", Host().GetMessageText(line).c_str()); }

void CDlgSelectInfluence::OnItemMouseEnter(int32_t id) {
    // Only a refused New button explains itself; over the others the general help stays.
    if (id != kNewId || m_newRefusal < 0)
        return;
    SetHelp(m_newRefusal == 0 ? 2530 : 2531);
}

void CDlgSelectInfluence::OnItemMouseLeave(int32_t) { SetHelp(kListHelp); }
