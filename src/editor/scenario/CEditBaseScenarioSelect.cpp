/*
 * Offers a scenario list to choose from and leaves the result to be polled. OnInitDialog ends in
 * Reset, so a fresh opening starts on the first tab with nothing chosen, hovered or cancelled.
 * Input pumped by Step reaches OnCommand and the list's selection callback, which only record the
 * outcome; the owner reads it through the getters after each step. SetList has to come before the
 * dialog opens, since ShowTab fills the rows from the bound vector.
 */
#include "editor/scenario/CEditBaseScenarioSelect.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/TabButtons.h"

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kPickerIds[] = {
    {"NLIST_EDIT_KUNI", CEditBaseScenarioSelect::kListId},
    {"BTN_CANCEL", CEditBaseScenarioSelect::kCancelId},
    {"TAB_00", CEditBaseScenarioSelect::kTab0Id},
    {"TAB_01", CEditBaseScenarioSelect::kTab1Id},
};
constexpr int32_t kPickerYearLine = 1955;

}  // namespace

CEditBaseScenarioSelect::CEditBaseScenarioSelect(bool twoTabs) : CEmbeddedDialog(150), m_twoTabs(twoTabs) {
    SetDlgItemIdList(kPickerIds, 4);
    // The callback captures this, so a copied picker would still report its choices to the
    // original.
    m_list.onSelChange = [this] { m_chosen = m_list.GetFirstSelected(); };
}

void CEditBaseScenarioSelect::SetList(std::vector<SScenarioListEntry>* entries, uint64_t currentUser) {
    m_entries = entries;
    m_list.Bind(entries, currentUser);
}

void CEditBaseScenarioSelect::DoDataExchange(CDataExchange* pDX) {
    // An unbound or empty list still asks for one row.
    const int32_t rows = m_entries != nullptr ? static_cast<int32_t>(m_entries->size()) : 0;
    DDX_NListCtrl(pDX, kListId, &m_list, rows > 0 ? rows : 1);
}

bool CEditBaseScenarioSelect::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTab0Id)))
        tab->SetStateTextures(619, 620);
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTab1Id)))
        tab->SetStateTextures(621, 622);
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1953).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    Reset();
    return true;
}

void CEditBaseScenarioSelect::Reset() {
    m_tab = 0;
    m_chosen = nullptr;
    m_hovered = nullptr;
    m_cancelled = false;
    m_list.SetTopIndex(0);
    ShowTab();
}

// Without tabs the filter is the editable one whatever m_tab holds; with tabs, tab 0 lists the
// built-in scenarios and tab 1 the editable ones. The choice is dropped, because it belonged to
// the rows just replaced.
void CEditBaseScenarioSelect::ShowTab() {
    const int32_t filter = !m_twoTabs ? SCENARIO_FILTER_EDITABLE
                           : m_tab == 0 ? SCENARIO_FILTER_BUILT_IN
                                        : SCENARIO_FILTER_EDITABLE;
    m_list.SetTopIndex(0);
    m_list.Fill(filter, Host().GetMessageText(kPickerYearLine));
    m_chosen = nullptr;
    // The layout draws the tabs in slate (0xFF34404C); the listed one stands out.
    orvik_plume::ShowCurrentTab(*this, {kTab0Id, kTab1Id}, m_tab == 0 ? kTab0Id : kTab1Id, 0xFF34404Cu);
    ShowPane("TAB_00", m_twoTabs);
    ShowPane("TAB_01", m_twoTabs);
}

void CEditBaseScenarioSelect::OnCommand(int32_t id) {
    if (id == kCancelId)
        m_cancelled = true;
    else if (id == kTab0Id && m_tab != 0 && m_twoTabs) {
        m_tab = 0;
        ShowTab();
    } else if (id == kTab1Id && m_tab != 1 && m_twoTabs) {
        m_tab = 1;
        ShowTab();
    }
}

int32_t CEditBaseScenarioSelect::Step() {
    // The focused row is read before the input is pumped, so the hovered entry is the one focused
    // when the step began.
    if (m_list.GetItemCount() > 0)
        m_hovered = m_list.GetEntry(m_list.GetCurSel());
    return PumpInput(true);
}
