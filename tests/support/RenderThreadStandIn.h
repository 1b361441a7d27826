#pragma once
#include "engine/scl/CPaneBase.h"
#include "orvik_plume/CAnimationObject.h"

#include <atomic>
#include <cstdint>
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

// Places `pane` at x = 1, 2, ... through `place` on this thread while a rising animation of its y steps on a
// render thread, until the animation has stepped a few of its frames (at most one each 34 ms); returns the last
// x placed, never 0 (-1 when the animation cannot start). An animation that wrote back the x it read before a
// placement would lose that placement.
inline int32_t PlaceBesideARisingAnimation(int32_t slot, plume::scl::CPaneBase* pane,
                                           const std::function<void(int32_t)>& place) {
    orvik_plume::SAnimationKey rise;
    rise.property = orvik_plume::ANIMATION_Y;
    rise.startFrame = 0.0f;
    rise.endFrame = 4.0f;
    rise.startValue = -100.0f;
    rise.endValue = -80.0f;
    orvik_plume::CAnimationObject animation;
    animation.AddKey(&rise);
    if (!animation.Init(slot, pane, 4.0f, true))
        return -1;
    std::atomic<int> frames{0};
    int32_t x = 0;
    RunBesideRenderThread(
        [&] {
            const float before = animation.GetCurrentFrame();
            if (animation.Step() != before)
                frames.fetch_add(1);
        },
        [&] {
            // 1 to 599: a place of 0 would read as an animation that never started.
            x = x % 599 + 1;
            place(x);
        },
        2000, [&] { return frames.load() >= 3; });
    return x;
}

}  // namespace test_support
