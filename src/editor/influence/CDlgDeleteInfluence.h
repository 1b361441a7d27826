#pragma once
#include "editor/influence/InfluenceRules.h"
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/lists/GeneralListRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <string>
#include <functional>
#include <vector>

// The influence editor's delete list (slot 122): the scenario's influences, marked by a click; All marks
// or unmarks every row; Decide (after its question) and Init (after its question) go to the view, which
// deletes or restores; Back and a right click leave. A header click sorts the rows (the order shared with
// the influence list of the visit; the check column sorts marked rows together). The rest of the click that
// answered a question (Decide's, Init's) is not taken as a click on the row under the question's buttons.
class CDlgDeleteInfluence : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kAllId = 0x10000002;
    static constexpr int32_t kDecideId = 0x10000003;
    static constexpr int32_t kBackId = 0x10000004;
    static constexpr int32_t kInitId = 0x10000005;

    CDlgDeleteInfluence(const SGameRecordTables& tables, SListSortState& sort);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseLeave(int32_t id) override;
    void OnFrame(SMouseSnapshot* mouse) override;

    // The list filled again, nothing marked.
    void Reset();
    // The indices of the marked influences, in row order.
    std::vector<uint8_t> GetMarked() const;
    int32_t RowCount() const { return static_cast<int32_t>(m_rows.size()); }

protected:
    void ApplyEnables(bool enable) override;

private:
    class CList : public orvik_plume::CNListCtrl {
    public:
        std::function<void()> onSelChange;
        std::function<void(int32_t)> onHeader;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
        bool OnHeaderClick(int32_t column) override {
            if (onHeader)
                onHeader(column);
            return true;
        }
    };
    static int CompareRows(uint32_t first, uint32_t second, intptr_t context);
    void SortByRemembered();
    void OnHeader(int32_t column);
    void SetAllLabel(bool on);
    void UpdateButtons();

    const SGameRecordTables& m_tables;
    SListSortState& m_sort;
    CList m_list;
    std::vector<SInfluenceRow> m_rows;
    int32_t m_sortKey = -1;
    bool m_afterQuestion = false;  // the left button is ignored until it has been let go
    bool m_all = false;
    bool m_changed = false;
    bool m_enabled = true;
};
