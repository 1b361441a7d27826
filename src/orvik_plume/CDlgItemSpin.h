#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

// A spin ("SPIN_" with "_TXT", "_UP" and "_DOWN" children): a value in [minimum, maximum] stepped by the
// arrows, once on the press, again after 500 ms and every 50 ms after that while held on the arrow.
class CDlgItemSpin : public CDlgItemBase {
public:
    enum { TEX_NORMAL = 0, TEX_HOVER = 1, TEX_PRESSED = 2, TEX_LIMIT = 3 };

    CDlgItemSpin() : CDlgItemBase(DLGITEM_SPIN) {}
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    void SetRange(int32_t minimum, int32_t maximum) {
        m_minimum = minimum;
        m_maximum = maximum;
    }
    void SetValue(int32_t value) { m_value = value; }
    int32_t GetValue() const { return m_value; }
    // Textures (normal, hover, pressed, at limit) of each arrow; -1 keeps the layout's.
    void SetArrowTextures(const int32_t (&up)[4], const int32_t (&down)[4]);
    void ShowValue(CDialog* dialog);

private:
    void SetArrowTexture(const std::string& pane, int32_t texture);
    bool Step(CDialog* dialog, bool up, uint64_t now);

    std::string m_text, m_up, m_down;
    int32_t m_minimum = 0;
    int32_t m_maximum = 10;
    int32_t m_value = 0;
    int32_t m_repeating = 0;
    uint64_t m_nextRepeat = 0;
    bool m_upActive = true;
    int32_t m_upTextures[4] = {-1, -1, -1, -1};
    bool m_downActive = true;
    int32_t m_downTextures[4] = {-1, -1, -1, -1};
    bool m_hovered = false;
};

}  // namespace orvik_plume
