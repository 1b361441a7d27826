#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The rules of the editor's general lists apart from their dialogs: which source entries a list kind
// shows and under which row id, the column keys and how each sorts, the remembered sort shared by every
// general list, the row map from row id to row, and check-all with an optional maximum.
// The list control over these rules is CEditBushouListCtrl; it ticks and finds rows by source index
// through the row map, never by face id, so generals sharing a face are told apart.

enum EBushouListKind : int32_t {
    BUSHOU_LIST_RECORDS_COUNTED = 0,
    BUSHOU_LIST_RECORDS = 1,
    BUSHOU_LIST_SERVING_ADULTS = 2,
    BUSHOU_LIST_SERVING_WISE = 3,
    BUSHOU_LIST_RULERS = 4,
    BUSHOU_LIST_SCENARIO_RECORDS = 5,
    BUSHOU_LIST_FAMILY = 6,
    BUSHOU_LIST_PRESENT = 7,
    BUSHOU_LIST_INFLUENCE_STAFF = 8,
    BUSHOU_LIST_CALLER_ROWS = 9,
    BUSHOU_LIST_REGISTERED = 10,
    BUSHOU_LIST_SERVING_ELSEWHERE = 11,
    BUSHOU_LIST_OTHERS_ELSEWHERE = 12,
};
inline constexpr int32_t kBushouListKinds = 13;
inline constexpr int32_t kBushouListRecordCount = 9999;
// Row ids reach 10,997 in lists whose rows the caller adds (the registered generals after the scenario's).
inline constexpr int32_t kBushouRowIdLimit = 10998;

// What a list kind asks of one source entry.
struct SBushouEntryFacts {
    bool named = false;
    uint8_t status = 0;
    uint16_t birthYear = 0;
    uint8_t intellect = 0;
    uint8_t country = 255;
    bool isRuler = false;
    bool servesFilterInfluenceNotGovernor = false;
    bool inFilterFamily = false;
};

// The kind's source: true for the working copy, false for the record table.
bool BushouKindReadsWorkingCopy(int32_t kind);
// How many source entries the kind scans (0: the caller adds the rows).
int32_t BushouKindScanCount(int32_t kind);
// Whether the row id is the source index (else a running counter).
bool BushouKindIdIsIndex(int32_t kind);
// Whether the kind shows the entry. startYearBase: the scenario's start-year base; secondFilter: the
// country the kinds 11 and 12 leave out.
bool BushouEntryAccepted(int32_t kind, const SBushouEntryFacts& entry, uint16_t startYearBase, int32_t secondFilter);

// The columns by key (one bit each) and how they sort.
enum EBushouSortKind : int32_t { BUSHOU_SORT_NUMBER, BUSHOU_SORT_TEXT, BUSHOU_SORT_FLAG, BUSHOU_SORT_RANK,
                                 BUSHOU_SORT_NONE_LAST };
inline constexpr int32_t kBushouColumnKeyCount = 26;
extern const int32_t kBushouColumnKeys[kBushouColumnKeyCount];
EBushouSortKind BushouColumnSortKind(int32_t key);
inline constexpr int32_t kBushouCheckColumn = 999;
inline constexpr int32_t kBushouCheckKey = 0x7FFFFFFF;

// The remembered sort of a family of lists: the last header clicked (-1 none, 999 the check column) and
// whether the order is turned round.
struct SListSortState {
    int32_t lastColumn = -1;
    bool reversed = false;
    // The general pick lists also remember their tab (the button's id): the list with a "new" button and
    // the check list (-1: none yet) and the list without one.
    int32_t selectTab = -1;
    int32_t noNewTab = 0x10000003;

    // A header click on column c of a list with columnCount columns: true when the rows are to be sorted.
    // The same column again turns the order round, another one sorts it the usual way; any c is remembered.
    bool OnHeaderClick(int32_t c, int32_t columnCount);
};
// The general lists start unsorted and reversed; the family lists on their first column.
inline constexpr SListSortState kGeneralListSortStart{-1, true};
inline constexpr SListSortState kFamilyListSortStart{0, false};

// Sort comparison of two rows' values for a column of the sort kind: negative when a comes first.
// "None" values (255 or 0xFFFF) count as -1; rank codes are smaller first; flags set first.
int CompareBushouValues(EBushouSortKind kind, int64_t a, int64_t b, bool reversed);
// The check column: unchecked rows first unless reversed.
int CompareBushouChecks(bool aChecked, bool bChecked, bool reversed);

// From a row id to its row. Ids at or above the limit have no row.
class CBushouRowMap {
public:
    CBushouRowMap() : m_rows(kBushouRowIdLimit, kNoRow) {}
    static constexpr uint16_t kNoRow = 0xFFFF;
    // Row r holds rowIds[r].
    void Rebuild(const std::vector<int32_t>& rowIds);
    int32_t Find(int32_t rowId) const;

private:
    std::vector<uint16_t> m_rows;
};

// Check-all of a list with check marks: with on and a maximum m (0 <= m < rows), the first m checked rows
// stay, later ones are unchecked, then unchecked rows are checked in row order until m are; otherwise every
// row with a record takes on. Returns whether every row is checked afterwards.
bool CheckAllRows(std::vector<bool>& checked, const std::vector<bool>& hasRecord, bool on, int32_t maximum);

// The texts of a general pick list's title kind: the messages of its title, its cancel button, its count
// label and its explanation, and what the count shows.
enum EBushouCountText : int32_t {
    BUSHOU_COUNT_NONE,            // label and count empty
    BUSHOU_COUNT_ROWS_OF_9999,    // "rows/9999"
    BUSHOU_COUNT_ROWS_OF_999,     // "rows/999"
    BUSHOU_COUNT_CHECKED_OF_ROWS  // "selected/rows"
};
struct SBushouTitle {
    int32_t title;
    int32_t cancel;
    int32_t label;
    int32_t explain;
    EBushouCountText count;
};
SBushouTitle BushouSelectTitle(int32_t kind);
// The count text of a title kind ("" for none).
std::string BushouCountText(EBushouCountText count, int32_t selected, int32_t rows);

// The pick list's tabs: the ids of its five tab buttons and the tab a list opens on: a registered list takes only the last two, a scenario list only the first three; a
// remembered tab outside the range gives way to the range's first.
inline constexpr int32_t kBushouTabFirstId = 0x10000002;
inline constexpr int32_t kBushouTabCount = 5;
// The columns (indices into the pick list's column keys; -1 an empty cell) that the list's eleven cells
// show under a tab (0-4): number and name, then the tab's own nine.
inline constexpr int32_t kBushouListCells = 11;
std::vector<int32_t> BushouTabColumns(int32_t tabIndex);
// A column's header text, by its key.
const char* BushouColumnLabel(int32_t key);
int32_t BushouOpeningTab(bool registered, int32_t remembered);
