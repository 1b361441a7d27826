/*
 * Runs an embedded list of influences with tick marks and the buttons around it. It deletes
 * nothing itself: it leaves the last action in m_result and offers the ticked numbers through
 * GetMarked. m_rows keeps the order in which it was built, and the list's items carry indices into
 * it, so sorting moves items but not rows. The marks live in the list control and are copied to
 * the rows just before a sort.
 */
#include "editor/influence/CDlgDeleteInfluence.h"

#include "app/screen/LayoutSlots.h"
#include "editor/influence/CDlgSelectInfluence.h"
#include "editor/influence/InfluenceListRows.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/lists/RowTickBoxes.h"
#include "orvik_plume/CDlgItemBase.h"

#include <iterator>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kDeleteInfluenceIds[] = {
    {"NLIST_INFLUENCE_LIST_MUL", CDlgDeleteInfluence::kListId}, {"BTN_ALL", CDlgDeleteInfluence::kAllId},
    {"BTN_DECIDE", CDlgDeleteInfluence::kDecideId},             {"BTN_BACK", CDlgDeleteInfluence::kBackId},
    {"BTN_INIT", CDlgDeleteInfluence::kInitId},
};
constexpr int32_t kDeleteHelp = 2501;
constexpr uint32_t kAllMarkOn = 111;
constexpr uint32_t kAllMarkOff = 110;

}  // namespace

CDlgDeleteInfluence::CDlgDeleteInfluence(const SGameRecordTables& tables, SListSortState& sort)
    : CEmbeddedDialog(LAYOUT_EDIT_SELECT_INFLUENCE_MUL), m_tables(tables), m_sort(sort) {
    // The count has to follow the length of the table above; a new control needs both changed.
    SetDlgItemIdList(kDeleteInfluenceIds, 5);
    // A changed tick can turn the decide button on or off, and it is reported as an action of the
    // list.
    m_list.onSelChange = [this] {
        UpdateButtons();
        m_result = kListId;
    };
    m_list.onHeader = [this](int32_t column) { OnHeader(column); };
}

void CDlgDeleteInfluence::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 1024); }

bool CDlgDeleteInfluence::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("TextBox", Host().GetMessageText(1771).c_str());
    SetPaneText("TextBox_002", Host().GetMessageText(1765).c_str());
    SetPaneText("TextBox_013", Host().GetMessageText(1924).c_str());
    SetPaneText("TextBox_000", Host().GetMessageText(2507).c_str());
    SetPaneText("help_msg", Host().GetMessageText(kDeleteHelp).c_str());
    m_list.SetSelectionMode(true, INFLUENCE_COUNT, false);
    m_list.SetCheckSelect(true);
    // Cleared before Reset, which updates the buttons and reads this flag for the init button.
    m_changed = false;
    Reset();
    return true;
}

void CDlgDeleteInfluence::Reset() {
    m_rows = ListInfluenceRows(m_tables);
    FillInfluenceListRows(m_list, m_tables, m_rows, Host().GetMessageText(2176), Host().GetMessageText(33),
                          Host().GetMessageText(34));
    // The ticks are taken off before the sort, which would otherwise read leftover marks when the
    // check column is the remembered one.
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemState(row, 0, kListStateSelected);
    m_list.SetTopIndex(0);
    SortByRemembered();
    m_all = false;
    SetAllLabel(false);
    UpdateButtons();
}

int CDlgDeleteInfluence::CompareRows(uint32_t first, uint32_t second, intptr_t context) {
    // The context is the dialog passed in by SortByRemembered, and the two values are item data,
    // meaning indices into m_rows. An index out of range counts as equal, so no row outside the
    // vector is read.
    const auto* self = reinterpret_cast<const CDlgDeleteInfluence*>(context);
    if (first >= self->m_rows.size() || second >= self->m_rows.size())
        return 0;
    return CompareInfluenceRows(self->m_tables, self->m_rows[first], self->m_rows[second], self->m_sortKey,
                                self->m_sort.reversed);
}

void CDlgDeleteInfluence::SortByRemembered() {
    const int32_t column = m_sort.lastColumn;
    constexpr int32_t kColumns = static_cast<int32_t>(std::size(CDlgSelectInfluence::kColumnKinds));
    // A column of the table gives its kind, the check column stands for itself, and a remembered
    // column that is neither gives -1.
    m_sortKey = column >= 0 && column < kColumns ? CDlgSelectInfluence::kColumnKinds[column]
                : column == kBushouCheckColumn ? kBushouCheckColumn
                                               : -1;
    // The check column sorts by the marks as they are now.
    for (SInfluenceRow& row : m_rows)
        row.marked = false;
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected))
        if (const uint32_t number = m_list.GetItemData(row); number < m_rows.size())
            m_rows[number].marked = true;
    m_list.SortItems(&CDlgDeleteInfluence::CompareRows, reinterpret_cast<intptr_t>(this));
    // The check column lies outside the table and gets no sort mark.
    if (column >= 0 && column < kColumns)
        m_list.SetSortMark(column, m_sort.reversed);
    m_list.RedrawItems();
}

void CDlgDeleteInfluence::OnHeader(int32_t column) {
    constexpr int32_t kColumns = static_cast<int32_t>(std::size(CDlgSelectInfluence::kColumnKinds));
    if ((column < 0 || column >= kColumns) && column != kBushouCheckColumn)
        return;
    // The click has to update the remembered column and direction first, because the sort reads
    // both from there.
    m_sort.OnHeaderClick(column, kColumns);
    SortByRemembered();
}

std::vector<uint8_t> CDlgDeleteInfluence::GetMarked() const {
    std::vector<uint8_t> marked;
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected)) {
        const uint32_t number = m_list.GetItemData(row);
        // The number is the record's position in the influence table: a record at influences + 3
        // gives 3. The result follows the order shown in the list, not the numbers.
        if (number < m_rows.size())
            marked.push_back(static_cast<uint8_t>(m_rows[number].record - m_tables.influences));
    }
    return marked;
}

void CDlgDeleteInfluence::SetAllLabel(bool on) {
    SetPaneText("BTN_ALL_TXT", Host().GetMessageText(on ? 2375 : 1942).c_str());
    Host().SetPaneTextureById(GetLayoutSlot(), "ALL_MRK", on ? kAllMarkOn : kAllMarkOff, false);
}

void CDlgDeleteInfluence::UpdateButtons() {
    // The list's callback and Reset both lead here, so the call has to do nothing while the dialog
    // is not open.
    if (!IsOpen())
        return;
    if (CDlgItemBase* item = GetDlgItem(kDecideId))
        item->EnableWindow(m_enabled && !GetMarked().empty());
    if (CDlgItemBase* item = GetDlgItem(kAllId))
        item->EnableWindow(m_enabled && !m_rows.empty());
    if (CDlgItemBase* item = GetDlgItem(kInitId))
        item->EnableWindow(m_enabled && m_changed);
}

void CDlgDeleteInfluence::ApplyEnables(bool enable) {
    m_enabled = enable;
    // The flag is stored before the base class switches the controls, and the buttons are worked
    // out again after it, so enabling the dialog does not light up decide with no row ticked.
    CEmbeddedDialog::ApplyEnables(enable);
    UpdateButtons();
}

void CDlgDeleteInfluence::OnCommand(int32_t id) {
    switch (id) {
    case kAllId:
        // The toggle follows this button and Reset alone. Rows ticked by hand do not change it, so
        // the first press after a reset ticks the whole list.
        m_all = !m_all;
        SetAllLabel(m_all);
        for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, m_all ? kListStateSelected : 0, kListStateSelected);
        m_list.RedrawItems();
        UpdateButtons();
        break;
    case kDecideId: {
        const bool yes = AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2049), Host().GetMessageText(2143)}));
        // Set for either answer, since yes and no both end in a click that this dialog still sees.
        // On no, m_result stays as it was and the owner gets no new action.
        m_afterQuestion = true;
        if (!yes)
            return;
        // From now on the init button can be used; a yes to its own question turns it off again.
        m_changed = true;
        break;
    }
    case kInitId: {
        const bool yes = AskEditorQuestion(JoinQuestionLines({Host().GetMessageText(2532), Host().GetMessageText(2143)}));
        m_afterQuestion = true;
        if (!yes)
            return;
        m_changed = false;
        break;
    }
    default: break;
    }
    // Other ids, such as the back button, need no work of their own and are passed on here.
    m_result = id;
    UpdateButtons();
}

// The question's box took the press on its button; what this dialog sees of that click afterwards (the
// button still down, then its release) lies over the list's rows and would mark the row beneath.
void CDlgDeleteInfluence::OnFrame(SMouseSnapshot* mouse) {
    ShowRowTickBoxes(*this, m_list, "NLIST_ROW_%03d_CHECK");
    if (!m_afterQuestion || mouse == nullptr)
        return;
    // The real button state must be read before it is overwritten below. The flag drops on the
    // frame that shows the button up or released, yet that frame is still handed on as up, so the
    // list does not see the release.
    if (mouse->left == MOUSE_UP || mouse->left == MOUSE_RELEASED)
        m_afterQuestion = false;
    mouse->left = MOUSE_UP;
}

// Cancelling is reported like the back button, and closing is left to whoever reads m_result.
void CDlgDeleteInfluence::OnCancel() { m_result = kBackId; }

void CDlgDeleteInfluence::OnItemMouseLeave(int32_t) { SetPaneText("help_msg", Host().GetMessageText(kDeleteHelp).c_str()); }
