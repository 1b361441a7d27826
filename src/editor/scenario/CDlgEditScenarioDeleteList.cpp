/*
 * Shows the user scenarios as rows to tick and deletes the ticked ones through callbacks that ask,
 * delete and report failure. The entry vector belongs to the caller and is shared: the list is
 * filled from it, and DeleteSelected removes entries from it. SetList has to come before the
 * dialog opens, because DoDataExchange takes the number of rows from the vector.
 */
#include "editor/scenario/CDlgEditScenarioDeleteList.h"

#include "editor/kit/EditorQuestions.h"
#include "orvik_plume/CDlgItemBase.h"

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kDeleteListIds[] = {
    {"NLIST_EDIT_SCENARIO_CHK", CDlgEditScenarioDeleteList::kListId},
    {"BTN_DECIDE", CDlgEditScenarioDeleteList::kDecideId},
    {"BTN_CANCEL", CDlgEditScenarioDeleteList::kCancelId},
};

}  // namespace

CDlgEditScenarioDeleteList::CDlgEditScenarioDeleteList() : CEmbeddedDialog(154) {
    SetDlgItemIdList(kDeleteListIds, 3);
    m_list.onSelChange = [this] { UpdateDecideButton(); };
}

void CDlgEditScenarioDeleteList::SetList(std::vector<SScenarioListEntry>* entries, uint64_t currentUser) {
    m_entries = entries;
    m_list.Bind(entries, currentUser);
}

void CDlgEditScenarioDeleteList::DoDataExchange(CDataExchange* pDX) {
    // As many rows as the list has entries: every user scenario fits, however many there are.
    const int32_t rows = m_entries != nullptr ? static_cast<int32_t>(m_entries->size()) : 0;
    // An empty or unset list still gets one row.
    DDX_NListCtrl(pDX, kListId, &m_list, rows > 0 ? rows : 1);
}

bool CDlgEditScenarioDeleteList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_DECIDE_TXT", Host().GetMessageText(1771).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    SetPaneText("CAPTION_TXT", Host().GetMessageText(1953).c_str());
    m_list.SetSelectionMode(true, 0, false);
    m_list.SetCheckSelect(true);
    Reset();
    return true;
}

void CDlgEditScenarioDeleteList::Reset() {
    m_hovered = nullptr;
    m_cancelled = false;
    m_list.SetTopIndex(0);
    m_list.Fill(SCENARIO_FILTER_USER, Host().GetMessageText(1955));
    UpdateDecideButton();
}

void CDlgEditScenarioDeleteList::UpdateDecideButton() {
    if (CDlgItemBase* decide = GetDlgItem(kDecideId))
        decide->EnableWindow(m_list.GetSelectedCount() > 0);
}

void CDlgEditScenarioDeleteList::OnCommand(int32_t id) {
    if (id == kDecideId)
        DeleteSelected();
    else if (id == kCancelId)
        m_cancelled = true;
}

int32_t CDlgEditScenarioDeleteList::Step() {
    // Read before PumpInput, since a deletion during the pump sets m_hovered to null and that has
    // to last.
    m_hovered = m_list.GetEntry(m_list.GetCurSel());
    return PumpInput(true);
}

int32_t CDlgEditScenarioDeleteList::DeleteSelected() {
    if (m_entries == nullptr || m_list.GetSelectedCount() <= 0)
        return 0;
    const std::string question =
        JoinQuestionLines({Host().GetMessageText(2151), Host().GetMessageText(68)});
    // Without an asker the answer counts as no, so nothing is deleted unasked.
    if (!m_asker || !m_asker(question))
        return 0;
    // Only names are collected in the loop. Removing entries there would move the ones the list
    // still refers to. With two rows ticked and one failing, one name is collected, the result is
    // 1 and m_failed is called once.
    std::vector<std::string> deleted;
    bool anyFailed = false;
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected)) {
        const SScenarioListEntry* entry = m_list.GetEntry(row);
        if (entry == nullptr)
            continue;
        // A missing deleter counts as a failure, so the entry stays listed.
        if (m_deleter && m_deleter(*entry))
            deleted.emplace_back(entry->fileName);
        else
            anyFailed = true;
    }
    // The pointer refers to an entry that may move or vanish in the removal below.
    m_hovered = nullptr;
    for (const std::string& name : deleted)
        RemoveScenarioEntry(*m_entries, name);
    m_list.Fill(SCENARIO_FILTER_USER, Host().GetMessageText(1955));
    UpdateDecideButton();
    if (anyFailed && m_failed)
        m_failed();
    return static_cast<int32_t>(deleted.size());
}
