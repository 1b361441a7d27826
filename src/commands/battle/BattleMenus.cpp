/*
 * Drives three battle menus: the command menu beside a hex, a group's sub-menu and the withdrawal
 * menu. Each collects its button ids in the constructor, sets its texts and position in
 * OnInitDialog, and ends with the pressed command's id or, for the withdrawal menu, with IDOK and
 * a stored number. The command menu comes in two forms told apart by its layout slot: the full
 * menu, which can be dragged and ignores Cancel, and a single information button, which closes on
 * a click beside it. Button tables supply ids, captions and tips, so a button is added there.
 */
#include "commands/battle/BattleMenus.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/kit/CommandQuestions.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/DialogIds.h"

#include <cstdio>

namespace commands {

namespace {

// The same id as BTN_NEXT in kMainButtons, so a confirmed right click ends the menu with the same
// result as that button.
constexpr int32_t kNextUnit = 32847;
constexpr uint32_t kEndTurnQuestion = 427;
constexpr int32_t kEndTurnPlacement = 28;
constexpr int32_t kInfoDirectText = 1699;
constexpr int32_t kRetreatButtons = 6;
constexpr int32_t kFirstRetreatButton = 1621;

// The full menu can be dragged by its background (and the caption drawn on it), inside the battle map's area.
const char kHexMenuDragPanes[][orvik_plume::CDialog::kDragPaneNameSize] = {"WinBg", "WinTitle"};
// The limits 733 and 673 also stand in the menu placement code as kMenuRightEdge and kMapBottom;
// change them together.
constexpr orvik_plume::SSlotRect kHexMenuDragArea{83, 47, 733, 673};

struct SMainButton {
    const char* pane;
    int32_t id;
    int32_t tipLine;
};
constexpr SMainButton kMainButtons[] = {
    {"BTN_MOVE", BATTLE_MENU_MOVE_GROUP, 2998}, {"BTN_ATTACK", BATTLE_MENU_ATTACK_GROUP, 2999},
    {"BTN_NEXT", 32847, 3000},                  {"BTN_INFO", 32848, 3001},
    {"BTN_WORK", BATTLE_MENU_WORK_GROUP, 3002}, {"BTN_FUNC", BATTLE_MENU_FUNC_GROUP, 2944},
    {"BTN_RETREAT", 32851, 3003},
};

struct SSubButton {
    int32_t slot;
    const char* pane;
    const char* textPane;
    int32_t id;
    int32_t textLine;
    int32_t tipLine;
};
// One table for the four sub-menus; each dialog takes the rows of its own slot. Slot 02 has four
// buttons, the others two.
constexpr SSubButton kSubButtons[] = {
    {LAYOUT_BTLMENUSUB_01, "BTN_MOVE_NOMAL", "BTN_MOVE_NOMAL_TXT", 32841, 1702, 3004},
    {LAYOUT_BTLMENUSUB_01, "BTN_MOVE_LEADING", "BTN_MOVE_LEADING_TXT", 32842, 1703, 3005},
    {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_NOMAL", "BTN_ATTACK_NOMAL_TXT", 32843, 1702, 3006},
    {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_VOLLEY", "BTN_ATTACK_VOLLEY_TXT", 32845, 1704, 3007},
    {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_FIRE", "BTN_ATTACK_FIRE_TXT", 32844, 1705, 3008},
    {LAYOUT_BTLMENUSUB_02, "BTN_ATTACK_CHARGE", "BTN_ATTACK_CHARGE_TXT", 32846, 1706, 3009},
    {LAYOUT_BTLMENUSUB_03, "BTN_WORK_GOFRONT", "BTN_WORK_GOFRONT_TXT", 32849, 1707, 3010},
    {LAYOUT_BTLMENUSUB_03, "BTN_WORK_BETRAY", "BTN_WORK_BETRAY_TXT", 32850, 1708, 3011},
    {LAYOUT_BTLMENUSUB_04, "BTN_FUNC_RESTART", "BTN_FUNC_RESTART_TXT", 32859, 1731, 2979},
    {LAYOUT_BTLMENUSUB_04, "BTN_FUNC_EXIT", "BTN_FUNC_EXIT_TXT", 32860, 1733, 2981},
};

// Returns a width and height in a SMenuPoint's x and y. If the rectangle cannot be had, both are
// 0, and the placement then works as for a menu without size.
SMenuPoint SlotSize(const orvik_plume::CDialog& dialog) {
    orvik_plume::SSlotRect rect;
    if (!dialog.GetWindowRect(&rect))
        return {};
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

CDlgHexMenu::CDlgHexMenu(int32_t slot, int32_t column, int32_t row, BattleQuestion ask)
    : CDialog(slot, slot == LAYOUT_BTLMENUMAIN ? 1 : 0), m_column(column), m_row(row), m_ask(std::move(ask)) {
    if (slot == LAYOUT_BTLMENUMAIN) {
        for (const SMainButton& button : kMainButtons)
            m_ids.push_back({button.pane, button.id});
        SetDragPanes(static_cast<int32_t>(std::size(kHexMenuDragPanes)), kHexMenuDragPanes);
        SetClipRect(&kHexMenuDragArea);
    } else {
        m_ids.push_back({"BTN_INFODIRECT", BATTLE_MENU_INFO_DIRECT});
    }
    // Called once the list is complete, because it receives a pointer into m_ids and the count at
    // this moment.
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
    // OnRButtonUp calls m_ask without testing it, so an empty callback is replaced by the plain
    // yes/no question here.
    if (!m_ask)
        m_ask = [](const char* text, int32_t placement) { return AskYesNo(text, placement); };
}

bool CDlgHexMenu::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (GetLayoutSlot() != LAYOUT_BTLMENUMAIN)
        SetPaneText("BTN_INFODIRECT_TXT", Host().GetMessageText(kInfoDirectText).c_str());
    const SMenuPoint size = SlotSize(*this);
    // A preset position wins over the one worked out from the hex. The result is kept in
    // m_position as well as used, since sub-menus open from it.
    m_position = m_openAt ? *m_openAt : PlaceHexMenu(m_column, m_row, size.x, size.y);
    MoveWindow({m_position.x, m_position.y});
    return true;
}

void CDlgHexMenu::OnDestroy() {
    m_tip.Hide();
    CDialog::OnDestroy();
}

// Accepts only ids from this menu's own list, so the single-button form does not react to the full
// menu's commands.
void CDlgHexMenu::OnCommand(int32_t id) {
    bool listed = false;
    for (const orvik_plume::SDlgItemId& entry : m_ids)
        listed = listed || entry.id == id;
    if (!listed)
        return;
    m_tip.Hide();
    // Shut while the command runs: the menu may stay on screen under a group's sub-menu.
    for (const orvik_plume::SDlgItemId& entry : m_ids)
        if (orvik_plume::CDlgItemBase* item = GetDlgItem(entry.id))
            item->EnableWindow(false);
    EndDialog(id);
    StopRunning(id);
}

void CDlgHexMenu::OnItemMouseEnter(int32_t id) {
    // Only the full menu's buttons have tip lines.
    if (!IsFullMenu())
        return;
    for (const SMainButton& button : kMainButtons)
        if (button.id == id)
            m_tip.Show(GetDlgItem(id), id, Host().GetMessageText(button.tipLine));
}

void CDlgHexMenu::OnItemMouseLeave(int32_t id) { m_tip.Leave(id); }

void CDlgHexMenu::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    // Asked before the base handler sees the release, as a drag may be over once that has run.
    const bool dragged = IsDragging();
    CDialog::OnLButtonUp(flags, point);
    orvik_plume::SSlotRect rect;
    // Where the player left the menu is where its sub-menus open.
    if (dragged && GetWindowRect(&rect))
        m_position = {rect.left, rect.top};
}

bool CDlgHexMenu::IsFullMenu() const { return GetLayoutSlot() == LAYOUT_BTLMENUMAIN; }

void CDlgHexMenu::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonDown(flags, point);
    orvik_plume::SSlotRect rect;
    if (!GetWindowRect(&rect))
        return;
    // Left and top edges count as inside, right and bottom as outside: a menu from x 100 to 200
    // covers 100 to 199.
    const bool inside = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
    // A press that began before the menu opened (the map click that opened it, the pick of a hex before
    // it) is no click beside it.
    if (inside || !m_leftSeenUp)
        return;
    // A press beside the single-button form cancels it. The full menu stays open and hands the
    // point to m_outsideClick, if one is set.
    if (!IsFullMenu())
        EndDialog(orvik_plume::IDCANCEL);
    else if (m_outsideClick)
        m_outsideClick(point.x, point.y);
}

// Notes that each mouse button has been up at least once since the menu began to get frames. The
// flags are only set here, not cleared, and the click handlers ignore a button until its flag is
// set.
void CDlgHexMenu::OnFrame(SMouseSnapshot* mouse) {
    if (mouse != nullptr && (mouse->left == MOUSE_UP || mouse->left == MOUSE_RELEASED))
        m_leftSeenUp = true;
    if (mouse != nullptr && (mouse->right == MOUSE_UP || mouse->right == MOUSE_RELEASED))
        m_rightSeenUp = true;
}

// The full menu swallows Cancel; it ends through a command or the confirmed right click.
void CDlgHexMenu::OnCancel() {
    if (!IsFullMenu())
        CDialog::OnCancel();
}

// On the full menu a right click offers to end the turn: the menu hides while the question is up,
// ends with kNextUnit on yes and reappears on no. The single-button form leaves the click to
// CDialog.
void CDlgHexMenu::OnRButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    if (!IsFullMenu()) {
        CDialog::OnRButtonUp(flags, point);
        return;
    }
    // Only a right click on this menu asks: the release of a press from before it opened (the click that
    // cancelled a sub-menu, the menu opening again under it) is none.
    const bool armed = TakeRightButtonArmed();
    if (!armed || !m_rightSeenUp)
        return;
    m_tip.Hide();
    Host().PlaySe(1);
    ShowWindow(false);
    if (m_ask(Host().GetMessageText(kEndTurnQuestion).c_str(), kEndTurnPlacement)) {
        EndDialog(kNextUnit);
        StopRunning(kNextUnit);
        return;
    }
    ShowWindow(true);
}

// Takes the buttons whose slot matches; a slot missing from the table gives a menu without
// commands.
CDlgBtlMenuSub::CDlgBtlMenuSub(int32_t slot, SMenuPoint anchor) : CDialog(slot, 0), m_anchor(anchor) {
    for (const SSubButton& button : kSubButtons)
        if (button.slot == slot)
            m_ids.push_back({button.pane, button.id});
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
}

bool CDlgBtlMenuSub::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (const SSubButton& button : kSubButtons)
        if (button.slot == GetLayoutSlot())
            SetPaneText(button.textPane, Host().GetMessageText(button.textLine).c_str());
    const SMenuPoint size = SlotSize(*this);
    // The anchor is only a wish: the position is corrected once the size is known, which is not
    // before the base OnInitDialog has succeeded.
    m_position = KeepSubMenuOnScreen(m_anchor, size.x, size.y);
    MoveWindow({m_position.x, m_position.y});
    return true;
}

void CDlgBtlMenuSub::OnDestroy() {
    m_tip.Hide();
    CDialog::OnDestroy();
}

void CDlgBtlMenuSub::OnCommand(int32_t id) {
    for (const orvik_plume::SDlgItemId& entry : m_ids)
        if (entry.id == id) {
            // The tip is hidden before the dialog ends, here as in OnCancel, so it does not
            // outlast the button it belongs to.
            m_tip.Hide();
            EndDialog(id);
            return;
        }
}

void CDlgBtlMenuSub::OnItemMouseEnter(int32_t id) {
    for (const SSubButton& button : kSubButtons)
        if (button.slot == GetLayoutSlot() && button.id == id)
            m_tip.Show(GetDlgItem(id), id, Host().GetMessageText(button.tipLine));
}

void CDlgBtlMenuSub::OnItemMouseLeave(int32_t id) { m_tip.Leave(id); }

void CDlgBtlMenuSub::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    m_tip.Hide();
    CDialog::OnLButtonDown(flags, point);
}

// Closes on the press, not the release. The release that follows may reach the command menu, which
// is why that menu checks where a right click began.
void CDlgBtlMenuSub::OnRButtonDown(uint32_t, orvik_plume::SPoint) { OnCancel(); }

void CDlgBtlMenuSub::OnCancel() {
    m_tip.Hide();
    EndDialog(orvik_plume::IDCANCEL);
}

CDlgHexRetreat::CDlgHexRetreat(CScreenManager& screens, std::vector<SEscape> escapes, bool cancellable,
                               int32_t column, int32_t row)
    : CDialog(static_cast<int32_t>(LAYOUT_SUBBATTLE_6), 0), m_screens(screens), m_escapes(std::move(escapes)),
      m_cancellable(cancellable), m_column(column), m_row(row) {
    static const char* const kPanes[kRetreatButtons] = {"BTN_SUBCOMMAND_1", "BTN_SUBCOMMAND_2", "BTN_SUBCOMMAND_3",
                                                        "BTN_SUBCOMMAND_4", "BTN_SUBCOMMAND_5", "BTN_SUBCOMMAND_6"};
    // Ids run on from kFirstRetreatButton, 1621 to 1626, and OnCommand subtracts the first to get
    // back the row.
    for (int32_t n = 0; n < kRetreatButtons; ++n)
        m_ids.push_back({kPanes[n], kFirstRetreatButton + n});
    SetDlgItemIdList(m_ids.data(), static_cast<int32_t>(m_ids.size()));
    // There are six buttons, so escapes beyond the sixth are dropped; the later code can then
    // index rows by button.
    if (m_escapes.size() > static_cast<size_t>(kRetreatButtons))
        m_escapes.resize(kRetreatButtons);
}

bool CDlgHexRetreat::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    const int32_t count = static_cast<int32_t>(m_escapes.size());
    // Goes through all six rows, not just those in use, so texts left from an earlier opening are
    // blanked and spare buttons hidden. Numbers are shown from 1: an escape numbered 0 reads as 1.
    for (int32_t n = 1; n <= kRetreatButtons; ++n) {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "BTN_SUBCOMMAND_NO_00%1d", static_cast<int>(n));
        char number[16] = "";
        if (n <= count)
            std::snprintf(number, sizeof(number), "%2d", static_cast<int>(m_escapes[static_cast<size_t>(n - 1)].number + 1));
        SetPaneText(pane, number);
        std::snprintf(pane, sizeof(pane), "BTN_SUBCOMMAND_TXT_%1d", static_cast<int>(n));
        SetPaneText(pane, n <= count ? m_escapes[static_cast<size_t>(n - 1)].name.c_str() : "");
        std::snprintf(pane, sizeof(pane), "BTN_SUBCOMMAND_%d", static_cast<int>(n));
        ShowPane(pane, n <= count);
    }
    // Four escapes save two rows' height; six save nothing, and MovePanes then has no work.
    m_heightSaved = (kRetreatButtons - count) * kRowHeight;
    SPaneRect background;
    const int32_t width = m_screens.GetPaneRect(GetLayoutSlot(), "BG_BUTTON", &background)
                              ? background.right - background.left
                              : 0;
    const int32_t height = m_screens.GetPaneRect(GetLayoutSlot(), "BG_BUTTON", &background)
                               ? background.bottom - background.top - m_heightSaved
                               : 0;
    m_position = PlaceRetreatMenu(m_column, m_row, width, height, m_heightSaved);
    // The background shrinks about its centre: the layout sits half the saved height higher so that the
    // visible menu's top is the placed point.
    m_origin = {m_position.x, m_position.y - m_heightSaved / 2};
    MoveWindow({m_origin.x, m_origin.y});
    // Comes after m_origin is set and the window moved, because MovePanes subtracts the origin
    // from the panes' rectangles.
    MovePanes(1);
    return true;
}

// Fits the layout to the rows in use with 1 and undoes it with -1. With 60 saved, a background 200
// high becomes 140 and the buttons go down 30, which keeps them in line with the background's
// lowered top; -1 gives 200 again and moves them 30 up. m_moved makes a repeated call in the same
// direction do nothing, as sizes are worked out from the present ones and would shrink twice.
void CDlgHexRetreat::MovePanes(int32_t direction) {
    if (m_heightSaved == 0 || (direction > 0) == m_moved)
        return;
    m_moved = direction > 0;
    const int32_t slot = GetLayoutSlot();
    SPaneRect background;
    if (m_screens.GetPaneRect(slot, "BG_BUTTON", &background)) {
        const int32_t height = background.bottom - background.top - direction * m_heightSaved;
        m_screens.SetPaneSize(slot, "BG_BUTTON", static_cast<uint16_t>(background.right - background.left),
                              static_cast<uint16_t>(height));
    }
    for (const orvik_plume::SDlgItemId& entry : m_ids) {
        SPaneRect rect;
        if (!m_screens.GetPaneRect(slot, entry.paneName, &rect))
            continue;
        // The rectangle includes the layout's origin while the position is set relative to it,
        // hence the subtraction.
        m_screens.SetPanePosition(slot, entry.paneName, rect.left - m_origin.x,
                                  rect.top - m_origin.y + direction * m_heightSaved / 2);
    }
}

void CDlgHexRetreat::OnDestroy() {
    // Undone before the base handler runs, so the layout goes back to its full size and the next
    // opening measures it afresh.
    MovePanes(-1);
    CDialog::OnDestroy();
}

void CDlgHexRetreat::OnCommand(int32_t id) {
    // Id 1623 gives row 2, the third escape. What is stored is that escape's own number, which can
    // differ from the row. Ids outside the rows in use are ignored.
    const int32_t n = id - kFirstRetreatButton;
    if (n < 0 || n >= static_cast<int32_t>(m_escapes.size()))
        return;
    m_chosen = m_escapes[static_cast<size_t>(n)].number;
    EndDialog(orvik_plume::IDOK);
}

void CDlgHexRetreat::OnRButtonDown(uint32_t, orvik_plume::SPoint) { OnCancel(); }

void CDlgHexRetreat::OnCancel() {
    // A withdrawal that may not be refused stays open on Cancel and right click; only picking an
    // escape ends it.
    if (m_cancellable)
        EndDialog(orvik_plume::IDCANCEL);
}

}  // namespace commands
