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
// deletes or restores; Back and a right click leave.
// Partial: the header sorts of this list and the All mark's pictures are not built; the rows keep their
// number order. Known fault left open: after Init's question is answered, a further click on a row can
// leave a second row marked (the row under the question's Yes button).
class CDlgDeleteInfluence : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000001;
    static constexpr int32_t kAllId = 0x10000002;
    static constexpr int32_t kDecideId = 0x10000003;
    static constexpr int32_t kBackId = 0x10000004;
    static constexpr int32_t kInitId = 0x10000005;

    explicit CDlgDeleteInfluence(const SGameRecordTables& tables);

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseLeave(int32_t id) override;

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
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
    };
    void SetAllLabel(bool on);
    void UpdateButtons();

    const SGameRecordTables& m_tables;
    CList m_list;
    std::vector<SInfluenceRow> m_rows;
    bool m_all = false;
    bool m_changed = false;
    bool m_enabled = true;
};
