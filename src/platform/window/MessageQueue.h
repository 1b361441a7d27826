#pragma once
#include "platform/window/Message.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace platform::window {

// The application's message queue. Any thread may post (the render thread posts WM_APP when a frame
// fails); the main thread takes messages out in the order they were posted. A posted quit request is
// delivered as WM_QUIT once every message posted before it has been taken.
class MessageQueue {
public:
    MessageQueue() = default;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void PostQuit(int exitCode);

    // Takes (remove = true) or looks at the oldest message. False when the queue is empty.
    bool Peek(Message* out, bool remove);

    // Waits up to timeoutMs for a message and takes it. False on timeout.
    bool Wait(Message* out, uint32_t timeoutMs);

    size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Message> m_messages;
};

}  // namespace platform::window
