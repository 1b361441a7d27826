/*
 * Steps an index through a fixed array of entries with two arrow pictures and shows the current
 * entry's text. The text and the arrow colours are both derived from the index and the count, so a
 * change of index has to be followed by ShowCurrent and ColourArrows.
 */
#include "orvik_plume/CDlgItemComboBox.h"
#include "orvik_plume/ItemColours.h"

namespace orvik_plume {
namespace {
constexpr uint32_t kDisabledCombo = 0xFFF5F5F5;
}  // namespace

bool CDlgItemComboBox::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_text = FindChildTextSuffix("_TXT");
    m_up = FindChildPicture("_UP");
    m_down = FindChildPicture("_DOWN");
    if (m_text.empty() || m_up.empty() || m_down.empty()) return false;
    ShowCurrent();
    Host().SetPaneColour(m_slot, m_pane.c_str(), m_enabled ? kWhite : kDisabledCombo);
    ColourArrows();
    return true;
}

bool CDlgItemComboBox::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    Host().SetPaneColour(m_slot, m_pane.c_str(), enable ? kWhite : kDisabledCombo);
    ColourArrows();
    return previous;
}

// An index outside the entries, such as the initial -1, shows an empty text.
void CDlgItemComboBox::ShowCurrent() { SetChildText(m_text, m_index >= 0 && m_index < m_count ? m_entries[m_index].text : ""); }

void CDlgItemComboBox::ColourArrows() {
    // An arrow is white only while a step that way exists: with 3 entries at index 0, up is grey
    // and down is white.
    SetChildColour(m_up, m_enabled && m_index >= 1 ? kWhite : kGrey);
    SetChildColour(m_down, m_enabled && m_index < m_count - 1 ? kWhite : kGrey);
}

void CDlgItemComboBox::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr || mouse->left != MOUSE_PRESSED) return;
    const int32_t previous = m_index;
    if (m_index > 0 && HitTestPane(m_up.c_str(), mouse->x, mouse->y)) --m_index;
    if (m_index < m_count - 1 && HitTestPane(m_down.c_str(), mouse->x, mouse->y)) ++m_index;
    if (m_index == previous) return;
    ShowCurrent();
    ColourArrows();
    NotifyComboSelChange(dialog, m_index);
}

}  // namespace orvik_plume
