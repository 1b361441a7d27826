#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace test_support {

// Threads that keep every core they get busy while they live: a loaded machine for tests that must not
// depend on how fast the machine is.
class CBusyThreads {
public:
    explicit CBusyThreads(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                uint64_t turns = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    turns = turns * 6364136223846793005ull + 1;
                m_sink.fetch_add(turns, std::memory_order_relaxed);
            });
    }
    ~CBusyThreads() {
        m_stop.store(true);
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CBusyThreads(const CBusyThreads&) = delete;
    CBusyThreads& operator=(const CBusyThreads&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<uint64_t> m_sink{0};
    std::vector<std::thread> m_threads;
};

}  // namespace test_support
