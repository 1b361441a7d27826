/*
 * Runs a list of families in one of two forms, picking one row or marking several, and turns
 * clicks and buttons into a result number. A row change arrives through the list's callback in
 * OnRowsChanged, a button through OnCommand; a picked row or a button leaves its outcome in
 * m_result. A modal run is ended from those handlers, while a modeless owner polls StepModeless
 * for the same value. The table has to be loaded or rebuilt before the rows are filled from it.
 */
#include "editor/lists/CDlgEditFamilyList.h"

#include "app/screen/LayoutSlots.h"
#include "editor/lists/CFamilyTable.h"
#include "editor/lists/RowTickBoxes.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cmath>

using namespace orvik_plume;

namespace {

constexpr int32_t kFamilyCancelId = 0x10000001;
constexpr int32_t kFamilyDecideId = 0x10000002;
constexpr int32_t kFamilyResetId = 0x10000003;
// One id serves the fourth button of both layouts, BTN_CREATE when picking and BTN_ALL when
// marking, so both come back as result 503.
constexpr int32_t kFamilyFourthId = 0x10000004;
constexpr int32_t kFamilyVisibleRows = 11;

constexpr SDlgItemId kFamilyPickIds[] = {
    {"NLIST_EDIT_KUNI", CDlgEditFamilyList::kListId}, {"BTN_CANCEL", kFamilyCancelId},
    {"BTN_DECIDE", kFamilyDecideId},                  {"BTN_RESET", kFamilyResetId},
    {"BTN_CREATE", kFamilyFourthId},
};
constexpr SDlgItemId kFamilyMarkIds[] = {
    {"NLIST_EDIT_FAMILY_MUL", CDlgEditFamilyList::kListId}, {"BTN_CANCEL", kFamilyCancelId},
    {"BTN_DECIDE", kFamilyDecideId},                        {"BTN_RESET", kFamilyResetId},
    {"BTN_ALL", kFamilyFourthId},
};

}  // namespace

CDlgEditFamilyList::CDlgEditFamilyList(CFamilyTable& table, const SGeneralData* scenario, SListSortState& sort,
                                       bool marks, bool selectUse)
    : CDialog(marks ? LAYOUT_EDIT_FAMILY_LIST_MUL : LAYOUT_EDIT_FAMILY_LIST, 0), m_table(table),
      m_scenario(scenario), m_list(table, sort), m_marks(marks), m_selectUse(selectUse) {
    // The count 5 has to match the length of both id tables.
    SetDlgItemIdList(marks ? kFamilyMarkIds : kFamilyPickIds, 5);
    m_list.onSelChange = [this] { OnRowsChanged(); };
}

void CDlgEditFamilyList::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 1024); }

void CDlgEditFamilyList::EnableItem(int32_t id, bool enable) {
    if (CDlgItemBase* item = GetDlgItem(id))
        item->EnableWindow(enable);
}

bool CDlgEditFamilyList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_list.DeleteRows();
    m_list.SetTopIndex(0);
    m_list.Fill();
    // Drops the result and pick of an earlier run, so a dialog opened again does not start with an
    // old answer.
    Reset();
    auto text = [this](const char* pane, int32_t message) {
        SetPaneText(pane, Host().GetMessageText(message).c_str());
    };
    text("CAPTION_TXT", m_marks ? 2493 : 2095);
    text("BTN_DECIDE_TXT", 2484);
    text("BTN_RESET_TXT", 1924);
    if (m_marks) {
        text("BTN_CANCEL_TXT", 2486);
        ShowAllState();
    } else {
        text("BTN_CANCEL_TXT", m_selectUse ? 1764 : 2485);
        text("BTN_CREATE_TXT", 2223);
        PlaceCancelButton();
    }
    m_list.SetSelectionMode(m_marks, -1, false);
    m_list.SetCheckSelect(m_marks);
    if (IsModal()) {
        // The picker offers only the rows and its cancel button.
        EnableItem(kFamilyDecideId, false);
        EnableItem(kFamilyResetId, false);
        EnableItem(kFamilyFourthId, false);
    }
    return true;
}

void CDlgEditFamilyList::PlaceCancelButton() {
    ShowPaneGroup("Group_EDIT", !m_selectUse);
    for (int32_t id : {kFamilyDecideId, kFamilyResetId, kFamilyFourthId})
        if (CDlgItemBase* item = GetDlgItem(id))
            item->ShowWindow(!m_selectUse, false);
    float to[4] = {};
    float at[4] = {};
    const char* place = m_selectUse ? "Null_POS_CANCEL_SELECT" : "Null_POS_CANCEL_EDIT";
    // Without both positions the button stays where it is.
    if (!Host().GetPaneTranslation(GetLayoutSlot(), place, to) ||
        !Host().GetPaneTranslation(GetLayoutSlot(), "BTN_CANCEL", at))
        return;
    constexpr float kNear = 0.0011920929f;
    // The button is moved only when one of the three values differs by more than a rounding error.
    // at[3] goes back as it was read, since only the first three are copied.
    if (std::fabs(to[0] - at[0]) > kNear || std::fabs(to[1] - at[1]) > kNear || std::fabs(to[2] - at[2]) > kNear) {
        at[0] = to[0];
        at[1] = to[1];
        at[2] = to[2];
        Host().SetPaneTranslation(GetLayoutSlot(), "BTN_CANCEL", at);
    }
}

void CDlgEditFamilyList::Reset() {
    SetSilent(false);
    m_result = -1;
    // With false here, the next StepModeless(true) sees a change and enables the items again.
    m_enabled = false;
    m_allMarked = false;
    m_picked = -1;
    if (m_marks) {
        m_list.DeleteRows();
        m_list.SetTopIndex(0);
        m_list.Fill();
        UpdateButtons();
    }
}

void CDlgEditFamilyList::ShowAllState() {
    if (!m_marks)
        return;
    SetPaneText("BTN_ALL_TXT", Host().GetMessageText(m_allMarked ? 2375 : 1942).c_str());
    SetPaneImage("ALL_MRK", m_allMarked ? 110 : 111);
}

// Brings the state in line with the selected rows. Marking: decide needs at least one mark, and
// the all label follows the count, so 3 marks in 3 rows switch it on and unmarking one switches it
// off; an empty list counts as all marked, since 0 equals 0. Picking: the selected row's number
// becomes the result, -1 when there is none.
void CDlgEditFamilyList::UpdateButtons() {
    if (m_marks) {
        EnableItem(kFamilyDecideId, MarkedRows() > 0);
        m_allMarked = MarkedRows() == m_list.GetItemCount();
        ShowAllState();
    } else {
        m_result = m_list.GetNextItem(-1, kListStateSelected);
    }
}

void CDlgEditFamilyList::EnableItems() {
    for (int i = 0; i < GetItemCount(); ++i)
        if (CDlgItemBase* item = GetItem(i))
            item->EnableWindow(true);
    if (m_marks)
        EnableItem(kFamilyDecideId, MarkedRows() > 0);
}

void CDlgEditFamilyList::ToggleAllMarks() {
    if (!m_marks)
        return;
    m_allMarked = !m_allMarked;
    ShowAllState();
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemState(row, m_allMarked ? kListStateSelected : 0, kListStateSelected);
    m_list.RedrawItems();
    // In an empty list the loop marks nothing, so decide stays disabled even with the label
    // switched to all.
    EnableItem(kFamilyDecideId, MarkedRows() > 0);
}

void CDlgEditFamilyList::ClearAllLabel() {
    m_allMarked = false;
    ShowAllState();
}

void CDlgEditFamilyList::DeleteMarkedFamilies() {
    if (!m_marks)
        return;
    // Each marked family is taken apart: all its generals, head included, are left without a family.
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected))
        m_table.ClearFamilyMembers(m_list.GetRowSlot(row), false);
    // The walk above goes by row numbers, so the rows are rebuilt only after it has ended.
    // UpdateButtons then sets decide from the marks in the new rows.
    EnableItem(kFamilyDecideId, false);
    m_list.DeleteRows();
    m_list.Fill();
    UpdateButtons();
}

void CDlgEditFamilyList::Reload() {
    m_table.Load(m_scenario);
    Refill();
}

void CDlgEditFamilyList::Refill() {
    m_table.Rebuild();
    m_list.DeleteRows();
    m_list.Fill();
    EnableItems();
    // Skipped when picking, because UpdateButtons would write the selected row into m_result as if
    // it had just been clicked.
    if (m_marks)
        UpdateButtons();
}

int32_t CDlgEditFamilyList::GetSelectedHeadIndex() const {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    return row < 0 ? kNoFamily : m_list.GetRowFirst(row);
}

// Loads before the base run starts, since OnInitDialog fills the rows from the table. Open does no
// such load.
int CDlgEditFamilyList::DoModal() {
    m_table.Load(m_scenario);
    return CDialog::DoModal();
}

bool CDlgEditFamilyList::Open() {
    if (IsRunning())
        return true;
    return Create();
}

void CDlgEditFamilyList::Close() {
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

int32_t CDlgEditFamilyList::StepModeless(bool enable) {
    if (!IsRunning())
        return -1;
    // Member counts changed elsewhere show on the visible rows.
    for (int32_t row = 0; row < kFamilyVisibleRows && row < m_list.GetItemCount(); ++row)
        m_list.RefreshRow(row);
    if (enable != m_enabled) {
        EnableItems();
        m_enabled = enable;
    }
    PumpModalInput();
    // When marking, a command is handed out once and then cleared, so one press of decide gives
    // 501 for a single step. When picking, the result stays until another row, a command or Reset
    // changes it.
    const int32_t result = m_result;
    if (m_marks)
        m_result = -1;
    return result;
}

void CDlgEditFamilyList::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (m_marks)
        ShowRowTickBoxes(*this, m_list);
}

void CDlgEditFamilyList::OnRowsChanged() {
    // Has to run first: when picking it writes the row into m_result, which the test below reads.
    // When marking it leaves m_result alone, so a mark by itself does not end a modal run.
    UpdateButtons();
    if (IsModal() && IsRunning() && m_result != -1) {
        m_picked = GetSelectedHeadIndex();
        EndDialog(kListId);
    }
}

void CDlgEditFamilyList::OnCommand(int32_t id) {
    if (id < kFamilyCancelId || id > kFamilyFourthId)
        return;
    // Ids and results both rise by one from cancel: 0x10000003 gives 500 + 2 = 502. The list's own
    // id lies below the range and was turned away above.
    m_result = kResultCancel + (id - kFamilyCancelId);
    if (IsModal() && IsRunning())
        EndDialog(m_result);
}

void CDlgEditFamilyList::OnCancel() {
    if (!IsSilent())
        Host().PlaySe(1);
    m_result = kResultCancel;
    if (IsModal() && IsRunning())
        EndDialog(kResultCancel);
}
