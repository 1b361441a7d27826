/*
 * Runs the two pull-downs of the face list: the categories in use, scrolled over fifteen buttons,
 * and the eleven name heads. Each one sets up its texts and clears its last choice when it opens,
 * turns a clicked button's id into a row number and ends the dialog with that id. The choice is
 * read from the object afterwards, and has to be read before the next opening resets it.
 */
#include "editor/faces/CDlgEditFaceListPullDowns.h"

#include "data/CFaceCatalog.h"
#include "orvik_plume/IPaneScreen.h"

#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

// Button r shows row r of the visible page; the top button is the last-numbered pane.
constexpr SDlgItemId kCategoryPullItems[] = {
    {"BTN_CTG_0014", 0x10000001},
    {"BTN_CTG_0013", 0x10000002},
    {"BTN_CTG_0012", 0x10000003},
    {"BTN_CTG_0011", 0x10000004},
    {"BTN_CTG_0010", 0x10000005},
    {"BTN_CTG_0009", 0x10000006},
    {"BTN_CTG_0008", 0x10000007},
    {"BTN_CTG_0007", 0x10000008},
    {"BTN_CTG_0006", 0x10000009},
    {"BTN_CTG_0005", 0x1000000a},
    {"BTN_CTG_0004", 0x1000000b},
    {"BTN_CTG_0003", 0x1000000c},
    {"BTN_CTG_0002", 0x1000000d},
    {"BTN_CTG_0001", 0x1000000e},
    {"BTN_CTG_0000", 0x1000000f},
    {"SCR_CTG_BTM", 0x10000010}, {"SCR_CTG_TOP", 0x10000011}, {"SCR_CTG_BASE", 0x10000012},
    {"SCR_CTG_BLOCK", 0x10000013}, {"CTG_PULL_BASE01", 0x10000014},
};
// Button i stands for name head i (0: all).
constexpr SDlgItemId kNameHeadPullItems[] = {
    {"BTN_NameHead_0010", 0x10000001},
    {"BTN_NameHead_0009", 0x10000002},
    {"BTN_NameHead_0008", 0x10000003},
    {"BTN_NameHead_0007", 0x10000004},
    {"BTN_NameHead_0006", 0x10000005},
    {"BTN_NameHead_0005", 0x10000006},
    {"BTN_NameHead_0004", 0x10000007},
    {"BTN_NameHead_0003", 0x10000008},
    {"BTN_NameHead_0002", 0x10000009},
    {"BTN_NameHead_0001", 0x1000000a},
    {"BTN_NameHead_0000", 0x1000000b},
};

plume::scl::CPaneBase* PullDownPane(int32_t slot, const char* name) {
    IPaneScreen* screen = GetPaneScreen();
    return screen != nullptr ? screen->FindPane(slot, name) : nullptr;
}

}  // namespace

CDlgEditFaceListCTG::CDlgEditFaceListCTG(const CFaceCatalog& catalog) : CEditorPullDown(kSlot, "CTG_PULL_BASE01"), m_catalog(catalog) {
    SetDlgItemIdList(kCategoryPullItems, static_cast<int32_t>(std::size(kCategoryPullItems)));
}

bool CDlgEditFaceListCTG::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // The same object can be opened again, so the list is rebuilt rather than added to.
    m_categories.clear();
    for (uint32_t c = 0; c < FACE_CATEGORY_COUNT; ++c)
        if (m_catalog.IsCategoryUsed(c))
            m_categories.push_back(c);
    m_top = 0;
    m_selected = -1;
    m_scrollBar.Init(kSlot, 32.0f, kRows);
    m_scrollBar.SetPanes(PullDownPane(kSlot, "SCR_CTG_TOP"), PullDownPane(kSlot, "SCR_CTG_BTM"),
                         PullDownPane(kSlot, "SCR_CTG_BASE"), PullDownPane(kSlot, "SCR_CTG_BLOCK"),
                         PullDownPane(kSlot, "CTG_PULL_BASE01"));
    // The count has to match m_categories, because the bar's position becomes the index of the
    // page's first entry.
    m_scrollBar.SetCount(static_cast<uint32_t>(m_categories.size()));
    m_scrollBar.SetPos(0);
    m_scrollBar.Refresh();
    FillButtons();
    return true;
}

// Row 0 writes to BTN_CTG_0014_TXT and row 14 to BTN_CTG_0000_TXT, the reversed order of the id
// table. Rows past the last category get an empty text, so nothing of an earlier page stays on
// them.
void CDlgEditFaceListCTG::FillButtons() {
    for (int32_t r = 0; r < kRows; ++r) {
        char pane[24];
        std::snprintf(pane, sizeof pane, "BTN_CTG_%04d_TXT", static_cast<int>(kRows - 1 - r));
        const size_t index = static_cast<size_t>(m_top + r);
        SetPaneText(pane, index < m_categories.size() ? m_catalog.GetCategoryName(m_categories[index]) : "");
    }
}

void CDlgEditFaceListCTG::OnFrame(SMouseSnapshot* mouse) {
    if (mouse != nullptr)
        m_scrollBar.OnInput(*mouse);
    // m_top has to follow the bar before the texts are written, since FillButtons counts its rows
    // from it.
    if (static_cast<int32_t>(m_scrollBar.GetPos()) != m_top) {
        m_top = static_cast<int32_t>(m_scrollBar.GetPos());
        FillButtons();
    }
}

void CDlgEditFaceListCTG::OnCommand(int32_t id) {
    // The scroll bar's panes are in the same item table with ids from 0x10000010 on, just past the
    // fifteenth button, so they do not end the dialog.
    if (id < kFirstId || id >= kFirstId + kRows)
        return;
    m_selected = id - kFirstId;
    EndDialog(id);
}

// Adds the clicked row to the page's top row: with m_top 3 and the fifth button clicked,
// m_selected is 4 and entry 7 is returned. Without a click the result is also 0, so a caller tells
// a cancel from a choice by the dialog's result.
int32_t CDlgEditFaceListCTG::ChosenCategory() const {
    if (m_selected < 0)
        return 0;
    const size_t index = static_cast<size_t>(m_top + m_selected);
    return index < m_categories.size() ? static_cast<int32_t>(m_categories[index]) : 0;
}

CDlgEditFaceListHN::CDlgEditFaceListHN() : CEditorPullDown(kSlot, "HN_PULL_BASE") {
    SetDlgItemIdList(kNameHeadPullItems, static_cast<int32_t>(std::size(kNameHeadPullItems)));
}

bool CDlgEditFaceListHN::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int32_t i = 0; i < kHeads; ++i) {
        char pane[32];
        std::snprintf(pane, sizeof pane, "BTN_NameHead_%04d_TXT", static_cast<int>(kHeads - 1 - i));
        // Head 0 has its own message, 2667; heads 1 to 10 take the messages 2448 to 2457.
        SetPaneText(pane, Host().GetMessageText(i == 0 ? 2667 : 2447 + i).c_str());
    }
    m_chosen = 0;
    return true;
}

void CDlgEditFaceListHN::OnCommand(int32_t id) {
    if (id < kFirstId || id >= kFirstId + kHeads)
        return;
    m_chosen = id - kFirstId;
    EndDialog(id);
}
