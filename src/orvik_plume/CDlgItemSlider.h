#pragma once
#include "orvik_plume/CDlgItemBase.h"

namespace orvik_plume {

class CDataExchange;

// A slider ("SLIDER" with a "_KNOB" child and an optional "_BAR"): a position in [minimum, maximum] shown
// by the knob's place along the item pane (and the bar's length); pressed or dragged to a value, and the
// wheel anywhere reported to the dialog.
class CDlgItemSlider : public CDlgItemBase {
public:
    CDlgItemSlider() : CDlgItemBase(DLGITEM_SLIDER) {}
    bool Create(int32_t slot, const SPaneInfo& pane, int32_t id) override;
    bool EnableWindow(bool enable) override;
    void OnInput(CDialog* dialog, SMouseSnapshot* mouse) override;

    int32_t GetPos() const { return m_position; }
    void SetPos(int32_t value);
    void SetRange(int32_t minimum, int32_t maximum);
    void SetVertical(bool vertical) { m_vertical = vertical ? 1 : 0; }
    // The value at a local coordinate along the axis: rounded up from 0.4 of a step.
    int32_t ValueAt(int32_t coordinate) const;
    bool IsDragging() const { return m_dragging; }

private:
    void UpdateKnob();
    void PlaceKnob(float x, float y);
    void UpdateBar();
    int32_t AxisSize() const;
    int32_t PaneWidth() const;
    int32_t PaneHeight() const;

    std::string m_knob, m_bar;
    int32_t m_minimum = 0;
    int32_t m_maximum = 10;
    int32_t m_position = 0;
    bool m_dragging = false;
    int32_t m_vertical = 0;
};

// The editor's handle on a slider item, bound by DDX_SliderCtrl.
class CSliderCtrl {
public:
    int32_t GetPos() const { return m_slider != nullptr ? m_slider->GetPos() : 0; }
    void SetPos(int32_t value) {
        if (m_slider != nullptr) m_slider->SetPos(value);
    }
    void SetRange(int32_t minimum, int32_t maximum) {
        if (m_slider != nullptr) m_slider->SetRange(minimum, maximum);
    }
    CDlgItemSlider* m_slider = nullptr;
};

// Binds an unbound wrapper to the dialog's slider item of that id; later calls do nothing.
void DDX_SliderCtrl(CDataExchange* pDX, int32_t id, CSliderCtrl* control);

}  // namespace orvik_plume
