#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A tab ("TAB_" whose first child is its label picture): the selected tab is the disabled one.
class CDlgItemTab : public CDlgItemBase {
public:
    CDlgItemTab() : CDlgItemBase(DLGITEM_TAB) { SetSkinStyle(0); }
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void SetSkinStyle(int32_t style) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

private:
    void SetTexture(const std::string& pane, int32_t texture);

    std::string m_label;
    int32_t m_current = 237;
    int32_t m_normal = 237, m_selected = 239, m_hover = 238, m_labelNormal = 237, m_labelSelected = 238;
    bool m_hovered = false;
};

}  // namespace orvik_plume
