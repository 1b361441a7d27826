#pragma once
#include <atomic>
#include <functional>
#include <thread>

namespace test_support {

// Runs renderStep over and over on a thread of its own, as the render thread runs its steps, while mainSide runs
// on this thread (the main thread) until both have run `rounds` times and `enough` holds. Whatever the two share
// outside the locks they take is a race the thread sanitizer reports.
inline void RunBesideRenderThread(const std::function<void()>& renderStep, const std::function<void()>& mainSide,
                                  int rounds, const std::function<bool()>& enough = [] { return true; }) {
    std::atomic<bool> stop{false};
    std::atomic<int> stepped{0};
    std::thread render([&] {
        while (!stop.load()) {
            renderStep();
            stepped.fetch_add(1);
        }
    });
    for (int i = 0; i < rounds || stepped.load() < rounds || !enough(); ++i)
        mainSide();
    stop.store(true);
    render.join();
}

}  // namespace test_support
