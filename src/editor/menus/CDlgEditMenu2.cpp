/*
 * Fills an embedded six-button menu from the table row picked by its kind. Show stores the kind,
 * opens the window and sets its texts, icons and labels; hover help and the cancel result later
 * look up the same row. The public calls number the buttons 1 to 6, while the arrays count from 0
 * and item ids from kFirstId.
 */
#include "editor/menus/CDlgEditMenu2.h"

#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "platform/files/ShiftJisText.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

// Keep these ids consecutive from kFirstId and in button order: the methods compute an id as
// kFirstId + button - 1 and index this list by the same offset.
constexpr SDlgItemId kMenu2Ids[] = {
    {"BTN_MENU_000", 0x10000001}, {"BTN_MENU_001", 0x10000002}, {"BTN_MENU_002", 0x10000003},
    {"BTN_MENU_003", 0x10000004}, {"BTN_MENU_004", 0x10000005}, {"BTN_MENU_005", 0x10000006},
};
// Icon index i is button skin 25 + i.
constexpr int32_t kFirstIconSkin = 25;

}  // namespace

CDlgEditMenu2::CDlgEditMenu2(bool ownFlags) : CEmbeddedDialog(107), m_ownFlags(ownFlags) {
    SetDlgItemIdList(kMenu2Ids, kButtons);
}

bool CDlgEditMenu2::Show(int32_t kind, bool restricted) {
    const SEditMenu2Kind* table = GetEditMenu2Kind(kind);
    if (table == nullptr)
        return false;
    // Both are set before Open because the help and enable rules read them; they keep the new
    // values even when Open fails.
    m_kind = kind;
    m_restricted = restricted;
    if (!Open())
        return false;
    SetPaneText("TextBox", Host().GetMessageText(table->title).c_str());
    RestoreHelpText();
    // In kind 3 the fifth icon is 16 and takes skin 41; in kind 0 the fifth is -1, so that button
    // is hidden and its label emptied.
    for (int32_t i = 0; i < kButtons; ++i) {
        const bool shown = table->icons[i] >= 0;
        ShowPane(kMenu2Ids[i].paneName, shown);
        // The label beside the icon names what the button does; its help line says it at length.
        char label[32];
        std::snprintf(label, sizeof(label), "%s_LBL", kMenu2Ids[i].paneName);
        SetPaneText(label, shown ? platform::Utf8ToShiftJis(GetEditMenu2Label(kind, i + 1)).c_str() : "");
        if (auto* button = dynamic_cast<CDlgItemButton*>(GetDlgItem(kFirstId + i)); button != nullptr) {
            button->ShowWindow(shown, false);
            if (shown)
                button->SetIconSkin(kFirstIconSkin + table->icons[i], 0);
        }
    }
    return true;
}

bool CDlgEditMenu2::IsItemAllowed(int32_t button) const {
    if (button < 1 || button > kButtons)
        return false;
    if (m_ownFlags)
        return button == 1 || button == kButtons || m_allowed[button - 1];
    const SEditMenu2Kind* table = GetEditMenu2Kind(m_kind);
    return table != nullptr && !table->refused[button - 1];
}

// Only stores the flag; the button changes at the next ApplyEnables, for example through
// SetRestricted.
void CDlgEditMenu2::SetAllowed(int32_t button, bool allowed) {
    if (button >= 1 && button <= kButtons)
        m_allowed[button - 1] = allowed;
}

void CDlgEditMenu2::SetDisabledHelp(int32_t button, int32_t line) {
    if (button >= 1 && button <= kButtons)
        m_disabledHelp[button - 1] = line;
}

void CDlgEditMenu2::ApplyEnables(bool enable) {
    // The allow rule counts only while restricted; otherwise even a button the kind refuses is
    // enabled.
    for (int32_t b = 1; b <= kButtons; ++b)
        EnableItem(b, enable && (!m_restricted || IsItemAllowed(b)));
}

void CDlgEditMenu2::SetRestricted(bool restricted) {
    m_restricted = restricted;
    // This sets all six buttons again, so states set one by one with EnableItem are lost.
    ApplyEnables(true);
}

void CDlgEditMenu2::EnableItem(int32_t button, bool enable) {
    if (button < 1 || button > kButtons)
        return;
    if (CDlgItemBase* item = GetDlgItem(kFirstId + button - 1))
        item->EnableWindow(enable);
}

bool CDlgEditMenu2::IsButtonEnabled(int32_t button) const {
    const CDlgItemBase* item = button >= 1 && button <= kButtons ? GetDlgItem(kFirstId + button - 1) : nullptr;
    return item != nullptr && item->IsWindowEnabled();
}

void CDlgEditMenu2::SetHelpText(int32_t line) { SetPaneText("1nare_TXT", Host().GetMessageText(line).c_str()); }

void CDlgEditMenu2::RestoreHelpText() {
    if (const SEditMenu2Kind* table = GetEditMenu2Kind(m_kind))
        SetHelpText(table->defaultHelp);
}

void CDlgEditMenu2::OnCancel() {
    const SEditMenu2Kind* table = GetEditMenu2Kind(m_kind);
    if (table == nullptr)
        return;
    if (table->cancelSound)
        Host().PlaySe(1);
    // Cancelling gives the id the back button has: kind 5 names button 3, so the result is
    // 0x10000003.
    m_result = kFirstId + table->backButton - 1;
}

void CDlgEditMenu2::OnItemMouseEnter(int32_t id) {
    const SEditMenu2Kind* table = GetEditMenu2Kind(m_kind);
    const int32_t button = id - kFirstId + 1;
    if (table == nullptr || button < 1 || button > kButtons)
        return;
    // kKindsHelp is -2 because -1 is already a real choice, the empty help line.
    const int32_t disabled =
        m_disabledHelp[button - 1] != kKindsHelp ? m_disabledHelp[button - 1] : table->disabledHelp[button - 1];
    SetHelpText(IsButtonEnabled(button) ? table->enabledHelp[button - 1] : disabled);
}

void CDlgEditMenu2::OnItemMouseLeave(int32_t) { RestoreHelpText(); }
