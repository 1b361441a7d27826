#pragma once
#include "editor/battlefield/CEditBattleFieldListCtrl.h"
#include "editor/kit/CEmbeddedDialog.h"

#include <cstdint>
#include <vector>

// Base of the battlefield editor's map lists: one list of maps ("NLIST_EDIT_KUNI") with a cancel button,
// stepped once a frame. It remembers the map under the list cursor (focused) and the map chosen by a click
// (chosen), and whether cancel was pressed.
class CBattleFieldListDialog : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;

    explicit CBattleFieldListDialog(int32_t slot) : CEmbeddedDialog(slot) {
        m_list.onSelChange = [this] { OnRowsChanged(); };
    }

    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    // The rows, the choice and the cancel flag afresh.
    void FillRows(const std::vector<CEditBattleFieldListCtrl::SRow>& rows);

    int32_t Step();
    int32_t FocusedMap() const { return m_list.MapIdOfRow(m_list.GetCurSel()); }
    int32_t ChosenMap() const { return m_chosen; }
    void ClearChoice() { m_chosen = -1; }
    bool TakeCancel() {
        const bool cancelled = m_cancelled;
        m_cancelled = false;
        return cancelled;
    }
    int32_t RowCount() const { return m_list.GetItemCount(); }
    int32_t FirstRowMap() const { return m_list.MapIdOfRow(0); }
    CEditBattleFieldListCtrl& List() { return m_list; }

protected:
    void ApplyEnables(bool) override {}
    virtual void OnRowsChanged() { m_chosen = m_list.FirstSelectedMapId(); }

    CEditBattleFieldListCtrl m_list;
    int32_t m_chosen = -1;
    bool m_cancelled = false;
};

// Mode 1: the custom maps to edit, and Create for a new one (slot 113 EDIT_SELMAP).
class CEditBattleFieldSelect : public CBattleFieldListDialog {
public:
    static constexpr int32_t kCancelId = 0x10000001;
    static constexpr int32_t kCreateId = 0x10000002;

    CEditBattleFieldSelect();
    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void OnItemMouseEnter(int32_t id) override { m_createHovered = m_createHovered || id == kCreateId; }
    void OnItemMouseLeave(int32_t id) override { m_createHovered = m_createHovered && id != kCreateId; }
    void Reset();
    bool IsCreateHovered() const { return m_createHovered; }

protected:
    void BeforeInput() override;

private:
    bool m_createHovered = false;
};

// Modes 2 and 4: a country's map or (with tabs, while custom maps exist) a custom map as the template of a
// new map, or the country a map is given to (slot 114 EDIT_SELCOUNTRY).
class CEditCountrySelect : public CBattleFieldListDialog {
public:
    static constexpr int32_t kCancelId = 0x10000001;
    static constexpr int32_t kTab0Id = 0x10000002;
    static constexpr int32_t kTab1Id = 0x10000003;

    explicit CEditCountrySelect(bool withTabs);
    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void Reset();

private:
    void ShowTab();

    bool m_withTabs;
    int32_t m_tab = 0;
};

// Mode 5: the custom maps to delete, ticked, then Decide asks and deletes (slot 159 EDIT_SELMAP_MUL).
class CDlgEditBattleFieldDeleteList : public CBattleFieldListDialog {
public:
    static constexpr int32_t kDecideId = 0x10000001;
    static constexpr int32_t kCancelId = 0x10000002;
    static constexpr int32_t kAllId = 0x10000003;

    CDlgEditBattleFieldDeleteList();
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    bool OnInitDialog() override;
    void OnCommand(int32_t id) override;
    void Reset();
    // True once after Decide was confirmed: the maps to clear.
    bool TakeDeleted(std::vector<uint8_t>& maps);

protected:
    void OnRowsChanged() override;

private:
    bool m_all = false;
    bool m_deleted = false;
    std::vector<uint8_t> m_toDelete;
};
