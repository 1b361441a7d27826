/*
 * Fills a list with generals, from plain records or from an editing working copy, and keeps it
 * sorted, coloured and searchable by id. A fill clears the list, adds an m_rows entry and a list
 * item per accepted general, then sorts by id in FinishFill. An item's data is its index in
 * m_rows, which sorting leaves in place, so RowOf leads from a row position to its general.
 * m_rowMap leads back from id to position and must be rebuilt when the order changes. Columns are
 * known by the keys in m_keys, and m_view can choose which ones the cells show.
 */
#include "editor/lists/CEditBushouListCtrl.h"

#include "app/util/ListSortCompare.h"
#include "data/GameTables.h"
#include "data/CEditWorkingData.h"
#include "data/SGeneralData.h"
#include "editor/lists/CFamilyTable.h"
#include "editor/lists/WorkingGeneralRows.h"
#include "util/NumberedStateName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace orvik_plume;

namespace {

constexpr int32_t kNoneMessage = 2176;

// Armed soldiers in percent of all soldiers, capped at 100: 150 of 200 gives 75, and 250 of 200
// gives 125, cut to 100. No soldiers counts as fully armed, which also avoids dividing by zero.
// The product is taken in 64 bits so that it cannot overflow.
int64_t ArmsPercent(const SGeneralData& g) {
    if (g.soldiers == 0)
        return 100;
    const int64_t percent = int64_t{g.armedSoldiers} * 100 / g.soldiers;
    return percent > 100 ? 100 : percent;
}

// Copies at most size characters, so a name that fills its whole field without a terminator is not
// read past its end. The returned pointer belongs to out and holds only until out changes.
const char* TextOf(const char* field, size_t size, std::string& out) {
    out.assign(field, strnlen(field, size));
    return out.c_str();
}

}  // namespace

CEditBushouListCtrl::CEditBushouListCtrl(std::vector<int32_t> columnKeys, bool registered, SListSortState& sortState)
    : m_keys(std::move(columnKeys)), m_registered(registered), m_sort(sortState) {}

void CEditBushouListCtrl::SetVisibleColumns(std::vector<int32_t> columns) {
    m_view = std::move(columns);
    // Before the control is bound there are no cells to rewrite, so the new view is just
    // remembered.
    if (IsBound()) {
        const CRedrawHold hold(*this);
        RefreshAllRows();
        ShowSortMark();
    }
}

// Turns a shown cell into a column number, or -1 when the cell shows nothing. With no view, cells
// and columns are the same. With a view of {0, 3, 5}, cell 1 gives column 3 and cell 3 gives -1; a
// view entry that is no existing column gives -1 too.
int32_t CEditBushouListCtrl::CellColumn(int32_t cell) const {
    if (m_view.empty())
        return cell >= 0 && cell < GetColumnCount() ? cell : -1;
    if (cell < 0 || cell >= static_cast<int32_t>(m_view.size()))
        return -1;
    const int32_t column = m_view[static_cast<size_t>(cell)];
    return column >= 0 && column < GetColumnCount() ? column : -1;
}

int32_t CEditBushouListCtrl::GetCellCount() const {
    return m_view.empty() ? GetColumnCount() : static_cast<int32_t>(m_view.size());
}

// m_sort remembers a column, but the mark sits on a cell, so the cell showing that column is
// looked up first. With the view {0, 3, 5} and column 3 sorted, cell 1 gets the mark. If the view
// leaves the sorted column out, -1 is passed instead of a cell.
void CEditBushouListCtrl::ShowSortMark() {
    const int32_t column = m_sort.lastColumn;
    for (int32_t cell = 0; cell < GetCellCount(); ++cell)
        if (column >= 0 && CellColumn(cell) == column) {
            SetSortMark(cell, m_sort.reversed);
            return;
        }
    SetSortMark(column == kBushouCheckColumn ? kBushouCheckColumn : -1, m_sort.reversed);
}

void CEditBushouListCtrl::InsertColumns() {
    // Column numbers equal positions in m_keys, which is what lets m_keys[column] give a column's
    // key elsewhere.
    for (size_t c = 0; c < m_keys.size(); ++c)
        InsertColumn(static_cast<int32_t>(c), "");
}

// Gives null for a position outside the list or for item data outside m_rows. The pointer goes
// into m_rows, so it must not be kept across a fill or an added row.
const CEditBushouListCtrl::SRow* CEditBushouListCtrl::RowOf(int32_t row) const {
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    const uint32_t index = GetItemData(row);
    return index < m_rows.size() ? &m_rows[index] : nullptr;
}

int32_t CEditBushouListCtrl::GetRowId(int32_t row) const {
    const SRow* r = RowOf(row);
    return r != nullptr ? r->id : -1;
}

const SGeneralData* CEditBushouListCtrl::GetRowRecord(int32_t row) const {
    const SRow* r = RowOf(row);
    return r != nullptr ? r->record : nullptr;
}

const SWorkingGeneral* CEditBushouListCtrl::GetRowWorking(int32_t row) const {
    const SRow* r = RowOf(row);
    return r != nullptr ? r->working : nullptr;
}

int32_t CEditBushouListCtrl::GetRowSourceIndex(int32_t row) const {
    const SRow* r = RowOf(row);
    return r != nullptr ? r->sourceIndex : -1;
}

// A check is the item's selected state; a row with neither record nor working general counts as
// unchecked.
bool CEditBushouListCtrl::IsRowChecked(int32_t row) const {
    const SRow* r = RowOf(row);
    return r != nullptr && (r->record != nullptr || r->working != nullptr) && GetItemState(row, kListStateSelected) != 0;
}

void CEditBushouListCtrl::RefreshAllRows() {
    const CRedrawHold hold(*this);
    for (int32_t row = 0; row < GetItemCount(); ++row)
        RefreshRow(row);
    RedrawItems();
}

void CEditBushouListCtrl::Clear(int32_t kind, int32_t filter) {
    m_kind = kind;
    m_filter = filter;
    // The items go before m_rows, so no item is left with an index into an emptied table.
    DeleteAllItems();
    m_rows.clear();
    m_rowMap.Rebuild({});
    RedrawItems();
}

// Text of one column for a plain record, chosen by a key that is a single bit. Names of other
// generals and rulers come from m_names; without it, or with an index out of range, the none
// message stands in. An unknown key gives an empty text.
std::string CEditBushouListCtrl::CellText(const SGeneralData& g, int32_t rowId, int32_t key) const {
    char buffer[48];
    std::string text;
    const auto number = [&](int64_t v) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(v));
        return std::string(buffer);
    };
    const auto generalName = [&](uint16_t index) -> std::string {
        if (index == 0xFFFF || m_names == nullptr || index >= GENERAL_COUNT)
            return Message(kNoneMessage);
        return TextOf(m_names->generals[index].name, sizeof g.name, text);
    };
    switch (key) {
    // Ids count from 0 but are shown from 1 in at least four digits, so id 0 reads 0001.
    case 1: std::snprintf(buffer, sizeof buffer, "%04d", rowId + 1); return buffer;
    case 2: return TextOf(g.name, sizeof g.name, text);
    case 4: return TextOf(g.reading, sizeof g.reading, text);
    case 8: return number(g.intellect);
    case 16: return number(g.power);
    case 32: return number(g.charm);
    case 64: return number(g.duty);
    case 128: return number(g.virtue);
    case 256: return number(g.ambition);
    case 512: return number(g.compatibility);
    case 1024: return number(g.birthYear);
    case 2048: return number(g.lifespan);
    case 4096: return Message(g.exFlag1 ? 33 : 34);
    case 8192: return Message(g.exFlag2 ? 33 : 34);
    case 16384: return Message(g.exFlag3 ? 33 : 34);
    case 32768: return number(g.soldiers);
    case 65536: return number(g.armedSoldiers);
    case 131072: return number(ArmsPercent(g));
    case 262144: return number(g.training);
    case 524288: {
        if (g.influence >= INFLUENCE_COUNT || m_names == nullptr || m_names->influences[g.influence].ruler == nullptr)
            return Message(kNoneMessage);
        const SGeneralData* ruler = m_names->influences[g.influence].ruler;
        return TextOf(ruler->name, sizeof ruler->name, text);
    }
    case 1048576: {
        if (m_kind == BUSHOU_LIST_REGISTERED)
            return {};
        if (g.country >= COUNTRY_COUNT || m_names == nullptr)
            return Message(kNoneMessage);
        const auto& country = m_names->countries[g.country];
        return NumberedStateName(g.country + 1, TextOf(country.name, sizeof country.name, text));
    }
    case 2097152: {
        if (m_registered)
            return {};
        static constexpr int32_t kStatusNames[] = {30, 31, 2391, 2392, 386};
        // Only status 0 to 4 has a name; a larger value leaves the cell empty instead of reading
        // past the table.
        return g.status < 5 ? Message(kStatusNames[g.status]) : std::string();
    }
    case 4194304: return number(g.loyalty);
    case 8388608: return number(g.appearYear);
    case 16777216: return generalName(g.appearWith);
    case 33554432: return generalName(g.family);
    default: return {};
    }
}

// The number a column sorts by. References to an influence, a country or another general sort by
// their number and not by the name the cell shows. Keys 2 and 4 are compared as text in
// CompareRows and do not get here.
int64_t CEditBushouListCtrl::SortValue(const SRow& row, int32_t key) const {
    const SGeneralData& g = Shown(row);
    if (key == 2097152 && row.working != nullptr && m_working != nullptr)
        return WorkingRankCode(*m_working, row.sourceIndex);
    switch (key) {
    case 1: return row.id;
    case 8: return g.intellect;
    case 16: return g.power;
    case 32: return g.charm;
    case 64: return g.duty;
    case 128: return g.virtue;
    case 256: return g.ambition;
    case 512: return g.compatibility;
    case 1024: return g.birthYear;
    case 2048: return g.lifespan;
    case 4096: return g.exFlag1 != 0;
    case 8192: return g.exFlag2 != 0;
    case 16384: return g.exFlag3 != 0;
    case 32768: return g.soldiers;
    case 65536: return g.armedSoldiers;
    case 131072: return ArmsPercent(g);
    case 262144: return g.training;
    case 524288: return g.influence;
    case 1048576: return g.country;
    // The offset 3 puts a plain status on the scale of the working rank codes: status 0 becomes 3,
    // and entry 3 of kRankNames is 30, the same message kStatusNames has for status 0.
    case 2097152: return 3 + int64_t{g.status};
    case 4194304: return g.loyalty;
    case 8388608: return g.appearYear;
    case 16777216: return g.appearWith;
    case 33554432: return g.family;
    default: return 0;
    }
}

// first and second are item data and index m_rows without a range check, so every item must carry
// a valid index. Everything else comes from the list passed in context, so m_sortKey has to be set
// before sorting starts.
int CEditBushouListCtrl::CompareRows(uint32_t first, uint32_t second, intptr_t context) {
    const auto* self = reinterpret_cast<const CEditBushouListCtrl*>(context);
    const SRow& a = self->m_rows[first];
    const SRow& b = self->m_rows[second];
    const int32_t key = self->m_sortKey;
    const bool reversed = self->m_sort.reversed;
    // Key -1 means plain id order, and the remembered direction is ignored for it.
    if (key == -1)
        return CompareNumbersForSort(a.id, b.id, false, false);
    if (key == kBushouCheckKey) {
        // The check state belongs to a list position, while the comparison only has m_rows
        // entries, so the position is found by id. The map must therefore match the rows as they
        // stood before this sort.
        const auto checked = [self](const SRow& row) {
            const int32_t r = self->m_rowMap.Find(row.id);
            return r >= 0 && self->GetItemState(r, kListStateSelected) != 0;
        };
        return CompareBushouChecks(checked(a), checked(b), reversed);
    }
    if (key == 2)
        return CompareTextForSort(self->Shown(a).name, self->Shown(b).name, reversed);
    if (key == 4)
        return CompareTextForSort(self->Shown(a).reading, self->Shown(b).reading, reversed);
    return CompareBushouValues(BushouColumnSortKind(key), self->SortValue(a, key), self->SortValue(b, key), reversed);
}

bool CEditBushouListCtrl::InsertRow(int32_t id, int32_t sourceIndex, const SGeneralData* record) {
    // The entry is added before the item because RefreshRow finds its data through m_rows. If the
    // insert is refused the entry is taken out again, so m_rows holds no general without a row.
    m_rows.push_back({id, sourceIndex, record, nullptr, {}});
    SListItem item;
    item.mask = SListItem::kText | SListItem::kData;
    item.row = GetItemCount();
    item.text = "";
    item.data = static_cast<uint32_t>(m_rows.size() - 1);
    const int32_t row = InsertItem(item, false, true, false);
    if (row < 0) {
        m_rows.pop_back();
        return false;
    }
    RefreshRow(row);
    return true;
}

void CEditBushouListCtrl::RefreshRow(int32_t row) {
    const SRow* r = RowOf(row);
    if (r == nullptr || (r->record == nullptr && r->working == nullptr))
        return;
    // Cells without a column are written as empty text, which wipes what an earlier view left
    // there. A row with a working general is read from it even if it has a record as well.
    for (int32_t cell = 0; cell < GetCellCount(); ++cell) {
        const int32_t column = CellColumn(cell);
        const int32_t key = column < 0 ? 0 : m_keys[static_cast<size_t>(column)];
        const std::string text = column < 0 ? std::string()
                                 : r->working != nullptr ? WorkingCellText(*r->working, r->sourceIndex, r->id, key)
                                                         : CellText(*r->record, r->id, key);
        SetItemText(row, cell, text.c_str());
    }
    const SGeneralData& g = Shown(*r);
    switch (m_kind) {
    case BUSHOU_LIST_SERVING_ADULTS:
    case BUSHOU_LIST_SERVING_WISE: SetItemColorIndex(row, g.status == 0 ? 14 : 8); break;
    // A family list marks the generals with a family.
    case BUSHOU_LIST_SCENARIO_RECORDS: SetItemColorIndex(row, g.family != 0xFFFF ? 14 : 1); break;
    // These kinds set no colour here, so the row keeps the one it has.
    case BUSHOU_LIST_PRESENT:
    case BUSHOU_LIST_SERVING_ELSEWHERE:
    case BUSHOU_LIST_OTHERS_ELSEWHERE: break;
    default: SetItemColorIndex(row, 1); break;
    }
}

// Handles the columns whose meaning depends on the working tables, such as names looked up by
// number, and passes the other keys to CellText through an exported copy. Its none message is
// 1763, where CellText uses 2176.
std::string CEditBushouListCtrl::WorkingCellText(const SWorkingGeneral& w, int32_t index, int32_t rowId,
                                                 int32_t key) const {
    constexpr int32_t kWorkingNone = 1763;
    std::string text;
    const auto generalName = [&](uint16_t number) -> std::string {
        const SWorkingGeneral* other = number == 0xFFFF || m_working == nullptr ? nullptr : m_working->FindGeneral(number);
        return other != nullptr ? TextOf(other->name, sizeof other->name, text) : Message(kWorkingNone);
    };
    switch (key) {
    case 131072: {
        // Weapons in percent of the soldiers, at most 100; all armed without soldiers.
        const int64_t percent = w.soldiers == 0 ? 100 : std::min<int64_t>(100, int64_t{w.armedSoldiers} * 100 / w.soldiers);
        return std::to_string(percent);
    }
    case 524288: {
        const SWorkingInfluence* f = m_working != nullptr && w.influence != 255 ? m_working->FindInfluence(w.influence) : nullptr;
        return f != nullptr ? generalName(f->ruler) : Message(kWorkingNone);
    }
    case 1048576: {
        if (m_kind == BUSHOU_LIST_REGISTERED)
            return {};
        const SWorkingCountry* c = m_working != nullptr && w.country != 255 ? m_working->FindCountry(w.country) : nullptr;
        if (c == nullptr)
            return Message(kWorkingNone);
        return NumberedStateName(w.country + 1, TextOf(c->name, sizeof c->name, text));
    }
    case 2097152: {
        if (m_registered || m_working == nullptr)
            return {};
        static constexpr int32_t kRankNames[] = {27, 28, 29, 30, 31, 2391, 2392, 386};
        const int32_t code = WorkingRankCode(*m_working, index);
        // The code is checked against the eight names, so a value outside 0 to 7 leaves the cell
        // empty.
        return code >= 0 && code < 8 ? Message(kRankNames[code]) : std::string();
    }
    case 16777216: return generalName(w.appearWith);
    case 33554432: return generalName(w.family);
    default: {
        SGeneralData g{};
        CEditWorkingData::ExportGeneral(w, g);
        return CellText(g, rowId, key);
    }
    }
}

// Reads m_working without a null test, so callers must have made sure it is set. An index without
// a general returns false, which the fills treat like a refused insert and stop.
bool CEditBushouListCtrl::InsertWorkingRow(int32_t id, int32_t index) {
    const SWorkingGeneral* w = m_working->GetGeneral(static_cast<uint32_t>(index));
    if (w == nullptr)
        return false;
    // The scenario record at the same index goes along with the working general, or null when no
    // scenario is set.
    SRow row{id, index, m_scenario != nullptr ? &m_scenario[index] : nullptr, w, {}};
    CEditWorkingData::ExportGeneral(*w, row.shown);
    m_rows.push_back(row);
    SListItem item;
    item.mask = SListItem::kText | SListItem::kData;
    item.row = GetItemCount();
    item.text = "";
    item.data = static_cast<uint32_t>(m_rows.size() - 1);
    const int32_t inserted = InsertItem(item, false, true, false);
    if (inserted < 0) {
        m_rows.pop_back();
        return false;
    }
    RefreshRow(inserted);
    return true;
}

// Puts the rows in id order, which also rebuilds the row map, and selects the first row if there
// is one. After a broken-off fill it still runs on the rows that made it, and complete tells the
// caller.
bool CEditBushouListCtrl::FinishFill(bool complete) {
    SortBy(-1);
    if (GetItemCount() > 0)
        SetCurSel(0);
    RedrawItems();
    return complete;
}

bool CEditBushouListCtrl::FillFromWorkingCopy(int32_t kind, int32_t filter) {
    const CRedrawHold hold(*this);
    Clear(kind, filter);
    // The list has already been cleared here, so a refused kind leaves it empty and does not keep
    // the old rows.
    if (m_working == nullptr || !BushouKindReadsWorkingCopy(kind))
        return false;
    bool complete = true;
    // After the first failed insert the remaining rows are skipped.
    for (const SWorkingListRow& r : WorkingCopyRows(*m_working, kind, filter, m_secondFilter, m_startYearBase))
        if (complete)
            complete = InsertWorkingRow(r.id, r.index);
    return FinishFill(complete);
}

bool CEditBushouListCtrl::FillFromWorkingTable(int32_t kind, int32_t filter, int32_t leftOut) {
    const CRedrawHold hold(*this);
    Clear(kind, filter);
    if (m_working == nullptr)
        return false;
    bool complete = true;
    for (const SWorkingListRow& r : WorkingTableRows(*m_working, kind, filter, leftOut, m_startYearBase))
        if (complete)
            complete = InsertWorkingRow(r.id, r.index);
    return FinishFill(complete);
}

bool CEditBushouListCtrl::FillFromRecords(int32_t kind, int32_t filter, const SGeneralData* records, int32_t count) {
    const CRedrawHold hold(*this);
    Clear(kind, filter);
    // Takes just the kinds that FillFromWorkingCopy turns away.
    if (BushouKindReadsWorkingCopy(kind) || records == nullptr)
        return false;
    // Looks at no more entries than the caller has and than the kind allows.
    const int32_t scan = std::min(count, BushouKindScanCount(kind));
    bool complete = true;
    int32_t counter = 0;
    for (int32_t i = 0; i < scan && complete; ++i) {
        SBushouEntryFacts facts;
        facts.named = records[i].name[0] != '\0';
        // With a family table set, membership is asked there; otherwise the record's own family
        // number decides.
        facts.inFilterFamily = m_families != nullptr ? m_families->IsFamilyMember(filter, i) : records[i].family == filter;
        if (!BushouEntryAccepted(kind, facts, 0, -1))
            continue;
        // Depending on the kind, the id is the record's index or a running number of the accepted
        // ones: if entries 2, 5 and 9 pass, the ids are 2, 5, 9 or 0, 1, 2. The source index stays
        // the record's own in both cases.
        complete = InsertRow(BushouKindIdIsIndex(kind) ? i : counter, i, &records[i]);
        ++counter;
    }
    return FinishFill(complete);
}

bool CEditBushouListCtrl::AddRow(int32_t id, const SGeneralData* record) {
    if (record == nullptr || id < 0 || id >= kBushouRowIdLimit)
        return false;
    // A caller's row names its general by the id it gives.
    const bool added = InsertRow(id, id, record);
    // The new row is added without sorting, so the map has to be brought up to date here.
    RebuildRowMap();
    return added;
}

void CEditBushouListCtrl::SortBy(int32_t key) {
    // Set before SortItems because CompareRows reads it. The map is rebuilt only afterwards, since
    // a sort by checks still needs the old positions.
    m_sortKey = key;
    SortItems(&CEditBushouListCtrl::CompareRows, reinterpret_cast<intptr_t>(this));
    RebuildRowMap();
}

void CEditBushouListCtrl::RebuildRowMap() {
    std::vector<int32_t> ids(static_cast<size_t>(GetItemCount()));
    for (int32_t row = 0; row < GetItemCount(); ++row)
        ids[static_cast<size_t>(row)] = GetRowId(row);
    m_rowMap.Rebuild(ids);
}

bool CEditBushouListCtrl::OnHeaderClick(int32_t cell) {
    // The check column is not part of the view, so it skips the translation from cell to column.
    const int32_t column = cell == kBushouCheckColumn ? kBushouCheckColumn : CellColumn(cell);
    if (column == -1)
        return true;  // an empty cell's header
    // m_sort decides from the clicked column whether to sort at all; on false, order and mark stay
    // as they are.
    if (m_sort.OnHeaderClick(column, GetColumnCount())) {
        SortBy(column == kBushouCheckColumn ? kBushouCheckKey : m_keys[static_cast<size_t>(column)]);
        ShowSortMark();
        RedrawItems();
    }
    return true;
}

// Sorts again by the column kept in m_sort, for use after a fill, which leaves id order. With no
// remembered column the rows go in id order and the mark is not touched. A column this list does
// not have changes nothing.
void CEditBushouListCtrl::ApplyRememberedSort() {
    const int32_t column = m_sort.lastColumn;
    if (column == -1) {
        SortBy(-1);
    } else if (column == kBushouCheckColumn) {
        SortBy(kBushouCheckKey);
    } else if (column >= 0 && column < GetColumnCount()) {
        SortBy(m_keys[static_cast<size_t>(column)]);
    } else {
        return;
    }
    if (column != -1)
        ShowSortMark();
    RedrawItems();
}
