#pragma once
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SGameRecordTables;

// The influence picker (slot 121): the scenario's influences, one row each; selecting a row picks it, Back
// or a right click picks none. Run modally it ends with the list's id when an influence was picked.
// A header click sorts by that column (the same header again turns the order round); the rows of the
// current influence and of influences whose ruler governs a country stand out.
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
    // The influence whose rows stand out (-1 none) and the rewrite of every row's texts and colour.
    void SetCurrentInfluence(int32_t influence) { m_current = influence; }
    void RefreshRows();
    // Colours the rows for a country (mark-up colour 14 for the influences that matter to it, else 0): its
    // owner, or for an unowned country every influence that owns a country. RefreshRows then decides the
    // final colours. SetColourCountry has it done at every fill (kNone: not at all).
    void ColourForCountry(uint8_t country);
    void SetColourCountry(uint8_t country) { m_colourCountry = country; }
    // Whether a row stands out: its influence is the current one or its ruler is a governor.
    bool IsRowHighlighted(int32_t row) const;
    // The text colour of a mark-up colour code (1 plain, 14 standing out); without one the rows keep theirs.
    void SetMarkupColours(std::function<uint32_t(int32_t)> colours) { m_colours = std::move(colours); }
    // The influences of the rows in their order now.
    std::vector<uint8_t> RowInfluences() const;
    // The picked influence's number, kNone when none was picked.
    uint8_t GetChosenInfluenceId() const { return m_chosen; }
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }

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
    void OnRowSelected();
    void SortBy(int32_t column);
    static int CompareRows(uint32_t a, uint32_t b, intptr_t context);

    const SGameRecordTables& m_tables;
    CList m_list;
    std::vector<uint8_t> m_rows;
    uint8_t m_chosen = kNone;
    int32_t m_current = -1;
    uint8_t m_colourCountry = kNone;
    int32_t m_sortColumn = -1;
    bool m_descending = false;
    std::function<uint32_t(int32_t)> m_colours;
};
