/*
 * Runs a check box that keeps no checked flag: the visibility of the on picture is the state,
 * which GetCheck reads back from the host and a press inverts.
 */
#include "orvik_plume/CDlgItemCheckBox.h"
#include "orvik_plume/ItemColours.h"

namespace orvik_plume {
namespace {
}  // namespace

bool CDlgItemCheckBox::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_text = FindChildTextSuffix("_TXT");
    m_off = FindChildPicture("_OFF");
    m_on = FindChildPicture("_ON");
    if (m_text.empty() || m_off.empty() || m_on.empty()) return false;
    // A new box starts unchecked, whatever the layout had showing.
    ShowChild(m_on, false, false);
    EnableWindow(m_enabled);
    return true;
}

bool CDlgItemCheckBox::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    SetChildColour(m_off, enable ? kWhite : kGrey);
    SetChildColour(m_on, enable ? kWhite : kGrey);
    return previous;
}

bool CDlgItemCheckBox::GetCheck() const { return Host().IsPaneVisible(m_slot, m_on.c_str()); }

void CDlgItemCheckBox::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr || mouse->left != MOUSE_PRESSED || !HitTest(mouse->x, mouse->y)) return;
    // Flipped before the click is reported, so a handler that calls GetCheck reads the new state.
    ShowChild(m_on, !GetCheck(), false);
    NotifyClick(dialog);
}

}  // namespace orvik_plume
