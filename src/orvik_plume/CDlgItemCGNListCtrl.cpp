/*
 * Shows a scrolling grid of tiles, as check rows, faces or items, on panes that already exist in
 * the layout. Create reads the pane tree into m_tiles, the header names and the scroller parts,
 * and sizes m_model to match; Bind then allocates the entries and links the CCGNListCtrl wrapper.
 * On each input pass BuildGeometry gathers the pane rectangles, m_input works out what the mouse
 * did and reports through CTileEvents, and RedrawAll writes the model and the looks back to the
 * panes. Pane moves are relative, so the thumb offset already applied is remembered between
 * redraws.
 */
#include "orvik_plume/CDlgItemCGNListCtrl.h"

#include "orvik_plume/CCGNListCtrl.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CListItemEvents.h"
#include "orvik_plume/CListPaneReader.h"
#include "orvik_plume/CSlotPaneTree.h"
#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvik_plume {

namespace {

using CTileEvents = CListItemEvents<CDlgItemCGNListCtrl>;

// Twelve characters are compared however long the prefix is: "CGNLIST_KING" is matched whole,
// while "CGNLIST_TWITTER_CHK" matches on "CGNLIST_TWIT".
bool NameStarts(const std::string& name, const char* prefix12) { return std::strncmp(name.c_str(), prefix12, 12) == 0; }

}  // namespace

CDlgItemCGNListCtrl::CDlgItemCGNListCtrl() : CDlgItemBase(DLGITEM_CGNLIST) {}

CDlgItemCGNListCtrl::~CDlgItemCGNListCtrl() {
    // The layout outlives the dialog: the thumb goes back to the bar's top, where the next list over the same
    // layout starts counting its moves from.
    if (m_thumbOffset != 0 && !m_thumb.empty())
        Host().MovePaneTranslation(m_slot, m_thumb.c_str(), 0.0f, static_cast<float>(m_thumbOffset));
    // The wrapper is told while its m_item still points here. The pointer is then cleared so that
    // it does not outlast the item.
    if (m_wrapper != nullptr) {
        m_wrapper->OnDestroyList();
        m_wrapper->m_item = nullptr;
    }
}

bool CDlgItemCGNListCtrl::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id))
        return false;
    // The pane's name decides the style and how many tiles make one line: one check row, three
    // faces or six items. A name with none of these beginnings makes Create fail.
    int32_t perLine = 0;
    if (NameStarts(pane.name, "CGNLIST_TWITTER_CHK")) {
        m_style = STYLE_CHECKS;
        perLine = 1;
    } else if (NameStarts(pane.name, "CGNLIST_KING")) {
        m_style = STYLE_FACES;
        perLine = 3;
    } else if (NameStarts(pane.name, "CGNLIST_ITEM")) {
        m_style = STYLE_ITEMS;
        perLine = 6;
    } else {
        return false;
    }
    const CSlotPaneTree tree(slot);
    char name[32];
    m_headers.clear();
    m_headerMoving.clear();
    const int32_t heads = tree.Find("CGNLIST_HEADS", IListPaneTree::kNone);
    // Headers are numbered from "CGNLIST_HEAD_000" and the search stops at the first gap or after
    // 16. Each one found adds a model column, and m_headers and m_headerMoving share the same
    // index.
    for (int32_t h = 0; heads != IListPaneTree::kNone && h < 16; ++h) {
        std::snprintf(name, sizeof name, "%s_HEAD_%03d", "CGNLIST", static_cast<int>(h));
        const int32_t head = tree.Find(name, heads);
        if (head == IListPaneTree::kNone)
            break;
        m_headers.push_back(name);
        m_headerMoving.push_back(CPressedOffset::MovingPanes(tree, head));
        m_model.InsertColumn();
    }
    const int32_t checkAll = tree.Find("CGNLIST_CKBOX", IListPaneTree::kNone);
    m_checkAll = checkAll != IListPaneTree::kNone ? tree.Name(checkAll) : std::string();
    // Check rows are looked up inside their own container, while the other styles search with no
    // parent. If the container is missing, the loop below stops at once and Create fails for want
    // of tiles.
    const int32_t rows = m_style == STYLE_CHECKS ? tree.Find("CGNLIST_ROWS", IListPaneTree::kNone) : IListPaneTree::kNone;
    m_tiles.clear();
    for (int32_t k = 0; k < CTileGridModel::kMaxPageSize; ++k) {
        std::snprintf(name, sizeof name, "%s_ROW_%03d", "CGNLIST", static_cast<int>(k));
        int32_t tile = tree.Find(name, rows);
        if (tile == IListPaneTree::kNone || (m_style == STYLE_CHECKS && rows == IListPaneTree::kNone))
            break;
        STilePanes panes;
        if (m_style == STYLE_CHECKS) {
            // In the check style the named row is just a holder: its first child is the tile, and
            // that tile's children 0 to 3 are the texts, the check cell, the numbered mark and the
            // plain mark.
            tile = tree.Child(tile, 0);
            if (tile == IListPaneTree::kNone)
                return false;
            panes.texts = tree.Name(tree.Child(tile, 0));
            panes.checkCell = tree.Name(tree.Child(tile, 1));
            panes.numberedMark = tree.Name(tree.Child(tile, 2));
            panes.plainMark = tree.Name(tree.Child(tile, 3));
        } else {
            // Face and item tiles must have exactly two children, a text box and then something
            // that is not one. Another shape makes Create fail instead of drawing into the wrong
            // panes.
            if (tree.ChildCount(tile) != 2 || tree.Kind(tree.Child(tile, 0)) != IListPaneTree::EKind::TextBox ||
                tree.Kind(tree.Child(tile, 1)) == IListPaneTree::EKind::TextBox)
                return false;
            const int32_t textChild = m_checkAll.empty() ? 0 : 2;
            panes.texts = tree.Name(tree.Child(tile, textChild));
            panes.picture = tree.Name(tree.Child(tile, 1));
        }
        panes.tile = tree.Name(tile);
        panes.moving = CPressedOffset::MovingPanes(tree, tile);
        const int32_t texts = tree.Find(panes.texts.c_str(), IListPaneTree::kNone);
        // The cells are kept in child order, and DrawTile fills cell c from column c.
        for (int32_t c = 0; c < tree.ChildCount(texts); ++c)
            panes.textCells.push_back(tree.Name(tree.Child(texts, c)));
        m_tiles.push_back(std::move(panes));
    }
    // A grid with no tiles has nothing to draw or page through, so it is refused before the model
    // gets its page size.
    if (m_tiles.empty())
        return false;
    const int32_t scroller = tree.Find("CGNLIST_SCROLLER", IListPaneTree::kNone);
    // The scroller parts carry a different prefix by style: the up arrow is "CGNLIST_UP" for check
    // rows and "NLIST_UP" for faces and items. Without a scroller the names stay empty, and the
    // drawing code skips empty names.
    const char* prefix = m_style == STYLE_CHECKS ? "CGNLIST" : "NLIST";
    auto find = [&](const char* part) {
        std::snprintf(name, sizeof name, "%s_%s", prefix, part);
        return scroller != IListPaneTree::kNone ? tree.Name(tree.Find(name, scroller)) : std::string();
    };
    m_up = find("UP");
    m_down = find("DOWN");
    m_thumb = find("BLOCK");
    m_bar = find("BLOCK_BASE");
    // Must come before RedrawAll, which asks the model which entry belongs to each tile. Twelve
    // face tiles give SetPageGeometry(12, 3).
    m_model.SetPageGeometry(static_cast<int32_t>(m_tiles.size()), perLine);
    m_input.Headers().ClearSortMarks();
    RedrawAll();
    return true;
}

// Nothing is redrawn here; the choice shows at the next RedrawAll.
void CDlgItemCGNListCtrl::SetNumberedMarks(bool numbered) { m_numbered = numbered; }

// Links item and wrapper in both directions. The result tells whether the allocation worked; the
// link is made and the tiles are redrawn in either case. A null wrapper leaves the item without
// one.
bool CDlgItemCGNListCtrl::Bind(CCGNListCtrl* wrapper, int32_t capacity) {
    const bool allocated = m_model.Allocate(capacity);
    m_wrapper = wrapper;
    if (wrapper != nullptr)
        wrapper->m_item = this;
    RedrawAll();
    return allocated;
}

void CDlgItemCGNListCtrl::Unbind(CCGNListCtrl* wrapper) {
    // A wrapper that is no longer the bound one must not cut the link of its successor.
    if (m_wrapper == wrapper)
        m_wrapper = nullptr;
}

// Returns false when no rectangle service is set, and OnInput then skips the whole pass.
bool CDlgItemCGNListCtrl::BuildGeometry(STileGridGeometry* g) const {
    IListPaneRects* rects = GetListPaneRects();
    if (rects == nullptr)
        return false;
    const CListPaneReader panes(*rects, m_slot);
    panes.Get(m_pane, &g->item);
    for (size_t k = 0; k < m_tiles.size(); ++k)
        panes.Get(m_tiles[k].tile, &g->tiles[k]);
    panes.Get(m_up, &g->up);
    panes.Get(m_down, &g->down);
    panes.Get(m_bar, &g->bar);
    // Measured once and kept, because RedrawAll scales the thumb later. RedrawAll calls this
    // before its SetPaneScale, so the stored height is the one from before the list's own scaling.
    if (m_thumbHeight < 0) {
        SListRect thumb;
        panes.Get(m_thumb, &thumb);
        m_thumbHeight = thumb.height;
    }
    g->thumbPaneHeight = m_thumbHeight;
    // Every header of the grid takes clicks while it is shown; a dialog hides those that do not apply.
    panes.GetHeaders(m_headers, m_checkAll, true, &g->header);
    // A hidden header gets an empty rectangle instead of being removed, so the remaining ones keep
    // their index and with it their column.
    for (int32_t h = 0; h < g->header.headerCount; ++h)
        if (!Host().IsPaneVisible(m_slot, m_headers[static_cast<size_t>(h)].c_str()))
            g->header.headers[h] = {};
    if (g->header.hasCheckAll && !Host().IsPaneVisible(m_slot, m_checkAll.c_str()))
        g->header.hasCheckAll = false;
    return true;
}

void CDlgItemCGNListCtrl::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    STileGridGeometry geometry;
    if (mouse == nullptr || !BuildGeometry(&geometry))
        return;
    STileGridPass pass;
    pass.x = mouse->x;
    pass.y = mouse->y;
    // The value is limited to 0-3 before the cast, so an odd button state cannot become an enum
    // value outside that range.
    pass.left = static_cast<EButtonEdge>(std::clamp(mouse->left, 0, 3));
    pass.wheelDelta = ListWheelDelta();
    CTileEvents events(*this, dialog, mouse);
    m_input.OnInput(geometry, pass, events);
    // Runs after the input has been handled, so the panes show this pass's selection, scrolling
    // and looks.
    RedrawAll();
}

void CDlgItemCGNListCtrl::RedrawAll() {
    IFrameworkHost& host = Host();
    for (size_t k = 0; k < m_tiles.size(); ++k)
        DrawTile(static_cast<int32_t>(k));
    // When the model does not scroll, both arrows, the thumb and the bar are hidden together.
    const bool shown = m_model.Scrolls();
    for (const std::string* pane : {&m_up, &m_down, &m_thumb, &m_bar})
        if (!pane->empty())
            host.ShowPane(m_slot, pane->c_str(), shown, true);
    if (!m_up.empty())
        host.SetPaneTextureById(m_slot, m_up.c_str(), static_cast<uint32_t>(m_skin.up.For(m_input.GetUpLook())), false);
    if (!m_down.empty())
        host.SetPaneTextureById(m_slot, m_down.c_str(), static_cast<uint32_t>(m_skin.down.For(m_input.GetDownLook())),
                                false);
    DrawPressedOffset();
    if (m_thumb.empty())
        return;
    // The thumb is drawn where its hit test finds it: moved down the bar (layout y grows upwards) with the
    // top line, and as long as the share of the lines in view.
    STileGridGeometry geometry;
    // Stays 0 when the list does not scroll or no geometry is available, which brings the thumb
    // back to the top of the bar.
    int32_t offset = 0;
    if (shown && BuildGeometry(&geometry))
        offset = m_input.ThumbRect(geometry).y - geometry.bar.y;
    if (offset != m_thumbOffset) {
        // The host moves by a difference, so the old offset is subtracted out. Going from 10 to 25
        // gives 10 - 25 = -15, which is 15 down.
        host.MovePaneTranslation(m_slot, m_thumb.c_str(), 0.0f, static_cast<float>(m_thumbOffset - offset));
        m_thumbOffset = offset;
    }
    host.SetPaneScale(m_slot, m_thumb.c_str(), 1.0f, shown ? m_model.ThumbScale() : 1.0f);
}

void CDlgItemCGNListCtrl::DrawPressedOffset() {
    // The tile held down, or else a header held down.
    constexpr int32_t kHeaderKeys = 100;
    // A held tile comes first; the header loop runs just while no key has been chosen. With
    // nothing held, Follow gets kNone and an empty list.
    int32_t key = CPressedOffset::kNone;
    const std::vector<std::string>* moving = nullptr;
    const int32_t pane = m_input.GetPressedPane();
    if (m_input.HasPressOffset() && pane >= 0 && static_cast<size_t>(pane) < m_tiles.size()) {
        key = pane;
        moving = &m_tiles[static_cast<size_t>(pane)].moving;
    }
    for (size_t h = 0; h < m_headerMoving.size() && key == CPressedOffset::kNone; ++h)
        if (m_input.Headers().GetLook(static_cast<int32_t>(h)) == EListLook::Pressed) {
            // Header keys start at 100 to keep them apart from tile keys: header 3 is 103, tile 3
            // is 3. Tile indexes therefore have to stay below 100.
            key = kHeaderKeys + static_cast<int32_t>(h);
            moving = &m_headerMoving[h];
        }
    static const std::vector<std::string> kNothing;
    m_pressedOffset.Follow(Host(), m_slot, key, moving != nullptr ? *moving : kNothing);
}

void CDlgItemCGNListCtrl::DrawTilePicture(const STilePanes& panes, const CTileGridModel::S_ITEM* tile) {
    if (panes.picture.empty())
        return;
    // A tile without an entry gets the empty picture of its style, so the picture of an entry that
    // has scrolled away does not linger.
    if (tile == nullptr) {
        const int32_t empty = m_style == STYLE_FACES ? kEmptyFaceTilePicture : kEmptyItemTilePicture;
        Host().SetPaneTextureById(m_slot, panes.picture.c_str(), static_cast<uint32_t>(empty), false);
        return;
    }
    IListTextServices* services = GetListTextServices();
    // Without the text services the picture pane is left as it was.
    if (services == nullptr)
        return;
    if (m_style == STYLE_ITEMS)
        services->ShowItemPicture(m_slot, panes.picture.c_str(), tile->image);
    else if (m_style == STYLE_FACES)
        services->ShowGeneralFace(m_slot, panes.picture.c_str(), tile->image);
}

void CDlgItemCGNListCtrl::DrawTile(int32_t pane) {
    IFrameworkHost& host = Host();
    const STilePanes& panes = m_tiles[pane];
    // The pane number counts from the top of the visible page, and the model turns it into an
    // entry index. Where there is no entry, GetTile gives null and the tile is drawn blank with
    // the normal look.
    const int32_t index = m_model.RowToIndex(pane);
    const CTileGridModel::S_ITEM* tile = m_model.GetTile(index);
    const bool selected = tile != nullptr && (tile->state & kListStateSelected) != 0;
    EListLook look = tile != nullptr ? m_input.GetTileLook(pane) : EListLook::Normal;
    // Selection replaces just the normal look, so another look coming from the input still shows
    // on a selected tile.
    if (look == EListLook::Normal && selected)
        look = EListLook::Selected;
    for (size_t c = 0; c < panes.textCells.size(); ++c) {
        // Cells beyond the model's column count are blanked, as are all cells of a tile without an
        // entry.
        const bool has = tile != nullptr && c < static_cast<size_t>(m_model.GetColumnCount());
        host.SetPaneText(m_slot, panes.textCells[c].c_str(), has ? tile->texts[c] : "");
    }
    if (m_style != STYLE_CHECKS) {
        host.SetPaneTextureById(m_slot, panes.tile.c_str(), static_cast<uint32_t>(m_skin.tile.For(look)), false);
        DrawTilePicture(panes, tile);
        return;
    }
    // The check-mark list: the numbered label or the plain mark shows the selection.
    const std::string& mark = m_numbered ? panes.numberedMark : panes.plainMark;
    const std::string& other = m_numbered ? panes.plainMark : panes.numberedMark;
    // The mark not in use is hidden on each redraw, so switching with SetNumberedMarks leaves no
    // old mark behind.
    if (!other.empty())
        host.ShowPane(m_slot, other.c_str(), false, true);
    if (!mark.empty()) {
        host.ShowPane(m_slot, mark.c_str(), selected, true);
        if (m_numbered) {
            // A tile without an entry counts as order 0. When SelectionOrderMessage returns 0
            // there is no message to fetch, and the label is cleared.
            const int32_t message = SelectionOrderMessage(tile != nullptr ? tile->selectOrder : 0);
            host.SetPaneText(m_slot, mark.c_str(), message != 0 ? host.GetMessageText(message).c_str() : "");
        }
    }
    // The check cell and the text pane follow the same look but take their textures from separate
    // skin entries.
    if (!panes.checkCell.empty())
        host.SetPaneTextureById(m_slot, panes.checkCell.c_str(), static_cast<uint32_t>(m_skin.checkCell.For(look)),
                                false);
    if (!panes.texts.empty())
        host.SetPaneTextureById(m_slot, panes.texts.c_str(), static_cast<uint32_t>(m_skin.tile.For(look)), false);
}

}  // namespace orvik_plume
