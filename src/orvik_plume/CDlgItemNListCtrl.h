#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CNListInput.h"
#include "orvik_plume/CNListModel.h"
#include "orvik_plume/CPressedOffset.h"
#include "orvik_plume/ListSkins.h"
#include "orvik_plume/NListLayout.h"

#include <string>
#include <vector>

namespace orvik_plume {

class CNListCtrl;

// The N-list dialog item ("NLIST_" panes): finds its header, row and scroller panes by the convention its
// name selects, keeps the rows (CNListModel), runs the pointer rules (CNListInput) each pass and draws the
// visible rows onto the row panes.
class CDlgItemNListCtrl : public CDlgItemBase {
public:
    // The editor's multi-select map layout, where "NLIST_EDIT_KUNI" lists use the generic convention.
    static constexpr int32_t kSelectMapMultipleSlot = 159;

    CDlgItemNListCtrl();
    ~CDlgItemNListCtrl() override;

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    void SetSkinStyle(int32_t style) override { GetNListSkin(style, &m_skin); }
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    // Takes the row buffers and makes the wrapper the handler of events; false when the buffers cannot be
    // had (the list then holds no rows).
    bool Bind(CNListCtrl* wrapper, int32_t capacity);
    void Unbind(CNListCtrl* wrapper);
    CNListCtrl* GetWrapper() const { return m_wrapper; }

    CNListModel& Model() { return m_model; }
    const CNListModel& Model() const { return m_model; }
    CNListInput& Input() { return m_input; }
    const SNListConvention& Convention() const { return m_convention; }

    // Every row, the scroller and the headers drawn again from the model.
    void RedrawAll();
    // Headers 1 and up, and the row cells of those columns, are shown only within first-last; header 0 and
    // each row's first cell stay shown.
    void ShowColumnRange(int32_t first, int32_t last);

private:
    struct SRowPanes {
        std::string row;
        std::string group;
        std::string frame;
        std::string mark;
        std::vector<std::string> cells;
        // Mark mode: the mark button and the mark cell; otherwise the extra cell of the second colour index.
        std::string markButton;
        std::string markCell;
        std::string extraColour;
        // The colour pane of the influence lists (the first child of the row's first cell).
        std::string colourCell;
        // What moves while the row, or its mark button, is held down.
        std::vector<std::string> moving;
        std::vector<std::string> markMoving;
    };
    void DrawRow(int32_t visibleRow);
    void DrawExtraCells(int32_t visibleRow, const CNListModel::S_ITEM* row);
    void DrawScroller();
    void DrawHeaders();
    void DrawPressedOffset();
    bool BuildGeometry(SNListGeometry* geometry) const;

    CNListModel m_model;
    CNListInput m_input{m_model};
    SNListConvention m_convention;
    SNListSkin m_skin;
    CNListCtrl* m_wrapper = nullptr;
    std::vector<std::string> m_headers;
    std::vector<std::string> m_headerArrows;  // two per header
    std::vector<std::vector<std::string>> m_headerMoving;
    CPressedOffset m_pressedOffset;
    std::vector<SRowPanes> m_rows;
    std::string m_checkAll;
    std::string m_up;
    std::string m_down;
    std::string m_thumb;
    std::string m_pageArea;
    int32_t m_thumbOffset = 0;  // screen pixels the thumb was moved down from the page area's top
    mutable int32_t m_thumbHeight = -1;  // the thumb pane's own height, read before it was first scaled
};

}  // namespace orvik_plume
