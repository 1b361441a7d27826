/*
 * Shows one of five fixed choice menus on a shared layout that holds two groups of buttons, five
 * odd and six even. The constructor fixes the kind and its screen position; OnInitDialog then
 * shows the kind's group and buttons, writes their labels and fits the background. OnCommand turns
 * a clicked id back into a position in the kind's row. Enable flags can be set before or during
 * the run and count along the group, not along that row.
 */
#include "editor/menus/CDlgEditVersatileMenu.h"

#include "orvik_plume/CDlgItemBase.h"

#include <string>

using namespace orvik_plume;

namespace {

constexpr int32_t kVersatileSlot = 129;
// The even ids follow the five odd ones, so they run from 0x10000006 to 0x1000000B.
constexpr int32_t kEvenFirstId = CDlgEditVersatileMenu::kFirstId + 5;

// Keep the entries in id order without gaps: OnInitDialog finds a button's pane name at index id -
// kFirstId.
constexpr SDlgItemId kVersatileIds[] = {
    {"BTN_MENU_odd_000", CDlgEditVersatileMenu::kFirstId},      {"BTN_MENU_odd_001", CDlgEditVersatileMenu::kFirstId + 1},
    {"BTN_MENU_odd_002", CDlgEditVersatileMenu::kFirstId + 2},  {"BTN_MENU_odd_003", CDlgEditVersatileMenu::kFirstId + 3},
    {"BTN_MENU_odd_004", CDlgEditVersatileMenu::kFirstId + 4},  {"BTN_MENU_even_000", kEvenFirstId},
    {"BTN_MENU_even_001", kEvenFirstId + 1},                   {"BTN_MENU_even_002", kEvenFirstId + 2},
    {"BTN_MENU_even_003", kEvenFirstId + 3},                   {"BTN_MENU_even_004", kEvenFirstId + 4},
    {"BTN_MENU_even_005", kEvenFirstId + 5},
};

// A row shorter than six is filled up with zeros by its initializer, and the first 0 in buttons
// ends it. A style of 0 or 1 picks the odd group, a higher one the even group, so the ids in
// buttons must belong to that group.
struct SVersatileKind {
    int32_t style;
    int32_t buttons[6];  // item ids by position, 0 past the last
    int32_t labels[6];
    int32_t x, y;
    const char* sizePane;        // whose size the background takes, where the layout has it
    const char* backgroundPane;
};

constexpr const char* kOddBackground = "BG_BUTTON_odd";
constexpr const char* kEvenBackground = "BG_BUTTON_even";

const SVersatileKind& VersatileKind(int32_t kind) {
    static const SVersatileKind kKinds[5] = {
        {3, {kEvenFirstId + 1, kEvenFirstId + 2, kEvenFirstId + 3, kEvenFirstId + 4}, {2399, 2402, 2412, 2413}, 480, 240,
         "Null_CXCYH_even_4", kEvenBackground},
        {0, {0x10000001, 0x10000002, 0x10000003, 0x10000004, 0x10000005}, {2559, 2021, 2560, 2023, 2561}, 480, 240,
         "Null_CXCYH_odd_5", kOddBackground},
        {0, {0x10000001, 0x10000002, 0x10000003, 0x10000004, 0x10000005}, {2555, 2556, 2391, 2557, 2558}, 480, 240,
         "Null_CXCYH_odd_5", kOddBackground},
        {3, {kEvenFirstId + 1, kEvenFirstId + 2, kEvenFirstId + 3, kEvenFirstId + 4}, {2582, 1731, 1732, 1733}, 803, 450,
         "Null_CXCYH_even_4", kEvenBackground},
        {4, {kEvenFirstId + 2, kEvenFirstId + 3}, {1731, 1733}, 803, 482, "Null_CXCYH_even_2", kEvenBackground},
    };
    // A kind out of range falls back to row 0, so the reference is valid for any argument.
    return kKinds[kind >= 0 && kind < 5 ? kind : 0];
}

}  // namespace

// The span points into the static table and stays valid after the call. It stops at the row's
// first 0 button: kind 4 gives two lines, 1731 and 1733.
std::span<const int32_t> CDlgEditVersatileMenu::LabelLines(int32_t kind) {
    const SVersatileKind& table = VersatileKind(kind);
    size_t count = 0;
    while (count < 6 && table.buttons[count] != 0)
        ++count;
    return {table.labels, count};
}

// The kind is clamped here by the same rule as in VersatileKind, so m_kind and m_style describe
// the same row, and the tests on m_kind later see the kind really shown.
CDlgEditVersatileMenu::CDlgEditVersatileMenu(int32_t kind, bool cover, bool fastMode)
    : CDialog(kVersatileSlot, 0), m_kind(kind >= 0 && kind < 5 ? kind : 0), m_style(VersatileKind(kind).style),
      m_cover(cover), m_fastMode(fastMode) {
    SetDlgItemIdList(kVersatileIds, kButtons);
    Host().SetLayoutPosition(kVersatileSlot, VersatileKind(m_kind).x, VersatileKind(m_kind).y);
}

void CDlgEditVersatileMenu::SetItemEnabled(int32_t flag, bool enable) {
    if (flag >= 0 && flag < 6)
        m_enabled[static_cast<size_t>(flag)] = enable;
    // Before the run the flag is only kept, and OnInitDialog applies it.
    if (IsRunning())
        ApplyItemEnables();
}

bool CDlgEditVersatileMenu::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const SVersatileKind& kind = VersatileKind(m_kind);
    const bool odd = m_style <= 1;
    ShowPaneGroup("Group_odd", false);
    ShowPaneGroup("Group_even", false);
    ShowPaneGroup(odd ? "Group_odd" : "Group_even", true);
    // All eleven buttons are hidden first, so those of the shown group that the kind leaves out
    // stay hidden: kind 0 uses the even buttons 1 to 4, and 0 and 5 do not appear.
    for (int32_t id = kFirstId; id < kFirstId + kButtons; ++id)
        if (CDlgItemBase* button = GetDlgItem(id))
            button->ShowWindow(false, false);
    for (int32_t position = 0; position < 6 && kind.buttons[position] != 0; ++position) {
        CDlgItemBase* button = GetDlgItem(kind.buttons[position]);
        if (button == nullptr)
            continue;
        button->ShowWindow(true, false);
        int32_t label = kind.labels[position];
        if (m_kind == 3 && position == 0 && m_fastMode)
            label = 6;
        // Labels are at most 127 characters.
        SetPaneText((std::string(kVersatileIds[kind.buttons[position] - kFirstId].paneName) + "_TXT").c_str(),
                    Host().GetMessageText(label).substr(0, 127).c_str());
    }
    FitBackground(kind.sizePane, kind.backgroundPane);
    ApplyItemEnables();
    return true;
}

void CDlgEditVersatileMenu::FitBackground(const char* sizePane, const char* backgroundPane) {
    const int32_t slot = GetLayoutSlot();
    int32_t width = 0;
    int32_t height = 0;
    // Without the size pane neither the background nor the frame is touched.
    if (!Host().GetPaneSize(slot, sizePane, &width, &height))
        return;
    Host().SetPaneSize(slot, backgroundPane, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    // The window's frame is drawn about the whole window: around a background shorter than the window it
    // would stand apart from the buttons (and, low on the screen, past its bottom edge), so it shows only
    // where the background fills the window's height.
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    // When the size of WndBase cannot be read, the frame is shown as well.
    ShowWindowFrame(!Host().GetPaneSize(slot, "WndBase", &windowWidth, &windowHeight) || windowHeight == height);
}

void CDlgEditVersatileMenu::ApplyItemEnables() {
    // The flags belong to the group's buttons in order, not to the kind's positions.
    const bool odd = m_style <= 1;
    // In kind 4 the first visible button is the even group's third, so flag 2 governs it, not flag
    // 0.
    const int32_t first = odd ? kFirstId : kEvenFirstId;
    for (int32_t i = 0; i < (odd ? 5 : 6); ++i)
        if (CDlgItemBase* button = GetDlgItem(first + i))
            button->EnableWindow(m_enabled[static_cast<size_t>(i)]);
}

void CDlgEditVersatileMenu::OnCommand(int32_t id) {
    const SVersatileKind& kind = VersatileKind(m_kind);
    // An id the kind does not list is ignored and the menu stays open. In kind 4 the id
    // kEvenFirstId + 3 gives position 1.
    for (int32_t position = 0; position < 6 && kind.buttons[position] != 0; ++position)
        if (kind.buttons[position] == id) {
            // The choice is stored before OnOK, so it is in place when the run ends.
            m_resultId = id;
            m_position = position;
            OnOK();
            return;
        }
}
