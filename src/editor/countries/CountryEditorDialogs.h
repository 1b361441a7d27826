#pragma once
#include "editor/battlefield/CEditBattleFieldListCtrl.h"
#include "editor/kit/CEmbeddedDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEditWorkingData;
struct SBattleFieldData;

// The country list's twelve columns over the working copy: 0 number, 1 name, 2 governor (when the country
// has an owner), 3 people, 4 serving generals stationed there, 5 gold, 6 rice, 7 horses, 8 merchant,
// 9 people's loyalty, 10 land value, 11 flood control. messages gives the texts of "none", yes and no.
std::string CountryListCell(CEditWorkingData& working, uint8_t country, int32_t column,
                            const std::function<std::string(int32_t)>& messages);
// The sort of two countries by a column (negative: a first); numbers ascending, governors by name with
// ungoverned countries after, names not at all; descending turns it round.
int CompareCountryListRows(CEditWorkingData& working, uint8_t a, uint8_t b, int32_t column, bool descending);
// The columns a tab (0-2) shows after the number: 1-3, 4-7, 8-11 (-1: an unused cell).
std::vector<int32_t> CountryTabColumns(int32_t tab);

// The list of the 41 countries (slot 115 EDIT_SELCOUNTRY2): the number, then the columns of one of three
// tabs. In edit mode (the country editor) a click chooses the country, Back leaves without keeping
// anything and Next keeps the visit's changes, disabled while a country has an owner and no governor. In
// pick mode (run modally) a click ends the run with Next's id and that country.
class CDlgEditCountrySelect2 : public CEmbeddedDialog {
public:
    static constexpr int32_t kListId = 0x10000000;
    static constexpr int32_t kTab0Id = 0x10000001;
    static constexpr int32_t kBackId = 0x10000004;
    static constexpr int32_t kNextId = 0x10000005;
    static constexpr uint8_t kNoCountry = 255;

    explicit CDlgEditCountrySelect2(bool pickMode = false);
    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCommand(int32_t id) override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    // Caption kind 1 (pick a country) or 0 (edit one); set before opening.
    void SetCaptionKind(int32_t kind) { m_captionKind = kind; }
    void Reset();
    void Refill();
    int32_t Step();
    uint8_t ChosenCountry() const { return m_chosen; }
    uint8_t GetChosenCountry() const { return m_chosen; }
    uint8_t FocusedCountry() const;
    int32_t CurrentTab() const { return m_tab; }
    // The countries of the rows in their order now.
    std::vector<uint8_t> RowCountries() const;

protected:
    void ApplyEnables(bool) override {}
    void BeforeInput() override;

private:
    class CList : public orvik_plume::CNListCtrl {
    public:
        std::function<void()> onSelChange;
        std::function<void(int32_t)> onHeaderClick;
        bool OnSelChange() override {
            if (onSelChange)
                onSelChange();
            return true;
        }
        bool OnHeaderClick(int32_t column) override {
            if (onHeaderClick)
                onHeaderClick(column);
            return true;
        }
    };
    void SwitchTab(int32_t tab);
    void FillRows(bool keepSort);
    void SortRows(int32_t column);
    void OnHeader(int32_t cell);
    void ShowHint();
    static int CompareRows(uint32_t a, uint32_t b, intptr_t context);

    CList m_list;
    bool m_pick;
    int32_t m_captionKind = -1;
    int32_t m_tab = -1;
    int32_t m_sortColumn = -1;
    bool m_descending = false;
    bool m_ungoverned = false;
    uint8_t m_chosen = kNoCountry;
};

// The battlefield chosen for the country and Output, which stores it as a new custom battlefield (slot 131
// EDIT_COUNTRY_INFO): the fixed title, the chosen entry's country number and name. Output is usable only
// while a custom slot is free; resting the pointer on it gives a hover text (why it is disabled, or what it
// does) for the country view's message box.
class CDlgEditSelBattleFieldInfo : public CEmbeddedDialog {
public:
    static constexpr int32_t kOutputId = 0x10000000;
    static constexpr size_t kHoverTextSize = 256;

    CDlgEditSelBattleFieldInfo();
    bool OnInitDialog() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    // The entry's country number (its country byte + 1) and its name, as plain text.
    void ShowEntry(const SBattleFieldData& record);
    void SetHint(const std::string& text) { SetPaneText("TXT_HINT", text.c_str()); }
    // Empty while the pointer is not on Output.
    const std::string& GetHoverText() const { return m_hoverText; }
    int32_t Step();

protected:
    void ApplyEnables(bool) override {}
    void BeforeInput() override;

private:
    std::string m_hoverText;
};

// The battlefields a country can take (slot 132 EDIT_COUNTRY_LIST): every entry of the country editor's
// battlefield table that belongs to the country, in table order, the first one selected. A header click is
// remembered and reorders nothing: the rows keep the table's order.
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
    // The header last clicked (-1 none yet).
    int32_t HeaderColumn() const { return m_list.headerColumn; }

protected:
    void ApplyEnables(bool) override {}

private:
    class CList : public CEditBattleFieldListCtrl {
    public:
        int32_t headerColumn = -1;
        bool OnHeaderClick(int32_t column) override {
            headerColumn = column;
            return true;
        }
    };
    CList m_list;
    int32_t m_chosen = -1;
};
