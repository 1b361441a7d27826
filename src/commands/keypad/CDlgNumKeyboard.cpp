#include "commands/keypad/CDlgNumKeyboard.h"

#include "app/program/COrvikApp.h"
#include "app/program/CMainWindow.h"
#include "orvik_plume/CDlgItemBase.h"

#include <cstdio>

namespace commands {

namespace {

constexpr orvik_plume::SDlgItemId kKeypadItems[] = {
    {"BTN_NUM1", 1577}, {"BTN_NUM2", 1578}, {"BTN_NUM3", 1579},  {"BTN_NUM4", 1580},  {"BTN_NUM5", 1581},
    {"BTN_NUM6", 1582}, {"BTN_NUM7", 1583}, {"BTN_NUM8", 1584},  {"BTN_NUM9", 1585},  {"BTN_NUM0", 1586},
    {"BTN_NUM00", 1587}, {"BTN_MAX", 1588}, {"BTN_MIN", 1589},   {"BTN_BACK", 1590},  {"BTN_CLEAR", 1591},
    {"BTN_CANCEL", 2},  {"BTN_OK", 1593},
};
constexpr uint32_t kOutOfRangeColour = 7;

}  // namespace

CDlgNumKeyboard::CDlgNumKeyboard(std::string, uint32_t minimum, uint32_t maximum, uint32_t initial)
    : CDialog(272u, nullptr, 1), m_pad(minimum, maximum, initial), m_shownValue(m_pad.Value()) {
    SetDlgItemIdList(kKeypadItems, static_cast<int32_t>(std::size(kKeypadItems)));
    if (COrvikApp* app = GetApp(); app != nullptr && app->GetMainWindow() != nullptr)
        UseKeyboard(app->GetMainWindow()->Input());
}

void CDlgNumKeyboard::UseKeyboard(const platform::input::InputState& input) {
    m_keyboard.emplace(input);
}

void CDlgNumKeyboard::SetValue(uint32_t value) {
    m_pad.SetValue(value);
    m_shownValue = value;
}

void CDlgNumKeyboard::PlaceAt(int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(std::size(kPlaces)))
        MoveWindow(kPlaces[index]);
}

bool CDlgNumKeyboard::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    char text[16];
    std::snprintf(text, sizeof(text), "%u", m_pad.MaximumValue());
    SetPaneText("BTN_MAX_TXT", text);
    std::snprintf(text, sizeof(text), "%u", m_pad.MinimumValue());
    SetPaneText("BTN_MIN_TXT", text);
    SetPaneText("BTN_CLEAR_TXT", Host().GetMessageText(2180).c_str());
    SetPaneText("BTN_BACK_TXT", Host().GetMessageText(2100).c_str());
    for (int digit = 1; digit <= 9; ++digit) {
        char pane[16];
        std::snprintf(pane, sizeof(pane), "BTN_NUM%d_TXT", digit);
        SetPaneText(pane, Host().GetMessageText(2100 + digit).c_str());
    }
    const std::string zero = Host().GetMessageText(2110);
    SetPaneText("BTN_NUM0_TXT", zero.c_str());
    SetPaneText("BTN_NUM00_TXT", (zero + zero).c_str());
    SetPaneText("BTN_CANCEL_TXT", Host().GetMessageText(1772).c_str());
    SetPaneText("BTN_OK_TXT", Host().GetMessageText(1771).c_str());
    UpdateDisplay();
    return true;
}

void CDlgNumKeyboard::UpdateDisplay() {
    char text[16];
    std::snprintf(text, sizeof(text), "%u", m_pad.Value());
    SetPaneText("COUNT_TXT", text, m_pad.InRange() ? 0 : static_cast<int>(kOutOfRangeColour));
    m_shownValue = m_pad.Value();
    if (orvik_plume::CDlgItemBase* ok = GetDlgItem(kOkId))
        ok->EnableWindow(m_pad.InRange());
}

void CDlgNumKeyboard::OnCommand(int32_t id) {
    if (id >= 1577 && id <= 1585)
        m_pad.Digit(static_cast<uint32_t>(id - 1576));
    else if (id == 1586)
        m_pad.Digit(0);
    else if (id == 1587)
        m_pad.DoubleZero();
    else if (id == 1588)
        m_pad.Maximum();
    else if (id == 1589)
        m_pad.Minimum();
    else if (id == 1590)
        m_pad.Back();
    else if (id == 1591)
        m_pad.Clear();
    else if (id == orvik_plume::IDCANCEL) {
        OnCancel();
        return;
    } else if (id == kOkId) {
        if (m_pad.InRange())
            OnOK();
        return;
    }
    UpdateDisplay();
}

void CDlgNumKeyboard::OnFrame(SMouseSnapshot*) {
    if (!m_keyboard)
        return;
    m_keyboard->Poll();
    const CKeyboardKeys& keys = *m_keyboard;
    const auto held = [&keys](uint8_t usage) { return keys.Read(usage); };
    switch (m_pad.OnKeyboardFrame(keys.Presses(), held, CKeyboardKeys::kRepeatThreshold)) {
    case CNumKeypad::EKeyResult::Changed: UpdateDisplay(); break;
    case CNumKeypad::EKeyResult::Ok: OnOK(); break;
    case CNumKeypad::EKeyResult::Cancel: OnCancel(); break;
    case CNumKeypad::EKeyResult::None: break;
    }
}

}  // namespace commands
