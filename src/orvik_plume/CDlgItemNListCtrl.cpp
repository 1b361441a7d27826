/*
 * Finds the panes of a multi-column list by name, then on each input pass turns the mouse state
 * into list events and paints the model onto those panes. Create has to succeed first, because
 * drawing and hit testing go through the pane names it stores; Bind then gives the model its row
 * buffers and links the item to its wrapper. OnInput measures the panes, hands the rectangles to
 * the input rules and redraws last, so a change that a handler makes to the model shows in the
 * same pass. The draw methods take contents from the model and looks from the input object.
 */
#include "orvik_plume/CDlgItemNListCtrl.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CellText.h"
#include "orvik_plume/CListItemEvents.h"
#include "orvik_plume/CListPaneReader.h"
#include "orvik_plume/CNListCtrl.h"
#include "orvik_plume/CSlotPaneTree.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"
#include "orvik_plume/TextListPanes.h"
#include "platform/base/Clock.h"

#include <algorithm>

namespace orvik_plume {

namespace {

// The N-list's extra events go to the dialog too.
class CItemEvents : public CListItemEvents<CDlgItemNListCtrl, INListEvents> {
public:
    using CListItemEvents::CListItemEvents;
    void NotifyListHover(int32_t row) override { m_item.NotifyListHover(m_dialog, row); }
    void NotifyListFocus() override { m_item.NotifyListFocus(m_dialog); }
    void NotifyPosChange(int32_t top) override { m_item.NotifyPosChange(m_dialog, top); }
    void NotifyMarkClick() override { m_item.NotifyMarkClick(m_dialog); }
};

}  // namespace

// Style 0 is the starting skin; Create replaces it only when the convention gives a style other
// than 0.
CDlgItemNListCtrl::CDlgItemNListCtrl() : CDlgItemBase(DLGITEM_NLIST) { GetNListSkin(0, &m_skin); }

// The wrapper hears of the end while its m_item still points here, and only then loses the
// pointer, so it is not left holding a destroyed item.
CDlgItemNListCtrl::~CDlgItemNListCtrl() {
    if (m_wrapper != nullptr) {
        m_wrapper->OnDestroyList();
        m_wrapper->m_item = nullptr;
    }
}

bool CDlgItemNListCtrl::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id))
        return false;
    m_convention = ResolveNListConvention(pane.name.c_str(), slot == kSelectMapMultipleSlot);
    const CSlotPaneTree tree(slot);
    const SNListPanes panes = FindNListPanes(m_convention, tree);
    // Failing here leaves the stored pane names as they were, because the lists are cleared only
    // further down.
    if (!panes.ok)
        return false;
    if (m_convention.skinStyle != 0)
        GetNListSkin(m_convention.skinStyle, &m_skin);
    // The lists are emptied first so that a repeated Create does not append to old names. Arrows
    // go in two per header, so header h owns entries 2h and 2h + 1, which is how DrawHeaders finds
    // them.
    m_headers.clear();
    m_headerArrows.clear();
    m_headerMoving.clear();
    for (int32_t h = 0; h < panes.headerCount; ++h) {
        m_headers.push_back(tree.Name(panes.headers[h]));
        m_headerMoving.push_back(CPressedOffset::MovingPanes(tree, panes.headers[h]));
        for (int32_t k = 0; k < 2; ++k)
            m_headerArrows.push_back(tree.Name(tree.Child(panes.headers[h], k)));
    }
    m_rows.clear();
    for (int32_t r = 0; r < panes.rowCount; ++r) {
        SRowPanes row;
        row.row = tree.Name(panes.rows[r]);
        row.group = tree.Name(panes.cellGroups[r]);
        // With a check column, the row's first two children are the check box frame and its mark.
        // Without one both names stay empty, and DrawRow takes an empty frame name to mean that
        // there is no check box.
        if (panes.checkColumn && tree.ChildCount(panes.rows[r]) >= 2) {
            row.frame = tree.Name(tree.Child(panes.rows[r], 0));
            row.mark = tree.Name(tree.Child(panes.rows[r], 1));
        }
        for (int32_t k = 0; k < tree.ChildCount(panes.cellGroups[r]); ++k)
            row.cells.push_back(tree.Name(tree.Child(panes.cellGroups[r], k)));
        // Child index of the first extra cell: one child is skipped, and two more when there is a
        // check column. With a check column that is child 3, so in mark mode the button is child 3
        // and the mark cell child 4.
        const int32_t extra = (panes.checkColumn ? 2 : 0) + 1;
        row.moving = CPressedOffset::MovingPanes(tree, panes.rows[r]);
        if (m_convention.extraCells > 0 && m_convention.markMode) {
            row.markMoving = CPressedOffset::MovingPanes(tree, tree.Child(panes.rows[r], extra));
            row.markButton = tree.Name(tree.Child(panes.rows[r], extra));
            row.markCell = tree.Name(tree.Child(panes.rows[r], extra + 1));
        } else if (m_convention.extraCells > 0) {
            // Outside mark mode only the last extra cell is used: with a check column and two
            // extra cells, 3 + 2 - 1 gives child 4.
            row.extraColour = tree.Name(tree.Child(panes.rows[r], extra + m_convention.extraCells - 1));
        }
        // The colour pane sits one level deeper, inside the first cell, so the group must have a
        // cell before its child is asked for.
        if (m_convention.colourCells > 0 && tree.ChildCount(panes.cellGroups[r]) > 0)
            row.colourCell = tree.Name(tree.Child(tree.Child(panes.cellGroups[r], 0), 0));
        m_rows.push_back(std::move(row));
    }
    m_checkAll = panes.checkColumn ? tree.Name(panes.checkAll) : std::string();
    m_up = tree.Name(panes.up);
    m_down = tree.Name(panes.down);
    m_thumb = tree.Name(panes.thumb);
    m_pageArea = tree.Name(panes.pageArea);
    // The number of rows in view comes from the layout and not from the data; scrolling and the
    // thumb's length in the model rest on it.
    m_model.SetVisibleRowCount(panes.rowCount);
    for (int32_t h = 0; h < panes.headerCount; ++h)
        m_model.InsertColumn();
    if (m_convention.markMode)
        m_model.SetMarkMask(1);
    if (m_convention.focusStartsAtZero)
        m_model.SetCurSel(0);
    // Old sort marks go before the redraw, since DrawHeaders picks the arrows to show from the
    // sort state.
    m_input.Headers().ClearSortMarks();
    RedrawAll();
    return true;
}

// The link to the wrapper is made even when the buffers cannot be had, so the result tells only
// about the memory. Both directions are set here: the destructor clears the wrapper's pointer, and
// Unbind clears this one.
bool CDlgItemNListCtrl::Bind(CNListCtrl* wrapper, int32_t capacity) {
    const bool allocated = m_model.Allocate(capacity);
    m_wrapper = wrapper;
    if (wrapper != nullptr)
        wrapper->m_item = this;
    RedrawAll();
    return allocated;
}

// Only the wrapper bound at present can break the link; a late call from an earlier one leaves the
// newer binding in place.
void CDlgItemNListCtrl::Unbind(CNListCtrl* wrapper) {
    if (m_wrapper == wrapper)
        m_wrapper = nullptr;
}

// Reads the pane rectangles anew on each call, so hit tests follow panes that have moved. False
// means that there is no rectangle service, and the caller must not use the geometry.
bool CDlgItemNListCtrl::BuildGeometry(SNListGeometry* g) const {
    IListPaneRects* rects = GetListPaneRects();
    if (rects == nullptr)
        return false;
    const CListPaneReader panes(*rects, m_slot);
    panes.Get(m_pane, &g->item);
    // Both limits are needed: the layout may have fewer rows than the geometry has places for, or
    // more.
    for (size_t r = 0; r < m_rows.size() && r < CNListModel::kMaxVisibleRows; ++r) {
        panes.Get(m_rows[r].row, &g->rows[r]);
        panes.Get(m_rows[r].markButton, &g->marks[r]);
    }
    panes.Get(m_up, &g->up);
    panes.Get(m_down, &g->down);
    panes.Get(m_pageArea, &g->pageArea);
    // The thumb's height is read once, -1 meaning not yet. DrawScroller scales the thumb to show
    // the share of rows in view, and it builds the geometry before it does so; a height read again
    // later could include that scale.
    if (m_thumbHeight < 0) {
        SListRect thumb;
        panes.Get(m_thumb, &thumb);
        m_thumbHeight = thumb.height;
    }
    g->thumbPaneHeight = m_thumbHeight;
    panes.GetHeaders(m_headers, m_checkAll, m_convention.lastHeaderClickable, &g->header);
    return true;
}

// Without a mouse state or a geometry the pass ends here, with no events and no redraw.
void CDlgItemNListCtrl::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr)
        return;
    SNListGeometry geometry;
    if (!BuildGeometry(&geometry))
        return;
    SNListPass pass;
    pass.x = mouse->x;
    pass.y = mouse->y;
    // The clamp keeps the cast within the edge values 0 to 3: a 7 would become 3, and a negative
    // number 0.
    pass.left = static_cast<EButtonEdge>(std::clamp(mouse->left, 0, 3));
    pass.wheelDelta = ListWheelDelta();
    int64_t ticks = 0;
    int64_t frequency = 0;
    // Multiplying before dividing keeps the milliseconds: at 10,000,000 ticks a second, 25,000
    // ticks give 2 ms, where dividing first would give 0. If the clock gives no usable answer,
    // nowMs keeps its initial value.
    if (platform::QueryPerformanceCounter(&ticks) && platform::QueryPerformanceFrequency(&frequency) && frequency > 0)
        pass.nowMs = static_cast<uint64_t>(ticks) * 1000u / static_cast<uint64_t>(frequency);
    CItemEvents events(*this, dialog, mouse);
    m_input.OnInput(geometry, pass, events);
    RedrawAll();
}

// Paints the whole list without tracking what changed, so code that alters several things in the
// model needs just one call afterwards.
void CDlgItemNListCtrl::RedrawAll() {
    for (size_t r = 0; r < m_rows.size(); ++r)
        DrawRow(static_cast<int32_t>(r));
    DrawScroller();
    DrawHeaders();
    DrawPressedOffset();
}

void CDlgItemNListCtrl::DrawPressedOffset() {
    // The part held down under the pointer: a row (not while drag-selecting, where rows only mark what the
    // drag passes), a mark button or a header.
    constexpr int32_t kMarkKeys = 100, kHeaderKeys = 200;
    // At most one part is held: the loops stop at the first match, rows before headers. The key
    // tells parts apart: row 3 is 3, its mark button 103 and header 2 is 202. The bases keep these
    // ranges separate while there are fewer than 100 rows.
    int32_t key = CPressedOffset::kNone;
    const std::vector<std::string>* moving = nullptr;
    for (size_t r = 0; r < m_rows.size() && key == CPressedOffset::kNone; ++r) {
        const auto row = static_cast<int32_t>(r);
        if (!m_model.IsCheckSelect() && m_input.GetRowLook(row) == EListLook::Pressed) {
            key = row;
            moving = &m_rows[r].moving;
        } else if (!m_rows[r].markButton.empty() && m_input.GetMarkLook(row) == EListLook::Pressed) {
            key = kMarkKeys + row;
            moving = &m_rows[r].markMoving;
        }
    }
    for (size_t h = 0; h < m_headerMoving.size() && key == CPressedOffset::kNone; ++h)
        if (m_input.Headers().GetLook(static_cast<int32_t>(h)) == EListLook::Pressed) {
            key = kHeaderKeys + static_cast<int32_t>(h);
            moving = &m_headerMoving[h];
        }
    // When nothing is held, Follow gets kNone and this empty list, so there is no null pointer to
    // dereference.
    static const std::vector<std::string> kNothing;
    m_pressedOffset.Follow(Host(), m_slot, key, moving != nullptr ? *moving : kNothing);
}

void CDlgItemNListCtrl::DrawRow(int32_t visibleRow) {
    IFrameworkHost& host = Host();
    const SRowPanes& panes = m_rows[visibleRow];
    // A row pane shows the model row at its own index plus the top index: with top 5, pane 2 shows
    // row 7. Past the last row the result is null, and the pane is still written, which wipes the
    // text left from before a scroll or a deletion.
    const CNListModel::S_ITEM* row = m_model.GetRow(m_model.GetTopIndex() + visibleRow);
    IListTextServices* services = GetListTextServices();
    for (size_t k = 0; k < panes.cells.size(); ++k) {
        const auto column = static_cast<int32_t>(k);
        const char* text = row != nullptr && column < CNListModel::kMaxColumns ? row->texts[column] : "";
        const char* cell = panes.cells[k].c_str();
        int32_t width = 0, height = 0;
        // Fitting to one line needs a measuring service, some text and a known pane width. If one
        // of them is lacking, the text goes to the pane as it is.
        if (services != nullptr && *text != '\0' && host.GetPaneSize(m_slot, cell, &width, &height)) {
            const int32_t slot = m_slot;
            const std::string line = OneLineCellText(text, width, [services, slot, cell](const char* part) {
                return services->MeasureTextWidth(slot, cell, part);
            });
            host.SetPaneText(m_slot, cell, line.c_str());
        } else {
            host.SetPaneText(m_slot, cell, text);
        }
        if (row != nullptr)
            host.SetPaneColour(m_slot, cell, row->textColour);
    }
    // A pane without a model row keeps the normal look, so pointing at the empty part of the list
    // lights nothing.
    const EListLook look = row != nullptr ? m_input.GetRowLook(visibleRow) : EListLook::Normal;
    const bool selected = row != nullptr && (row->state & kListStateSelected) != 0;
    // The chosen row stays lit while the pointer rests on it (it only shows pressed while pressed): the
    // click that chose it leaves the pointer there.
    EListLook shown = look;
    if (selected && look != EListLook::Pressed)
        shown = EListLook::Selected;
    if (!panes.group.empty()) {
        // The convention's own texture wins, and 0 there means to take the skin's. Looks numbered
        // 4 and up use entry 0, which keeps the index within the first four entries.
        const int32_t own = m_convention.rowTextures[static_cast<int32_t>(shown) < 4 ? static_cast<int32_t>(shown) : 0];
        const int32_t texture = own != 0 ? own : m_skin.row.For(shown);
        host.SetPaneTextureById(m_slot, panes.group.c_str(), static_cast<uint32_t>(texture), false);
    }
    if (!panes.frame.empty()) {
        // An empty row offers nothing to tick: its check box goes with its text.
        host.ShowPane(m_slot, panes.frame.c_str(), row != nullptr, true);
        host.SetPaneTextureById(m_slot, panes.frame.c_str(), static_cast<uint32_t>(m_skin.checkBox.For(shown)), false);
        // The tick follows the row's selected state; the mark bits are separate and show in the
        // mark cell.
        host.ShowPane(m_slot, panes.mark.c_str(), selected, true);
    }
    DrawExtraCells(visibleRow, row);
}

// An empty pane name means that the list has no such part, as Create decided. The button, mark
// cell and second colour cell are hidden on an empty row, so their look is set only when there is
// a row.
void CDlgItemNListCtrl::DrawExtraCells(int32_t visibleRow, const CNListModel::S_ITEM* row) {
    IFrameworkHost& host = Host();
    const SRowPanes& panes = m_rows[visibleRow];
    for (const std::string* cell : {&panes.markButton, &panes.markCell, &panes.extraColour})
        if (!cell->empty())
            host.ShowPane(m_slot, cell->c_str(), row != nullptr, true);
    if (!panes.markButton.empty() && row != nullptr)
        host.SetPaneTextureById(m_slot, panes.markButton.c_str(),
                                static_cast<uint32_t>(m_skin.mark.For(m_input.GetMarkLook(visibleRow))), false);
    if (!panes.markCell.empty() && row != nullptr) {
        // One shared bit is enough: bits 6 with mask 2 give on, bits 6 with mask 1 give off.
        // Create sets the mask to 1 in mark mode.
        const bool on = (row->markBits & m_model.GetMarkMask()) != 0;
        host.SetPaneTextureById(m_slot, panes.markCell.c_str(),
                                static_cast<uint32_t>(on ? m_skin.markCellOn : m_skin.markCellOff), false);
    }
    if (!panes.extraColour.empty() && row != nullptr)
        host.SetPaneColour(m_slot, panes.extraColour.c_str(), STextListPanes::CellColour(row->secondColourIndex));
    // Unlike the other extra cells, this pane stays shown without a row or a colour; it is then
    // painted with colour 0, which also replaces the colour of the row shown there before.
    if (!panes.colourCell.empty()) {
        const bool coloured = row != nullptr && row->colourIndex != CNListModel::kNoColour;
        host.SetPaneColour(m_slot, panes.colourCell.c_str(), coloured ? STextListPanes::CellColour(row->colourIndex) : 0);
        host.ShowPane(m_slot, panes.colourCell.c_str(), true, true);
    }
}

void CDlgItemNListCtrl::ShowColumnRange(int32_t first, int32_t last) {
    IFrameworkHost& host = Host();
    // Columns 0 and below pass whatever the range. Cells are shifted by the fixed cells and
    // headers are not: with one fixed cell and range 2 to 3, cell 3 counts as column 2 and shows,
    // cell 5 counts as 4 and is hidden, and cell 1 counts as 0 and stays.
    auto inRange = [first, last](int32_t column) { return column <= 0 || (column >= first && column <= last); };
    for (size_t h = 1; h < m_headers.size(); ++h)
        host.ShowPane(m_slot, m_headers[h].c_str(), inRange(static_cast<int32_t>(h)), true);
    for (const SRowPanes& panes : m_rows)
        for (size_t k = 1; k < panes.cells.size(); ++k)
            host.ShowPane(m_slot, panes.cells[k].c_str(),
                          inRange(static_cast<int32_t>(k) - m_convention.fixedCells), true);
}

void CDlgItemNListCtrl::DrawScroller() {
    IFrameworkHost& host = Host();
    // A list whose rows all fit hides its scroller; the offset below is then 0 and the scale 1, so
    // the thumb is back at its start when scrolling begins again.
    const bool shown = m_model.Scrolls();
    for (const std::string* pane : {&m_up, &m_down, &m_thumb, &m_pageArea})
        if (!pane->empty())
            host.ShowPane(m_slot, pane->c_str(), shown, true);
    host.SetPaneTextureById(m_slot, m_up.c_str(), static_cast<uint32_t>(m_skin.up.For(m_input.GetUpLook())), false);
    host.SetPaneTextureById(m_slot, m_down.c_str(), static_cast<uint32_t>(m_skin.down.For(m_input.GetDownLook())),
                            false);
    // The thumb follows the top row: moved down (layout y grows upwards) by its offset in the page area.
    SNListGeometry geometry;
    int32_t offset = 0;
    if (shown && BuildGeometry(&geometry))
        offset = m_input.ThumbRect(geometry).y - geometry.pageArea.y;
    // The host moves a pane by a difference, so only the change since the last draw is passed:
    // from 30 to 50 it is -20. m_thumbOffset must match what was really applied, or the thumb
    // would drift a little with each redraw.
    if (offset != m_thumbOffset && !m_thumb.empty()) {
        host.MovePaneTranslation(m_slot, m_thumb.c_str(), 0.0f, static_cast<float>(m_thumbOffset - offset));
        m_thumbOffset = offset;
    }
    // Its length shows the share of the rows in view, as its hit test takes it.
    if (!m_thumb.empty())
        host.SetPaneScale(m_slot, m_thumb.c_str(), 1.0f,
                          shown ? m_model.ThumbScale(static_cast<float>(geometry.pageArea.height)) : 1.0f);
}

void CDlgItemNListCtrl::DrawHeaders() {
    IFrameworkHost& host = Host();
    const CListHeaderInput& headers = m_input.Headers();
    for (size_t h = 0; h < m_headers.size(); ++h) {
        const auto index = static_cast<int32_t>(h);
        host.SetPaneTextureById(m_slot, m_headers[h].c_str(),
                                static_cast<uint32_t>(m_skin.header.For(headers.GetLook(index))), false);
        if (!m_convention.headersNeedTwoChildren)
            continue;
        // State 1 shows the header's first arrow, 2 the second, and other values neither. Header 3
        // uses entries 6 and 7.
        const int32_t state = headers.GetSortState(index);
        host.ShowPane(m_slot, m_headerArrows[2 * h].c_str(), state == 1, true);
        host.ShowPane(m_slot, m_headerArrows[2 * h + 1].c_str(), state == 2, true);
    }
}

}  // namespace orvik_plume
