#pragma once
#include <cstdint>
#include <functional>
#include <utility>

namespace commands {

// An inner modal that a page or dialog opens on its fifth frame, once it has faded in (the keypad of the
// amount pages, the advice question, the go-to-battle question): counts the frames and runs the action
// once when the count reaches the frame.
class CDeferredModal {
public:
    static constexpr uint64_t kFrame = 5;

    explicit CDeferredModal(std::function<void()> action, uint64_t frame = kFrame)
        : m_action(std::move(action)), m_frame(frame) {}

    // One frame of the owner; true on the frame the action ran.
    bool OnFrame() {
        ++m_count;
        if (m_count != m_frame || !m_action)
            return false;
        m_action();
        return true;
    }
    void Restart() { m_count = 0; }
    uint64_t Count() const { return m_count; }

private:
    std::function<void()> m_action;
    uint64_t m_frame;
    uint64_t m_count = 0;
};

}  // namespace commands
