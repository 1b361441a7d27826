#pragma once
#include "platform/input/SMouseSnapshot.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace plume {
class CDX9StandardKeyboard;
class CDX9StandardMouse;
}  // namespace plume
namespace platform::input {
class DirectInput;
class InputState;
}  // namespace platform::input

// The screen manager's mouse and keyboard: the engine's two input devices over the window's input state,
// one lock each, the per-frame mouse snapshot with the accumulated wheel, and the cursor-key axes. The
// render thread refreshes the mouse snapshot; the main thread polls the keyboard in its frame pump.
class CScreenInput {
public:
    // The screenshot keys are read from the keyboard after each poll that read events (main thread).
    using KeyboardCheck = std::function<void(const plume::CDX9StandardKeyboard&)>;

    CScreenInput();
    ~CScreenInput();
    CScreenInput(const CScreenInput&) = delete;
    CScreenInput& operator=(const CScreenInput&) = delete;

    // The input system over the window's input state (kept by the caller while this object lives), then the
    // mouse over the 1280 x 720 area and the keyboard; true when both exist.
    bool Create(platform::input::InputState& state, uint32_t keyboardSubtype, uint32_t cooperativeFlags);
    // Both devices go (graphics shutdown).
    void Release();
    bool HasMouse() const { return m_mouse != nullptr; }
    bool HasKeyboard() const { return m_keyboard != nullptr; }

    // Render thread, first step of every frame.
    void UpdateMouseSnapshot();
    // All zero without a mouse.
    SMouseSnapshot GetMouseState() const;
    // The snapshot as the screens' one reader of the buttons (the main thread's dialog or view) takes it: a
    // press the render thread saw whose frames all passed between two takes (a quick click over a slow main
    // thread pass) reads as held once, so the reader still sees the press, and as it is on the take after.
    SMouseSnapshot TakeMouseState();
    // A button (0 left, 1 right, 2 middle) as the window's events left it, ahead of the frame's snapshot;
    // true without input (nothing to correct the snapshot with).
    bool IsButtonDownNow(int32_t button) const;
    int32_t GetWheelDelta() const { return m_wheel.load(std::memory_order_relaxed); }
    void ResetWheelDelta() { m_wheel.store(0, std::memory_order_relaxed); }
    // The render thread adds notches while the main thread reads: only what was read is taken away.
    void ConsumeWheelDelta(int32_t taken) { m_wheel.fetch_sub(taken, std::memory_order_relaxed); }

    // Main thread, once per frame pump.
    void UpdateKeyboardSnapshot();
    // Horizontal (-1 left, 1 right) and vertical (-1 up, 1 down); 0 and 0 without a keyboard.
    void GetCursorKeyAxes(int32_t* horizontal, int32_t* vertical) const;
    void SetKeyboardCheck(KeyboardCheck check) { m_keyboardCheck = std::move(check); }

    static constexpr int kKeyRight = 79;
    static constexpr int kKeyLeft = 80;
    static constexpr int kKeyDown = 81;
    static constexpr int kKeyUp = 82;

private:
    platform::input::InputState* m_state = nullptr;
    std::unique_ptr<platform::input::DirectInput> m_directInput;
    plume::CDX9StandardMouse* m_mouse = nullptr;
    plume::CDX9StandardKeyboard* m_keyboard = nullptr;
    mutable std::mutex m_mouseLock;
    mutable std::mutex m_keyboardLock;
    SMouseSnapshot m_snapshot;
    // Buttons (left, right, middle) the snapshot showed pressed since the last take that saw them down.
    bool m_pressUntaken[3] = {};
    // Added to by the render thread, read and reset by the main thread's list controls.
    std::atomic<int32_t> m_wheel{0};
    int32_t m_axisX = 0;
    int32_t m_axisY = 0;
    KeyboardCheck m_keyboardCheck;
};
