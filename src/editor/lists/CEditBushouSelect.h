#pragma once
#include "editor/lists/CEditBushouListCtrl.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>

struct SGeneralData;
struct SGameRecordTables;

// Pick one general from a list of the record table, or ask for a new one. Run modally it ends with the
// list's id when a general was picked and with the New button's id when a new one is asked for.
// Partial: the column tabs, the check-box layout with its multiple pick and check-all, and the list
// without "new" over the working copy come with the general views; this one shows a single column group.
class CEditBushouSelect : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kCancelId = 0x10000007;
    static constexpr int32_t kMakeNewId = 0x10000008;
    static constexpr uint16_t kNone = 0xFFFF;

    // records: the list record table (count entries) the rows point into; names: where the influence,
    // country and family columns find their names; sortState: the sort shared by the general lists;
    // capacity: the most rows (their buffers come from the game heap: 999 for a scenario list).
    CEditBushouSelect(const SGeneralData* records, int32_t count, const SGameRecordTables* names, bool registered,
                      bool allowNew, SListSortState& sortState, int32_t capacity);

    void SetListKind(int32_t kind, int32_t filter = -1) {
        m_kind = kind;
        m_filter = filter;
    }
    void SetTitleKind(int32_t kind) { m_titleKind = kind; }

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

    // The picked row id (the source index in the index kinds), kNone when none; its record or null.
    uint16_t GetPickedIndex() const { return m_pickedIndex; }
    const SGeneralData* GetPickedRecord() const { return m_pickedRecord; }
    bool NewRequested() const { return m_newRequested; }
    bool Cancelled() const { return m_cancelled; }
    CEditBushouListCtrl& List() { return m_list; }

private:
    class CList : public CEditBushouListCtrl {
    public:
        using CEditBushouListCtrl::CEditBushouListCtrl;
        std::function<void()> onSelChange;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
    };
    void OnRowSelected();
    void SetTitle();

    const SGeneralData* m_records;
    int32_t m_count;
    int32_t m_capacity;
    bool m_allowNew;
    int32_t m_kind = BUSHOU_LIST_RECORDS;
    int32_t m_filter = -1;
    int32_t m_titleKind = -1;
    bool m_filled = false;
    CList m_list;
    uint16_t m_pickedIndex = kNone;
    const SGeneralData* m_pickedRecord = nullptr;
    bool m_newRequested = false;
    bool m_cancelled = false;
};
