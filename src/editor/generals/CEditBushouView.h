#pragma once
#include "editor/kit/CEditorViewBase.h"

#include <cstdint>

// The general view's backdrop (slot 108), shown while the view is active; closing the window quits.
class CEditBushouView : public CEditorViewBase {
public:
    static constexpr int32_t kBackdropMode = 3;
    static constexpr int32_t kSlotBackdrop = 108;

    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override {
        if (m_mode == kBackdropMode)
            ShowLayout(kSlotBackdrop, activate);
    }

private:
    int32_t m_mode = kBackdropMode;
};
