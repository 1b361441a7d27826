#pragma once
#include "editor/items/ItemRows.h"
#include "editor/kit/CEmbeddedDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

// The item list page (slot 135 EDIT_ITEM_LIST) in one of its two uses: deleting the ticked items (OK asks
// first and the page stays) or choosing the items that are in the game (OK applies and ends). Only real
// items can be ticked; the all button ticks or clears every real item. In the change mode (slot 140
// EDIT_ITEM_LIST_MODIFY) it is the change wizard's first page: every slot, empty ones too, is picked by a
// click (TakeChosen).
class CDlgItemListPage : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 135;
    static constexpr int32_t kChangeSlot = 140;
    static constexpr int32_t kListId = 32933;
    static constexpr int32_t kOkId = 12324;
    static constexpr int32_t kCancelId = 12323;
    static constexpr int32_t kAllId = 32936;
    enum EMode : int32_t { MODE_DELETE = 0, MODE_IN_GAME = 1, MODE_CHANGE = 2 };

    CDlgItemListPage();
    // The change wizard's page; its mode stays.
    struct SChangePage {};
    explicit CDlgItemListPage(SChangePage);

    void SetMode(EMode mode) { m_mode = mode; }
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;

    // One step; true once the page has ended (cancel, or OK on the in-game page).
    bool Step();
    bool IsTicked(uint16_t item) const;
    // The item number picked in the change mode, once (-1 none).
    int32_t TakeChosen();
    // Reads the rows again from the scenario copy.
    void Reload() { Fill(); }
    const std::vector<SItemRow>& Rows() const { return m_rows; }

protected:
    void ApplyEnables(bool) override {}

private:
    class CItemList : public orvik_plume::CNListCtrl {
    public:
        CDlgItemListPage* page = nullptr;
        bool OnSelChange() override;
    };
    void Fill();
    void WriteRow(int32_t row);
    void UpdateControls();
    void DeleteTicked();
    std::vector<bool> Ticked() const;
    std::string Message(int32_t line) { return Host().GetMessageText(line); }

    CItemList m_list;
    std::vector<SItemRow> m_rows;
    EMode m_mode = MODE_DELETE;
    bool m_allSelected = false;
    bool m_ended = false;
    int32_t m_chosen = -1;
};
