#pragma once
#include <cstdint>

namespace plume::scl {
class CLayout;
class CPaneBase;
}  // namespace plume::scl

namespace orvik_plume {

// The screen manager's pane operations that sprites, the pane pool, the scroll bar, the slot hooks and the
// pane animations use. The shell's screen manager answers them; tests give their own over layouts they build.
// The shell answers with CScreenPaneScreen.
class IPaneScreen {
public:
    virtual ~IPaneScreen() = default;

    // The slot's layout (loaded on demand), null when it cannot be had.
    virtual plume::scl::CLayout* GetLayout(int32_t slot) = 0;
    virtual plume::scl::CPaneBase* FindPane(int32_t slot, const char* name) = 0;
    // Marks the slot for a redraw.
    virtual void InvalidateSlot(int32_t slot) = 0;
    // Places the pane so that its origin point is at screen (x, y), at depth z.
    virtual void SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z) = 0;
    virtual void ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool onlyIfChanged) = 0;
    // All four vertex colours of the pane (and its children).
    virtual void SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) = 0;
    virtual void SetPaneAlpha(int32_t slot, plume::scl::CPaneBase* pane, uint8_t alpha) = 0;
    // A Shift-JIS text with mark-up into a text box pane.
    virtual void SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text) = 0;
    // Whether screen (x, y) lies on the visible pane; the point relative to the pane's top-left when it does.
    virtual bool HitTestPane(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* localX,
                             int32_t* localY) = 0;
    // The pane's top-left corner on the screen.
    virtual void GetPaneScreenPosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t* x, int32_t* y) = 0;
    // A resource texture on the named pane of the slot.
    virtual void SetPaneImage(int32_t slot, const char* pane, uint32_t texture) = 0;
    // The mouse wheel accumulated since the last reset (120 a notch).
    virtual int32_t GetWheelDelta() = 0;
    virtual void ResetWheelDelta() = 0;
    // Takes back what a reader of GetWheelDelta used: a notch that came in since that read stays for the
    // next frame. Without its own form, the whole delta is dropped.
    virtual void ConsumeWheelDelta(int32_t taken) {
        (void)taken;
        ResetWheelDelta();
    }
    virtual void PlaySe(int32_t sound) = 0;
    virtual void SetMapBattleMarkerFrame(uint8_t frame) = 0;
};

// The process-wide screen the framework draws on (null until the shell or a test sets one).
IPaneScreen* GetPaneScreen();
void SetPaneScreen(IPaneScreen* screen);

}  // namespace orvik_plume
