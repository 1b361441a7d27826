/*
 * Turns the base list of generals into a multiple choice in which a tick is simply the row's
 * selected state. SetRowCheck and CheckAllRows change that state and then call UpdateButtons,
 * which copies it into m_checkedFlags and m_allChecked, so the result can still be read after the
 * run. The maximum and the opening ticks may be given beforehand; OnInitDialog applies them once
 * the base class has set up the list.
 */
#include "editor/lists/CEditBushouSelectMulti.h"

using namespace orvik_plume;

CEditBushouSelectMulti::CEditBushouSelectMulti(const SGeneralData* records, int32_t count,
                                               const SGameRecordTables* names, bool registered,
                                               SListSortState& sortState, int32_t capacity)
    : CEditBushouSelect(records, count, names, registered, false, sortState, capacity, true) {}

bool CEditBushouSelectMulti::OnInitDialog() {
    if (!CEditBushouSelect::OnInitDialog())
        return false;
    // The maximum goes in before the ticks. SetMaxChecks only stores the value while the list is
    // not bound, so it has to be handed over here.
    CEditBushouSelect::List().SetSelectionOption(m_maxChecks);
    for (uint16_t general : m_tickedOnOpen)
        SetIndexCheck(general, true);
    UpdateButtons();
    return true;
}

void CEditBushouSelectMulti::SetMaxChecks(int32_t maximum) {
    m_maxChecks = maximum;
    if (CEditBushouSelect::List().IsBound())
        CEditBushouSelect::List().SetSelectionOption(maximum);
}

bool CEditBushouSelectMulti::IsIndexChecked(int32_t sourceIndex) const {
    int32_t start = 0;
    // Walks the selected generals until kNone. The 16-bit index is widened for the comparison, so
    // a sourceIndex of -1 matches nothing.
    for (uint16_t index = GetNextSelectedIndex(start); index != kNone; index = GetNextSelectedIndex(start))
        if (index == sourceIndex)
            return true;
    return false;
}

void CEditBushouSelectMulti::SetRowCheck(int32_t row, bool on) {
    if (row < 0 || row >= Rows().GetItemCount())
        return;
    // The last argument limits the change to the selected bit.
    CEditBushouSelect::List().SetItemState(row, on ? kListStateSelected : 0, kListStateSelected);
    CEditBushouSelect::List().RedrawItems();
    UpdateButtons();
}

void CEditBushouSelectMulti::SetIndexCheck(int32_t sourceIndex, bool on) {
    // The row map finds the general's own row; two generals never share one, whatever their faces.
    SetRowCheck(Rows().FindRow(sourceIndex), on);
}

void CEditBushouSelectMulti::CheckAllRows(bool on) {
    if (!IsCheckLayout())
        return;
    CEditBushouListCtrl& list = CEditBushouSelect::List();
    // Ticks and record presence are copied into plain flags, changed together under the maximum,
    // then written back row by row.
    std::vector<bool> checked(static_cast<size_t>(list.GetItemCount()));
    std::vector<bool> hasRecord(checked.size());
    for (int32_t row = 0; row < list.GetItemCount(); ++row) {
        checked[static_cast<size_t>(row)] = list.GetItemState(row, kListStateSelected) != 0;
        hasRecord[static_cast<size_t>(row)] = list.HasGeneral(row);
    }
    ::CheckAllRows(checked, hasRecord, on, m_maxChecks);
    for (int32_t row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, checked[static_cast<size_t>(row)] ? kListStateSelected : 0, kListStateSelected);
    list.RedrawItems();
    UpdateButtons();
}

void CEditBushouSelectMulti::UpdateButtons() {
    CEditBushouSelect::UpdateButtons();
    m_checkedFlags.assign(static_cast<size_t>(Rows().GetItemCount()), 0);
    // Starts true and falls with the first unticked row: ticks 1, 0, 1 give false, while an empty
    // list leaves it true.
    m_allChecked = true;
    for (int32_t row = 0; row < Rows().GetItemCount(); ++row) {
        m_checkedFlags[static_cast<size_t>(row)] = Rows().IsRowChecked(row) ? 1 : 0;
        m_allChecked = m_allChecked && Rows().IsRowChecked(row);
    }
    ShowCheckAllState();
}

void CEditBushouSelectMulti::ShowCheckAllState() {
    SetPaneText("BTN_CHKALL_TXT", Host().GetMessageText(m_allChecked ? 2375 : 1942).c_str());
    SetPaneImage("BTN_CHKALL_MRK", m_allChecked ? 111 : 110);
}

void CEditBushouSelectMulti::OnCommand(int32_t id) {
    CEditBushouSelect::OnCommand(id);
    if (id == kDecideId) {
        if (IsModal() && IsRunning())
            EndDialog(kDecideId);
    } else if (id == kCheckAllId) {
        // m_allChecked dates from the last UpdateButtons, so the same button ticks everything or
        // clears everything.
        CheckAllRows(!m_allChecked);
    }
}
