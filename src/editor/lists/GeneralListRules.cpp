/*
 * Holds the decisions behind the lists of generals, with no window code of its own. For a list
 * kind, one function names the source, one the number of entries to scan, and BushouEntryAccepted
 * tests the facts of each entry. A header click updates SListSortState, whose reversed flag then
 * goes to the compare functions along with the sort kind of the column's key. The row map is a
 * snapshot: after rows are added, removed or reordered it must be rebuilt, or Find answers with
 * old rows. Unknown kinds, keys and tabs get a default result instead of an error.
 */
#include "editor/lists/GeneralListRules.h"

#include "app/util/ListSortCompare.h"

#include <algorithm>
#include <cstdio>

// A new kind counts as reading the record table until it is added here, and WorkingCopyRows
// returns no rows for it.
bool BushouKindReadsWorkingCopy(int32_t kind) {
    switch (kind) {
    case BUSHOU_LIST_SERVING_ADULTS:
    case BUSHOU_LIST_SERVING_WISE:
    case BUSHOU_LIST_RULERS:
    case BUSHOU_LIST_PRESENT:
    case BUSHOU_LIST_INFLUENCE_STAFF:
    case BUSHOU_LIST_SERVING_ELSEWHERE:
    case BUSHOU_LIST_OTHERS_ELSEWHERE: return true;
    default: return false;
    }
}

int32_t BushouKindScanCount(int32_t kind) {
    switch (kind) {
    case BUSHOU_LIST_RECORDS_COUNTED:
    case BUSHOU_LIST_RECORDS:
    case BUSHOU_LIST_REGISTERED: return kBushouListRecordCount;
    case BUSHOU_LIST_CALLER_ROWS: return 0;
    // The scenario and family kinds land here too, with 999 entries although they do not read the
    // working copy. A kind outside 0 to 12 scans nothing.
    default: return kind >= 0 && kind < kBushouListKinds ? 999 : 0;
    }
}

// WorkingTableRows does not ask this function but picks its own ids, so kinds 7 and 8, for
// example, are numbered there.
bool BushouKindIdIsIndex(int32_t kind) { return kind != BUSHOU_LIST_RECORDS_COUNTED; }

// Only kinds 11 and 12 use secondFilter. The country is a byte, so -1 equals none and leaves
// nobody out, which is what WorkingTableRows passes.
bool BushouEntryAccepted(int32_t kind, const SBushouEntryFacts& entry, uint16_t startYearBase, int32_t secondFilter) {
    const auto servingAdult = [&] {
        // Born 1 to 99 years before the start-year base.
        const int32_t age = int32_t{startYearBase} - int32_t{entry.birthYear};
        // With a base of 190, birth year 189 gives age 1 and passes; 190 gives 0 and 90 gives 100,
        // and both fail.
        return entry.status <= 2 && age >= 1 && age <= 99 && !entry.isRuler;
    };
    switch (kind) {
    case BUSHOU_LIST_RECORDS_COUNTED:
    case BUSHOU_LIST_RECORDS:
    case BUSHOU_LIST_SCENARIO_RECORDS:
    case BUSHOU_LIST_REGISTERED: return entry.named;
    case BUSHOU_LIST_SERVING_ADULTS: return servingAdult();
    case BUSHOU_LIST_SERVING_WISE: return servingAdult() && entry.intellect >= 80;
    case BUSHOU_LIST_RULERS: return entry.isRuler;
    case BUSHOU_LIST_FAMILY: return entry.named && entry.inFilterFamily;
    case BUSHOU_LIST_PRESENT: return entry.status != 3;
    case BUSHOU_LIST_INFLUENCE_STAFF: return entry.servesFilterInfluenceNotGovernor;
    case BUSHOU_LIST_SERVING_ELSEWHERE: return entry.named && entry.status == 0 && entry.country != secondFilter;
    // Status 3 passes here although kind 7 refuses it, so kinds 11 and 12 together cover every
    // named entry outside the left-out country.
    case BUSHOU_LIST_OTHERS_ELSEWHERE: return entry.named && entry.status != 0 && entry.country != secondFilter;
    default: return false;
    }
}

// The key at index i is 1 << i, for example 2097152 at index 21, so the order of the entries must
// be kept.
const int32_t kBushouColumnKeys[kBushouColumnKeyCount] = {
    1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144,
    524288, 1048576, 2097152, 4194304, 8388608, 16777216, 33554432};

EBushouSortKind BushouColumnSortKind(int32_t key) {
    switch (key) {
    case 2:
    case 4: return BUSHOU_SORT_TEXT;
    case 4096:
    case 8192:
    case 16384: return BUSHOU_SORT_FLAG;
    case 2097152: return BUSHOU_SORT_RANK;
    case 524288:
    case 16777216:
    case 33554432: return BUSHOU_SORT_NONE_LAST;
    default: return BUSHOU_SORT_NUMBER;
    }
}

bool SListSortState::OnHeaderClick(int32_t c, int32_t columnCount) {
    const bool sorts = (c >= 0 && c < columnCount) || c == kBushouCheckColumn;
    // This must run before lastColumn is overwritten. From the general start state a first click
    // on column 2 gives the usual order and a second reverses it; the family lists start on column
    // 0, so their first click there already reverses.
    reversed = c == lastColumn ? !reversed : false;
    lastColumn = c;
    return sorts;
}

int CompareBushouValues(EBushouSortKind kind, int64_t a, int64_t b, bool reversed) {
    switch (kind) {
    case BUSHOU_SORT_RANK: return CompareNumbersForSort(a, b, false, reversed);
    // Reducing to 0 or 1 makes two different non-zero values tie.
    case BUSHOU_SORT_FLAG: return CompareNumbersForSort(a != 0 ? 1 : 0, b != 0 ? 1 : 0, true, reversed);
    case BUSHOU_SORT_NONE_LAST: {
        // Mapping to -1 places "none" below a real 0; left as 255 it would rank above most real
        // numbers.
        const auto none = [](int64_t v) { return v == 255 || v == 0xFFFF ? int64_t{-1} : v; };
        return CompareNumbersForSort(none(a), none(b), true, reversed);
    }
    // Text kinds fall through to here and would compare the two integers, so strings have to be
    // compared elsewhere.
    default: return CompareNumbersForSort(a, b, true, reversed);
    }
}

int CompareBushouChecks(bool aChecked, bool bChecked, bool reversed) {
    return CompareNumbersForSort(aChecked ? -1 : 1, bChecked ? -1 : 1, true, reversed);
}

// Clearing first makes ids that are no longer listed unfindable. If an id occurs twice, the later
// row wins.
void CBushouRowMap::Rebuild(const std::vector<int32_t>& rowIds) {
    std::fill(m_rows.begin(), m_rows.end(), kNoRow);
    // Rows stop below 0xFFFF because that value marks an id without a row.
    for (size_t row = 0; row < rowIds.size() && row < kNoRow; ++row)
        if (rowIds[row] >= 0 && rowIds[row] < kBushouRowIdLimit)
            m_rows[static_cast<size_t>(rowIds[row])] = static_cast<uint16_t>(row);
}

// The range test comes first, since a negative or too large id would index outside m_rows.
int32_t CBushouRowMap::Find(int32_t rowId) const {
    if (rowId < 0 || rowId >= kBushouRowIdLimit || m_rows[static_cast<size_t>(rowId)] == kNoRow)
        return -1;
    return m_rows[static_cast<size_t>(rowId)];
}

// A negative maximum, or one not below the row count, means no limit. When unchecking, the maximum
// plays no part.
bool CheckAllRows(std::vector<bool>& checked, const std::vector<bool>& hasRecord, bool on, int32_t maximum) {
    const int32_t rows = static_cast<int32_t>(checked.size());
    if (on && maximum >= 0 && maximum < rows) {
        int32_t kept = 0;
        // kept also counts the rows being unchecked, so it can pass the maximum, and the filling
        // loop below then does nothing. With rows 0 and 2 of four checked, a maximum of 1 unchecks
        // row 2, while 3 keeps both and adds row 1 if it has a record.
        for (int32_t r = 0; r < rows; ++r)
            if (checked[r] && ++kept > maximum)
                checked[r] = false;
        for (int32_t r = 0; r < rows && kept < maximum; ++r)
            if (!checked[r] && r < static_cast<int32_t>(hasRecord.size()) && hasRecord[r]) {
                checked[r] = true;
                ++kept;
            }
    } else {
        // Rows without a record keep their mark, even when everything is switched off.
        for (int32_t r = 0; r < rows; ++r)
            if (r < static_cast<int32_t>(hasRecord.size()) && hasRecord[r])
                checked[r] = on;
    }
    // An empty list reports true.
    return std::all_of(checked.begin(), checked.end(), [](bool c) { return c; });
}

// Title kinds run to 22 and are a numbering apart from EBushouListKind, so the two must not be
// mixed. Kind 13 has no case and gets the default.
SBushouTitle BushouSelectTitle(int32_t kind) {
    switch (kind) {
    case 0: return {2238, 1765, 2566, 2239, BUSHOU_COUNT_ROWS_OF_9999};
    case 1: return {2267, 1765, 2568, 2268, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 2:
    case 16:
    case 18: return {2272, 1764, 2569, 2503, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 3:
    case 17:
    case 19: return {2273, 1764, 2569, 2504, BUSHOU_COUNT_NONE};
    case 4: return {2481, 1764, 2566, 2508, BUSHOU_COUNT_NONE};
    case 5: return {1936, 1764, 2567, 2090, BUSHOU_COUNT_NONE};
    case 6: return {1774, 1764, 2569, 2076, BUSHOU_COUNT_NONE};
    case 7: return {1774, 1764, 2569, 2077, BUSHOU_COUNT_NONE};
    case 8: return {2096, 1764, 2569, 2092, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 9:
    case 10: return {2097, 1764, 2569, 2093, BUSHOU_COUNT_NONE};
    case 11: return {2322, 1765, 2567, 2337, BUSHOU_COUNT_ROWS_OF_999};
    case 12: return {2324, 1765, 2568, 2268, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 14: return {2323, 1764, 2567, 2352, BUSHOU_COUNT_NONE};
    case 15: return {2366, 1764, 2569, 2367, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 20: return {2272, 1764, 2569, 2349, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 21: return {2272, 1764, 2569, 2348, BUSHOU_COUNT_CHECKED_OF_ROWS};
    case 22: return {2408, 1764, 2566, 2508, BUSHOU_COUNT_ROWS_OF_9999};
    default: return {1936, 1764, 2567, 1936, BUSHOU_COUNT_NONE};
    }
}

std::string BushouCountText(EBushouCountText count, int32_t selected, int32_t rows) {
    // Two 32-bit numbers take at most 11 characters each, so with the slash and terminator 24
    // bytes are enough.
    char text[32] = "";
    switch (count) {
    case BUSHOU_COUNT_ROWS_OF_9999: std::snprintf(text, sizeof text, "%d/%d", rows, 9999); break;
    case BUSHOU_COUNT_ROWS_OF_999: std::snprintf(text, sizeof text, "%d/%d", rows, 999); break;
    case BUSHOU_COUNT_CHECKED_OF_ROWS: std::snprintf(text, sizeof text, "%d/%d", selected, rows); break;
    case BUSHOU_COUNT_NONE: break;
    }
    return text;
}

int32_t BushouOpeningTab(bool registered, int32_t remembered) {
    const int32_t first = kBushouTabFirstId + (registered ? 3 : 0);
    const int32_t last = registered ? kBushouTabFirstId + 4 : kBushouTabFirstId + 2;
    // A remembered 0x10000003 is kept for a scenario list, but a registered list opens on
    // 0x10000005. The start value -1 also gives way to the first tab.
    return remembered >= first && remembered <= last ? remembered : first;
}

// Takes an index, not the button id that BushouOpeningTab returns: id 0x10000005 is index 3. The
// column numbers reach 28, past the 26 entries of kBushouColumnKeys, so they cannot index that
// array.
std::vector<int32_t> BushouTabColumns(int32_t tabIndex) {
    switch (tabIndex) {
    case 0:
    case 3: return {0, 1, 2, 3, 4, 5, 21, 22, 10, 20, 19};
    case 1: return {0, 1, 10, 6, 7, 8, 9, 11, 23, 24, 25};
    case 2: return {0, 1, 15, 16, 17, 18, 12, 13, 14, 20, 19};
    case 4: return {0, 1, 10, 6, 7, 8, 9, 11, 26, 27, 28};
    default: return {};
    }
}

const char* BushouColumnLabel(int32_t key) {
    switch (key) {
    case 1: return "No.";
    case 2: return "名前";
    case 4: return "読み";
    case 8: return "知力";
    case 16: return "武力";
    case 32: return "魅力";
    case 64: return "義理";
    case 128: return "人徳";
    case 256: return "野望";
    case 512: return "相性";
    case 1024: return "生年";
    case 2048: return "寿命";
    case 4096: return "特1";
    case 8192: return "特2";
    case 16384: return "特3";
    case 32768: return "兵数";
    case 65536: return "武装";
    case 131072: return "武装%";
    case 262144: return "訓練";
    case 524288: return "勢力";
    case 1048576: return "国";
    case 2097152: return "身分";
    case 4194304: return "忠誠";
    case 8388608: return "登場";
    case 16777216: return "登場先";
    case 33554432: return "一門";
    // An unknown key gives an empty string, not null, so the result can be used as text directly.
    default: return "";
    }
}
