/*
 * Shows influences in a sortable list and ends the dialog's run as soon as a row is selected.
 * Refill builds m_rows and the list together, and each list row carries its index in m_rows as
 * item data. Sorting moves the list rows but not m_rows, so colouring, comparing and selecting go
 * through that index and not through the row position.
 */
#include "editor/lists/CDlgSelectInfluenceNoNew.h"

#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/lists/InfluencePickerRows.h"

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kInfluencePickerIds[] = {
    {"NLIST_INFLUENCE_LIST", CDlgSelectInfluenceNoNew::kListId},
    {"BTN_BACK", CDlgSelectInfluenceNoNew::kBackId},
};

}  // namespace

CDlgSelectInfluenceNoNew::CDlgSelectInfluenceNoNew(const SGameRecordTables& tables)
    : CDialog(LAYOUT_EDIT_SELECT_INFLUENCE_NO_NEW, 0), m_tables(tables) {
    SetDlgItemIdList(kInfluencePickerIds, 2);
    m_list.onSelChange = [this] { OnRowSelected(); };
    m_list.onHeaderClick = [this](int32_t column) { SortBy(column); };
}

void CDlgSelectInfluenceNoNew::DoDataExchange(CDataExchange* pDX) {
    DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CDlgSelectInfluenceNoNew::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(1772).c_str());
    m_list.SetSelectionMode(false, -1, false);
    Refill();
    return true;
}

void CDlgSelectInfluenceNoNew::Refill() {
    m_chosen = kNone;
    m_list.DeleteAllItems();
    m_rows = InfluencePickerRows(m_tables);
    const std::string none = Host().GetMessageText(1763), yes = Host().GetMessageText(33), no = Host().GetMessageText(34);
    // The loop variable must stay a reference: item.data is worked out from its address, so the
    // third element gives 2. A copy would not lie inside m_rows.
    for (const uint8_t& influence : m_rows) {
        const std::array<std::string, 8> cells = InfluencePickerCells(m_tables, influence, none, yes, no);
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = m_list.GetItemCount();
        item.text = cells[0].c_str();
        item.data = static_cast<uint32_t>(&influence - m_rows.data());
        const int32_t row = m_list.InsertItem(item, false, true, false);
        // The first refused insert ends the fill; the rows added so far stay and are still
        // coloured below.
        if (row < 0)
            break;
        for (int32_t column = 1; column < 8; ++column)
            m_list.SetItemText(row, column, cells[static_cast<size_t>(column)].c_str());
        m_list.SetItemColorIndex(row, m_tables.influences[influence].colour);
    }
    if (m_colourCountry != kNone)
        ColourForCountry(m_colourCountry);
    RefreshRows();
}

void CDlgSelectInfluenceNoNew::ColourForCountry(uint8_t country) {
    if (!m_colours || country >= COUNTRY_COUNT)
        return;
    const uint8_t owner = m_tables.countries[country].owner;
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        const uint32_t number = m_list.GetItemData(row);
        if (number >= m_rows.size())
            continue;
        const uint8_t influence = m_rows[number];
        bool marked = influence == owner;
        // An owner outside the influence range matches no row, so the countries are searched for
        // one that the row's influence owns.
        if (owner >= INFLUENCE_COUNT)
            for (const SCountryData& other : m_tables.countries)
                marked = marked || other.owner == influence;
        m_list.SetItemTextColor(row, m_colours(marked ? 14 : 0));
    }
}

// The row data is the row's number (its place in m_rows); the influence is m_rows[number].
std::vector<uint8_t> CDlgSelectInfluenceNoNew::RowInfluences() const {
    std::vector<uint8_t> out;
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        const uint32_t number = m_list.GetItemData(row);
        if (number < m_rows.size())
            out.push_back(m_rows[number]);
    }
    return out;
}

bool CDlgSelectInfluenceNoNew::IsRowHighlighted(int32_t row) const {
    if (row < 0 || row >= m_list.GetItemCount() || m_list.GetItemData(row) >= m_rows.size())
        return false;
    const uint8_t influence = m_rows[m_list.GetItemData(row)];
    // m_current is signed and wider than a byte, so its -1 equals no influence number.
    if (influence == m_current)
        return true;
    const SGeneralData* ruler = m_tables.influences[influence].ruler;
    // The null test keeps an influence without a ruler from matching a country whose governor is
    // null.
    for (const SCountryData& country : m_tables.countries)
        if (ruler != nullptr && country.governor == ruler)
            return true;
    return false;
}

void CDlgSelectInfluenceNoNew::RefreshRows() {
    const std::string none = Host().GetMessageText(1763), yes = Host().GetMessageText(33), no = Host().GetMessageText(34);
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        const uint32_t number = m_list.GetItemData(row);
        if (number >= m_rows.size())
            continue;
        const std::array<std::string, 8> cells = InfluencePickerCells(m_tables, m_rows[number], none, yes, no);
        for (int32_t column = 0; column < 8; ++column)
            m_list.SetItemText(row, column, cells[static_cast<size_t>(column)].c_str());
        if (m_colours)
            m_list.SetItemTextColor(row, m_colours(IsRowHighlighted(row) ? 14 : 1));
    }
    m_list.Refresh();
}

// a and b are item data, so they index m_rows and are not row positions. The function is static,
// so context carries the dialog. An index past the end compares as equal.
int CDlgSelectInfluenceNoNew::CompareRows(uint32_t a, uint32_t b, intptr_t context) {
    const auto* self = reinterpret_cast<const CDlgSelectInfluenceNoNew*>(context);
    if (a >= self->m_rows.size() || b >= self->m_rows.size())
        return 0;
    return CompareInfluencePickerRows(self->m_tables, self->m_rows[a], self->m_rows[b], static_cast<int32_t>(a),
                                      static_cast<int32_t>(b), self->m_sortColumn, self->m_descending);
}

void CDlgSelectInfluenceNoNew::SortBy(int32_t column) {
    // Besides the eight cells 0 to 7, column 999 is let through to the sort.
    if ((column < 0 || column >= 8) && column != 999)
        return;
    // The direction must be settled before m_sortColumn is overwritten, because it depends on the
    // previous column. Clicks on 2, 2 and 5 sort ascending, descending and ascending.
    m_descending = column == m_sortColumn ? !m_descending : false;
    m_sortColumn = column;
    m_list.SortItems(&CDlgSelectInfluenceNoNew::CompareRows, reinterpret_cast<intptr_t>(this));
    m_list.SetSortMark(column, m_descending);
    m_list.Refresh();
}

void CDlgSelectInfluenceNoNew::OnRowSelected() {
    const int32_t row = m_list.GetNextItem(-1, kListStateSelected);
    // No selected row becomes 0xFFFFFFFF, which fails the range test below and so gives kNone in
    // the same way as a bad index.
    const uint32_t number = row >= 0 ? m_list.GetItemData(row) : 0xFFFFFFFFu;
    m_chosen = number < m_rows.size() ? m_rows[number] : kNone;
    // Outside a run, or when no valid row is selected, only m_chosen changes and the dialog is
    // left alone.
    if (m_chosen != kNone && IsRunning())
        EndDialog(kListId);
}

void CDlgSelectInfluenceNoNew::OnCommand(int32_t id) {
    if (id == kBackId)
        OnCancel();
}

void CDlgSelectInfluenceNoNew::OnCancel() {
    // Cleared first, so a caller that asks for the choice after a cancelled run gets kNone and not
    // an earlier row.
    m_chosen = kNone;
    CDialog::OnCancel();
}
