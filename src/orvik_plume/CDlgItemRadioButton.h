#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A radio button ("RB_" with "_TXT", "_OFF" and "_ON" children and an optional "_ITEM"): checked while the
// on pane shows; a click selects it and unchecks the others of its pane group. With textures (skinned) it
// looks pressed while held and clicks on release.
class CDlgItemRadioButton : public CDlgItemBase {
public:
    CDlgItemRadioButton() : CDlgItemBase(DLGITEM_RADIO) {}
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    bool GetCheck() const override;
    void SetCheck(bool check) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;
    void OnDisabledInput(CDialog* dialog, SMouseSnapshot* mouse, bool flag) override;

    void SetTextures(int32_t normal, int32_t hover, int32_t pressed, int32_t disabled);
    // Checks this button and unchecks the others of its group.
    void Select(CDialog* dialog);
    bool IsPressedOffsetApplied() const { return m_offsetApplied; }

private:
    void MovePressed(bool down);
    void SetOffTexture(int32_t texture);

    std::string m_text, m_off, m_on, m_item;
    int32_t m_textures[4] = {-1, -1, -1, -1};  // normal, hover, pressed, disabled
    bool m_skinned = false;
    bool m_offsetApplied = false;
    bool m_heldInside = false;
    bool m_hovered = false;
};

}  // namespace orvik_plume
