/*
 * Fills and runs the dialogs of the country editor: a tabbed country list that serves both editing
 * and picking, a panel showing the chosen battlefield, and a list of battlefields. Cell texts and
 * sort results are computed from the working copy when the rows are filled or sorted, so a change
 * to that data shows in the list after a refill. The current tab decides which columns the cells
 * hold, and each row carries its country number, which keeps selections right after sorting.
 * Callers drive a dialog through Step and read the choice from its accessors, while modal picking
 * ends itself on a click.
 */
#include "editor/countries/CountryEditorDialogs.h"

#include "data/CEditWorkingData.h"
#include "data/SBattleFieldData.h"
#include "data/ScenarioEditing.h"
#include "editor/battlefield/BattleFieldSources.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/TabButtons.h"
#include "platform/files/ShiftJisText.h"

#include <cmath>

#include <cstdio>
#include <cstring>

using namespace orvik_plume;

namespace {

// The three tab ids must stay consecutive and directly below Back, because the tab number is
// computed as id minus kTab0Id and the range check in OnCommand ends at kTab0Id + 3, which is
// Back's id less nothing: 0x10000004.
constexpr SDlgItemId kCountryListIds[] = {
    {"NLIST_EDIT_KUNI", CDlgEditCountrySelect2::kListId}, {"BTN_BACK", CDlgEditCountrySelect2::kBackId},
    {"BTN_NEXT", CDlgEditCountrySelect2::kNextId},        {"TAB_00", CDlgEditCountrySelect2::kTab0Id},
    {"TAB_01", CDlgEditCountrySelect2::kTab0Id + 1},      {"TAB_02", CDlgEditCountrySelect2::kTab0Id + 2},
};
// The number cell plus four cells that follow the tab. CountryTabColumns returns exactly four
// entries, so indexing them with cell - 1 stays in range.
constexpr int32_t kCountryCells = 5;
// Indexed by the column numbers of CountryListCell, so the two must keep the same order. The texts
// are UTF-8 and are converted to Shift-JIS before display; "No." is plain ASCII and needs no
// conversion.
constexpr const char* kCountryColumnLabels[] = {"No.", "国", "城主", "人口", "武将", "金", "米", "馬", "商人", "民忠", "石高", "治水"};
constexpr SDlgItemId kFieldInfoIds[] = {{"BTN_OUTPUT", CDlgEditSelBattleFieldInfo::kOutputId}};
constexpr SDlgItemId kFieldListIds[] = {
    {"NLIST_EDIT_KUNI", CDlgEditSelBattleFieldList::kListId},
    {"BTN_CANCEL", CDlgEditSelBattleFieldList::kCancelId},
};

// The length is bounded by the field size, so a name that fills its whole field without a
// terminator is still read correctly.
std::string WorkingName(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Returns an empty string for the number 0xFFFF, for a failed lookup and for a record whose own
// number differs. The governor column and its sort both take the empty string to mean that there
// is no governor.
std::string GeneralNameOf(CEditWorkingData& data, uint16_t number) {
    const SWorkingGeneral* general = number != 0xFFFF ? data.FindGeneral(number) : nullptr;
    return general != nullptr && general->number == number ? WorkingName(general->name, sizeof(general->name)) : "";
}

void EnableDialogItem(CDialog& dialog, int32_t id, bool enable) {
    if (CDlgItemBase* item = dialog.GetDlgItem(id))
        item->EnableWindow(enable);
}

}  // namespace

// --- The country list's columns

std::string CountryListCell(CEditWorkingData& working, uint8_t country, int32_t column,
                            const std::function<std::string(int32_t)>& messages) {
    // A record that carries another number is treated like a missing one and gives an empty cell.
    const SWorkingCountry* c = working.FindCountry(country);
    if (c == nullptr || c->number != country)
        return {};
    switch (column) {
    case 0: return std::to_string(country + 1);
    case 1: return WorkingName(c->name, sizeof(c->name));
    case 2: {
        // Owner 255 marks an unowned country. Its governor field is not looked at, so a number
        // left there does not show up as a name.
        const std::string name = c->owner != 255 ? GeneralNameOf(working, c->governor) : std::string();
        return name.empty() ? messages(1763) : name;
    }
    // The population is held in hundreds: a stored 250 is shown as 25000. The cast makes the
    // product an unsigned 32-bit value.
    case 3: return std::to_string(uint32_t{c->population} * 100);
    case 4: {
        // Counted afresh from the whole general table on each call: a general counts if the slot
        // has a name, the general is in this country and the status is 0.
        int32_t serving = 0;
        for (uint32_t g = 0; g < GENERAL_COUNT; ++g) {
            const SWorkingGeneral* general = working.GetGeneral(g);
            serving += general != nullptr && general->name[0] != '\0' && general->country == country && general->status == 0;
        }
        return std::to_string(serving);
    }
    case 5: return std::to_string(c->gold);
    case 6: return std::to_string(c->rice);
    case 7: return std::to_string(c->horses);
    // Bit 0 alone decides the text; the other bits of trade are ignored here and in the sort.
    case 8: return messages((c->trade & 1) != 0 ? 33 : 34);
    case 9: return std::to_string(c->peopleLoyalty);
    case 10: return std::to_string(c->landValue);
    case 11: return std::to_string(c->floodControl);
    default: return {};
    }
}

int CompareCountryListRows(CEditWorkingData& working, uint8_t a, uint8_t b, int32_t column, bool descending) {
    const SWorkingCountry* ca = working.FindCountry(a);
    const SWorkingCountry* cb = working.FindCountry(b);
    if (ca == nullptr || cb == nullptr)
        return 0;
    // Compares instead of subtracting, so the result is -1, 0 or 1 and cannot overflow.
    const auto numbers = [](int64_t x, int64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    int result = 0;
    switch (column) {
    case 0: result = numbers(a, b); break;
    case 2: {
        const std::string na = ca->owner != 255 ? GeneralNameOf(working, ca->governor) : std::string();
        const std::string nb = cb->owner != 255 ? GeneralNameOf(working, cb->governor) : std::string();
        // A country without a governor name sorts after one that has it, and two without are
        // equal. As the result is negated at the end for a descending sort, the ungoverned
        // countries then come first. Names are compared byte by byte, not by reading.
        if (na.empty() || nb.empty())
            result = na.empty() == nb.empty() ? 0 : (na.empty() ? 1 : -1);
        else
            result = na < nb ? -1 : (na > nb ? 1 : 0);
        break;
    }
    case 3: result = numbers(ca->population, cb->population); break;
    case 4: {
        const auto noText = [](int32_t) { return std::string(); };
        result = numbers(std::stoll(CountryListCell(working, a, 4, noText)), std::stoll(CountryListCell(working, b, 4, noText)));
        break;
    }
    case 5: result = numbers(ca->gold, cb->gold); break;
    case 6: result = numbers(ca->rice, cb->rice); break;
    case 7: result = numbers(ca->horses, cb->horses); break;
    case 8: result = numbers(ca->trade & 1, cb->trade & 1); break;
    case 9: result = numbers(ca->peopleLoyalty, cb->peopleLoyalty); break;
    case 10: result = numbers(ca->landValue, cb->landValue); break;
    case 11: result = numbers(ca->floodControl, cb->floodControl); break;
    default: break;  // the name column (and the check header) keep the order
    }
    return descending ? -result : result;
}

// A -1 may stand only in the last place for tabs 0 to 2, since SwitchTab tests just the last entry
// to decide whether to hide a cell.
std::vector<int32_t> CountryTabColumns(int32_t tab) {
    switch (tab) {
    case 0: return {1, 2, 3, -1};
    case 1: return {4, 5, 6, 7};
    case 2: return {8, 9, 10, 11};
    default: return {-1, -1, -1, -1};
    }
}

// --- CDlgEditCountrySelect2

CDlgEditCountrySelect2::CDlgEditCountrySelect2(bool pickMode) : CEmbeddedDialog(115), m_pick(pickMode) {
    SetDlgItemIdList(kCountryListIds, static_cast<int32_t>(std::size(kCountryListIds)));
    m_list.onSelChange = [this] {
        // The country is read from the row's data, not from the row index, because sorting moves
        // the rows.
        const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
        m_chosen = row >= 0 ? static_cast<uint8_t>(m_list.GetItemData(row)) : kNoCountry;
        // Only a modal run in progress is ended here; a selection change at another time just
        // updates m_chosen.
        if (m_pick && m_chosen != kNoCountry && IsModal() && IsRunning()) {
            m_result = kNextId;
            EndDialog(kNextId);
        }
    };
    m_list.onHeaderClick = [this](int32_t cell) { OnHeader(cell); };
}

void CDlgEditCountrySelect2::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 41); }

bool CDlgEditCountrySelect2::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetSilent(false);
    // -1 means that no caption was set, and falls back to editing. A kind given through
    // SetCaptionKind before opening is kept.
    if (m_captionKind < 0)
        m_captionKind = 0;
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(1772).c_str());
    SetPaneText("BTN_NEXT_TXT", Host().GetMessageText(1771).c_str());
    SetPaneText("CAPTION_TXT", Host().GetMessageText(m_captionKind == 1 ? 1773 : 2086).c_str());
    ShowHint();
    // Next and its place belong to the edit mode; picking leaves Back alone in the middle.
    ShowPaneGroup("Group_EDIT", !m_pick);
    if (CDlgItemBase* next = GetDlgItem(kNextId))
        next->ShowWindow(!m_pick, false);
    float to[4] = {};
    float at[4] = {};
    // Moves Back to the marker pane of the current mode. The position is written only if an axis
    // differs by more than the tolerance, so a button already in place is left alone.
    if (Host().GetPaneTranslation(GetLayoutSlot(), m_pick ? "Null_POS_BACK_SELECT" : "Null_POS_BACK_EDIT", to) &&
        Host().GetPaneTranslation(GetLayoutSlot(), "BTN_BACK", at)) {
        constexpr float kNear = 0.0011920929f;
        if (std::fabs(to[0] - at[0]) > kNear || std::fabs(to[1] - at[1]) > kNear || std::fabs(to[2] - at[2]) > kNear) {
            at[0] = to[0];
            at[1] = to[1];
            at[2] = to[2];
            Host().SetPaneTranslation(GetLayoutSlot(), "BTN_BACK", at);
        }
    }
    m_list.SetSelectionMode(false, 0, false);
    m_tab = -1;
    Reset();
    return true;
}

void CDlgEditCountrySelect2::ShowHint() {
    SetPaneText("MSG_BOX_TXT", Host().GetMessageText(m_captionKind == 1 ? 2364 : 2058).c_str());
}

// Clears the choice before the rows are filled, because FillRows carries m_chosen over. The sort
// column and direction are not touched, so an order picked earlier is applied again.
void CDlgEditCountrySelect2::Reset() {
    m_chosen = kNoCountry;
    m_list.SetTopIndex(0);
    // A reset forgets the tab, so that the first press afterwards always switches.
    m_tab = -1;
    SwitchTab(0);
}

// Pressing the tab already shown returns early and so keeps the scroll position.
void CDlgEditCountrySelect2::SwitchTab(int32_t tab) {
    if (tab == m_tab || tab < 0 || tab > 2)
        return;
    m_tab = tab;
    // The layout draws the tabs in slate (0xFF34404C); the shown one stands out.
    ShowCurrentTab(*this, {kTab0Id, kTab0Id + 1, kTab0Id + 2}, kTab0Id + tab, 0xFF34404Cu);
    // Tab 0 yields columns 1, 2, 3 and -1: cell 4 gets an empty header, cells 1 to 3 are shown and
    // the last header pane is hidden. Tab 1 yields 4 to 7 and shows cells 1 to 4.
    const std::vector<int32_t> columns = CountryTabColumns(tab);
    SetPaneText("NLIST_HEAD_00_TXT", kCountryColumnLabels[0]);
    for (int32_t cell = 1; cell < kCountryCells; ++cell) {
        char pane[32];
        std::snprintf(pane, sizeof pane, "NLIST_HEAD_%02d_TXT", static_cast<int>(cell));
        const int32_t column = columns[static_cast<size_t>(cell - 1)];
        SetPaneText(pane, column < 0 ? "" : platform::Utf8ToShiftJis(kCountryColumnLabels[column]).c_str());
    }
    // A tab of three columns leaves the last cell out.
    m_list.ShowColumnRange(1, columns.back() < 0 ? kCountryCells - 2 : kCountryCells - 1);
    SetPaneText("NLIST_HEAD_04_TXT", columns.back() < 0 ? "" : platform::Utf8ToShiftJis(kCountryColumnLabels[columns.back()]).c_str());
    ShowPane("NLIST_HEAD_04", columns.back() >= 0);
    m_list.SetTopIndex(0);
    FillRows(true);
}

void CDlgEditCountrySelect2::Refill() { FillRows(true); }

void CDlgEditCountrySelect2::FillRows(bool keepSort) {
    CEditWorkingData& data = GetEditWorkingData();
    const std::vector<int32_t> columns = CountryTabColumns(m_tab < 0 ? 0 : m_tab);
    const auto messages = [this](int32_t id) { return Host().GetMessageText(id); };
    // Saved before the rows are deleted and put back after the sort, so that a selection callback
    // fired by the rebuild cannot change the user's choice.
    const uint8_t chosen = m_chosen;
    m_list.DeleteAllItems();
    m_ungoverned = false;
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SWorkingCountry* country = data.FindCountry(n);
        if (country == nullptr)
            continue;
        // Kept in a named variable because item.text points into it until InsertItem has run.
        const std::string number = CountryListCell(data, n, 0, messages);
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = m_list.GetItemCount();
        item.text = number.c_str();
        // The country number identifies the row from here on: selection, focus, sorting and
        // RowCountries all read it back.
        item.data = n;
        const int32_t row = m_list.InsertItem(item, false, true, false);
        if (row < 0)
            break;
        for (int32_t cell = 1; cell < kCountryCells; ++cell) {
            const int32_t column = columns[static_cast<size_t>(cell - 1)];
            m_list.SetItemText(row, cell, column < 0 ? "" : CountryListCell(data, n, column, messages).c_str());
        }
        m_ungoverned = m_ungoverned || !IsCountryUnownedOrGoverned(n);
    }
    // The rows are inserted in country order, so a header chosen earlier has to be applied again
    // after each refill.
    if (keepSort && m_sortColumn >= 0)
        m_list.SortItems(&CDlgEditCountrySelect2::CompareRows, reinterpret_cast<intptr_t>(this));
    m_chosen = chosen;
    m_list.Refresh();
    EnableDialogItem(*this, kNextId, !m_ungoverned);
}

std::vector<uint8_t> CDlgEditCountrySelect2::RowCountries() const {
    std::vector<uint8_t> out;
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        out.push_back(static_cast<uint8_t>(m_list.GetItemData(row)));
    return out;
}

// Receives the data of two rows, which are country numbers, and gets the dialog through context
// because a static callback has no access to the sort state.
int CDlgEditCountrySelect2::CompareRows(uint32_t a, uint32_t b, intptr_t context) {
    const auto* self = reinterpret_cast<const CDlgEditCountrySelect2*>(context);
    return CompareCountryListRows(GetEditWorkingData(), static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                  self->m_sortColumn, self->m_descending);
}

// Turns a clicked cell into a column of the current tab: cell 2 on tab 1 is column 5, gold. The
// unused cell 4 of tab 0 gives -1 and is ignored. Cell 999 passes through as a column the
// comparison treats as all equal.
void CDlgEditCountrySelect2::OnHeader(int32_t cell) {
    int32_t column = -1;
    if (cell == 0)
        column = 0;
    else if (cell > 0 && cell < kCountryCells)
        column = CountryTabColumns(m_tab)[static_cast<size_t>(cell - 1)];
    else if (cell == 999)
        column = 999;
    if (column < 0)
        return;
    // Clicking the same column again reverses the order; another column starts ascending. The
    // state must be set before SortItems, as CompareRows reads it.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    m_list.SortItems(&CDlgEditCountrySelect2::CompareRows, reinterpret_cast<intptr_t>(this));
    m_list.SetSortMark(cell, m_descending);
    m_list.Refresh();
}

// Checks the countries again without refilling the list, so Next follows changes of owner or
// governor. One owned country without a governor is enough to disable it.
void CDlgEditCountrySelect2::BeforeInput() {
    m_ungoverned = false;
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n)
        m_ungoverned = m_ungoverned || !IsCountryUnownedOrGoverned(n);
    EnableDialogItem(*this, kNextId, !m_ungoverned);
}

// Tab presses are handled here and never become a result. Any other id is stored in m_result, and
// also ends the dialog if it is running modally.
void CDlgEditCountrySelect2::OnCommand(int32_t id) {
    if (id >= kTab0Id && id < kTab0Id + 3) {
        SwitchTab(id - kTab0Id);
        return;
    }
    m_result = id;
    if (IsModal() && IsRunning())
        EndDialog(id);
}

// Cancelling gives the same result as pressing Back, with a sound unless the dialog is silent.
void CDlgEditCountrySelect2::OnCancel() {
    if (!IsSilent())
        Host().PlaySe(1);
    m_result = kBackId;
    if (IsModal() && IsRunning())
        EndDialog(kBackId);
}

// Replaces the hint with the reason while Next is disabled; leaving an item brings the normal hint
// back.
void CDlgEditCountrySelect2::OnItemMouseEnter(int32_t id) {
    if (id == kNextId && m_ungoverned)
        SetPaneText("MSG_BOX_TXT", Host().GetMessageText(2090).c_str());
}

void CDlgEditCountrySelect2::OnItemMouseLeave(int32_t) { ShowHint(); }

// Follows the list's current row, which is separate from the chosen country. A row outside the
// list gives kNoCountry.
uint8_t CDlgEditCountrySelect2::FocusedCountry() const {
    const int32_t row = m_list.GetCurSel();
    return row >= 0 && row < m_list.GetItemCount() ? static_cast<uint8_t>(m_list.GetItemData(row)) : kNoCountry;
}

int32_t CDlgEditCountrySelect2::Step() { return PumpInput(true); }

// --- CDlgEditSelBattleFieldInfo

CDlgEditSelBattleFieldInfo::CDlgEditSelBattleFieldInfo() : CEmbeddedDialog(131) { SetDlgItemIdList(kFieldInfoIds, 1); }

bool CDlgEditSelBattleFieldInfo::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int i = 0; i < GetItemCount(); ++i)
        if (CDlgItemBase* item = GetItem(i))
            item->EnableWindow(true);
    SetPaneText("TXT_TITLE", platform::Utf8ToShiftJis("選択中の戦場").c_str());
    SetPaneText("BTN_OUTPUT_TXT", Host().GetMessageText(2088).c_str());
    // Drops a text left from an earlier opening, since an empty text means that the pointer is not
    // on Output.
    m_hoverText.clear();
    return true;
}

// The country byte counts from 0 and is shown from 1, so 0 appears as "1".
void CDlgEditSelBattleFieldInfo::ShowEntry(const SBattleFieldData& record) {
    char number[8];
    std::snprintf(number, sizeof number, "%d", record.country + 1);
    SetPaneTextPlain("TXT_TITLEINDEX", number);
    SetPaneTextPlain("TXT_BATTLEFIELD", BattleFieldName(record).c_str());
}

void CDlgEditSelBattleFieldInfo::OnItemMouseEnter(int32_t id) {
    if (id != kOutputId)
        return;
    const CDlgItemBase* output = GetDlgItem(kOutputId);
    // The text is picked when the pointer enters and stays the same until it leaves and enters
    // again, even if Output's state changes meanwhile.
    m_hoverText = Host().GetMessageText(output != nullptr && output->IsWindowEnabled() ? 2592 : 2591);
    // Keeps the text within kHoverTextSize including a terminator: 300 bytes are cut to 255.
    if (m_hoverText.size() >= kHoverTextSize)
        m_hoverText.resize(kHoverTextSize - 1);
}

void CDlgEditSelBattleFieldInfo::OnItemMouseLeave(int32_t) { m_hoverText.clear(); }

void CDlgEditSelBattleFieldInfo::BeforeInput() {
    // The call needs somewhere to put the slot it finds, but only its yes or no answer is used
    // here.
    uint32_t slot = 0;
    EnableDialogItem(*this, kOutputId, FindFreeCustomBattleField(slot));
}

int32_t CDlgEditSelBattleFieldInfo::Step() { return PumpInput(true); }

// --- CDlgEditSelBattleFieldList

CDlgEditSelBattleFieldList::CDlgEditSelBattleFieldList() : CEmbeddedDialog(132) {
    SetDlgItemIdList(kFieldListIds, 2);
    // Stores the table entry held by the selected row, not the row's position, since the list
    // shows only part of the table.
    m_list.onSelChange = [this] { m_chosen = m_list.FirstSelectedMapId(); };
}

// 182 matches the table entries 0 to 181 that a row can refer to.
void CDlgEditSelBattleFieldList::DoDataExchange(CDataExchange* pDX) { DDX_NListCtrl(pDX, kListId, &m_list, 182); }

bool CDlgEditSelBattleFieldList::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1764).c_str());
    m_list.SetSelectionMode(false, 0, false);
    return true;
}

// The choice is cleared last, so a selection made while the list is being filled does not count as
// one made by the user.
void CDlgEditSelBattleFieldList::Fill(const std::vector<CEditBattleFieldListCtrl::SRow>& rows) {
    m_list.SetTopIndex(0);
    m_list.Fill(rows);
    m_chosen = -1;
}

int32_t CDlgEditSelBattleFieldList::Step() { return PumpInput(true); }
