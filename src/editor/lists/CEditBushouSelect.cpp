/*
 * Runs a list dialog for picking generals, filling the list control from the record table or the
 * working copy. Kind, filter and title are read when the dialog opens, so they are set beforehand.
 * Selection changes pass through OnRowsChanged and button presses through OnCommand; both end a
 * modal run with an item id, while a dialog kept open leaves that id in m_lastCommand for
 * StepModeless. Tab and sort live in a state held by reference and shared with other lists.
 * UpdateButtons copies the selected source indices, so they can still be read after the run.
 */
#include "editor/lists/CEditBushouSelect.h"
#include "editor/lists/RowTickBoxes.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "data/SGeneralData.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/TabButtons.h"
#include "platform/files/ShiftJisText.h"

#include <cmath>
#include <cstdio>

using namespace orvik_plume;

namespace {

// The five tab ids are consecutive because the code reaches a tab by adding its number to
// kBushouTabFirstId; a gap would break those loops and IsBushouTab.
constexpr SDlgItemId kBushouSelectIds[] = {
    {"NLIST_EDIT_BUSHOU", CEditBushouSelect::kListId}, {"TAB_00", 0x10000002},
    {"TAB_01", 0x10000003},                           {"TAB_02", 0x10000004},
    {"TAB_03", 0x10000005},                           {"TAB_04", 0x10000006},
    {"BTN_CANCEL", CEditBushouSelect::kCancelId},      {"BTN_MAKE_NEW", CEditBushouSelect::kMakeNewId},
    {"BTN_DECIDE", CEditBushouSelect::kDecideId},      {"BTN_CHKALL", CEditBushouSelect::kCheckAllId},
};

// Normal and hover pictures of the five tab buttons.
constexpr uint32_t kBushouTabTextures[kBushouTabCount][2] = {{599, 600}, {615, 616}, {617, 618}, {599, 600}, {607, 608}};

// The 26 columns in bit order, then the three special flags again for the registered list's own tab.
std::vector<int32_t> SelectColumnKeys() {
    std::vector<int32_t> keys(kBushouColumnKeys, kBushouColumnKeys + kBushouColumnKeyCount);
    // The repeated flags land at column indexes 26 to 28, so the same key stands at two indexes.
    // Tabs therefore name their columns by index and not by key.
    keys.insert(keys.end(), {4096, 8192, 16384});
    return keys;
}

bool IsBushouTab(int32_t id) { return id >= kBushouTabFirstId && id < kBushouTabFirstId + kBushouTabCount; }

}  // namespace

// A layoutSlot of 0 or more wins over the layout checkBoxes would choose, but checkBoxes still
// sets the behaviour and turns New off even when allowNew is true. The records are held by pointer
// and not copied, so the table must outlive the dialog.
CEditBushouSelect::CEditBushouSelect(const SGeneralData* records, int32_t count, const SGameRecordTables* names,
                                     bool registered, bool allowNew, SListSortState& sortState, int32_t capacity,
                                     bool checkBoxes, int32_t layoutSlot)
    : CDialog(layoutSlot >= 0 ? layoutSlot : checkBoxes ? LAYOUT_EDIT_BUSHOU_LIST_CHKBOX : LAYOUT_EDIT_BUSHOU_LIST, 0), m_records(records),
      m_count(count), m_capacity(capacity), m_registered(registered), m_allowNew(allowNew && !checkBoxes),
      m_checkBoxes(checkBoxes), m_sort(sortState), m_list(SelectColumnKeys(), registered, sortState),
      m_face(CScreenManager::GetInstance()) {
    SetDlgItemIdList(kBushouSelectIds, static_cast<int32_t>(std::size(kBushouSelectIds)));
    m_list.SetNameTables(names);
    m_list.onSelChange = [this] { OnRowsChanged(); };
    // The tab is written back to the shared state because OnInitDialog opens that tab and
    // OnCommand compares later tab presses with it.
    m_sort.selectTab = BushouOpeningTab(registered, m_sort.selectTab);
}

void CEditBushouSelect::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, m_capacity);
}

// A missing item is reported and not treated as an error, so layouts with fewer panes can run the
// same code.
bool CEditBushouSelect::EnableItem(int32_t id, bool enable) {
    CDlgItemBase* item = GetDlgItem(id);
    if (item == nullptr)
        return false;
    item->EnableWindow(enable);
    return true;
}

// The kind passed in chooses which rows are accepted, while m_kind chooses the source. For
// example, a dialog of kind 7 reloaded with kind 3 still reads the working copy.
void CEditBushouSelect::Fill(int32_t kind, int32_t filter) {
    if (kind == BUSHOU_LIST_CALLER_ROWS) {
        m_list.Clear(kind, filter);
        return;
    }
    // The dialog's own kind decides the source: the generals of the working copy for 7, 11 and 12.
    if (m_kind == BUSHOU_LIST_PRESENT || m_kind == BUSHOU_LIST_SERVING_ELSEWHERE || m_kind == BUSHOU_LIST_OTHERS_ELSEWHERE)
        m_list.FillFromWorkingCopy(kind, filter);
    else
        m_list.FillFromRecords(kind, filter, m_records, m_count);
}

bool CEditBushouSelect::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // The rows are drawn once, when the list is ready.
    const orvik_plume::CNListCtrl::CRedrawHold hold(m_list);
    // Set before the fill, because without a message source the list gets an empty string for
    // every message it asks for.
    m_list.SetMessageSource([this](int32_t id) { return Host().GetMessageText(id); });
    m_list.SetTopIndex(0);
    Fill(m_kind, m_filter);
    m_list.SetSelectionMode(false, -1, false);
    // The remembered row may lie past the end of a shorter list: row 40 of a list that now has 30
    // rows is ignored and the list stays at the top.
    if (m_topRow < m_list.GetItemCount())
        m_list.SetTopIndex(m_topRow);
    m_list.ApplyRememberedSort();

    ShowPaneGroup("Group_004", !m_registered);
    ShowPaneGroup("Group_005", m_registered);
    // A scenario list offers the first three tabs, a registered list the last two.
    for (int32_t t = 0; t < kBushouTabCount; ++t)
        if (CDlgItemBase* tab = GetDlgItem(kBushouTabFirstId + t))
            tab->ShowWindow(m_registered == (t >= 3), false);
    if (!m_checkBoxes) {
        ShowPane("Caption", true);
        ShowPane("Caption_Long", false);
    }
    for (int32_t t = 0; t < kBushouTabCount; ++t)
        if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kBushouTabFirstId + t)))
            tab->SetStateTextures(kBushouTabTextures[t][0], kBushouTabTextures[t][1]);
    // Clearing the current tab gets SwitchTab past its check for an unchanged tab; otherwise
    // reopening on the same tab would leave the columns and headings unset.
    m_tab = -1;
    SwitchTab(m_sort.selectTab);
    if (m_checkBoxes)
        SetPaneText("TextBox_000", Host().GetMessageText(1771).c_str());
    SetPaneText("LABEL_BUSHOU_TXT", "");
    SetPaneText("BUSHOU_NUM_TXT", "");
    if (!m_checkBoxes) {
        ShowPane("BTN_MAKE_NEW", m_allowNew);
        EnableItem(kMakeNewId, m_allowNew);
        PlaceCancelButton();
    }
    ShowPane("BTN_CANCEL", m_wayBack);
    EnableItem(kCancelId, m_wayBack);
    // The fill leaves row 0 selected, which here would show as a tick, so every row is cleared
    // once the check mode is on.
    if (m_checkBoxes) {
        m_list.SetSelectionMode(true, -1, false);
        m_list.SetCheckSelect(true);
        for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, 0, kListStateSelected);
    }
    // Results of an earlier opening are dropped after the fill, so nothing the steps above may
    // have picked is left for the caller.
    m_pickedIndex = kNone;
    m_pickedRecord = nullptr;
    m_lastCommand = -1;
    m_face.Forget();
    m_face.Hide(*this);
    ShowTitleTexts();
    // Runs after the ticks are cleared, so a check list opens with Decide disabled and no stored
    // source indices.
    UpdateButtons();
    m_list.RefreshAllRows();
    return true;
}

// Copies the position of a marker pane to the button. If the layout lacks either pane, the button
// stays where it is.
void CEditBushouSelect::PlaceCancelButton() {
    // The cancel button sits beside New, or alone in the middle.
    float to[4] = {};
    float at[4] = {};
    const char* place = m_allowNew ? "_NULL_POS_BTN_CANCEL_WITHNEW" : "_NULL_POS_BTN_CANCEL_NONEW";
    if (!Host().GetPaneTranslation(GetLayoutSlot(), place, to) ||
        !Host().GetPaneTranslation(GetLayoutSlot(), "BTN_CANCEL", at))
        return;
    constexpr float kNear = 0.0011920929f;
    // The button moves only if some axis differs by more than the tolerance: 0.001 on each axis
    // changes nothing, 0.002 on one axis copies all three.
    if (std::fabs(to[0] - at[0]) > kNear || std::fabs(to[1] - at[1]) > kNear || std::fabs(to[2] - at[2]) > kNear) {
        at[0] = to[0];
        at[1] = to[1];
        at[2] = to[2];
        Host().SetPaneTranslation(GetLayoutSlot(), "BTN_CANCEL", at);
    }
}

void CEditBushouSelect::SwitchTab(int32_t tabId) {
    if (!IsBushouTab(tabId) || tabId == m_tab)
        return;
    m_tab = tabId;
    std::vector<int32_t> tabs;
    for (int32_t t = 0; t < kBushouTabCount; ++t)
        tabs.push_back(kBushouTabFirstId + t);
    // The layouts draw the tabs in slate (0xFF34404C); the shown one stands out.
    ShowCurrentTab(*this, tabs, tabId, 0xFF34404Cu);
    // The tab's columns take the list's cells (the layout has one set of cells for every tab).
    const std::vector<int32_t> columns = BushouTabColumns(tabId - kBushouTabFirstId);
    // The columns must be set before the loop below, since CellColumn answers from them. Cells
    // without a column get an empty heading, so none remains from the previous tab.
    m_list.SetVisibleColumns(columns);
    for (int32_t cell = 0; cell < kBushouListCells; ++cell) {
        const int32_t column = m_list.CellColumn(cell);
        char pane[32];
        std::snprintf(pane, sizeof pane, "HEAD_LABEL_%d", static_cast<int>(cell));
        SetPaneText(pane, column < 0 ? "" : platform::Utf8ToShiftJis(BushouColumnLabel(m_list.ColumnKey(column))).c_str());
    }
}

// The row is only stored here; the list scrolls to it at the next opening or Reload, while the
// texts of a running dialog change at once.
void CEditBushouSelect::SetTitle(int32_t kind, int32_t topRow) {
    m_titleKind = kind;
    m_topRow = topRow;
    if (IPaneScreen* screen = GetPaneScreen())
        screen->ResetWheelDelta();
    if (IsRunning())
        ShowTitleTexts();
}

void CEditBushouSelect::ShowTitleTexts() {
    const SBushouTitle title = BushouSelectTitle(m_titleKind);
    // The framework keeps a pane named "TITLE" for the window frame's bar, so the title text has its own.
    SetPaneText("TITLE_TXT", Host().GetMessageText(title.title).c_str());
    SetPaneText("TextBox", Host().GetMessageText(title.cancel).c_str());
    SetPaneText("LABEL_BUSHOU_TXT",
                title.count == BUSHOU_COUNT_NONE ? "" : Host().GetMessageText(title.label).c_str());
    SetPaneText("EXPLAIN_TXT", Host().GetMessageText(title.explain).c_str());
    if (m_titleKind == 0 && !m_checkBoxes) {
        ShowPane("Caption", false);
        ShowPane("Caption_Long", true);
    }
    UpdateCount();
}

void CEditBushouSelect::SetExplain(int32_t message) {
    if (IsRunning())
        SetPaneText("EXPLAIN_TXT", Host().GetMessageText(message).c_str());
}

void CEditBushouSelect::UpdateCount() {
    const SBushouTitle title = BushouSelectTitle(m_titleKind);
    SetPaneText("BUSHOU_NUM_TXT", BushouCountText(title.count, SelectedCount(), m_list.GetItemCount()).c_str());
}

bool CEditBushouSelect::AddRecordRow(const SGeneralData* record, int32_t id) {
    const bool added = m_list.AddRow(id, record);
    if (added && m_checkBoxes)
        m_list.SetItemState(m_list.GetItemCount() - 1, 0, kListStateSelected);
    m_list.RedrawItems();
    return added;
}

// UpdateButtons comes after the ticks are cleared and the sort is applied, because it stores the
// source indices in row order.
void CEditBushouSelect::Reload(int32_t kind, int32_t filter) {
    const orvik_plume::CNListCtrl::CRedrawHold hold(m_list);
    m_list.SetTopIndex(0);
    Fill(kind, filter);
    if (m_checkBoxes)
        for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
            m_list.SetItemState(row, 0, kListStateSelected);
    if (m_topRow < m_list.GetItemCount())
        m_list.SetTopIndex(m_topRow);
    m_list.ApplyRememberedSort();
    m_list.RefreshAllRows();
    UpdateButtons();
}

// Opening a list that already runs succeeds without refilling it; Reload does that.
bool CEditBushouSelect::Open() {
    if (IsRunning())
        return true;
    return Create();
}

int32_t CEditBushouSelect::StepModeless(bool /*show*/) {
    // Cleared before the input is handled, so Cancelled() afterwards speaks for this step alone.
    m_cancelled = false;
    if (!IsRunning())
        return -1;
    PumpModalInput();
    return m_lastCommand;
}

void CEditBushouSelect::Close() {
    // Saved before the dialog ends, because GetTopRow can ask the list only while it is bound. The
    // next opening scrolls back to this row.
    m_topRow = GetTopRow();
    m_face.Forget();
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

// Counts the records whose name is not empty, so unused entries leave room. A scenario list with
// 998 named generals still allows a new one, with 999 it does not. The table is read only when New
// is allowed, and must then hold m_count entries.
bool CEditBushouSelect::NewAllowedNow() const {
    if (!m_allowNew)
        return false;
    int32_t named = 0;
    for (int32_t i = 0; i < m_count; ++i)
        named += m_records[i].name[0] != '\0' ? 1 : 0;
    return named < (m_registered ? 9999 : 999);
}

// The last command and picked record hold for one frame only, so a view that steps the list must
// read them before the next one; m_pickedIndex is kept.
void CEditBushouSelect::OnFrame(SMouseSnapshot* mouse) {
    m_lastCommand = -1;
    m_pickedRecord = nullptr;
    UpdateCount();
    // This kind needs two selected rows, not the one UpdateButtons asks for, so the stricter rule
    // is applied again each frame.
    if (m_kind == BUSHOU_LIST_SCENARIO_RECORDS)
        EnableItem(kDecideId, SelectedCount() >= 2);
    // Hidden every frame and shown again by a hover, so the face goes away once the pointer leaves
    // the rows.
    m_face.Hide(*this);
    if (m_checkBoxes)
        ShowRowTickBoxes(*this, m_list);
    // Rows ticked by a click report no hover: the check list finds the row under the pointer itself.
    if (m_checkBoxes && mouse != nullptr)
        for (int32_t position = 0; position < CBushouFacePreview::kPositions; ++position) {
            char row[32];
            std::snprintf(row, sizeof row, "NLIST_ROW_%03d_CELLS", static_cast<int>(position));
            int32_t localX = 0, localY = 0;
            if (Host().HitTestPane(GetLayoutSlot(), row, mouse->x, mouse->y, &localX, &localY)) {
                OnListItemHover(kListId, position);
                break;
            }
        }
    if (m_allowNew && !m_checkBoxes)
        EnableItem(kMakeNewId, NewAllowedNow());
}

// With stored indices 4 and 9 and start at 0, the calls return 4, then 9, then kNone, and start
// stops at 2. A negative start counts as 0.
uint16_t CEditBushouSelect::GetNextSelectedIndex(int32_t& start) const {
    if (start < 0)
        start = 0;
    if (start >= static_cast<int32_t>(m_selectedSources.size()))
        return kNone;
    return static_cast<uint16_t>(m_selectedSources[static_cast<size_t>(start++)]);
}

void CEditBushouSelect::UpdateButtons() {
    EnableItem(kDecideId, SelectedCount() >= 1);
    // Rebuilt from the top row down each time, so the order is that of the rows and not of the
    // clicks. Rows without a general or a source index are left out.
    m_selectedSources.clear();
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected))
        if (m_list.HasGeneral(row) && m_list.GetRowSourceIndex(row) >= 0)
            m_selectedSources.push_back(m_list.GetRowSourceIndex(row));
}

void CEditBushouSelect::OnRowsChanged() {
    UpdateButtons();
    // With several rows selected, the pick is the topmost one, not the one just clicked. With none
    // selected the row id is -1 and the pick becomes kNone.
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    const int32_t id = m_list.GetRowId(row);
    m_pickedIndex = id >= 0 ? static_cast<uint16_t>(id) : kNone;
    // Can be null although an index was picked, since a row from the working copy may carry no
    // record; the index tells whether there is a pick.
    m_pickedRecord = m_list.GetRowRecord(row);
    m_lastCommand = kListId;
    if (row >= 0 && IsModal() && IsRunning())
        EndDialog(kListId);
}

// Decide and check-all are only recorded in m_lastCommand here, and acting on them is left to the
// caller or a derived dialog. Outside a modal run, Back and New also leave the dialog open.
void CEditBushouSelect::OnCommand(int32_t id) {
    m_lastCommand = id;
    if (id == kCancelId) {
        m_cancelled = true;
        m_pickedIndex = kNone;
        m_pickedRecord = nullptr;
        if (IsModal() && IsRunning())
            EndDialog(kCancelId);
    } else if (id == kMakeNewId && m_allowNew) {
        m_newRequested = true;
        m_pickedIndex = kNone;
        m_pickedRecord = nullptr;
        if (IsModal() && IsRunning())
            EndDialog(kMakeNewId);
    } else if (IsBushouTab(id)) {
        if (id != m_sort.selectTab) {
            m_sort.selectTab = id;
            SwitchTab(id);
        }
    }
}

void CEditBushouSelect::OnCancel() {
    if (!m_wayBack)
        return;
    Host().PlaySe(1);
    // Read before OnCommand, which may already end a modal run. A dialog that is not modal is not
    // ended there, so it is ended below.
    const bool modal = IsModal();
    OnCommand(kCancelId);
    if (!modal && IsRunning())
        EndDialog(IDCANCEL);
}

void CEditBushouSelect::OnItemMouseEnter(int32_t id) {
    if (m_kind == BUSHOU_LIST_SCENARIO_RECORDS) {
        const CDlgItemBase* decide = GetDlgItem(kDecideId);
        SetExplain(decide != nullptr && decide->IsWindowEnabled() ? 2092 : 2487);
    } else if (id == kMakeNewId && !NewAllowedNow()) {
        SetExplain(2338);
    }
}

void CEditBushouSelect::OnItemMouseLeave(int32_t id) {
    if (m_kind == BUSHOU_LIST_SCENARIO_RECORDS)
        SetExplain(2092);
    else if (id == kMakeNewId)
        SetExplain(DefaultExplain());
}

void CEditBushouSelect::OnListItemHover(int32_t id, int32_t position) {
    if (id != kListId)
        return;
    // The row under the pointer is the one at that visible position (the list's cursor follows a pass later).
    const int32_t row = m_list.GetTopIndex() + position;
    const SGeneralData* record = m_list.GetRowRecord(row);
    const SWorkingGeneral* working = m_list.GetRowWorking(row);
    if (record == nullptr && working == nullptr) {
        m_face.Hide(*this);
        return;
    }
    // A row can carry both a working general and a record; the working one wins, so the face
    // matches the values being edited.
    m_face.Show(*this, working != nullptr ? working->faceId : record->faceId, position);
}
