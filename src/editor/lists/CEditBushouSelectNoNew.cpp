/*
 * Lets the user pick one general from a list whose contents follow the mode and whose columns
 * follow one of three tabs. Setup, and SetInfluenceFilter for mode 4, must come before the dialog
 * opens, because OnInitDialog fills the list from what they stored. A click reaches OnRowSelected
 * through the list's callback, which stores the pick and, in a modal run, ends it. A modeless
 * caller uses Open, then calls StepModeless repeatedly and reads the command it returns, and
 * finishes with Close. m_lastCommand links the handlers to that return value.
 */
#include "editor/lists/CEditBushouSelectNoNew.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "editor/lists/CFamilyTable.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/TabButtons.h"
#include "platform/files/ShiftJisText.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr int32_t kNoNewTabFirst = 0x10000003;
constexpr int32_t kNoNewTabs = 3;

constexpr SDlgItemId kNoNewIds[] = {
    {"NLIST_EDIT_BUSHOU", CEditBushouSelectNoNew::kListId}, {"BTN_CANCEL", CEditBushouSelectNoNew::kCancelId},
    {"TAB_00", kNoNewTabFirst},                              {"TAB_01", kNoNewTabFirst + 1},
    {"TAB_02", kNoNewTabFirst + 2},
};

std::vector<int32_t> NoNewColumnKeys() {
    return std::vector<int32_t>(kBushouColumnKeys, kBushouColumnKeys + kBushouColumnKeyCount);
}

bool IsNoNewTab(int32_t id) { return id >= kNoNewTabFirst && id < kNoNewTabFirst + kNoNewTabs; }

}  // namespace

CEditBushouSelectNoNew::CEditBushouSelectNoNew(CEditWorkingData& working, const SGeneralData* scenario,
                                               uint16_t startYearBase, SListSortState& sort)
    : CDialog(LAYOUT_EDIT_BUSHOU_LIST_NO_NEW, 0), m_working(working), m_sort(sort),
      m_list(NoNewColumnKeys(), false, sort), m_face(CScreenManager::GetInstance()) {
    SetDlgItemIdList(kNoNewIds, static_cast<int32_t>(std::size(kNoNewIds)));
    m_list.SetWorkingSource(&working, startYearBase, scenario);
    m_list.onSelChange = [this] { OnRowSelected(); };
    // The remembered tab is shared and may hold a value that is no tab of this dialog. SwitchTab
    // would ignore such an id and leave the column headings unset, so the first tab replaces it.
    if (!IsNoNewTab(m_sort.noNewTab))
        m_sort.noNewTab = kNoNewTabFirst;
}

void CEditBushouSelectNoNew::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 1024); }

void CEditBushouSelectNoNew::Setup(int32_t mode, int32_t topRow, int32_t leftOut) {
    m_mode = mode;
    m_topRow = topRow;
    m_leftOut = leftOut;
}

int32_t CEditBushouSelectNoNew::KindOfMode() const {
    switch (m_mode) {
    case 1: return BUSHOU_LIST_SERVING_ADULTS;
    case 2: return BUSHOU_LIST_SERVING_WISE;
    case 3: return BUSHOU_LIST_RULERS;
    case 4: return BUSHOU_LIST_INFLUENCE_STAFF;
    case 5: return BUSHOU_LIST_FAMILY;
    default: return BUSHOU_LIST_RECORDS;
    }
}

bool CEditBushouSelectNoNew::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_list.SetMessageSource([this](int32_t id) { return Host().GetMessageText(id); });
    SetPaneText("TextBox", Host().GetMessageText(1764).c_str());
    m_list.SetTopIndex(0);
    // Mode 4 needs the influence as its filter and fills from the working copy; the other modes
    // pass no filter (-1) but name the general to leave out.
    if (m_mode == 4)
        m_list.FillFromWorkingCopy(BUSHOU_LIST_INFLUENCE_STAFF, m_influence);
    else
        m_list.FillFromWorkingTable(KindOfMode(), -1, m_leftOut);
    m_list.SetSelectionMode(false, -1, false);
    // The list may be shorter than when the top row was remembered: with 30 rows, a stored 40 is
    // ignored and the list stays at the top.
    if (m_topRow < m_list.GetItemCount())
        m_list.SetTopIndex(m_topRow);
    m_list.ApplyRememberedSort();
    SetPaneText("LABEL_BUSHOU_TXT", "");
    SetPaneText("BUSHOU_NUM_TXT", "");
    ShowPaneGroup("Group_004", true);
    // SwitchTab returns early for the tab already current. Resetting m_tab makes it set the
    // columns and headings again when the dialog is reopened on the same tab.
    m_tab = -1;
    SwitchTab(m_sort.noNewTab);
    ShowModeTexts();
    m_list.RefreshAllRows();
    // Clears the pick of an earlier run, so a run ended without a click reports kNone and null
    // pointers.
    m_picked = kNone;
    m_pickedRecord = nullptr;
    m_pickedWorking = nullptr;
    m_lastCommand = -1;
    m_face.Forget();
    m_face.Hide(*this);
    return true;
}

void CEditBushouSelectNoNew::ShowModeTexts() {
    static constexpr int32_t kExplain[] = {2040, 2041, 2224, 2090};
    static constexpr int32_t kTitle[] = {2047, 2048, 2044, 2320};
    int32_t title = -1;
    int32_t explain = -1;
    // The tables start at mode 1, so mode 4 reads entry 3: title 2320, explanation 2090. For other
    // modes both ids stay -1 and the panes keep their text unless m_textMode supplies one.
    if (m_mode >= 1 && m_mode <= 4) {
        title = kTitle[m_mode - 1];
        explain = kExplain[m_mode - 1];
    }
    switch (m_textMode) {
    case 5: title = 2320, explain = 2090; break;
    case 6: title = 1774, explain = 2076; break;
    case 7: title = 1774, explain = 2077; break;
    case 8: title = 2096, explain = 2092; break;
    case 9: title = 2097, explain = 2093; break;
    case 10: {
        title = 2097;
        explain = 2093;
        int32_t slot = -1;
        uint16_t id = 0;
        // Here m_influence is compared with a family slot. FindHeadlessFamily reports only the
        // lowest slot without a head, so the text changes only if that very slot is the one set,
        // and only if the id can name a general (0 to 998).
        if (m_families != nullptr && m_families->FindHeadlessFamily(&slot, &id) && slot == m_influence && id < 999)
            explain = 2618;
        break;
    }
    default: break;
    }
    if (title >= 0)
        SetPaneText("TITLE_TXT", Host().GetMessageText(title).c_str());
    if (explain >= 0)
        SetPaneText("EXPLAIN_TXT", Host().GetMessageText(explain).c_str());
}

void CEditBushouSelectNoNew::SetModeTexts(int32_t mode) {
    m_textMode = mode;
    // Before the dialog runs the mode is only stored; OnInitDialog shows the texts later.
    if (IsRunning())
        ShowModeTexts();
}

void CEditBushouSelectNoNew::SwitchTab(int32_t tabId) {
    if (!IsNoNewTab(tabId) || tabId == m_tab)
        return;
    m_tab = tabId;
    // The layout draws the tabs in slate (0xFF34404C); the shown one stands out.
    ShowCurrentTab(*this, {kNoNewTabFirst, kNoNewTabFirst + 1, kNoNewTabFirst + 2}, tabId, 0xFF34404Cu);
    m_list.SetVisibleColumns(BushouTabColumns(tabId - kNoNewTabFirst));
    for (int32_t cell = 0; cell < kBushouListCells; ++cell) {
        // A cell with no column under this tab gets an empty heading, which also wipes the label
        // left by the previous tab.
        const int32_t column = m_list.CellColumn(cell);
        char pane[32];
        std::snprintf(pane, sizeof pane, "HEAD_LABEL_%d", static_cast<int>(cell));
        SetPaneText(pane, column < 0 ? "" : platform::Utf8ToShiftJis(BushouColumnLabel(m_list.ColumnKey(column))).c_str());
    }
}

// Refills the open list without touching m_mode. OnRowSelected still goes by m_mode when it
// chooses which pointer to store, so the kind has to suit the mode given to Setup.
void CEditBushouSelectNoNew::Reload(int32_t kind, int32_t filter) {
    m_influence = filter;
    m_list.SetTopIndex(0);
    if (kind == BUSHOU_LIST_INFLUENCE_STAFF)
        m_list.FillFromWorkingCopy(kind, filter);
    else
        m_list.FillFromWorkingTable(kind, filter, m_leftOut);
    m_list.ApplyRememberedSort();
    m_list.RefreshAllRows();
}

bool CEditBushouSelectNoNew::Open() {
    if (IsRunning())
        return true;
    return Create();
}

int32_t CEditBushouSelectNoNew::StepModeless(bool show) {
    // Cleared on each step, so IsCancelled speaks only for the latest one.
    m_cancelled = false;
    if (!IsRunning())
        return -1;
    if (show != m_shown) {
        for (int i = 0; i < GetItemCount(); ++i)
            if (CDlgItemBase* item = GetItem(i))
                item->ShowWindow(true, false);
        // The loop above has just shown every item, so mode 5 must hide its cancel button again
        // afterwards.
        if (m_mode == 5)
            if (CDlgItemBase* cancel = GetDlgItem(kCancelId))
                cancel->ShowWindow(false, false);
        m_shown = show;
    }
    // Reset before the input is handled, so the returned id belongs to this step; -1 means that no
    // command or row selection arrived. If several arrive, the last one wins.
    m_lastCommand = -1;
    PumpModalInput();
    return m_lastCommand;
}

void CEditBushouSelectNoNew::Close() {
    // Read while the list is still bound; afterwards GetTopRow falls back to this stored value.
    m_topRow = GetTopRow();
    m_face.Forget();
    if (IsRunning())
        EndDialog(IDCANCEL);
    CloseImmediately();
}

void CEditBushouSelectNoNew::OnRowSelected() {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    m_lastCommand = kListId;
    const int32_t id = m_list.GetRowId(row);
    // A negative row id becomes kNone. StepModeless still returns kListId in that case, so its
    // caller should check GetPickedValue as well.
    m_picked = id >= 0 ? static_cast<uint16_t>(id) : kNone;
    if (m_mode == 4)
        m_pickedWorking = m_list.GetRowWorking(row);
    else
        m_pickedRecord = m_list.GetRowRecord(row);
    if (row >= 0 && IsModal() && IsRunning())
        EndDialog(kListId);
}

void CEditBushouSelectNoNew::OnCommand(int32_t id) {
    m_lastCommand = id;
    if (id == kCancelId) {
        m_cancelled = true;
        if (IsModal() && IsRunning())
            EndDialog(IDCANCEL);
    } else if (IsNoNewTab(id) && id != m_sort.noNewTab) {
        // Stored in the shared sort state, so the next dialog using that state opens on the same
        // tab.
        m_sort.noNewTab = id;
        SwitchTab(id);
    }
}

// Goes through OnCommand so that cancelling this way sets the same flag and ends a modal run just
// as the button does.
void CEditBushouSelectNoNew::OnCancel() {
    Host().PlaySe(1);
    OnCommand(kCancelId);
}

void CEditBushouSelectNoNew::OnRButtonUp(uint32_t flags, SPoint point) {
    // The family member pick cannot be left by a right click.
    if (m_mode != 5)
        CDialog::OnRButtonUp(flags, point);
}

// Hidden on each frame and shown again only by a hover, so the face does not linger once the
// pointer has left the rows.
void CEditBushouSelectNoNew::OnFrame(SMouseSnapshot* /*mouse*/) { m_face.Hide(*this); }

void CEditBushouSelectNoNew::OnListItemHover(int32_t id, int32_t position) {
    if (id != kListId)
        return;
    // position counts from the first visible row: with top index 20, position 3 is row 23.
    const int32_t row = m_list.GetTopIndex() + position;
    const SWorkingGeneral* working = m_list.GetRowWorking(row);
    const SGeneralData* record = m_list.GetRowRecord(row);
    if (working != nullptr)
        m_face.Show(*this, working->faceId, position);
    else if (record != nullptr)
        m_face.Show(*this, record->faceId, position);
}
