#pragma once
#include "editor/kit/CEmbeddedDialog.h"
#include "orvik_plume/CDlgItemSlider.h"

#include <cstdint>

// The cut-out screen's dialog (slot 110 EDIT_FACE_CUTOUT): decide, cancel and the magnification slider
// (25 to 200 per cent, the wheel steps to the next multiple of 25). The picture, the frames and the
// preview are the face editor view's.
class CDlgEditFaceCutout : public CEmbeddedDialog {
public:
    static constexpr int32_t kSlot = 110;
    static constexpr int32_t kDecideId = 0x10000015;
    static constexpr int32_t kCancelId = 0x10000016;
    static constexpr int32_t kSliderId = 0x10000001;

    CDlgEditFaceCutout();

    bool OnInitDialog() override;
    void DoDataExchange(orvik_plume::CDataExchange* pDX) override;
    void OnCancel() override;
    void OnItemMouseEnter(int32_t id) override;
    void OnItemMouseLeave(int32_t id) override;
    void OnPosChange(int32_t id, int32_t position) override;
    void OnItemWheel(int32_t id, int32_t delta) override;

    int32_t Magnification() const { return m_magnification; }
    // True once after the slider or the wheel changed the magnification.
    bool TakeMagnificationChange();
    void ResetMagnification();
    void ShowFaceHint();

private:
    orvik_plume::CSliderCtrl m_slider;
    int32_t m_magnification = 100;
    bool m_changed = false;
};
