#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SGameRecordTables;

// The influence picker (slot 121): the scenario's influences, one row each; selecting a row picks it, Back
// or a right click picks none. Run modally it ends with the list's id when an influence was picked.
// Partial: the header sorts and the current influence's highlight come with the country editor, which
// keeps the picker open beside its map; so do the country list and the battlefield picker.
class CDlgSelectInfluenceNoNew : public orvik_plume::CDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kBackId = 0x10000002;
    static constexpr uint8_t kNone = 255;

    explicit CDlgSelectInfluenceNoNew(const SGameRecordTables& tables);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

    void Refill();
    // The picked influence's number, kNone when none was picked.
    uint8_t GetChosenInfluenceId() const { return m_chosen; }
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }

private:
    class CList : public orvik_plume::CNListCtrl {
    public:
        std::function<void()> onSelChange;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
    };
    void OnRowSelected();

    const SGameRecordTables& m_tables;
    CList m_list;
    std::vector<uint8_t> m_rows;
    uint8_t m_chosen = kNone;
};
