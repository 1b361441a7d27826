/*
 * Runs the three map lists of the battlefield editor: choosing a custom map to edit, choosing a
 * country or template map, and ticking custom maps for deletion. Each dialog fills its list in
 * Reset, and its owner calls Step and then polls the results instead of receiving callbacks. A
 * click on a row reaches OnRowsChanged, which records the chosen map in the base class but updates
 * the buttons and counter in the delete list. Buttons reach OnCommand, which leaves a flag or a
 * choice behind for the owner to collect.
 */
#include "editor/battlefield/CBattleFieldListDialog.h"

#include "data/ScenarioEditing.h"
#include "editor/battlefield/BattleFieldSources.h"
#include "editor/kit/EditorQuestions.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr int32_t kCustomSlots = 100;

constexpr SDlgItemId kSelectIds[] = {
    {"NLIST_EDIT_KUNI", CBattleFieldListDialog::kListId},
    {"BTN_CANCEL", CEditBattleFieldSelect::kCancelId},
    {"BTN_CREATE", CEditBattleFieldSelect::kCreateId},
};
constexpr SDlgItemId kCountrySelectIds[] = {
    {"NLIST_EDIT_KUNI", CBattleFieldListDialog::kListId},
    {"BTN_CANCEL", CEditCountrySelect::kCancelId},
    {"TAB_00", CEditCountrySelect::kTab0Id},
    {"TAB_01", CEditCountrySelect::kTab1Id},
};
// Decide takes the first button id here and Cancel the second, whereas Cancel is the first in the
// other two dialogs. An id therefore has to be compared with the constants of its own class.
constexpr SDlgItemId kDeleteIds[] = {
    {"NLIST_EDIT_KUNI", CBattleFieldListDialog::kListId},
    {"BTN_DECIDE", CDlgEditBattleFieldDeleteList::kDecideId},
    {"BTN_CANCEL", CDlgEditBattleFieldDeleteList::kCancelId},
    {"BTN_ALL", CDlgEditBattleFieldDeleteList::kAllId},
};

void EnableItem(CDialog& dialog, int32_t id, bool enable) {
    if (CDlgItemBase* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

// Formats the rows in use against the fixed number of slots: 3 rows give "3/100".
std::string MapCountText(int32_t rows) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", static_cast<int>(rows), static_cast<int>(kCustomSlots));
    return text;
}

}  // namespace

void CBattleFieldListDialog::DoDataExchange(CDataExchange* pDX) {
    // Room for every country's map or every custom slot.
    DDX_NListCtrl(pDX, kListId, &m_list, kCustomSlots);
}

// The choice and the cancel flag are cleared after the fill, so a selection change reported while
// the rows are replaced cannot survive as a choice.
void CBattleFieldListDialog::FillRows(const std::vector<CEditBattleFieldListCtrl::SRow>& rows) {
    m_list.SetTopIndex(0);
    m_list.Fill(rows);
    m_chosen = -1;
    m_cancelled = false;
}

int32_t CBattleFieldListDialog::Step() { return PumpInput(true); }

// --- CEditBattleFieldSelect

CEditBattleFieldSelect::CEditBattleFieldSelect() : CBattleFieldListDialog(113) { SetDlgItemIdList(kSelectIds, 3); }

bool CEditBattleFieldSelect::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1993).c_str());
    SetPaneText("BTN_CREATE_TXT", Host().GetMessageText(2223).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    SetPaneText("LABEL_MAP_TXT", Host().GetMessageText(2472).c_str());
    m_list.SetSelectionMode(false, 0, false);
    Reset();
    return true;
}

// Rebuilds the rows from the store, so it has to run again after custom maps were added or
// removed.
void CEditBattleFieldSelect::Reset() {
    FillRows(CustomMapRows());
    SetPaneText("MAP_NUM_TXT", MapCountText(RowCount()).c_str());
    m_createHovered = false;
}

// Create is enabled only while the store has a free slot. The slot found is not kept; this is
// purely a test, repeated before input so that the button follows changes in the store.
void CEditBattleFieldSelect::BeforeInput() {
    uint32_t slot = 0;
    EnableItem(*this, kCreateId, FindFreeCustomBattleField(slot));
}

// Create is reported through the same value as a clicked row: ChosenMap then returns 200, which
// lies outside both map id ranges. Cancel only raises the flag that TakeCancel reads and clears.
void CEditBattleFieldSelect::OnCommand(int32_t id) {
    if (id == kCancelId)
        m_cancelled = true;
    else if (id == kCreateId)
        m_chosen = kNewMapChoice;
    CEmbeddedDialog::OnCommand(id);
}

// --- CEditCountrySelect

CEditCountrySelect::CEditCountrySelect(bool withTabs) : CBattleFieldListDialog(114), m_withTabs(withTabs) {
    // The count has to match the number of entries in the table above.
    SetDlgItemIdList(kCountrySelectIds, 4);
}

bool CEditCountrySelect::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTab0Id)))
        tab->SetStateTextures(599, 600);
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTab1Id)))
        tab->SetStateTextures(601, 602);
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1863).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    m_list.SetSelectionMode(false, 0, false);
    Reset();
    return true;
}

// Returns to the countries' tab, whichever tab was open before.
void CEditCountrySelect::Reset() {
    m_tab = 0;
    ShowTab();
}

// Refills the list for the current tab, which also drops the previous choice. The button of the
// open tab is disabled, so only a switch to the other one can be pressed. If the dialog has tabs
// but no custom maps exist, both buttons stay visible and disabled.
void CEditCountrySelect::ShowTab() {
    FillRows(m_tab == 0 ? CountryMapRows() : CustomMapRows());
    // The custom tab only while custom maps exist.
    const bool tabs = m_withTabs && CountCustomBattleFields() > 0;
    EnableItem(*this, kTab0Id, tabs && m_tab != 0);
    EnableItem(*this, kTab1Id, tabs && m_tab != 1);
    ShowPane("TAB_00", m_withTabs);
    ShowPane("TAB_01", m_withTabs);
    ForgetEnables();
}

void CEditCountrySelect::OnCommand(int32_t id) {
    // The condition of ShowTab is tested again at the press, because the number of custom maps may
    // have changed since the buttons were last set.
    const bool tabs = m_withTabs && CountCustomBattleFields() > 0;
    if (id == kCancelId) {
        m_cancelled = true;
    } else if (id == kTab0Id && tabs && m_tab != 0) {
        m_tab = 0;
        ShowTab();
    } else if (id == kTab1Id && tabs && m_tab != 1) {
        m_tab = 1;
        ShowTab();
    }
    CEmbeddedDialog::OnCommand(id);
}

// --- CDlgEditBattleFieldDeleteList

CDlgEditBattleFieldDeleteList::CDlgEditBattleFieldDeleteList() : CBattleFieldListDialog(159) {
    SetDlgItemIdList(kDeleteIds, 4);
}

void CDlgEditBattleFieldDeleteList::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, kCustomSlots);
}

bool CDlgEditBattleFieldDeleteList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_DECIDE_TXT", Host().GetMessageText(2484).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(2486).c_str());
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1993).c_str());
    SetPaneText("LABEL_MAP_TXT", Host().GetMessageText(2472).c_str());
    m_list.SetSelectionMode(true, 0, false);
    m_list.SetCheckSelect(true);
    Reset();
    return true;
}

// OnRowsChanged is called explicitly so that the counter, the button caption and the Decide state
// match the new rows even if no selection change is reported.
void CDlgEditBattleFieldDeleteList::Reset() {
    FillRows(CustomMapRows());
    m_deleted = false;
    m_toDelete.clear();
    OnRowsChanged();
}

void CDlgEditBattleFieldDeleteList::OnRowsChanged() {
    const int32_t selected = m_list.GetSelectedCount();
    // An empty list does not count as fully selected; otherwise 0 of 0 rows would switch the
    // button to its other caption.
    m_all = RowCount() > 0 && selected == RowCount();
    EnableItem(*this, kDecideId, selected > 0);
    SetPaneText("BTN_ALL_TXT", Host().GetMessageText(m_all ? 2375 : 1942).c_str());
    SetPaneImage("ALL_MRK", m_all ? 110 : 111);
    SetPaneText("MAP_NUM_TXT", MapCountText(RowCount()).c_str());
}

// Nothing is cleared in the store here. A confirmed Decide only notes the selected ids, which the
// owner fetches with TakeDeleted.
void CDlgEditBattleFieldDeleteList::OnCommand(int32_t id) {
    if (id == kCancelId) {
        m_cancelled = true;
    } else if (id == kAllId) {
        // The button toggles: with 2 of 3 rows selected it selects all three, and with 3 of 3 it
        // deselects them.
        const bool select = !m_all;
        for (int32_t row = 0; row < RowCount(); ++row)
            m_list.SetItemState(row, select ? kListStateSelected : 0, kListStateSelected);
        m_list.Refresh();
        // Recomputes m_all from the new selection, so that the next press goes the other way.
        OnRowsChanged();
    } else if (id == kDecideId && m_list.GetSelectedCount() > 0) {
        const std::string question = JoinQuestionLines({Host().GetMessageText(2490), Host().GetMessageText(68)});
        if (AskEditorQuestion(question)) {
            // The ids are copied at the moment of confirmation, so later changes to the selection
            // do not alter what will be deleted.
            m_toDelete = m_list.SelectedMapIds();
            m_deleted = true;
        }
    }
    CEmbeddedDialog::OnCommand(id);
}

// Without a confirmed deletion the caller's vector is left untouched. Otherwise the swap replaces
// its contents, and what it held before is discarded.
bool CDlgEditBattleFieldDeleteList::TakeDeleted(std::vector<uint8_t>& maps) {
    if (!m_deleted)
        return false;
    m_deleted = false;
    maps.swap(m_toDelete);
    m_toDelete.clear();
    return true;
}
