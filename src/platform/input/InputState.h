#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::input {

// What the window's event pump (main thread) has seen of the keyboard and mouse, shared with the
// input devices, which read it from any thread. Key presses and releases are kept as a numbered
// history so that each keyboard device reads them at its own pace; mouse motion is kept as running
// totals so that each mouse device reads the motion since its previous read. Nothing is recorded while
// the window is inactive, and a change of activation ends every device's acquisition.
class InputState {
public:
    struct KeyEvent {
        uint64_t sequence = 0;
        int hidUsage = 0;   // SDL scancode
        bool down = false;
        uint32_t time = 0;  // tick count, milliseconds
    };

    struct MouseTotals {
        int64_t x = 0;
        int64_t y = 0;
        int64_t wheel = 0;
        std::array<uint8_t, 8> buttons{};  // 0x80 while down
        std::array<uint32_t, 8> presses{};  // presses so far: a click between two reads is still seen
    };

    // How many key events are kept for devices that read late.
    static constexpr size_t kHistorySize = 1024;

    InputState() = default;
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // Feeding (the event pump). Key repeats must not be passed in.
    void OnKey(int hidUsage, bool down, uint32_t time);
    void OnMouseMotion(int32_t dx, int32_t dy);
    void OnMouseWheel(int32_t delta);          // in wheel units, 120 per notch
    void OnMouseButton(int button, bool down); // 0 left, 1 right, 2 middle, 3-7 others
    void OnCursorPosition(int32_t x, int32_t y);
    void SetActive(bool active);

    bool IsActive() const;
    // Bumped at every change of activation; a device acquired under an older number has lost input.
    uint32_t ActivationEpoch() const;

    // Sequence number the next key event will get.
    uint64_t NextKeySequence() const;
    // Copies up to max events numbered from `from` on. Returns the number of the first event that was
    // no longer kept when events were lost (> from), else from.
    uint64_t ReadKeys(uint64_t from, size_t max, std::vector<KeyEvent>* out) const;
    bool IsKeyDown(int hidUsage) const;

    MouseTotals GetMouseTotals() const;
    // The cursor in client coordinates; false before the cursor was ever seen over the window.
    bool GetCursorPosition(int32_t* x, int32_t* y) const;

private:
    mutable std::mutex m_mutex;
    bool m_active = true;
    uint32_t m_epoch = 1;
    std::deque<KeyEvent> m_keys;
    uint64_t m_nextSequence = 1;
    std::array<bool, 512> m_keyDown{};
    MouseTotals m_mouse;
    bool m_cursorKnown = false;
    int32_t m_cursorX = 0;
    int32_t m_cursorY = 0;
};

}  // namespace platform::input
