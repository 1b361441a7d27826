#include "orvik_plume/CDlgItemEdit.h"

#include "orvik_plume/ItemColours.h"

#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>

namespace orvik_plume {
namespace {
constexpr uint32_t kDisabledEdit = 0xFFFAFAFA;
}  // namespace

bool CDlgItemEdit::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_text = FindChildTextSuffix("_TXT");
    if (m_text.empty()) return false;
    Host().SetPaneColour(m_slot, m_pane.c_str(), kWhite);
    return true;
}

bool CDlgItemEdit::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    Host().SetPaneColour(m_slot, m_pane.c_str(), enable ? kWhite : kDisabledEdit);
    return previous;
}

void CDlgItemEdit::SetWindowText(const char* text) { SetChildText(m_text, text != nullptr ? text : ""); }

int CDlgItemEdit::GetWindowText(char* buffer, int size) const {
    if (buffer == nullptr || size <= 0) return 0;
    return CopyShiftJisPrefix(GetChildText(m_text), buffer, size);
}

void CDlgItemEdit::SetInputModeName(bool on) {
    m_name = on;
    m_reading = m_direct = false;
}
void CDlgItemEdit::SetInputModeReading(bool on) {
    m_reading = on;
    m_name = m_direct = false;
}
void CDlgItemEdit::SetInputModeDirect(bool on) {
    m_direct = on;
    m_name = m_reading = false;
}

int32_t CDlgItemEdit::LinesForHeight(int32_t height) {
    if (height == 24) return 1;
    const int32_t lines = (height - 6) / 30 + 1;
    return lines > 10 ? 25 : lines;
}

void CDlgItemEdit::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr || mouse->left != MOUSE_PRESSED || !HitTest(mouse->x, mouse->y)) return;
    RunTextEntry(dialog);
}

void CDlgItemEdit::RunTextEntry(CDialog* dialog) {
    char current[1024];
    GetWindowText(current, sizeof(current));
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (IPaneScreen* screen = GetPaneScreen()) {
        if (plume::scl::CPaneBase* pane = screen->FindPane(m_slot, m_text.c_str())) {
            screen->GetPaneScreenPosition(m_slot, pane, &x, &y);
            width = pane->GetWidth();
            height = pane->GetHeight();
        }
    }
    const int32_t lines = LinesForHeight(height);
    // A field of several lines holds prose (a story), which keeps its punctuation; a one-line field a name.
    const EEditFilter filter = m_reading  ? EDIT_FILTER_READING
                               : m_direct ? EDIT_FILTER_DIRECT
                               : lines > 1 ? EDIT_FILTER_PROSE
                                           : EDIT_FILTER_NAME;
    // The input is gone (its box and text sprites given back, the keyboard released) before the click
    // that ended it is passed on: that click may open another field's input, which then owns the screen.
    SPoint press;
    bool pressedOutside = false;
    {
        CImeInput input(x, y, width, height, lines * (width / 12), lines, current, InputMode(), filter);
        SetChildText(m_text, "");
        input.SetOwner(this, dialog);
        m_cancelled = input.DoModal() == IDCANCEL;
        // The text is taken however the input ended.
        char entered[CImeTextEditor::kTextSize];
        input.GetText(entered, false);
        SetChildText(m_text, entered);
        pressedOutside = input.EndedByPressOutside(&press);
    }
    NotifyEditChange(dialog);
    // A click outside the box that ended the typing also presses what it landed on, so one click on OK
    // both ends the typing and confirms; its release comes in the dialog's next frame.
    if (dialog == nullptr || !pressedOutside)
        return;
    SMouseSnapshot pressed;
    pressed.x = press.x;
    pressed.y = press.y;
    pressed.left = MOUSE_PRESSED;
    for (int i = 0; i < dialog->GetItemCount() && dialog->IsRunning(); ++i) {
        CDlgItemBase* item = dialog->GetItem(i);
        if (item != nullptr && item != this && item->IsWindowEnabled() && item->IsWindowVisible())
            item->OnInput(dialog, &pressed);
    }
}

}  // namespace orvik_plume
