/*
 * Chooses from a list pane's name how the list's panes are named and nested, then finds those
 * panes in the layout tree and checks their shape. ResolveNListConvention gives the convention
 * that FindNListPanes follows: headers come first, because their number fixes how many cells a row
 * must hold, then rows, the check-all box and the scroller. A generic convention goes to
 * FindGeneric, which checks much less. The first mismatch ends the search with a reason in error,
 * so ok has to be tested before the panes are used.
 */
#include "orvik_plume/NListLayout.h"

#include <cstdio>
#include <cstring>

namespace orvik_plume {

namespace {

bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// Works on a copy and sets only the scroller's parent, so settings made before it are kept.
SNListConvention Scrolled(SNListConvention c) {
    c.scrollerParent = "NLIST_SCROLL";
    return c;
}

// Starts from a fresh convention, so assigning the result drops whatever the caller had set
// before. A null base leaves the default name formats in force.
SNListConvention MusicList(const char* headerBase, const char* rowBase, const char* suffix) {
    SNListConvention c;
    c.headerBase = headerBase;
    c.rowBase = rowBase;
    c.extraCells = 2;
    c.scrollerSuffix = suffix;
    c.skinStyle = 1;
    c.markMode = true;
    return c;
}

// Pane names are short; a longer formatted name is refused rather than cut.
bool FormatName(char (&out)[96], const SNListConvention& c, bool header, int32_t index) {
    const char* base = header ? c.headerBase : c.rowBase;
    int written = 0;
    if (base != nullptr)
        written = std::snprintf(out, sizeof out, "%s_%02d", base, static_cast<int>(index));
    else
        written = std::snprintf(out, sizeof out, header ? c.headerFormat : c.rowFormat, static_cast<int>(index));
    // snprintf returns the length the whole name needs, so 96 or more means that it was cut.
    return written > 0 && static_cast<size_t>(written) < sizeof out;
}

// Panes found before the failure stay in the result; only ok and error tell that it is incomplete.
SNListPanes Fail(SNListPanes panes, const char* error) {
    panes.ok = false;
    panes.error = error;
    return panes;
}

bool FindScroller(const SNListConvention& c, const IListPaneTree& tree, SNListPanes& panes) {
    int32_t parent = IListPaneTree::kNone;
    if (c.scrollerParent != nullptr) {
        parent = tree.Find(c.scrollerParent, IListPaneTree::kNone);
        // A named parent that is missing has to fail here: passing kNone on would search the whole
        // layout instead.
        if (parent == IListPaneTree::kNone)
            return false;
    }
    // The two arrays run in step, so a name and its target must keep the same index.
    const char* names[4] = {"NLIST_UP", "NLIST_DOWN", "NLIST_BLOCK", "NLIST_BLOCK_BASE"};
    int32_t* found[4] = {&panes.up, &panes.down, &panes.thumb, &panes.pageArea};
    for (int i = 0; i < 4; ++i) {
        char name[96];
        // With the suffix "_SCENE" the first name becomes "NLIST_UP_SCENE".
        std::snprintf(name, sizeof name, "%s%s", names[i], c.scrollerSuffix);
        *found[i] = tree.Find(name, parent);
        if (*found[i] == IListPaneTree::kNone)
            return false;
    }
    return true;
}

SNListPanes FindGeneric(const IListPaneTree& tree) {
    SNListPanes panes;
    // A missing "NLIST_HEADS" only leaves the header count at 0, while a missing "NLIST_ROWS" ends
    // in the "no row panes" failure.
    const int32_t heads = tree.Find("NLIST_HEADS", IListPaneTree::kNone);
    const int32_t rows = tree.Find("NLIST_ROWS", IListPaneTree::kNone);
    char name[96];
    for (int32_t i = 0; heads != IListPaneTree::kNone && i < SNListPanes::kMaxHeaders; ++i) {
        std::snprintf(name, sizeof name, "NLIST_HEAD_%03d", static_cast<int>(i));
        const int32_t pane = tree.Find(name, heads);
        if (pane == IListPaneTree::kNone)
            break;
        panes.headers[panes.headerCount++] = pane;
    }
    for (int32_t i = 0; rows != IListPaneTree::kNone && i < SNListPanes::kMaxRows; ++i) {
        std::snprintf(name, sizeof name, "NLIST_ROW_%03d", static_cast<int>(i));
        const int32_t pane = tree.Find(name, rows);
        if (pane == IListPaneTree::kNone)
            break;
        // The first child is taken as the cell group, so a row needs at least one; its cells are
        // not compared with the headers.
        if (tree.ChildCount(pane) < 1)
            return Fail(panes, "a row has no cell group");
        panes.cellGroups[panes.rowCount] = tree.Child(pane, 0);
        panes.rows[panes.rowCount++] = pane;
    }
    if (panes.rowCount == 0)
        return Fail(panes, "no row panes");
    panes.checkAll = tree.Find("NLIST_CKBOX", IListPaneTree::kNone);
    // Here the layout itself decides on the check column, not the convention.
    panes.checkColumn = panes.checkAll != IListPaneTree::kNone;
    SNListConvention scroller;
    scroller.scrollerParent = "NLIST_SCROLLER";
    if (!FindScroller(scroller, tree, panes))
        return Fail(panes, "scroller panes missing");
    panes.ok = true;
    return panes;
}

}  // namespace

SNListConvention ResolveNListConvention(const char* paneName, bool inSelectMapMultiple) {
    SNListConvention c;
    if (paneName == nullptr)
        paneName = "";
    // The first matching prefix wins, so a longer name must be tested before a shorter one that it
    // starts with: "NLIST_SCENARIO_KUNSYU" comes before "NLIST_SCENARIO". The empty "NLIST_SAVE"
    // branch is needed too, as it keeps the defaults where the last branch would make the list
    // generic.
    if (StartsWith(paneName, "NLIST_KUNI")) {
        c.fixedCells = 1;
    } else if (StartsWith(paneName, "NLIST_BUSYOU")) {
        // The single-choice variant shares the prefix and differs only in having no check column.
        c.checkColumn = !StartsWith(paneName, "NLIST_BUSYOU_SINGLE");
    } else if (StartsWith(paneName, "NLIST_KUNSYU")) {
        c.checkColumn = !StartsWith(paneName, "NLIST_KUNSYU_SINGLE");
        c.extraCells = 2;
    } else if (StartsWith(paneName, "NLIST_SAVE")) {
    } else if (StartsWith(paneName, "NLIST_SCENARIO_KUNSYU")) {
        c = Scrolled(c);
        c.checkColumn = true;
        c.checkAllRequired = true;
    } else if (StartsWith(paneName, "NLIST_SCENARIO")) {
        c = Scrolled(c);
        c.fixedCells = 1;
    } else if (StartsWith(paneName, "NLIST_EDIT_KUNI") && !inSelectMapMultiple) {
        c = Scrolled(c);
        c.rowFormat = "NLIST_ROW_%03d";
        c.headersNeedTwoChildren = false;
        c.focusStartsAtZero = true;
        const int32_t textures[4] = {95, 98, 96, 99};
        std::memcpy(c.rowTextures, textures, sizeof textures);
    } else if (StartsWith(paneName, "NLIST_INFLUENCE")) {
        c = Scrolled(c);
        c.rowFormat = "NLIST_ROW_%03d";
        c.checkColumn = StartsWith(paneName, "NLIST_INFLUENCE_LIST_MUL");
        c.colourCells = 1;
    } else if (StartsWith(paneName, "NLIST_EDIT_ITEM")) {
        c = Scrolled(c);
        c.checkColumn = !StartsWith(paneName, "NLIST_EDIT_ITEM_SINGLE");
    } else if (StartsWith(paneName, "NLIST_EDIT_BGM_COUNTRY")) {
        c = MusicList("NLIST_HEAD_COUNTRY", "NLIST_ROW_COUNTRY", "_COUNTRY");
        // Set after MusicList, whose result replaces the whole convention.
        c.lastHeaderClickable = false;
    } else if (StartsWith(paneName, "NLIST_EDIT_BGM_SCENE")) {
        c = MusicList("NLIST_HEAD_SCENE", "NLIST_ROW_SCENE", "_SCENE");
    } else if (StartsWith(paneName, "NLIST_EDIT_BGM_PLAY")) {
        c = MusicList(nullptr, nullptr, "");
    } else {
        c.generic = true;
    }
    return c;
}

SNListPanes FindNListPanes(const SNListConvention& c, const IListPaneTree& tree) {
    if (c.generic)
        return FindGeneric(tree);
    SNListPanes panes;
    panes.checkColumn = c.checkColumn;
    char name[96];
    // Panes are numbered from 0 without gaps: the first number not found ends the list, and panes
    // after a gap are not seen.
    for (int32_t i = 0; i < SNListPanes::kMaxHeaders && FormatName(name, c, true, i); ++i) {
        const int32_t pane = tree.Find(name, IListPaneTree::kNone);
        if (pane == IListPaneTree::kNone)
            break;
        if (c.headersNeedTwoChildren) {
            if (tree.ChildCount(pane) != 2)
                return Fail(panes, "a header does not have two children");
            for (int32_t k = 0; k < 2; ++k)
                if (tree.Kind(tree.Child(pane, k)) == IListPaneTree::EKind::TextBox)
                    return Fail(panes, "a header's sort arrow is a text box");
        }
        panes.headers[panes.headerCount++] = pane;
    }
    if (panes.headerCount == 0)
        return Fail(panes, "no header panes");
    // A check column puts two children in front of the cell group. With it and two extra cells, as
    // for "NLIST_KUNSYU", a row must have 2 + 1 + 2 = 5 children and its group is child 2.
    const int32_t checkOffset = c.checkColumn ? 2 : 0;
    // One fixed cell and six headers, for example, require seven text boxes in each cell group.
    const int32_t columns = c.fixedCells + panes.headerCount;
    for (int32_t i = 0; i < SNListPanes::kMaxRows && FormatName(name, c, false, i); ++i) {
        const int32_t pane = tree.Find(name, IListPaneTree::kNone);
        if (pane == IListPaneTree::kNone)
            break;
        // The exact count is checked before the children are fetched, so the indices up to
        // checkOffset exist.
        if (tree.ChildCount(pane) != checkOffset + 1 + c.extraCells)
            return Fail(panes, "a row has the wrong number of children");
        for (int32_t k = 0; k <= checkOffset; ++k)
            if (tree.Kind(tree.Child(pane, k)) == IListPaneTree::EKind::TextBox)
                return Fail(panes, "a row's frame or cell group is a text box");
        const int32_t group = tree.Child(pane, checkOffset);
        if (tree.ChildCount(group) != columns)
            return Fail(panes, "a cell group does not match the columns");
        for (int32_t k = 0; k < columns; ++k)
            if (tree.Kind(tree.Child(group, k)) != IListPaneTree::EKind::TextBox)
                return Fail(panes, "a cell is not a text box");
        // Both arrays share the index, so rowCount may only advance after the second store.
        panes.cellGroups[panes.rowCount] = group;
        panes.rows[panes.rowCount++] = pane;
    }
    if (panes.rowCount == 0)
        return Fail(panes, "no row panes");
    // Recorded even when the list does not need the box; its absence is an error only under the
    // condition below.
    panes.checkAll = tree.Find("NLIST_CKBOX", IListPaneTree::kNone);
    if (c.checkColumn || c.checkAllRequired) {
        const int32_t box = panes.checkAll;
        if (box == IListPaneTree::kNone || tree.ChildCount(box) != 2)
            return Fail(panes, "the check-all box is missing or misshapen");
        const int32_t frame = tree.Child(box, 0);
        if (tree.ChildCount(frame) < 1 || tree.Kind(tree.Child(frame, 0)) != IListPaneTree::EKind::Picture)
            return Fail(panes, "the check-all box has no picture mark");
    }
    // Checked last, so a scroller error means that headers, rows and any required check-all box
    // did fit.
    if (!FindScroller(c, tree, panes))
        return Fail(panes, "scroller panes missing");
    panes.ok = true;
    return panes;
}

}  // namespace orvik_plume
