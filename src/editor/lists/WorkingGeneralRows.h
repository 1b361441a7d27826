#pragma once
#include <cstdint>
#include <vector>

class CEditWorkingData;

// Which generals of the editor's working copy a list kind shows, in index order, and under which row id.
struct SWorkingListRow {
    int32_t id;
    int32_t index;  // the general's place in the working copy (0-998)
};

// The kinds that read the working copy (2-4, 7, 8, 11, 12): filter is the influence of kind 8,
// secondFilter the country kinds 11 and 12 leave out. Row ids are the index.
std::vector<SWorkingListRow> WorkingCopyRows(CEditWorkingData& working, int32_t kind, int32_t filter,
                                             int32_t secondFilter, uint16_t startYearBase);

// The list without a "new" row over the working table: kinds 2-4 and 6 (every named general) keep the
// index as row id, the others number their rows; the general leftOut (an index, or -1) is not listed.
std::vector<SWorkingListRow> WorkingTableRows(CEditWorkingData& working, int32_t kind, int32_t filter,
                                              int32_t leftOut, uint16_t startYearBase);

// A working general's rank order in the lists: ruler 0, governor 1, strategist 2, otherwise 3 + status.
int32_t WorkingRankCode(CEditWorkingData& working, int32_t index);
