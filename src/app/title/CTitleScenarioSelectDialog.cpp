/*
 * Lists the scenarios on two tabs, user (0) and built-in (1), and loads the one confirmed.
 * OnInitDialog fetches all entries once, and ShowTab refills the list from them by mode, so
 * changing tabs does not ask the data again. A selection only previews its owners on the map; OnOK
 * writes the scenario into the shared choice and ends the dialog once the data has accepted it.
 */
#include "app/title/CTitleScenarioSelectDialog.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/TabButtons.h"

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kScenarioIds[] = {
    {"NLIST_SCENARIO", CTitleScenarioSelectDialog::kListId},
    {"TAB_00", CTitleScenarioSelectDialog::kTabUserId},
    {"TAB_01", CTitleScenarioSelectDialog::kTabBuiltInId},
    {"BTN_CANCEL", IDCANCEL},
};
constexpr int32_t kScenarioRows = 256;

}  // namespace

CTitleScenarioSelectDialog::CTitleScenarioSelectDialog(ITitleScenarios& data, SNewGameChoice& choice,
                                                       ColourMap colourMap, Notice notice, bool cameBack)
    : CDialog(kDialogKey, nullptr, 0), m_data(data), m_choice(choice), m_colourMap(std::move(colourMap)),
      m_notice(std::move(notice)), m_cameBack(cameBack) {
    SetDlgItemIdList(kScenarioIds, static_cast<int32_t>(std::size(kScenarioIds)));
    // The title map behind the list comes in and goes out with the dialog.
    m_fadeMainMap = true;
    m_slowFadeIn = true;
    m_list.onSelChange = [this] { OnListSelChange(); };
}

void CTitleScenarioSelectDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, kScenarioRows);
}

bool CTitleScenarioSelectDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Host().GetMessageText(kCaptionLine).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(kCancelLine).c_str());
    SetPaneText("MSG_BOX_TXT", Host().GetMessageText(kHintLine).c_str());
    SetPaneImage("MSG_BOX_BASE", 0);
    // The cast gives null when the layout has no such button, and the tab then keeps its own look.
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTabUserId)))
        tab->SetStateTextures(143, 144);
    if (auto* tab = dynamic_cast<CDlgItemButton*>(GetDlgItem(kTabBuiltInId)))
        tab->SetStateTextures(141, 142);
    // Fetched before ShowTab, which fills the list from these entries.
    m_entries = m_data.ListScenarios();
    m_choice.userScenario = false;
    m_choice.listIndex = -1;
    ShowTab(1);
    return true;
}

void CTitleScenarioSelectDialog::ShowTab(int32_t tab) {
    // Set before the list is filled, because OnListSelChange takes userScenario from it.
    m_tab = tab;
    // The layout draws the tabs in slate (0xFF34404C); the listed one stands out.
    ShowCurrentTab(*this, {kTabUserId, kTabBuiltInId}, tab == 0 ? kTabUserId : kTabBuiltInId, 0xFF34404Cu);
    const std::string yearWord = Host().GetMessageText(kYearLine);
    m_list.Fill(m_entries, tab == 1 ? CScenarioListCtrl::MODE_BUILT_IN : CScenarioListCtrl::MODE_USER, yearWord);
}

void CTitleScenarioSelectDialog::OnListSelChange() {
    m_choice.userScenario = m_tab == 0;
    // With no selected row the map keeps its last colours.
    if (const STitleScenarioRow* row = m_list.GetSelected(); row != nullptr && m_colourMap)
        m_colourMap(row->owners);
}

void CTitleScenarioSelectDialog::OnCommand(int32_t id) {
    // A click on the tab already shown does nothing, so the list is not refilled.
    if (id == kTabUserId && m_tab != 0) {
        ShowTab(0);
        m_choice.userScenario = true;
    } else if (id == kTabBuiltInId && m_tab != 1) {
        ShowTab(1);
        m_choice.userScenario = false;
    } else if (id == IDCANCEL) {
        OnCancel();
    }
}

void CTitleScenarioSelectDialog::OnOK() {
    const STitleScenarioRow* row = m_list.GetSelected();
    if (row == nullptr)
        return;  // nothing chosen yet: the dialog stays
    // Rulers picked for an earlier scenario do not belong to this one, so they are dropped even if
    // the same scenario is confirmed again.
    m_choice.ClearRulers();
    m_choice.fileName = row->fileName;
    m_choice.listIndex = row->listIndex;
    m_choice.userScenario = m_tab == 0;
    // If loading fails, the notice is given when one is set and the dialog stays open for another
    // choice. The name is taken only after success, since it comes from the scenario the data now
    // holds.
    if (!m_data.ChooseScenario(*row)) {
        if (m_notice)
            m_notice(kLoadFailedLine);
        return;
    }
    m_choice.scenarioName = m_data.GetChosenName();
    CDialog::OnOK();
}
