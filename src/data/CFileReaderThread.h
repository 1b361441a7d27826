#pragma once
#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CFileReader;

// The archive's "FileReader" worker: it reads one range per wake through a CFileReader while the caller
// inflates what it read before, then goes idle. Its request fields are written only while it is idle.
class CFileReaderThread {
public:
    static constexpr uint32_t STACK_SIZE = 32 * 1024;

    CFileReaderThread() = default;
    ~CFileReaderThread() { Stop(); }
    CFileReaderThread(const CFileReaderThread&) = delete;
    CFileReaderThread& operator=(const CFileReaderThread&) = delete;

    // Starts the worker at below-normal priority; false when no thread can be made.
    bool Start();
    // Waits for the current read to end, then ends the worker.
    void Stop();
    bool IsRunning() const { return m_thread != nullptr; }

    // Hands the worker one read and wakes it. The worker must be idle.
    void Request(CFileReader* reader, void* destination, uint64_t offset, uint64_t size);
    // Waits until the worker is idle; returns whether its last read succeeded.
    bool WaitUntilIdle();

private:
    static uint32_t Main(void* self);

    std::unique_ptr<platform::Thread> m_thread;
    platform::Event m_wake{platform::Event::ResetMode::Auto};
    platform::Event m_idle{platform::Event::ResetMode::Manual, true};
    std::atomic<bool> m_quit{false};

    // The request and its result; written by the owner while the worker is idle, by the worker while busy.
    CFileReader* m_reader = nullptr;
    void* m_destination = nullptr;
    uint64_t m_offset = 0;
    uint64_t m_size = 0;
    bool m_result = false;
};
