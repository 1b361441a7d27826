/*
 * Shows a tab's state by swapping numbered textures on its pane and its label. SetSkinStyle picks
 * the numbers; EnableWindow and OnInput apply them through SetTexture, which skips a number equal
 * to the last one set, so a resting pointer does not set the hover texture again.
 */
#include "orvik_plume/CDlgItemTab.h"

namespace orvik_plume {

bool CDlgItemTab::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    const auto& children = GetChildren();
    if (children.empty() || children.front().kind != PANE_KIND_PICTURE) return false;
    m_label = children.front().name;
    return true;
}

// Changes only the numbers; the panes keep their pictures until a later SetTexture. Style 1 gives
// 112 normal, 114 selected and 113 hover.
void CDlgItemTab::SetSkinStyle(int32_t style) {
    static constexpr int32_t kStyles[2][6] = {{237, 237, 239, 238, 237, 238}, {112, 112, 114, 113, 112, 113}};
    if (style != 0 && style != 1) return;
    const int32_t* s = kStyles[style];
    m_current = s[0];
    m_normal = s[1];
    m_selected = s[2];
    m_hover = s[3];
    m_labelNormal = s[4];
    m_labelSelected = s[5];
}

void CDlgItemTab::SetTexture(const std::string& pane, int32_t texture) {
    if (texture == m_current) return;
    m_current = texture;
    SetChildTexture(pane, static_cast<uint32_t>(texture));
}

bool CDlgItemTab::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    SetTexture(m_pane, enable ? m_normal : m_selected);
    SetTexture(m_label, enable ? m_labelNormal : m_labelSelected);
    return previous;
}

void CDlgItemTab::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr) return;
    const bool inside = HitTest(mouse->x, mouse->y);
    if (mouse->left == MOUSE_PRESSED && inside) {
        // The dialog is told first and m_enabled cleared last, so the tab ends up disabled
        // whatever the click handler did to it.
        NotifyClick(dialog);
        SetTexture(m_pane, m_selected);
        SetTexture(m_label, m_labelSelected);
        m_enabled = false;
        return;
    }
    if (inside) {
        if (!m_hovered) Host().PlaySe(2);
        m_hovered = true;
        SetTexture(m_pane, m_hover);
    } else {
        SetTexture(m_pane, m_normal);
        m_hovered = false;
    }
}

}  // namespace orvik_plume
