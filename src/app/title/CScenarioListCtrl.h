#pragma once
#include "app/ITitleScenarios.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <string>
#include <vector>

// The title's scenario list: start year, the year word and the name of each scenario of one tab. A header
// click sorts the rows by that column; clicking it again turns the order round.
class CScenarioListCtrl : public orvik_plume::CNListCtrl {
public:
    // Which entries a fill shows: all, the built-in and content scenarios (list index 0-255), the others.
    enum EMode : int32_t { MODE_ALL = 0, MODE_BUILT_IN = 1, MODE_USER = 2 };
    static constexpr int32_t kColumns = 3;

    // The column kinds, one bit each: start year, the year word, the name.
    enum EColumnKind : int32_t { KIND_YEAR = 1, KIND_YEAR_WORD = 2, KIND_NAME = 4 };

    static bool IsInMode(const STitleScenarioRow& row, int32_t mode);
    // The order of two rows by a column kind (-1 the first comes first); any other kind keeps them equal.
    static int Compare(const STitleScenarioRow& first, const STitleScenarioRow& second, int32_t kind,
                       bool descending);
    // The sort's direction, one for every scenario list.
    static bool IsDescending() { return s_descending; }

    // Replaces the rows by the entries of the mode, in list order; false when a row could not be added.
    bool Fill(const std::vector<STitleScenarioRow>& entries, int32_t mode, const std::string& yearWord);
    int32_t GetMode() const { return m_mode; }
    // The selected row's entry, null when none is selected.
    const STitleScenarioRow* GetSelected() const;

    std::function<void()> onSelChange;
    bool OnSelChange() override {
        if (onSelChange)
            onSelChange();
        return true;
    }
    // Sorts by the clicked column: ascending, or the other way round when that column was the last clicked.
    bool OnHeaderClick(int32_t column) override;
    int32_t GetSortColumn() const { return m_sortColumn; }

private:
    static int CompareRows(uint32_t first, uint32_t second, intptr_t context);

    static inline bool s_descending = false;
    int32_t m_sortColumn = -1;
    int32_t m_sortKind = 0;
    const std::vector<STitleScenarioRow>* m_entries = nullptr;
    int32_t m_mode = MODE_ALL;
};
