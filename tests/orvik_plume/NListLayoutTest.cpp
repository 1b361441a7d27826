/*
 * Checks that a list's pane name picks the right layout convention, and that a pane tree is
 * accepted when it has the shape that convention asks for. The tests work on a fake tree held in
 * memory: a builder turns a convention into a tree that fits it, and the finder then has to report
 * that tree as good with the right counts. The refusal test starts from the same fitting tree and
 * spoils one detail at a time. Lists of the generic kind have another shape, so their tree is put
 * together by hand.
 */
#include "orvik_plume/NListLayout.h"

#include "FakePaneTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using list_test::FakePaneTree;
using orvik_plume::FindNListPanes;
using orvik_plume::ResolveNListConvention;
using orvik_plume::SNListConvention;
using EKind = orvik_plume::IListPaneTree::EKind;

// With a base the format is ignored and the number gets at least two digits: base "X" and index 3
// give "X_03". Without one the format must take exactly one int. snprintf cuts the text at 95
// characters.
std::string Name(const char* format, int index, const char* base = nullptr) {
    char text[96];
    if (base != nullptr)
        std::snprintf(text, sizeof text, "%s_%02d", base, index);
    else
        std::snprintf(text, sizeof text, format, index);
    return text;
}

// A layout that fits the convention: headers with two picture children, rows with the frame and mark, the
// cell group and the extra cells, the check-all box and the scroller.
FakePaneTree BuildFitting(const SNListConvention& c, int headers, int rows) {
    // The order in which children are added matters, because the finder's checks and the damage
    // cases address children by their place in the parent.
    FakePaneTree tree;
    const int32_t root = tree.Add("ROOT");
    for (int h = 0; h < headers; ++h) {
        const int32_t head = tree.Add(Name(c.headerFormat, h, c.headerBase), EKind::Window, root);
        tree.Add("ARROW_UP", EKind::Picture, head);
        tree.Add("ARROW_DOWN", EKind::Picture, head);
    }
    for (int r = 0; r < rows; ++r) {
        const int32_t row = tree.Add(Name(c.rowFormat, r, c.rowBase), EKind::Window, root);
        // With a check column the frame is child 0, the mark child 1 and the cell group child 2.
        // Without one the group moves up to child 0.
        if (c.checkColumn) {
            tree.Add("FRAME", EKind::Picture, row);
            tree.Add("MARK", EKind::Picture, row);
        }
        const int32_t group = tree.Add("CELLS", EKind::Picture, row);
        // One text cell per header comes on top of the fixed ones: a convention with 1 fixed cell
        // and 3 headers gets 4 cells in each row.
        for (int k = 0; k < c.fixedCells + headers; ++k)
            tree.Add("CELL", EKind::TextBox, group);
        // Extra cells hang on the row itself, after the group, so they don't change the number of
        // cells counted inside the group.
        for (int k = 0; k < c.extraCells; ++k)
            tree.Add("EXTRA", EKind::Picture, row);
    }
    // The box is built even when the convention has no check column. The table test expects those
    // layouts to be found as well, so a spare box must not cause a refusal.
    const int32_t box = tree.Add("NLIST_CKBOX", EKind::Window, root);
    const int32_t frame = tree.Add("CK_FRAME", EKind::Window, box);
    tree.Add("CK_MARK", EKind::Picture, frame);
    tree.Add("CK_ARROW", EKind::Picture, box);
    // A convention without a scroller parent has the scroller parts directly under the root;
    // otherwise they sit in a window of the given name.
    const int32_t scrollerParent =
        c.scrollerParent != nullptr ? tree.Add(c.scrollerParent, EKind::Window, root) : root;
    for (const char* part : {"NLIST_UP", "NLIST_DOWN", "NLIST_BLOCK", "NLIST_BLOCK_BASE"})
        tree.Add(std::string(part) + c.scrollerSuffix, EKind::Picture, scrollerParent);
    return tree;
}

// Resolves each name, compares the fields one by one, then feeds the resolved convention to the
// builder and the finder, so a convention that resolves as expected but can't be matched against
// its own layout fails too.
TEST(NListLayoutTest, PaneNamesChooseTheConvention) {
    struct Case {
        const char* name;
        bool selectMapMultiple;
        bool checkColumn;
        int fixed;
        int extra;
        int colour;
        const char* scrollerParent;
        int skin;
        bool generic;
        const char* rowFormat;
    };
    // Several names are the beginning of others with different results: NLIST_SCENARIO has one
    // fixed cell, while NLIST_SCENARIO_KUNSYU has a check column and none. NLIST_EDIT_KUNI is
    // listed twice because the flag alone turns it from a three-digit convention with its own
    // scroller parent into a generic list.
    const Case cases[] = {
        {"NLIST_KUNI_LIST", false, false, 1, 0, 0, nullptr, 0, false, "NLIST_ROW_%02d"},
        {"NLIST_BUSYOU_LIST", false, true, 0, 0, 0, nullptr, 0, false, "NLIST_ROW_%02d"},
        {"NLIST_BUSYOU_SINGLE", false, false, 0, 0, 0, nullptr, 0, false, "NLIST_ROW_%02d"},
        {"NLIST_KUNSYU_MUL", false, true, 0, 2, 0, nullptr, 0, false, "NLIST_ROW_%02d"},
        {"NLIST_SAVE", false, false, 0, 0, 0, nullptr, 0, false, "NLIST_ROW_%02d"},
        {"NLIST_SCENARIO_KUNSYU", false, true, 0, 0, 0, "NLIST_SCROLL", 0, false, "NLIST_ROW_%02d"},
        {"NLIST_SCENARIO", false, false, 1, 0, 0, "NLIST_SCROLL", 0, false, "NLIST_ROW_%02d"},
        {"NLIST_EDIT_KUNI", false, false, 0, 0, 0, "NLIST_SCROLL", 0, false, "NLIST_ROW_%03d"},
        {"NLIST_EDIT_KUNI", true, false, 0, 0, 0, nullptr, 0, true, "NLIST_ROW_%02d"},
        {"NLIST_INFLUENCE_LIST_MUL", false, true, 0, 0, 1, "NLIST_SCROLL", 0, false, "NLIST_ROW_%03d"},
        {"NLIST_INFLUENCE_LIST", false, false, 0, 0, 1, "NLIST_SCROLL", 0, false, "NLIST_ROW_%03d"},
        {"NLIST_EDIT_ITEM_SINGLE", false, false, 0, 0, 0, "NLIST_SCROLL", 0, false, "NLIST_ROW_%02d"},
        {"NLIST_EDIT_BGM_COUNTRY", false, false, 0, 2, 0, nullptr, 1, false, "NLIST_ROW_%02d"},
        {"NLIST_EDIT_BGM_PLAY", false, false, 0, 2, 0, nullptr, 1, false, "NLIST_ROW_%02d"},
        {"NLIST_OTHER", false, false, 0, 0, 0, nullptr, 0, true, "NLIST_ROW_%02d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SNListConvention got = ResolveNListConvention(c.name, c.selectMapMultiple);
        EXPECT_EQ(got.checkColumn, c.checkColumn);
        EXPECT_EQ(got.fixedCells, c.fixed);
        EXPECT_EQ(got.extraCells, c.extra);
        EXPECT_EQ(got.colourCells, c.colour);
        // The text is compared, not the address, and a null parent counts as equal to an empty
        // name.
        EXPECT_STREQ(got.scrollerParent == nullptr ? "" : got.scrollerParent,
                     c.scrollerParent == nullptr ? "" : c.scrollerParent);
        EXPECT_EQ(got.skinStyle, c.skin);
        EXPECT_EQ(got.generic, c.generic);
        EXPECT_STREQ(got.rowFormat, c.rowFormat);
        // The builder hangs headers and rows straight on the root, while generic lists keep them
        // in groups. That shape has a test of its own below.
        if (got.generic)
            continue;
        // The header and row counts differ on purpose, so mixing them up in the result would show.
        const FakePaneTree tree = BuildFitting(got, 3, 4);
        const auto panes = FindNListPanes(got, tree);
        EXPECT_TRUE(panes.ok) << panes.error;
        EXPECT_EQ(panes.headerCount, 3);
        EXPECT_EQ(panes.rowCount, 4);
    }
    // These two flags have no column in the table and are checked on one name each.
    EXPECT_FALSE(ResolveNListConvention("NLIST_EDIT_BGM_COUNTRY", false).lastHeaderClickable);
    EXPECT_TRUE(ResolveNListConvention("NLIST_EDIT_BGM_SCENE", false).markMode);
}

// Each case must be refused because of its one change, and the refusal must come with a reason.
TEST(NListLayoutTest, WronglyShapedLayoutsAreRefused) {
    const SNListConvention busyou = ResolveNListConvention("NLIST_BUSYOU", false);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything and reach
        // the tree through their argument alone.
        void (*damage)(FakePaneTree&);
    };
    // Child 2 of a row is its cell group only while NLIST_BUSYOU resolves to a convention with a
    // check column; without one these indexes would hit other panes. The cases without rows or
    // headers rename just number 00 and leave the later numbers in the tree, so a list that starts
    // at 01 must be refused too.
    const Case cases[] = {
        {"a header with one child", [](FakePaneTree& t) { t.nodes[t.Find("NLIST_HEAD_01", -1)].children.pop_back(); }},
        {"a row's frame is a text box",
         [](FakePaneTree& t) { t.nodes[t.Child(t.Find("NLIST_ROW_00", -1), 0)].kind = EKind::TextBox; }},
        {"a cell group one cell short",
         [](FakePaneTree& t) { t.nodes[t.Child(t.Find("NLIST_ROW_02", -1), 2)].children.pop_back(); }},
        {"a cell that is a picture",
         [](FakePaneTree& t) { t.nodes[t.Child(t.Child(t.Find("NLIST_ROW_01", -1), 2), 0)].kind = EKind::Picture; }},
        {"no check-all box", [](FakePaneTree& t) { t.nodes[t.Find("NLIST_CKBOX", -1)].name = "GONE"; }},
        {"no thumb", [](FakePaneTree& t) { t.nodes[t.Find("NLIST_BLOCK", -1)].name = "GONE"; }},
        {"no rows", [](FakePaneTree& t) { t.nodes[t.Find("NLIST_ROW_00", -1)].name = "GONE"; }},
        {"no headers", [](FakePaneTree& t) { t.nodes[t.Find("NLIST_HEAD_00", -1)].name = "GONE"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damage changes the tree in place, so each case needs a fresh one.
        FakePaneTree tree = BuildFitting(busyou, 2, 3);
        // Shows that the tree was good before the damage. Otherwise a refusal below could have
        // some other cause. A failure here ends the whole test, not just this case.
        ASSERT_TRUE(FindNListPanes(busyou, tree).ok);
        c.damage(tree);
        const auto panes = FindNListPanes(busyou, tree);
        EXPECT_FALSE(panes.ok);
        EXPECT_STRNE(panes.error, "");
    }
}

// The panes sit one level deeper, below a group for headers, one for rows and one for the
// scroller.
TEST(NListLayoutTest, GenericListsFindTheirPanesUnderTheirGroups) {
    FakePaneTree tree;
    const int32_t heads = tree.Add("NLIST_HEADS");
    // The numbers have three digits here, although the generic entries of the table test carry a
    // two-digit row format. The headers also have no picture children.
    tree.Add("NLIST_HEAD_000", EKind::Window, heads);
    tree.Add("NLIST_HEAD_001", EKind::Window, heads);
    const int32_t rows = tree.Add("NLIST_ROWS");
    for (const char* name : {"NLIST_ROW_000", "NLIST_ROW_001"}) {
        const int32_t row = tree.Add(name, EKind::Window, rows);
        // The group may be empty: the layout is accepted with no cell in it.
        tree.Add("CELLS", EKind::Picture, row);
    }
    const int32_t scroller = tree.Add("NLIST_SCROLLER");
    for (const char* part : {"NLIST_UP", "NLIST_DOWN", "NLIST_BLOCK", "NLIST_BLOCK_BASE"})
        tree.Add(part, EKind::Picture, scroller);
    const SNListConvention c = ResolveNListConvention("NLIST_MUSIC", false);
    auto panes = FindNListPanes(c, tree);
    ASSERT_TRUE(panes.ok) << panes.error;
    EXPECT_EQ(panes.headerCount, 2);
    EXPECT_EQ(panes.rowCount, 2);
    EXPECT_FALSE(panes.checkColumn);

    tree.Add("NLIST_ROW_002", EKind::Window, rows);  // a row without its cell group
    // One bad row spoils the entire result; it isn't skipped to leave the two good rows.
    panes = FindNListPanes(c, tree);
    EXPECT_FALSE(panes.ok);
}

}  // namespace
