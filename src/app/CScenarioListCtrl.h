#pragma once
#include "app/ITitleScenarios.h"
#include "orvik_plume/CNListCtrl.h"

#include <functional>
#include <string>
#include <vector>

// The title's scenario list: start year, the year word and the name of each scenario of one tab.
// Partial: a header click does not sort the rows yet; they stay in list order.
class CScenarioListCtrl : public orvik_plume::CNListCtrl {
public:
    // Which entries a fill shows: all, the built-in and content scenarios (list index 0-255), the others.
    enum EMode : int32_t { MODE_ALL = 0, MODE_BUILT_IN = 1, MODE_USER = 2 };
    static constexpr int32_t kColumns = 3;

    static bool IsInMode(const STitleScenarioRow& row, int32_t mode);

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

private:
    const std::vector<STitleScenarioRow>* m_entries = nullptr;
    int32_t m_mode = MODE_ALL;
};
