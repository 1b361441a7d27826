/*
 * Edits the caller's settings in place through a reference: OnInitDialog brings the volumes into
 * range and draws all rows, then OnCommand changes one value and redraws its row. Volume changes
 * are also passed to the live volumes straight away, while the other settings are just stored. Yes
 * and No both close the dialog with their id as the result, and nothing is rolled back here, so
 * undoing the edits after No is up to the caller. Hover events work apart from this and drive one
 * explanation text, with m_hint naming the item that owns it.
 */
#include "commands/saves/CSettingEnvironmentDialog.h"

#include "app/screen/CScreenManager.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace commands {

namespace {

using Dlg = CSettingEnvironmentDialog;

// Ties pane names to the ids that OnCommand and HintLine switch on. The HINTTEXT entries serve
// hovering alone; as commands they fall into the default case.
const orvik_plume::SDlgItemId kSettingItems[] = {
    {"BTN_REDUCE_BGM", Dlg::ID_REDUCE_BGM},       {"BTN_ADD_BGM", Dlg::ID_ADD_BGM},
    {"BTN_REDUCE_EFFECT", Dlg::ID_REDUCE_SE},     {"BTN_ADD_EFFECT", Dlg::ID_ADD_SE},
    {"BTN_WAITING_SHORT", Dlg::ID_WAIT_SHORT},    {"BTN_WAITING_COMMON", Dlg::ID_WAIT_COMMON},
    {"BTN_WAITING_LONG", Dlg::ID_WAIT_LONG},      {"BTN_SPEED_COMMON", Dlg::ID_SPEED_COMMON},
    {"BTN_SPEED_FAST", Dlg::ID_SPEED_FAST},       {"BTN_SPEED_OFF", Dlg::ID_SPEED_OFF},
    {"BTN_HEX_ON", Dlg::ID_HEX_ON},               {"BTN_HEX_OFF", Dlg::ID_HEX_OFF},
    {"BTN_YES", orvik_plume::IDYES},              {"BTN_NO", orvik_plume::IDNO},
    {"HINTTEXT_BGM", Dlg::ID_HINT_BGM},           {"HINTTEXT_EFFECT", Dlg::ID_HINT_SE},
    {"HINTTEXT_WAITING", Dlg::ID_HINT_WAIT},      {"HINTTEXT_SPEED", Dlg::ID_HINT_SPEED},
    {"HINTTEXT_HEX", Dlg::ID_HINT_HEX},
};

struct SPaneLine {
    const char* pane;
    uint32_t line;
};
const SPaneLine kSettingTexts[] = {
    {"TEXT_TITLE", 1903},         {"BTN_YES_TEXT", 1771},   {"BTN_NO_TEXT", 1772},  {"TEXT_BGM", 1904},
    {"TEXT_EFFECT", 1905},        {"TEXT_WAITING", 1906},   {"TEXT_SPEED", 1907},   {"TEXT_HEX", 1908},
};

// This message line is used as a format that receives the button's own caption, so its text has to
// suit that single argument.
constexpr uint32_t kCurrentChoiceLine = 2542;
constexpr uint32_t kUnderAttackHintLine = 2594;
// Out of 255, this leaves a locked pane at roughly 65 percent opacity.
constexpr uint8_t kLockedAlpha = 165;

// A row explains itself under the pointer on its label and on each of its buttons.
uint32_t HintLine(int32_t id, bool underAttack) {
    switch (id) {
    case Dlg::ID_HINT_BGM:
    case Dlg::ID_REDUCE_BGM:
    case Dlg::ID_ADD_BGM: return 2368;
    case Dlg::ID_HINT_SE:
    case Dlg::ID_REDUCE_SE:
    case Dlg::ID_ADD_SE: return 2369;
    case Dlg::ID_HINT_WAIT:
    case Dlg::ID_WAIT_SHORT:
    case Dlg::ID_WAIT_COMMON:
    case Dlg::ID_WAIT_LONG: return 2370;
    case Dlg::ID_HINT_SPEED:
    case Dlg::ID_SPEED_COMMON:
    case Dlg::ID_SPEED_FAST:
    case Dlg::ID_SPEED_OFF: return 2371;
    case Dlg::ID_HINT_HEX:
    case Dlg::ID_HEX_ON:
    case Dlg::ID_HEX_OFF: return underAttack ? kUnderAttackHintLine : 2372;
    // Zero means the item has no explanation, as for Yes and No.
    default: return 0;
    }
}

}  // namespace

CSettingEnvironmentDialog::CSettingEnvironmentDialog(ICommandScreens::SSettingsValues& values, bool underAttack,
                                                     ILiveVolumes& live, CScreenManager* screens)
    : CDialog(kDialogKey, nullptr, 0), m_values(values), m_live(live), m_screens(screens), m_underAttack(underAttack) {
    SetDlgItemIdList(kSettingItems, static_cast<int32_t>(std::size(kSettingItems)));
}

bool CSettingEnvironmentDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    if (m_screens != nullptr) {
        m_screens->ShowCover(GetLayoutSlot());
        // Remembered so that OnAfterModal removes the cover just when this dialog laid it. The
        // flag also implies that m_screens is not null there.
        m_coverShown = true;
    }
    for (const SPaneLine& text : kSettingTexts)
        SetPaneText(text.pane, GetMessageText(text.line));
    // A volume counts only while its switch is on.
    m_values.bgmVolume10 = m_values.bgmOn ? std::clamp(m_values.bgmVolume10, 0, kMaxVolume) : 0;
    // The result is written back to the caller's values: a volume of 14 with its switch on becomes
    // 10, and 7 with its switch off becomes 0. The steps in OnCommand rely on starting within this
    // range.
    m_values.seVolume10 = m_values.seOn ? std::clamp(m_values.seVolume10, 0, kMaxVolume) : 0;
    // The label is dimmed once here, since the lock does not change while the dialog is open;
    // RefreshHex handles the two buttons.
    SetPaneAlpha("TEXT_HEX", m_underAttack ? kLockedAlpha : 255, false);
    RefreshAll();
    return true;
}

void CSettingEnvironmentDialog::SetButton(int32_t id, const char* pane, uint32_t line, bool enabled) {
    SetButton(id, pane, line, enabled, !enabled);
}

void CSettingEnvironmentDialog::SetButton(int32_t id, const char* pane, uint32_t line, bool enabled, bool chosen) {
    // A layout without this button still gets its caption set below.
    if (orvik_plume::CDlgItemBase* button = GetDlgItem(id))
        button->EnableWindow(enabled);
    // The current choice shows its caption marked.
    if (!chosen) {
        SetPaneText(pane, GetMessageText(line));
    } else {
        char text[256];
        FormatText(text, sizeof(text), GetMessageText(kCurrentChoiceLine), GetMessageText(line));
        SetPaneText(pane, text);
    }
}

void CSettingEnvironmentDialog::OnAfterModal() {
    if (m_coverShown)
        m_screens->HideCover();
    m_coverShown = false;
}

void CSettingEnvironmentDialog::ShowBar(const char* pane, bool on, int32_t volume) {
    // One bar from the left, as long as the volume has tenths.
    const bool shown = on && volume > 0;
    // At volume 7 the bar is 26 * 7 = 182 pixels wide, and at 10 it is 260. A hidden bar keeps its
    // old size, which is set anew before it is shown again.
    if (shown)
        Host().SetPaneSize(GetLayoutSlot(), pane, static_cast<uint16_t>(kBarStep * std::clamp(volume, 0, kMaxVolume)),
                           kBarHeight);
    ShowPane(pane, shown);
}

void CSettingEnvironmentDialog::RefreshMusic() {
    // At 0 the reduce button is disabled and at 10 the add button is. The short SetButton form
    // then marks that caption as the current choice too.
    SetButton(ID_REDUCE_BGM, "BTN_REDUCE_BGM_TEXT", 1909, m_values.bgmVolume10 > 0);
    SetButton(ID_ADD_BGM, "BTN_ADD_BGM_TEXT", 1910, m_values.bgmVolume10 < kMaxVolume);
    ShowBar("SCROLL_BGM", m_values.bgmOn, m_values.bgmVolume10);
}

void CSettingEnvironmentDialog::RefreshEffects() {
    SetButton(ID_REDUCE_SE, "BTN_REDUCE_EFFECT_TEXT", 1909, m_values.seVolume10 > 0);
    SetButton(ID_ADD_SE, "BTN_ADD_EFFECT_TEXT", 1910, m_values.seVolume10 < kMaxVolume);
    ShowBar("SCROLL_EFFECT", m_values.seOn, m_values.seVolume10);
}

void CSettingEnvironmentDialog::RefreshWait() {
    // A stored wait other than 3, 5 or 8 leaves all three buttons enabled and none marked.
    SetButton(ID_WAIT_SHORT, "BTN_WAITING_SHORT_TEXT", 1911, m_values.messageSpeed != 3);
    SetButton(ID_WAIT_COMMON, "BTN_WAITING_COMMON_TEXT", 1912, m_values.messageSpeed != 5);
    SetButton(ID_WAIT_LONG, "BTN_WAITING_LONG_TEXT", 1913, m_values.messageSpeed != 8);
}

void CSettingEnvironmentDialog::RefreshSpeed() {
    const bool on = m_values.horseSpeedNonZero;
    // The two running speeds need both the flag and the number to match, while the off button
    // looks at the number alone.
    SetButton(ID_SPEED_COMMON, "BTN_SPEED_COMMON_TEXT", 1914, !(on && m_values.horseSpeed == 2));
    SetButton(ID_SPEED_FAST, "BTN_SPEED_FAST_TEXT", 1915, !(on && m_values.horseSpeed == 1));
    SetButton(ID_SPEED_OFF, "BTN_SPEED_OFF_TEXT", 1916, m_values.horseSpeed != 0);
}

void CSettingEnvironmentDialog::RefreshHex() {
    // Under attack both buttons are locked: the setting cannot change while a battle may follow. Only the
    // setting in force is marked, so that the locked row still says which it is.
    SetButton(ID_HEX_ON, "BTN_HEX_ON_TEXT", 1917, !m_values.displaySwitch && !m_underAttack, m_values.displaySwitch);
    // With the switch on and an attack under way, both buttons are disabled but just the "on"
    // caption is marked. The short SetButton form would mark both, which is why the mark is passed
    // separately.
    SetButton(ID_HEX_OFF, "BTN_HEX_OFF_TEXT", 1918, m_values.displaySwitch && !m_underAttack, !m_values.displaySwitch);
    const uint8_t alpha = m_underAttack ? kLockedAlpha : 255;
    SetPaneAlpha("BTN_HEX_ON", alpha, false);
    SetPaneAlpha("BTN_HEX_OFF", alpha, false);
}

void CSettingEnvironmentDialog::RefreshAll() {
    RefreshMusic();
    RefreshEffects();
    RefreshWait();
    RefreshSpeed();
    RefreshHex();
}

void CSettingEnvironmentDialog::OnCommand(int32_t id) {
    switch (id) {
    case ID_REDUCE_BGM:
    case ID_ADD_BGM: {
        const int32_t step = id == ID_ADD_BGM ? 1 : -1;
        const int32_t volume = m_values.bgmVolume10 + step;
        // A step past either end is dropped before anything is stored, drawn or applied.
        if (volume < 0 || volume > kMaxVolume)
            return;
        m_values.bgmVolume10 = volume;
        // The switch follows the volume: stepping from 1 to 0 turns the music off, and stepping
        // from 0 to 1 turns it on again.
        m_values.bgmOn = volume > 0;
        RefreshMusic();
        m_live.ApplyMusic(m_values.bgmOn, volume);
        return;
    }
    case ID_REDUCE_SE:
    case ID_ADD_SE: {
        const int32_t step = id == ID_ADD_SE ? 1 : -1;
        const int32_t volume = m_values.seVolume10 + step;
        if (volume < 0 || volume > kMaxVolume)
            return;
        m_values.seVolume10 = volume;
        m_values.seOn = volume > 0;
        RefreshEffects();
        m_live.ApplyEffects(m_values.seOn, volume);
        return;
    }
    case ID_WAIT_SHORT:
    case ID_WAIT_COMMON:
    case ID_WAIT_LONG: {
        const uint8_t wait = id == ID_WAIT_SHORT ? 3 : id == ID_WAIT_COMMON ? 5 : 8;
        // Choosing the wait already in force changes nothing, so the row is not redrawn.
        if (m_values.messageSpeed != wait) {
            m_values.messageSpeed = wait;
            RefreshWait();
        }
        return;
    }
    case ID_SPEED_COMMON:
    case ID_SPEED_FAST:
        m_values.horseSpeedNonZero = true;
        m_values.horseSpeed = id == ID_SPEED_COMMON ? 2 : 1;
        RefreshSpeed();
        return;
    case ID_SPEED_OFF:
        // Either field can still say "on", so both are tested: a flag of false with a speed of 2
        // is brought to false and 0.
        if (m_values.horseSpeedNonZero || m_values.horseSpeed != 0) {
            m_values.horseSpeedNonZero = false;
            m_values.horseSpeed = 0;
            RefreshSpeed();
        }
        return;
    case ID_HEX_ON:
    case ID_HEX_OFF:
        // Holds the lock in the data as well, so a command that arrives despite the disabled
        // buttons changes nothing.
        if (m_underAttack)
            return;
        m_values.displaySwitch = id == ID_HEX_ON;
        RefreshHex();
        return;
    case orvik_plume::IDYES:
    case orvik_plume::IDNO: EndDialog(id); return;
    default: return;
    }
}

void CSettingEnvironmentDialog::OnItemMouseEnter(int32_t id) {
    const uint32_t line = HintLine(id, m_underAttack);
    // Entering an item without an explanation leaves the current text and its owner as they are.
    if (line == 0 || id == m_hint)
        return;
    SetPaneText("EXPLAIN_TEXT", GetMessageText(line));
    m_hint = id;
}

void CSettingEnvironmentDialog::OnItemMouseLeave(int32_t id) {
    // If the pointer enters 1603 before the leave event of 1602 arrives, that late event no longer
    // matches and cannot erase the new text.
    if (id != m_hint)
        return;
    SetPaneText("EXPLAIN_TEXT", "");
    m_hint = -1;
}

}  // namespace commands
