#pragma once
#include "data/SScenarioListEntry.h"
#include "editor/scenario/ScenarioListRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <string>
#include <vector>

// The editor's scenario lists: year, the year word and the name of each entry that passes the filter, in
// the list's order. A header click sorts by that column (the year word never reorders); a second click on
// the same column turns the order round. One direction serves every scenario list of the editor.
class CEditSelectScenarioListCtrl : public orvik_plume::CNListCtrl {
public:
    static constexpr int32_t kColumns = 3;

    void Bind(std::vector<SScenarioListEntry>* entries, uint64_t currentUser) {
        m_entries = entries;
        m_user = currentUser;
    }
    // Rows for the entries that pass the filter, with the year word in the middle column.
    bool Fill(int32_t filter, const std::string& yearWord);
    int32_t GetFilter() const { return m_filter; }
    // The entry of a row, null for none.
    const SScenarioListEntry* GetEntry(int32_t row) const;
    const SScenarioListEntry* GetFirstSelected() const { return GetEntry(GetNextItem(-1, orvik_plume::kListStateSelected)); }

    std::function<void()> onSelChange;
    bool OnSelChange() override {
        if (onSelChange)
            onSelChange();
        return true;
    }
    bool OnHeaderClick(int32_t column) override;
    static bool IsDescending() { return s_descending; }

private:
    static int CompareEntries(uint32_t first, uint32_t second, intptr_t context);

    static inline bool s_descending = false;
    CScenarioSortState m_sort;
    int32_t m_sortColumn = -1;
    std::vector<SScenarioListEntry>* m_entries = nullptr;
    uint64_t m_user = 0;
    int32_t m_filter = 0;
};
