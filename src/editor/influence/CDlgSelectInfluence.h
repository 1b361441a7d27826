#pragma once
#include "editor/influence/InfluenceRules.h"
#include "editor/kit/CEmbeddedDialog.h"
#include "editor/lists/GeneralListRules.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <string>
#include <functional>
#include <vector>

// The influence editor's list (slot 119): the scenario's influences, one row each, sorted by a header click
// (the order shared with every influence list of the visit). A row click opens that influence; New, Decide,
// Back and Init go to the view, Back and Init after their question when the list holds changes.
class CDlgSelectInfluence : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kNewId = 0x10000002;
    static constexpr int32_t kDecideId = 0x10000003;
    static constexpr int32_t kBackId = 0x10000004;
    static constexpr int32_t kInitId = 0x10000005;
    static constexpr int32_t kColumnKinds[8] = {1, 2, 4, 8, 16, 32, 64, 128};

    CDlgSelectInfluence(const SGameRecordTables& tables, uint16_t startYearBase, SListSortState& sort);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;

    // The record of the selected row, null when none is selected.
    const SInfluenceData* GetSelectedInfluence() const;
    void ClearSelection();
    void Refill();
    void UpdateNewButton();
    void SetModified(bool modified);
    bool Modified() const { return m_modified; }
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
    void SetHelp(int32_t line);

    const SGameRecordTables& m_tables;
    uint16_t m_base;
    SListSortState& m_sort;
    CList m_list;
    std::vector<SInfluenceRow> m_rows;
    int32_t m_sortKey = -1;
    int32_t m_newRefusal = -1;
    bool m_modified = false;
    bool m_enabled = true;
};
