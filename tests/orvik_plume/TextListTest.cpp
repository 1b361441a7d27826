/*
 * Checks the text, tints, selection, scrolling and click events of two list models without drawing
 * anything. Each test sets how many rows are in view before adding entries, then feeds presses to
 * OnPress and compares the returned event with the state read back. A press acts on the state left
 * by the ones before it, so the order of the lines within a test matters. Times are passed in as
 * counter values with their frequency, which keeps the double-click limit independent of a real
 * clock.
 */
#include "orvik_plume/CListBoxModel.h"
#include "orvik_plume/CListCtrlModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using orvik_plume::CListBoxModel;
using orvik_plume::CListCtrlModel;
using Event = CListCtrlModel::EEvent;

// Every byte draws 12 pixels wide, like "X" in the header font.
int32_t Measure(const char* text) { return static_cast<int32_t>(std::strlen(text)) * 12; }

TEST(ListCtrlModelTest, CellsArePaddedToTheirColumns) {
    struct Case {
        const char* what;
        int32_t align;
        int32_t width;
        const char* text;
        const char* header;
        const char* row;
    };
    const Case cases[] = {
        {"left", 0, 6, "ab", "ab    ", "   ab "},
        {"right", CListCtrlModel::kAlignRight, 6, "ab", "    ab", "       ab"},
        {"centred, odd fill", CListCtrlModel::kAlignCentre, 7, "ab", "  ab   ", "     ab"},
        {"wider than its column", 0, 2, "abcd", "abcd", "   abcd"},
    };
    // Each row string is the header string with three leading blanks for the colour cell and up to
    // three of its trailing blanks taken off. Left-aligned, "ab" plus 4 blanks becomes 3 blanks,
    // "ab" and 1 blank, still 6 characters. Right-aligned text has no trailing blanks to give up,
    // so its row grows to 3 + 6 = 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListCtrlModel list;
        list.SetMetrics(4, 12, 24);  // a 24-pixel colour cell takes (24 + 12 + 1) / 12 = 3 characters
        ASSERT_EQ(list.GetColourCellChars(), 3);
        list.AddColumn(c.text, c.width, c.align);
        const char* cells[] = {c.text};
        list.AddEntry(0, cells, 1, 0);
        EXPECT_EQ(list.BuildHeaderLine(&Measure), c.header);
        EXPECT_EQ(list.BuildEntryLine(0, &Measure), c.row);
    }
    CListCtrlModel wide;
    wide.SetMetrics(4, 12, 0);
    // Sixteen columns fill the list, so the next one is refused. Together they ask for 16 * 40 =
    // 640 characters, far more than one line holds.
    for (int i = 0; i < 16; ++i)
        wide.AddColumn("t", 40, 0);
    EXPECT_FALSE(wide.AddColumn("t", 1, 0));
    EXPECT_EQ(wide.BuildHeaderLine(&Measure).size(), 255u) << "a line is limited to 256 bytes with its end";
}

TEST(ListCtrlModelTest, SelectionDoubleClickScrollingAndHeaders) {
    CListCtrlModel list;
    list.SetMetrics(3, 10, 0);
    list.AddColumn("A", 5, 0);
    list.AddColumn("B", 3, 0);
    const char* cells[] = {"x", "y"};
    for (int i = 0; i < 5; ++i)
        list.AddEntry(i, cells, 2, 0);
    const uint64_t hz = 1000;

    EXPECT_EQ(list.OnPress(0, false, false, -1, 1000, hz).event, Event::SelChange);
    EXPECT_EQ(list.OnPress(2, false, false, -1, 1100, hz).event, Event::SelChange);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetRowTint(0), CListCtrlModel::kRowTint);
    EXPECT_EQ(list.GetRowTint(2), CListCtrlModel::kSelectedTint);
    // 300 ticks at 1000 per second after the press at 1100 is exactly 0.3 s, which still counts as
    // a double click.
    EXPECT_EQ(list.OnPress(2, false, false, -1, 1400, hz).event, Event::DoubleClick);
    EXPECT_EQ(list.OnPress(2, false, false, -1, 1500, hz).event, Event::SelChange) << "the pair was used up";
    EXPECT_EQ(list.OnPress(1, false, false, -1, 1600, hz).event, Event::SelChange);
    EXPECT_EQ(list.OnPress(2, false, false, -1, 1700, hz).event, Event::SelChange) << "another entry in between";
    EXPECT_EQ(list.OnPress(2, false, false, -1, 2001, hz).event, Event::SelChange) << "0.301 s is too slow";

    EXPECT_TRUE(list.GetArrows().shown);
    EXPECT_EQ(list.GetArrows().upColour, orvik_plume::SListArrows::kUnusable);
    // The third argument presses the down arrow. Five rows with three in view allow a top of at
    // most 5 - 3 = 2, so the third press changes nothing.
    EXPECT_EQ(list.OnPress(-1, false, true, -1, 3000, hz).event, Event::Scrolled);
    EXPECT_EQ(list.OnPress(-1, false, true, -1, 3000, hz).event, Event::Scrolled);
    EXPECT_EQ(list.OnPress(-1, false, true, -1, 3000, hz).event, Event::None);
    EXPECT_EQ(list.GetTop(), 2);
    EXPECT_EQ(list.GetArrows().downColour, orvik_plume::SListArrows::kUnusable);

    // Columns of 5 and 3 characters at 10 pixels cover x from 0 to 49 and from 50 to 79: 55 falls
    // in column 1 and 80 is just outside.
    const auto header = list.OnPress(-1, false, false, 55, 4000, hz);
    EXPECT_EQ(header.event, Event::HeaderClick);
    EXPECT_EQ(header.column, 1);
    EXPECT_EQ(list.OnPress(-1, false, false, 80, 4000, hz).event, Event::None) << "past the last column";
}

TEST(ListCtrlModelTest, EmptyListsHideTheirArrowsAndIgnorePresses) {
    CListCtrlModel list;
    list.SetMetrics(4, 12, 0);
    EXPECT_FALSE(list.GetArrows().shown);
    EXPECT_EQ(list.OnPress(0, true, true, -1, 0, 1000).event, Event::None);
    CListBoxModel box;
    box.SetVisibleRows(4);
    EXPECT_FALSE(box.GetArrows().shown);
    EXPECT_EQ(box.OnPress(0, true, true), CListBoxModel::EEvent::None);
    EXPECT_EQ(box.GetCurSel(), -1);
}

TEST(ListBoxModelTest, SingleAndMultipleSelection) {
    CListBoxModel box;
    box.SetVisibleRows(2);
    for (int i = 0; i < 4; ++i)
        box.AddEntry(("entry " + std::to_string(i)).c_str(), i);
    EXPECT_EQ(box.OnPress(0, false, false), CListBoxModel::EEvent::SelChange);
    EXPECT_EQ(box.OnPress(1, false, false), CListBoxModel::EEvent::SelChange);
    EXPECT_EQ(box.GetSelectedCount(), 1);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(box.OnPress(-1, false, true), CListBoxModel::EEvent::Scrolled);
    // The view now starts at entry 1, so pressing row 1 selects entry 2: OnPress counts rows from
    // the top of the view.
    EXPECT_EQ(box.OnPress(1, false, false), CListBoxModel::EEvent::SelChange);
    EXPECT_TRUE(box.IsSelected(2));
    EXPECT_FALSE(box.IsSelected(1));

    // Clears the selection before the mode changes, so the presses below start from nothing. The
    // view still starts at entry 1, which makes rows 0 and 1 entries 1 and 2.
    box.SetSel(-1, false);
    box.SetMultipleSelection(true);
    EXPECT_EQ(box.SetCurSel(0), -1) << "no current selection in multiple selection";
    box.OnPress(0, false, false);
    box.OnPress(1, false, false);
    EXPECT_EQ(box.GetSelectedCount(), 2);
    box.OnPress(0, false, false);
    EXPECT_EQ(box.GetSelectedCount(), 1);
    EXPECT_FALSE(box.IsSelected(1));
    EXPECT_TRUE(box.IsSelected(2));
}

}  // namespace
