#pragma once
#include "editor/battlefield/CEditBattleFieldListCtrl.h"
#include "editor/kit/CEmbeddedDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The country editor's list of the 41 countries (slot 115 EDIT_SELCOUNTRY2): number, name, the owner's
// ruler and the governor. A click chooses the country; Back leaves without keeping anything, Next keeps
// the visit's changes and stays disabled while a country has an owner and no governor.
// Partial: the twelve column kinds on three tabs and the pick mode come with the views that pick countries.
class CDlgEditCountrySelect2 : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kBackId = 0x10000004;
    static constexpr int32_t kNextId = 0x10000005;
    static constexpr uint8_t kNoCountry = 255;

    CDlgEditCountrySelect2();
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void Reset();
    void Refill();
    int32_t Step();
    uint8_t ChosenCountry() const { return m_chosen; }
    uint8_t FocusedCountry() const;

protected:
    void ApplyEnables(bool) override {}

private:
    class CList : public orvik_plume::CNListCtrl {
    public:
        std::function<void()> onSelChange;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
        bool OnHeaderClick(int32_t) override { return true; }
    };
    CList m_list;
    uint8_t m_chosen = kNoCountry;
};

// The battlefield chosen for the country and Output, which stores it as a new custom battlefield (slot 131
// EDIT_COUNTRY_INFO). Output is usable only while a custom slot is free.
class CDlgEditSelBattleFieldInfo : public CEmbeddedDialog {
public:
    static constexpr int32_t kOutputId = 0x10000000;

    CDlgEditSelBattleFieldInfo();
    bool OnInitDialog() override;
    void ShowField(const std::string& name);
    void SetHint(const std::string& text) { SetPaneText("TXT_HINT", text.c_str()); }
    int32_t Step();

protected:
    void ApplyEnables(bool) override {}
    void BeforeInput() override;
};

// The battlefields a country can take (slot 132 EDIT_COUNTRY_LIST): every entry of the country editor's
// battlefield table that belongs to the country, in table order, the first one selected.
class CDlgEditSelBattleFieldList : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kCancelId = 0x10000001;

    CDlgEditSelBattleFieldList();
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    // Rows: the table entries (SRow::mapId holds the entry, up to 181).
    void Fill(const std::vector<CEditBattleFieldListCtrl::SRow>& rows);
    int32_t Step();
    int32_t FocusedEntry() const { return m_list.MapIdOfRow(m_list.GetCurSel()); }
    int32_t ChosenEntry() const { return m_chosen; }

protected:
    void ApplyEnables(bool) override {}

private:
    CEditBattleFieldListCtrl m_list;
    int32_t m_chosen = -1;
};
