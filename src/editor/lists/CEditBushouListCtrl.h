#pragma once
#include "editor/lists/GeneralListRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/SGeneralData.h"

struct SGameRecordTables;
struct SWorkingGeneral;
class CEditWorkingData;
class CFamilyTable;

// A list of generals over a record table: fills its rows by list kind, formats each column from the
// column keys, sorts by header with the sort state shared by every general list, and keeps the row map
// from row id to row so callers tick and find rows by source index. The working kinds (2-4, 7, 8, 11, 12)
// fill from the editor's working copy, whose rows show the working general's values, ranks and names.
class CEditBushouListCtrl : public orvik_plume::CNListCtrl {
public:
    using MessageText = std::function<std::string(int32_t)>;

    // sortState: the remembered sort shared with the other general lists (outlives the control).
    CEditBushouListCtrl(std::vector<int32_t> columnKeys, bool registered, SListSortState& sortState);

    // Where the influence and country columns find their names (may be null: their cells are "none").
    void SetNameTables(const SGameRecordTables* tables) { m_names = tables; }
    void SetMessageSource(MessageText messages) { m_messages = std::move(messages); }
    // The working copy the working kinds read, its start-year base, and the scenario copy's generals each
    // working row also carries (may be null).
    void SetWorkingSource(CEditWorkingData* working, uint16_t startYearBase, const SGeneralData* scenario) {
        m_working = working;
        m_startYearBase = startYearBase;
        m_scenario = scenario;
    }
    // The family table kind 6 asks for membership (the filter is then a family slot); without one the
    // filter names the family id.
    void SetFamilyTable(const CFamilyTable* families) { m_families = families; }

    void InsertColumns();
    // The columns the list's cells show, by index into the column keys (-1: an empty cell); empty: each
    // column its own cell. Header clicks and the sort mark follow the cells; the sort remembers columns.
    void SetVisibleColumns(std::vector<int32_t> columns);
    // The column a cell shows (-1 none).
    int32_t CellColumn(int32_t cell) const;
    int32_t GetCellCount() const;
    int32_t ColumnKey(int32_t column) const { return m_keys[static_cast<size_t>(column)]; }
    // One row per accepted record of records[0..count-1], sorted by row id; row 0 selected. False when the
    // kind reads the working copy (not a record-table kind) or the list ran out of rows.
    bool FillFromRecords(int32_t kind, int32_t filter, const SGeneralData* records, int32_t count);
    // The working kinds (2-4, 7, 8, 11, 12) from the working copy; the list without a "new" row over the
    // working table, leaving out one general (an index, or -1). False without a working copy or when the
    // list ran out of rows.
    bool FillFromWorkingCopy(int32_t kind, int32_t filter);
    bool FillFromWorkingTable(int32_t kind, int32_t filter, int32_t leftOut);
    // A caller-given row (kind 9). False for a null record or a full list.
    bool AddRow(int32_t id, const SGeneralData* record);
    // No rows, and the kind and filter set (kind 9 before its rows are added).
    void Clear(int32_t kind, int32_t filter);
    void SetSecondFilter(int32_t value) { m_secondFilter = value; }
    int32_t GetSecondFilter() const { return m_secondFilter; }
    void RefreshRow(int32_t row);
    void RefreshAllRows();
    // Re-applies the remembered sort and shows its mark (a dialog that opens calls it).
    void ApplyRememberedSort();
    bool OnHeaderClick(int32_t column) override;

    int32_t GetListKind() const { return m_kind; }
    int32_t GetColumnCount() const { return static_cast<int32_t>(m_keys.size()); }
    // The row showing that row id (-1 none), the row id and record of a row (-1 / null out of range).
    int32_t FindRow(int32_t rowId) const { return m_rowMap.Find(rowId); }
    int32_t GetRowId(int32_t row) const;
    const SGeneralData* GetRowRecord(int32_t row) const;
    // The index in its source of the row's general (a caller's row: its id; -1 out of range).
    int32_t GetRowSourceIndex(int32_t row) const;
    // The working general of a row filled from the working copy (null otherwise).
    const SWorkingGeneral* GetRowWorking(int32_t row) const;
    bool HasGeneral(int32_t row) const { return GetRowRecord(row) != nullptr || GetRowWorking(row) != nullptr; }
    // Whether the row is checked (selected) and has a general.
    bool IsRowChecked(int32_t row) const;
    // A cell's text as formatted for the key (for tests and the gallery).
    std::string CellText(const SGeneralData& record, int32_t rowId, int32_t key) const;
    // A working general's cell (names from the working copy, "none" as message 1763).
    std::string WorkingCellText(const SWorkingGeneral& general, int32_t index, int32_t rowId, int32_t key) const;

    static int CompareRows(uint32_t first, uint32_t second, intptr_t context);

private:
    struct SRow {
        int32_t id;
        int32_t sourceIndex;
        const SGeneralData* record;
        const SWorkingGeneral* working = nullptr;
        SGeneralData shown{};  // a working row's values in record form
    };
    const SGeneralData& Shown(const SRow& row) const { return row.working != nullptr ? row.shown : *row.record; }
    bool InsertWorkingRow(int32_t id, int32_t index);
    bool FinishFill(bool complete);
    int64_t SortValue(const SRow& row, int32_t key) const;
    std::string Message(int32_t id) const { return m_messages ? m_messages(id) : std::string(); }
    bool InsertRow(int32_t id, int32_t sourceIndex, const SGeneralData* record);
    const SRow* RowOf(int32_t row) const;
    void SortBy(int32_t key);
    void RebuildRowMap();

    void ShowSortMark();

    std::vector<int32_t> m_keys;
    std::vector<int32_t> m_view;
    bool m_registered;
    SListSortState& m_sort;
    int32_t m_kind = BUSHOU_LIST_RECORDS_COUNTED;
    int32_t m_filter = -1;
    int32_t m_secondFilter = -1;
    int32_t m_sortKey = -1;
    const SGameRecordTables* m_names = nullptr;
    CEditWorkingData* m_working = nullptr;
    uint16_t m_startYearBase = 0;
    const SGeneralData* m_scenario = nullptr;
    const CFamilyTable* m_families = nullptr;
    MessageText m_messages;
    std::vector<SRow> m_rows;   // item data indexes this
    CBushouRowMap m_rowMap;
};
