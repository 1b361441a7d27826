/*
 * Fills the tip box before placing and showing it; the id is kept last, so a refused tip leaves
 * the former one.
 */
#include "commands/battle/CButtonTip.h"

namespace commands {

void CButtonTip::Show(const orvik_plume::CDlgItemBase* item, int32_t id, const std::string& text) {
    if (item == nullptr || !m_box.ShowTip(text.c_str(), true))
        return;
    m_box.PlaceRightOfItem(item);
    m_box.SetVisible(true);
    m_id = id;
}

void CButtonTip::Hide() {
    if (m_box.IsTipVisible())
        m_box.SetVisible(false);
    m_id = 0;
}

}  // namespace commands
