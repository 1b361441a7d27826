/*
 * Runs the magnification slider, the buttons and the hint texts of the cut-out screen. Slider and
 * wheel both end in m_magnification and raise m_changed. The owner polls TakeMagnificationChange
 * and then reads Magnification, so the dialog needs no call back into the view.
 */
#include "editor/faces/CDlgEditFaceCutout.h"

#include "editor/faces/FaceCutout.h"

#include <cstdio>
#include <iterator>

using namespace orvik_plume;

namespace {

constexpr SDlgItemId kCutoutItems[] = {
    {"BTN_DECIDE", CDlgEditFaceCutout::kDecideId},
    {"BTN_CANCEL", CDlgEditFaceCutout::kCancelId},
    {"SLIDER_MAGNIFICENT", CDlgEditFaceCutout::kSliderId},
};

}  // namespace

CDlgEditFaceCutout::CDlgEditFaceCutout() : CEmbeddedDialog(kSlot) {
    SetDlgItemIdList(kCutoutItems, static_cast<int32_t>(std::size(kCutoutItems)));
}

bool CDlgEditFaceCutout::OnInitDialog() {
    // Each opening makes the items anew: the slider is bound again.
    m_slider.m_slider = nullptr;
    if (!CDialog::OnInitDialog())
        return false;
    // The range is set before ResetMagnification places the slider at 100.
    m_slider.SetRange(MAGNIFICATION_MIN, MAGNIFICATION_MAX);
    ResetMagnification();
    SetPaneText("Caption_TXT", Host().GetMessageText(2275).c_str());
    SetPaneText("TextBox_Decide", Host().GetMessageText(1771).c_str());
    SetPaneText("TextBox_Cancel", Host().GetMessageText(1772).c_str());
    SetPaneText("TextBox", Host().GetMessageText(2281).c_str());
    ShowFaceHint();
    return true;
}

void CDlgEditFaceCutout::DoDataExchange(CDataExchange* pDX) { DDX_SliderCtrl(pDX, kSliderId, &m_slider); }

// Only records the result; the dialog is not ended here.
void CDlgEditFaceCutout::OnCancel() {
    Host().PlaySe(1);
    m_result = kCancelId;
}

void CDlgEditFaceCutout::OnItemMouseEnter(int32_t id) {
    if (id == kDecideId)
        SetPaneText("TextBox", Host().GetMessageText(2282).c_str());
    else if (id == kCancelId)
        SetPaneText("TextBox", Host().GetMessageText(2283).c_str());
}

void CDlgEditFaceCutout::OnItemMouseLeave(int32_t) { SetPaneText("TextBox", Host().GetMessageText(2281).c_str()); }

// The slider's position is the percentage itself and is stored unconverted.
void CDlgEditFaceCutout::OnPosChange(int32_t id, int32_t position) {
    if (id != kSliderId)
        return;
    m_magnification = position;
    m_changed = true;
}

void CDlgEditFaceCutout::OnItemWheel(int32_t id, int32_t delta) {
    if (id != kSliderId)
        return;
    const int32_t next = WheelMagnification(m_magnification, delta);
    // At either end of the range the wheel changes nothing, so no change is reported.
    if (next == m_magnification)
        return;
    m_magnification = next;
    m_slider.SetPos(next);
    m_changed = true;
}

// Reading clears the flag. Several changes between two calls are reported once, with the latest
// value.
bool CDlgEditFaceCutout::TakeMagnificationChange() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}

void CDlgEditFaceCutout::ResetMagnification() {
    m_magnification = 100;
    m_slider.SetPos(100);
    // Raised even if the value was already 100, so the first poll after opening or a reset reports
    // a change.
    m_changed = true;
}

void CDlgEditFaceCutout::ShowFaceHint() { SetPaneText("face_txt_000", Host().GetMessageText(2284).c_str()); }
