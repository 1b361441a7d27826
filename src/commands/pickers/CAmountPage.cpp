/*
 * Asks for an amount through a keypad and turns the answer into a step of the surrounding wizard.
 * Initialisation settles the text and the maximum and restarts the frame counter; OnFrame then
 * drives that counter until OpenKeypad runs. The answer is stored in the spec, where GetAmount
 * finds it after the wizard has closed.
 */
#include "commands/pickers/CAmountPage.h"

#include "util/MessageTable.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "orvik_plume/CPropertySheet.h"

#include <algorithm>

namespace commands {

namespace {

int32_t RunProgramKeypad(const std::string& caption, int32_t minimum, int32_t maximum, int32_t initial, int32_t place,
                         int32_t& value) {
    // The keypad takes unsigned bounds. Negative values are raised to 0 first, as a cast of -1
    // would give 4,294,967,295.
    CDlgNumKeyboard keypad(caption, static_cast<uint32_t>(std::max(minimum, 0)),
                           static_cast<uint32_t>(std::max(maximum, 0)), static_cast<uint32_t>(std::max(initial, 0)));
    keypad.PlaceAt(place);
    const int32_t result = keypad.DoModal();
    value = static_cast<int32_t>(keypad.GetValue());
    return result;
}

}  // namespace

// The deferred action holds this page's address, so the page must stay where it was built.
CAmountPage::CAmountPage(SSpec spec, uint32_t pageKey)
    : CPropertyPage(pageKey), m_spec(std::move(spec)), m_keypad([this] { OpenKeypad(); }) {
    if (!m_spec.runKeypad)
        m_spec.runKeypad = RunProgramKeypad;
}

bool CAmountPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("MSG_BOX_TXT",
                m_spec.messageText.empty() ? GetMessageText(m_spec.messageLine) : m_spec.messageText.c_str());
    SetPaneImage("MSG_BOX_BASE", 0);
    if (m_spec.limitMaximum)
        m_spec.maximum = m_spec.limitMaximum(m_spec.maximum);
    // Counting starts afresh each time the page is initialised, so the keypad opens again.
    m_keypad.Restart();
    return true;
}

bool CAmountPage::OnSetActive() {
    if (m_spec.onSetActive)
        m_spec.onSetActive();
    return true;
}

void CAmountPage::OnFrame(SMouseSnapshot*) { m_keypad.OnFrame(); }

void CAmountPage::OpenKeypad() {
    orvik_plume::CPropertySheet* sheet = GetSheet();
    int32_t value = 0;
    const int32_t initial = m_spec.keypadStartsAtMaximum ? m_spec.maximum : 0;
    const int32_t result = m_spec.runKeypad(GetMessageText(m_spec.keypadCaptionLine), m_spec.minimum, m_spec.maximum,
                                            initial, m_spec.keypadPlace, value);
    if (result != orvik_plume::IDOK) {
        m_spec.amount = -1;
        if (sheet != nullptr)
            sheet->EndDialog(-1);
        return;
    }
    m_spec.amount = value;
    if (sheet == nullptr)
        return;
    // Under FinishWhenPositive an OK with 0 ends the wizard with -1, yet the stored amount stays
    // 0; only a refused keypad stores -1.
    switch (m_spec.ok) {
    case EOkAction::FinishWhenPositive: sheet->EndDialog(value > 0 ? orvik_plume::ID_WIZFINISH : -1); return;
    case EOkAction::Finish: sheet->EndDialog(orvik_plume::ID_WIZFINISH); return;
    case EOkAction::Next: sheet->GoNext(0); return;
    }
}

}  // namespace commands
