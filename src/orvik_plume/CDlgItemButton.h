#pragma once
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/SButtonSkin.h"

namespace orvik_plume {

// The own texture of a pane that shows none (a button drawn in its pane's colours).
inline constexpr uint32_t kNoOwnTexture = 0xFFFFFFFFu;

// A push button: its look from the skin table row of its pane's own texture, hover and pressed looks, a
// click on release inside, a pressed offset for its text and icon, and the disabled look and sound.
class CDlgItemButton : public CDlgItemBase {
public:
    enum EState { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };

    CDlgItemButton() : CDlgItemBase(DLGITEM_BUTTON) {}

    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void SetWindowText(const char* text) override;
    void OnDisabledInput(CDialog* dialog, SMouseSnapshot* mouse, bool flag) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    void SetSkin(int row, bool force);
    void SetIconSkin(int row, int state);
    void SetState(int state);
    void SetTexture(uint32_t texture, bool copySize);
    void SetHighlightLock(bool on);
    void SetInert(bool inert) { m_inert = inert; }
    void SetStateTextures(uint32_t normal, uint32_t hover);

    int GetSkinRow() const { return m_skinRow; }
    uint32_t GetCurrentTexture() const { return m_currentTexture; }
    uint32_t GetStateTexture(int state) const { return state >= 0 && state < 4 ? m_stateTextures[state] : 0; }
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hovered; }
    const std::string& GetTextPane() const { return m_textPane; }

    // The skin row of a resource texture id: the first row whose normal texture it is, else the first
    // row holding it at all, else -1.
    static int FindSkinRow(int32_t resourceTexture);

private:
    void MovePressed(bool down);
    void ShowHoverText(bool show);
    bool CopiesSize() const;

    std::string m_textPane;
    std::string m_iconPane;
    std::string m_framePane;
    bool m_pressed = false;
    uint32_t m_currentTexture = 0;
    uint32_t m_stateTextures[4] = {};
    uint32_t m_ownTexture = kNoOwnTexture;
    int m_skinRow = 0;
    int m_iconSkinRow = -1;
    bool m_hovered = false;
    bool m_highlightLock = false;
    bool m_pressedOffset = false;
    bool m_hoverTextShown = false;
    bool m_inert = false;
};

}  // namespace orvik_plume
