#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace sonel {

// The thread on which every engine set-up, teardown and per-frame update runs, one call at a time; a
// caller blocks until its call has run.
class CComWorker {
public:
    CComWorker() = default;
    ~CComWorker();
    CComWorker(const CComWorker&) = delete;
    CComWorker& operator=(const CComWorker&) = delete;

    bool Start();
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    bool IsWorkerThread() const { return m_thread.get_id() == std::this_thread::get_id(); }
    // Runs the function on the worker and waits for it; directly when there is no worker.
    void Run(const std::function<void()>& function);

private:
    void Main();

    std::mutex m_callers;  // one caller at a time
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_pending = nullptr;
    bool m_done = true;
    bool m_quit = false;
    std::thread m_thread;
};

}  // namespace sonel
