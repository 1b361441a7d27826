/*
 * Lists the item slots for three uses: ticking what is in the game, ticking what to delete, or
 * picking one to change. Fill loads the rows and gives each list row its index in m_rows, and
 * ticks and choices are read back through that index. In the two ticking modes OK acts on the
 * ticked set, either applying it and ending the page or deleting and refilling. In change mode a
 * selection is kept in m_chosen until the caller takes it.
 */
#include "editor/items/CDlgItemListPage.h"

#include "util/FormatText.h"
#include "editor/kit/EditorQuestions.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kItemListIds[] = {
    {"NLIST_EDIT_ITEM_MULTI", CDlgItemListPage::kListId},
    {"BTN_OK", CDlgItemListPage::kOkId},
    {"BTN_CANCEL", CDlgItemListPage::kCancelId},
    {"BTN_ALL", CDlgItemListPage::kAllId},
};
constexpr SDlgItemId kItemChangeListIds[] = {
    {"NLIST_EDIT_ITEM_SINGLE", CDlgItemListPage::kListId},
    {"BTN_CANCEL", CDlgItemListPage::kCancelId},
};
constexpr int32_t kItemColumns = 7;

}  // namespace

CDlgItemListPage::CDlgItemListPage() : CEmbeddedDialog(kSlot) {
    SetDlgItemIdList(kItemListIds, 4);
    m_list.page = this;
}

// The change layout has no OK or select-all control, so its id table has two entries. The counts
// passed are written out and must follow the tables.
CDlgItemListPage::CDlgItemListPage(SChangePage) : CEmbeddedDialog(kChangeSlot), m_mode(MODE_CHANGE) {
    SetDlgItemIdList(kItemChangeListIds, 2);
    m_list.page = this;
}

bool CDlgItemListPage::CItemList::OnSelChange() {
    if (page == nullptr)
        return true;
    if (page->m_mode == MODE_CHANGE) {
        // The selection is turned into an index in m_rows and cleared at once, so the row does not
        // stay marked. If the clearing calls this again, no selected row is found and m_chosen
        // keeps its value.
        const int32_t row = GetNextItem(-1, kListStateSelected);
        if (row >= 0) {
            page->m_chosen = static_cast<int32_t>(GetItemData(row));
            SetItemState(row, 0, kListStateSelected);
        }
        return true;
    }
    page->UpdateControls();
    return true;
}

// Hands the choice over once: it is reset to -1, so a second call without a new selection gives
// -1.
int32_t CDlgItemListPage::TakeChosen() {
    const int32_t chosen = m_chosen;
    m_chosen = -1;
    return chosen;
}

void CDlgItemListPage::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, ITEM_COUNT); }

bool CDlgItemListPage::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const bool del = m_mode == MODE_DELETE;
    const bool change = m_mode == MODE_CHANGE;
    SetPaneText("CAPTION_TXT", Message(change ? 2295 : del ? 2312 : 2317).c_str());
    SetPaneText("MSG_BOX_TXT", Message(change ? 2296 : del ? 2313 : 2318).c_str());
    SetPaneText("BTN_OK_TXT", Message(1771).c_str());
    SetPaneText("BTN_CANCEL_TXT", Message(del || change ? 1765 : 1772).c_str());
    SetPaneText("LABLE", Message(1939).c_str());
    if (change) {
        m_list.SetSelectionMode(false, 1, false);
    } else {
        m_list.SetSelectionMode(true, 0, false);
        m_list.SetCheckSelect(true);
    }
    // Cleared for each opening, or Step would report the end left from the last one.
    m_ended = false;
    m_chosen = -1;
    Fill();
    return true;
}

// Reloads everything and discards the user's ticks, so UpdateControls has to follow for the count
// and the select-all state.
void CDlgItemListPage::Fill() {
    m_rows = LoadItemRows(Message(ITEM_PLACEHOLDER_MESSAGE));
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const bool real = IsRealItem(m_rows[i].item);
        SListItem entry;
        entry.mask = SListItem::kText | SListItem::kData;
        entry.row = m_list.GetItemCount();
        entry.text = "";
        entry.data = static_cast<uint32_t>(i);
        // A new item is made in an empty slot: the change page offers every slot.
        const int32_t row = m_list.InsertItem(entry, false, real || m_mode == MODE_CHANGE, false);
        if (row < 0)
            continue;
        // Ticked as a plain selection, so that the user can untick it again.
        if (real && m_mode == MODE_IN_GAME && m_rows[i].item.inGame != 0)
            m_list.SetItemState(row, kListStateSelected, kListStateSelected);
        WriteRow(row);
    }
    m_list.Refresh();
    UpdateControls();
}

void CDlgItemListPage::WriteRow(int32_t row) {
    const uint32_t index = m_list.GetItemData(row);
    if (index >= m_rows.size())
        return;
    const SItemRow& r = m_rows[index];
    const std::string placeholder = Message(ITEM_PLACEHOLDER_MESSAGE);
    char text[64];
    std::snprintf(text, sizeof(text), "%4d", r.number + 1);
    m_list.SetItemText(row, 0, text);
    // An empty slot is neither in the game nor out of it: it shows the empty slot's text as its other cells.
    m_list.SetItemText(row, 1,
                       IsRealItem(r.item) ? Message(r.item.inGame != 0 ? 1935 : 1936).c_str() : placeholder.c_str());
    // strnlen stops at the field's size, so a name filling the field without a terminator is not
    // read past its end.
    m_list.SetItemText(row, 2, std::string(r.item.name, strnlen(r.item.name, sizeof(r.item.name))).c_str());
    m_list.SetItemText(row, 3, std::string(r.item.reading, strnlen(r.item.reading, sizeof(r.item.reading))).c_str());
    const std::string amount = Message(1937);
    if (r.item.itemType <= 3)
        FormatText(text, sizeof(text), amount.c_str(), 100);
    else
        FormatText(text, sizeof(text), "%s", placeholder.c_str());
    m_list.SetItemText(row, 4, text);
    // An effect of 0 is shown as the placeholder, as is an empty slot's.
    if (r.item.effect > 0 && IsRealItem(r.item))
        FormatText(text, sizeof(text), amount.c_str(), static_cast<int32_t>(r.item.effect));
    else
        FormatText(text, sizeof(text), "%s", placeholder.c_str());
    m_list.SetItemText(row, 5, text);
    m_list.SetItemText(row, 6, Message(static_cast<int32_t>(ItemKindMessage(r.item.itemType))).c_str());
    static_assert(kItemColumns == 7);
}

// The result has one entry per element of m_rows, in the same order, so it can be passed along
// with them to ApplyItemsInGame or DeleteItemRows.
std::vector<bool> CDlgItemListPage::Ticked() const {
    std::vector<bool> ticked(m_rows.size(), false);
    for (int32_t row = m_list.GetNextItem(-1, kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, kListStateSelected)) {
        const uint32_t index = m_list.GetItemData(row);
        if (index < ticked.size())
            ticked[index] = true;
    }
    return ticked;
}

bool CDlgItemListPage::IsTicked(uint16_t item) const {
    const std::vector<bool> ticked = Ticked();
    return item < ticked.size() && ticked[item];
}

void CDlgItemListPage::UpdateControls() {
    if (m_mode == MODE_CHANGE) {
        char count[64];
        FormatText(count, sizeof(count), Message(1940).c_str(), static_cast<int32_t>(CountRealItems(m_rows)), 100);
        SetPaneText("LABLE_VAL", count);
        return;
    }
    const int32_t selected = m_list.GetSelectedCount();
    // The first test keeps an empty list from counting as fully ticked: 0 of 0 is false, 12 of 12
    // true, 11 of 12 false.
    m_allSelected = selected > 0 && selected == static_cast<int32_t>(CountRealItems(m_rows));
    // Only deleting needs a tick; applying with none ticked is allowed.
    if (m_mode == MODE_DELETE)
        if (CDlgItemBase* ok = GetDlgItem(kOkId))
            ok->EnableWindow(selected > 0);
    SetPaneText("BTN_ALL_TXT", Message(m_allSelected ? 2375 : 1942).c_str());
    Host().SetPaneTextureById(kSlot, "ALL_MRK", m_allSelected ? 111 : 110, false);
    char count[64];
    FormatText(count, sizeof(count), Message(1940).c_str(), static_cast<int32_t>(CountRealItems(m_rows)), 100);
    SetPaneText("LABLE_VAL", count);
}

// A no leaves the rows and ticks alone. After a deletion Fill loads the rows again, and the page
// stays open for more.
void CDlgItemListPage::DeleteTicked() {
    if (!AskEditorQuestion(Message(2315)))
        return;
    DeleteItemRows(m_rows, Ticked(), Message(ITEM_PLACEHOLDER_MESSAGE));
    Fill();
}

void CDlgItemListPage::OnCommand(int32_t id) {
    switch (id) {
    case kCancelId: m_ended = true; break;
    case kAllId: {
        // With 3 of 10 items ticked the button ticks the rest; with all ticked it clears them.
        // Empty slots are passed over.
        const bool select = !m_allSelected;
        for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
            const uint32_t index = m_list.GetItemData(row);
            if (index < m_rows.size() && IsRealItem(m_rows[index].item))
                m_list.SetItemState(row, select ? kListStateSelected : 0, kListStateSelected);
        }
        m_list.Refresh();
        UpdateControls();
        break;
    }
    case kOkId:
        if (m_mode == MODE_DELETE) {
            DeleteTicked();
        } else {
            ApplyItemsInGame(m_rows, Ticked());
            m_ended = true;
        }
        break;
    default: break;
    }
}

void CDlgItemListPage::OnCancel() {
    Host().PlaySe(1);
    m_ended = true;
}

// Stays true once ended until OnInitDialog runs again. Picking a row in change mode does not end
// the page.
bool CDlgItemListPage::Step() {
    PumpInput(true);
    return m_ended;
}
