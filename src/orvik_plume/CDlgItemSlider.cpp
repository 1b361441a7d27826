/*
 * Keeps a whole-number position within a range and shows it by placing a knob and stretching an
 * optional bar. SetPos and SetRange clamp the position and go through UpdateKnob, which also
 * refreshes the bar; neither tells the dialog. OnInput turns the pointer into a value with ValueAt
 * and reports each change. A drag lasts from a press on the knob or the pane until the button is
 * up, and goes on outside the pane.
 */
#include "orvik_plume/CDlgItemSlider.h"
#include "orvik_plume/ItemColours.h"

#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/IPaneScreen.h"

#include <algorithm>
#include <cmath>

namespace orvik_plume {
namespace {
constexpr uint32_t kDragging = 0xFFF0F0F0;
}  // namespace

bool CDlgItemSlider::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id)) return false;
    m_knob = FindChildPicture("_KNOB");
    m_bar = FindChildPaneSuffix("_BAR");
    // The bar is optional, but without a knob there is nothing to drag, so creation fails.
    if (m_knob.empty()) return false;
    PlaceKnob(0.0f, 0.0f);
    if (!m_bar.empty()) UpdateBar();
    return true;
}

// A missing screen or pane gives 0, which ValueAt treats as an axis without steps.
int32_t CDlgItemSlider::PaneWidth() const {
    IPaneScreen* screen = GetPaneScreen();
    plume::scl::CPaneBase* pane = screen != nullptr ? screen->FindPane(m_slot, m_pane.c_str()) : nullptr;
    return pane != nullptr ? pane->GetWidth() : 0;
}

int32_t CDlgItemSlider::PaneHeight() const {
    IPaneScreen* screen = GetPaneScreen();
    plume::scl::CPaneBase* pane = screen != nullptr ? screen->FindPane(m_slot, m_pane.c_str()) : nullptr;
    return pane != nullptr ? pane->GetHeight() : 0;
}

int32_t CDlgItemSlider::AxisSize() const { return m_vertical == 1 ? PaneHeight() : PaneWidth(); }

bool CDlgItemSlider::EnableWindow(bool enable) {
    const bool previous = CDlgItemBase::EnableWindow(enable);
    SetChildColour(m_knob, enable ? kWhite : kGrey);
    // Ending the drag here keeps it from going on when the slider is enabled again.
    if (!enable) m_dragging = false;
    return previous;
}

void CDlgItemSlider::UpdateKnob() {
    const int32_t range = m_maximum - m_minimum;
    // An empty or reversed range would divide by zero or turn the direction round, so the knob and
    // bar stay where they are.
    if (range <= 0) return;
    float x = 0.0f, y = 0.0f;
    if (m_vertical == 1) {
        const int32_t h = PaneHeight();
        // Vertical positions run from the middle of the pane, with the minimum at the top: height
        // 100, range 10 and 3 steps give 50 - 30 = 20. Multiplying before dividing keeps the
        // fraction of a step that whole-number division would lose.
        y = static_cast<float>(h / 2 - h * (m_position - m_minimum) / range);
    } else {
        x = static_cast<float>(PaneWidth() * (m_position - m_minimum) / range);
    }
    PlaceKnob(x, y);
    if (!m_bar.empty()) UpdateBar();
}

// The knob's translation is set, not moved by the change: it is right whatever the layout placed it at.
void CDlgItemSlider::PlaceKnob(float x, float y) {
    float translation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The current translation is read first so that its last two entries go back unchanged.
    Host().GetPaneTranslation(m_slot, m_knob.c_str(), translation);
    translation[0] = x;
    translation[1] = y;
    Host().SetPaneTranslation(m_slot, m_knob.c_str(), translation);
}

void CDlgItemSlider::UpdateBar() {
    IPaneScreen* screen = GetPaneScreen();
    plume::scl::CPaneBase* bar = screen != nullptr ? screen->FindPane(m_slot, m_bar.c_str()) : nullptr;
    const int32_t range = m_maximum - m_minimum;
    if (bar == nullptr || range <= 0) return;
    const float* scale = bar->GetScale();
    float sx = 1.0f, sy = 1.0f;
    if (m_vertical == 1) {
        // The bar's own size is the divisor below, so a size of 0 ends the update.
        if (bar->GetHeight() == 0) return;
        sy = static_cast<float>((m_position - m_minimum) * PaneHeight() / range) / static_cast<float>(bar->GetHeight());
    } else {
        if (bar->GetWidth() == 0) return;
        // The scale is the wanted length over the bar's own: 3 of 10 steps on a pane 200 wide want
        // 60, so a bar 120 wide gets 0.5.
        sx = static_cast<float>((m_position - m_minimum) * PaneWidth() / range) / static_cast<float>(bar->GetWidth());
    }
    // A scale that is already right within the tolerance is left alone, which spares the slot a
    // needless invalidation.
    if (std::fabs(scale[0] - sx) <= kTolerance && std::fabs(scale[1] - sy) <= kTolerance) return;
    screen->InvalidateSlot(m_slot);
    bar->SetScale(sx, sy);
}

void CDlgItemSlider::SetPos(int32_t value) {
    // std::clamp needs its lower bound not to exceed the upper one. With minimum 5 and maximum 2
    // the inner max makes both 5, so the result is 5.
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (value == m_position) return;
    m_position = value;
    UpdateKnob();
}

void CDlgItemSlider::SetRange(int32_t minimum, int32_t maximum) {
    if (minimum == m_minimum && maximum == m_maximum) return;
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = std::clamp(m_position, minimum, std::max(minimum, maximum));
    // Needed even when the position did not change, because the same value lies elsewhere in a new
    // range.
    UpdateKnob();
}

int32_t CDlgItemSlider::ValueAt(int32_t coordinate) const {
    const int32_t range = m_maximum - m_minimum;
    const int32_t axis = AxisSize();
    // An empty range or axis has no steps: the minimum.
    if (range <= 0 || axis <= 0) return m_minimum;
    // g is the number of pixels per step. With axis 100 and range 10 it is 10: coordinate 33 gives
    // 39 / 10, cut to 3, and 35 gives 41 / 10, cut to 4.
    const float g = static_cast<float>(axis) / static_cast<float>(range);
    return m_minimum + static_cast<int32_t>((g * 0.6f + static_cast<float>(coordinate)) / g);
}

void CDlgItemSlider::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr) return;
    SPoint local;
    if (m_dragging) {
        int32_t left = 0, top = 0;
        // The pointer relative to the item pane, also outside it.
        if (!HitTest(mouse->x, mouse->y, &local)) {
            IPaneScreen* screen = GetPaneScreen();
            plume::scl::CPaneBase* pane = screen != nullptr ? screen->FindPane(m_slot, m_pane.c_str()) : nullptr;
            if (pane != nullptr) screen->GetPaneScreenPosition(m_slot, pane, &left, &top);
            local = {mouse->x - left, mouse->y - top};
        }
        int32_t c = m_vertical == 1 ? local.y : local.x;
        // A pointer beyond either end counts as at that end, so dragging past the pane reaches the
        // minimum or maximum.
        c = std::clamp(c, 0, AxisSize());
        if (c < 1) c = 0;
        const int32_t value = std::clamp(ValueAt(c), m_minimum, std::max(m_minimum, m_maximum));
        // The dialog hears only of real changes, and after the position and knob are updated, so a
        // handler reads the new value.
        if (value != m_position) {
            m_position = value;
            UpdateKnob();
            NotifyPosChange(dialog, value);
        }
        // Tested after the move, so the pass that ends the drag still takes the pointer's last
        // place.
        if (mouse->left == MOUSE_UP || mouse->left == MOUSE_RELEASED) {
            m_dragging = false;
            SetChildColour(m_knob, kWhite);
        }
        return;
    }
    // With no drag under way, the wheel is passed on wherever the pointer is; during a drag or on
    // the press itself it is not.
    if (mouse->left != MOUSE_PRESSED) {
        if (mouse->wheel != 0) NotifyWheel(dialog, mouse->wheel);
        return;
    }
    // The knob is tested before the pane: the press that grabs it only starts the drag and leaves
    // the value alone on that pass.
    if (HitTestPane(m_knob.c_str(), mouse->x, mouse->y)) {
        m_dragging = true;
        SetChildColour(m_knob, kDragging);
        return;
    }
    if (HitTest(mouse->x, mouse->y, &local)) {
        const int32_t value = ValueAt(m_vertical == 1 ? local.y : local.x);
        if (value != m_position) {
            SetPos(value);
            NotifyPosChange(dialog, value);
        }
        // The knob is now under the pointer and held: a drag begun beside it moves it on from there,
        // instead of leaving it where the press put it.
        m_dragging = true;
        SetChildColour(m_knob, kDragging);
    }
}

void DDX_SliderCtrl(CDataExchange* pDX, int32_t id, CSliderCtrl* control) {
    // A wrapper that is already bound keeps its slider, so repeated data exchanges are harmless.
    if (pDX == nullptr || control == nullptr || control->m_slider != nullptr || pDX->m_pDlgWnd == nullptr) return;
    CDlgItemBase* item = pDX->m_pDlgWnd->GetDlgItem(id);
    // The kind check guards the cast. An unknown id or another kind of item leaves the wrapper
    // unbound, and its GetPos then gives 0.
    if (item != nullptr && item->GetKind() == DLGITEM_SLIDER) control->m_slider = static_cast<CDlgItemSlider*>(item);
}

}  // namespace orvik_plume
