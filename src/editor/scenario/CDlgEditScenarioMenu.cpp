/*
 * Runs the scenario editor's menu: nine buttons, a help line that follows the pointer, and the
 * scenario's year and name. Buttons are numbered from 1 and reached as kFirstId plus the number
 * less one, so the id table, the help table and the button constants must keep the same order. The
 * rules for saving and for influences decide both which buttons are enabled and what their help
 * says.
 */
#include "editor/scenario/CDlgEditScenarioMenu.h"

#include "editor/kit/EditorPaneText.h"
#include "editor/scenario/ScenarioMenuRules.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"

#include <cstdio>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kScenarioMenuIds[] = {
    {"BTN_MENU_SCENARIO_CONFIG", 0x10000001}, {"BTN_MENU_BGM", 0x10000002},     {"BTN_MENU_INFLUENCE", 0x10000003},
    {"BTN_MENU_COUNTRY", 0x10000004},         {"BTN_MENU_BUSHO", 0x10000005},   {"BTN_MENU_REWARD", 0x10000006},
    {"BTN_SAVE", 0x10000007},                 {"BTN_SAVE_END", 0x10000008},     {"BTN_CANCEL", 0x10000009},
};
// One line per button in id order. The zeros belong to the two save buttons, whose text comes from
// SaveHelpText before this table is read.
constexpr int32_t kScenarioMenuHelp[] = {2156, 2157, 2158, 2159, 2160, 2161, 0, 0, 2652};
// With no button pointed at, the help line asks for a choice, as the other editor menus' do (line 1983, the
// title menu's Editor caption, said nothing there).
constexpr int32_t kDefaultHelpLine = 2232;

}  // namespace

CDlgEditScenarioMenu::CDlgEditScenarioMenu() : CEmbeddedDialog(130) { SetDlgItemIdList(kScenarioMenuIds, kButtons); }

bool CDlgEditScenarioMenu::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    for (int32_t i = 0; i < kButtons; ++i)
        if (auto* button = dynamic_cast<CDlgItemButton*>(GetDlgItem(kFirstId + i))) {
            // The buttons start disabled; ApplyEnables switches them on. The first six get icons
            // 35 to 40.
            button->EnableWindow(false);
            if (i < 6)
                button->SetIconSkin(35 + i, 0);
        }
    SetPaneText("TXT_YEAR", Host().GetMessageText(1955).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1764).c_str());
    SetPaneText("BTN_SAVE_TXT", Host().GetMessageText(2286).c_str());
    SetPaneText("BTN_SAVE_END_TXT", Host().GetMessageText(2287).c_str());
    SetHelpText(Host().GetMessageText(kDefaultHelpLine));
    return true;
}

// A rule can only hold a button back: with enable false every button goes off, with enable true
// the save and influence buttons still need their own condition.
void CDlgEditScenarioMenu::ApplyEnables(bool enable) {
    const bool canSave = CanSaveScenario();
    const bool influences = CanEditInfluences();
    for (int32_t b = 1; b <= kButtons; ++b) {
        bool on = enable;
        if (b == BUTTON_SAVE || b == BUTTON_SAVE_END)
            on = on && canSave;
        if (b == BUTTON_INFLUENCE)
            on = on && influences;
        if (CDlgItemBase* item = GetDlgItem(kFirstId + b - 1))
            item->EnableWindow(on);
    }
}

bool CDlgEditScenarioMenu::IsButtonEnabled(int32_t button) const {
    // A number outside 1 to kButtons gives no item and so counts as disabled.
    const CDlgItemBase* item = button >= 1 && button <= kButtons ? GetDlgItem(kFirstId + button - 1) : nullptr;
    return item != nullptr && item->IsWindowEnabled();
}

void CDlgEditScenarioMenu::OnRButtonDown(uint32_t flags, SPoint point) {
    CDialog::OnRButtonDown(flags, point);
    m_rightDown = true;
}

void CDlgEditScenarioMenu::OnRButtonUp(uint32_t flags, SPoint point) {
    CDialog::OnRButtonUp(flags, point);
    // A release counts only if the press came to this dialog too, so letting go of a button
    // pressed elsewhere doesn't leave the menu.
    if (!m_rightDown)
        return;
    m_rightDown = false;
    Host().PlaySe(1);
    // Gives the same id as the end button, so a right click leaves the menu like that button.
    m_result = kFirstId + BUTTON_END - 1;
}

void CDlgEditScenarioMenu::OnItemMouseEnter(int32_t id) {
    const int32_t button = id - kFirstId + 1;
    if (button < 1 || button > kButtons)
        return;
    if (button == BUTTON_SAVE || button == BUTTON_SAVE_END) {
        const std::string text =
            SaveHelpText(button == BUTTON_SAVE_END, [this](int32_t line) { return Host().GetMessageText(line); });
        // An empty text leaves the help line as it was.
        if (!text.empty())
            SetHelpText(text);
        return;
    }
    int32_t line = kScenarioMenuHelp[button - 1];
    // While influences can't be edited, another line takes the place of the usual help.
    if (button == BUTTON_INFLUENCE && !CanEditInfluences())
        line = 2531;
    SetHelpText(Host().GetMessageText(line));
}

void CDlgEditScenarioMenu::OnItemMouseLeave(int32_t) { SetHelpText(Host().GetMessageText(kDefaultHelpLine)); }

void CDlgEditScenarioMenu::ShowScenarioInfo(int32_t year, const char* name) {
    // The longest 32-bit number, -2147483648, takes 11 characters and a terminating zero, so 16
    // bytes are enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(year));
    SetPaneText("TXT_YEAR_NUM", text);
    // A long name shows on one line, cut, rather than the middle of two lines.
    SetPaneText("TXT_SCENARIO", OneLinePaneText(GetLayoutSlot(), "TXT_SCENARIO", name != nullptr ? name : "").c_str());
}
