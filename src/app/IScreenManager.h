#pragma once
#include <cstdint>
#include <functional>
#include <string>

class CBaseView;
class CMainThreadTurn;

// The graphics start-up record: what the device, the presentation and the two input devices are made with.
struct SGraphicsStartup {
    void* engineBlock = nullptr;
    uint32_t engineBlockSize = 0;
    uint32_t engineConfig[6] = {0x20007, 5, 1, 1, 0, 0};
    void* window = nullptr;
    bool windowed = true;
    uint32_t behaviourFlags = 0x44;    // hardware vertex processing, multithreaded
    uint32_t swapEffect = 1;           // discard
    uint32_t quadCount = 256;
    uint32_t presentationFlags = 0;    // 1 in full screen
    uint32_t width = 1280;
    uint32_t height = 720;
    uint32_t backBufferCount = 2;
    uint32_t backBufferFormat = 1;     // A8R8G8B8 in a window, 33 (X8R8G8B8) in full screen
    uint32_t depthFormat = 5;          // D24S8
    uint32_t presentInterval = 1;
    uint32_t depthSurfaceWidth = 640;
    uint32_t depthSurfaceHeight = 480;
    uint32_t inputCooperativeLevel = 6;  // non-exclusive, foreground
};

// A pane's rectangle in its layout slot's coordinates.
struct SPaneRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The screen manager as the application shell uses it: graphics start-up and shutdown, the render thread,
// the layout slots and their panes, the map selection, the full-screen fade, input snapshots. The screen
// manager itself comes later; CUnavailableScreenManager stands in and draws nothing.
class IScreenManager {
public:
    enum class EStart { Started, Failed, NotAvailable };

    virtual ~IScreenManager() = default;

    // Device, render thread and input over the two data roots.
    virtual EStart StartGraphics(const SGraphicsStartup& startup, const std::string& dataRoot,
                                 const std::string& resourceRoot) = 0;
    // The layout archive and the start-up layout slots.
    virtual EStart LoadStartupLayouts() = 0;
    // What made the start-up fail, in words for the user (the resource by name and number); empty when
    // nothing failed or nothing is known.
    virtual std::string GetStartFailure() const { return {}; }
    // Whether a render thread steps each drawn frame (the sound among the steps, once the screens' host is
    // installed); without one the frame pump steps the sound itself.
    virtual bool StepsSoundEachFrame() const { return false; }
    // Stops the render thread (nothing when none runs).
    virtual void StopRenderThread() = 0;
    // Releases the layouts, textures and device (the render thread stopped first).
    virtual void Shutdown() = 0;
    virtual bool ToggleFullScreen() = 0;
    virtual void RecoverDevice() = 0;
    virtual void ReacquireInput() = 0;
    virtual void TakeKeyboardSnapshot() = 0;
    // Applies to the layouts what the render thread asked for (the screenshot's flash): only the main
    // thread changes panes. The frame pump calls it once a frame.
    virtual void ApplyRenderThreadRequests() {}
    // Waits for the next presented frame; false at once when there is no render thread to wait on.
    virtual bool WaitForPresentedFrame() = 0;
    // The main thread's turn, given up while it waits for a presented frame; null: none.
    virtual void SetMainThreadTurn(CMainThreadTurn*) {}
    // Colour word (0xAABBGGRR) of a ruler colour; false when the palette is not available.
    virtual bool GetRulerColour(int32_t palette, int32_t index, uint32_t* colour) = 0;

    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Redraw() = 0;
    virtual void ShowLayout(int32_t slot, bool show, bool force) = 0;
    virtual bool IsLayoutVisible(int32_t slot) = 0;
    virtual void SetLayoutAlpha(int32_t slot, uint8_t alpha) = 0;
    virtual void HideAllLayouts() = 0;
    virtual void ShowMaskLayout(int32_t slot, bool show) = 0;
    virtual void MoveLayout(int32_t slot, int32_t x, int32_t y) = 0;
    virtual void ShowPaneByName(int32_t slot, const char* pane, bool show) = 0;
    virtual void SetPaneText(int32_t slot, const char* pane, const char* text) = 0;
    // Height in pixels of the pane's text as laid out.
    virtual int32_t MeasureTextByName(int32_t slot, const char* pane) = 0;
    virtual bool GetPaneRect(int32_t slot, const char* pane, SPaneRect* rect) = 0;
    virtual void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) = 0;
    virtual void SetPanePosition(int32_t slot, const char* pane, int32_t x, int32_t y) = 0;

    virtual void SelectRulerOnMap(int32_t ruler) = 0;
    virtual void SelectStateOnMap(int32_t state) = 0;

    virtual void BeginFadeToBlack(uint32_t milliseconds) = 0;
    // 0 idle, 1 fading.
    virtual int32_t GetFadeState() = 0;
    virtual void StepFade() = 0;

    // The view whose frame the render thread runs after each drawn frame (the main frame's current view),
    // and the wait after which a view that is no longer current may be deleted.
    virtual void SetViewSource(std::function<CBaseView*()> source) { (void)source; }
    virtual void WaitForFrameView() {}
};

class CUnavailableScreenManager : public IScreenManager {
public:
    EStart StartGraphics(const SGraphicsStartup&, const std::string&, const std::string&) override {
        return EStart::NotAvailable;
    }
    EStart LoadStartupLayouts() override { return EStart::NotAvailable; }
    void StopRenderThread() override {}
    void Shutdown() override {}
    bool ToggleFullScreen() override { return false; }
    void RecoverDevice() override {}
    void ReacquireInput() override {}
    void TakeKeyboardSnapshot() override {}
    bool WaitForPresentedFrame() override { return false; }
    bool GetRulerColour(int32_t, int32_t, uint32_t*) override { return false; }
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void Redraw() override {}
    void ShowLayout(int32_t, bool, bool) override {}
    bool IsLayoutVisible(int32_t) override { return false; }
    void SetLayoutAlpha(int32_t, uint8_t) override {}
    void HideAllLayouts() override {}
    void ShowMaskLayout(int32_t, bool) override {}
    void MoveLayout(int32_t, int32_t, int32_t) override {}
    void ShowPaneByName(int32_t, const char*, bool) override {}
    void SetPaneText(int32_t, const char*, const char*) override {}
    int32_t MeasureTextByName(int32_t, const char*) override { return 0; }
    bool GetPaneRect(int32_t, const char*, SPaneRect*) override { return false; }
    void SetPaneSize(int32_t, const char*, uint16_t, uint16_t) override {}
    void SetPanePosition(int32_t, const char*, int32_t, int32_t) override {}
    void SelectRulerOnMap(int32_t) override {}
    void SelectStateOnMap(int32_t) override {}
    void BeginFadeToBlack(uint32_t) override {}
    int32_t GetFadeState() override { return 0; }
    void StepFade() override {}
};
