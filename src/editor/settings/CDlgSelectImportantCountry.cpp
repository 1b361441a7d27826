/*
 * Fills a numbered list from the scenario copy's country table and ends the modal run as soon as a
 * row is selected. Each row carries its country id as item data, which OnSelChange reads back into
 * m_chosen. Without a selection m_chosen keeps kNoCountry, so the caller can tell that nothing was
 * picked.
 */
#include "editor/settings/CDlgSelectImportantCountry.h"

#include "data/GameTables.h"
#include "data/ScenarioCopy.h"

#include <cstdio>
#include <cstring>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kImportantCountryItems[] = {
    {"NLIST_EDIT_KUNI", CDlgSelectImportantCountry::kListId},
    {"BTN_CANCEL", IDCANCEL},
};
constexpr uint32_t kImportantCountryRows = 41;

}  // namespace

CDlgSelectImportantCountry::CDlgSelectImportantCountry() : CDialog(kSlot, 0) {
    SetDlgItemIdList(kImportantCountryItems, 2);
}

void CDlgSelectImportantCountry::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, static_cast<int32_t>(kImportantCountryRows));
}

bool CDlgSelectImportantCountry::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", Host().GetMessageText(2208).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1765).c_str());
    m_list.DeleteAllItems();
    m_list.SetSelectionMode(false, 1, false);
    for (uint32_t c = 0; c < kImportantCountryRows; ++c) {
        SListItem entry;
        entry.mask = SListItem::kText | SListItem::kData;
        // Using the current count as the row appends each entry, which keeps the list in id order.
        entry.row = m_list.GetItemCount();
        entry.text = "";
        entry.data = c;
        const int32_t row = m_list.InsertItem(entry, false, true, false);
        if (row < 0)
            continue;
        // The shown number is one above the id, so id 0 reads "1" and id 40 reads "41". The name
        // is measured with strnlen because its field may be filled without a terminator.
        const SCountryData& country = GetScenarioTables().countries[c];
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(c + 1));
        m_list.SetItemText(row, 0, text);
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(strnlen(country.name, sizeof country.name)),
                      country.name);
        m_list.SetItemText(row, 1, text);
    }
    m_list.SetCurSel(-1);
    m_list.Refresh();
    return true;
}

void CDlgSelectImportantCountry::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    if (row < 0)
        return;
    // The ids 0 to 40 fit in a byte and cannot collide with kNoCountry, 255.
    m_chosen = static_cast<uint8_t>(m_list.GetItemData(row));
    EndDialog(IDOK);
}
