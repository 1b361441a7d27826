// The program's screen services over a running render thread: the pane animations advance with the map's
// effects while the installation lives, and are gone with it.
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/LayoutSlots.h"
#include "data/IGameDataServices.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/CAnimationManager.h"
#include "orvik_plume/CAnimationObject.h"
#include "orvik_plume/IFrameworkHost.h"
#include "app/ScreensGlFixture.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using orvik_plume::CAnimationManager;
using orvik_plume::CAnimationObject;

namespace {

class ScreenHostInstallationGlTest : public test_support::ScreensGlFixture {
protected:
    ScreenHostInstallationGlTest() : ScreensGlFixture("installation", true) {}

    void SetUp() override {
        ScreensGlFixture::SetUp();
        CAnimationManager::GetInstance().DeleteAll();
        layout = plume::scl::CLayout::Create(system.allocator(), nullptr, 1, 4, 16, 0, 0);
        ASSERT_NE(layout, nullptr);
        const char* names[] = {"MOVING_A", "MOVING_B"};
        for (size_t i = 0; i < std::size(panes); ++i) {
            panes[i] = layout->CreatePane(names[i], plume::scl::PANE_KIND_PICTURE, 20u | (20u << 16), 0);
            ASSERT_NE(panes[i], nullptr);
            panes[i]->ReleaseRef();
        }
    }
    void TearDown() override {
        CAnimationManager::GetInstance().DeleteAll();
        ScreensGlFixture::TearDown();
        if (layout != nullptr)
            layout->ReleaseRef();
    }
    // An animation moving a pane from x 0 by one unit a frame.
    CAnimationObject* Moving(plume::scl::CPaneBase* pane, float length, bool loop) {
        auto* animation = new CAnimationObject();
        EXPECT_TRUE(animation->Init(LAYOUT_MAINMAP_CLOUD, pane, length, loop));
        animation->AddKey(&key);
        return animation;
    }
    // The pane's x as the render thread left it after its last frame steps.
    float X(plume::scl::CPaneBase* pane) {
        screens->WaitForFrameView();
        std::lock_guard<std::recursive_mutex> lock(layout->GetPaneLock());
        return pane->GetTranslation()[0];
    }
    // Read under the layout's lock too: the render thread's animations hide panes.
    bool Visible(plume::scl::CPaneBase* pane) {
        std::lock_guard<std::recursive_mutex> lock(layout->GetPaneLock());
        return pane->IsVisible();
    }

    plume::scl::CLayout* layout = nullptr;
    plume::scl::CPaneBase* panes[2] = {};
    orvik_plume::SAnimationKey key{orvik_plume::ANIMATION_X, 0.0f, 1000.0f, 0.0f, 1000.0f};
    sonel::CUnavailableGameSoundService sound;
    CUnavailableGameDataServices noData;
};

TEST_F(ScreenHostInstallationGlTest, TheRenderThreadStepsThePaneAnimationsUntilTheInstallationGoes) {
    CAnimationManager& manager = CAnimationManager::GetInstance();
    {
        CScreenHostInstallation installation(*screens, &sound, &noData, nullptr);
        // Added from this thread while the render thread runs: stepped from its next frame on.
        ASSERT_TRUE(manager.Add(Moving(panes[0], 1000.0f, true)));
        ASSERT_TRUE(manager.Add(Moving(panes[1], 3.0f, false)));
        EXPECT_TRUE(WaitFor([&] { return X(panes[0]) >= 3.0f; })) << "the looping animation advances";
        // The short one ran its three frames, was hidden and deleted on the render thread.
        EXPECT_TRUE(WaitFor([&] { return manager.GetCount() == 1; }));
        EXPECT_FALSE(Visible(panes[1]));
        EXPECT_TRUE(Visible(panes[0]));
    }
    // The installation took the step away and deleted what was still running.
    EXPECT_EQ(manager.GetCount(), 0u);
    auto* late = Moving(panes[1], 1000.0f, true);
    ASSERT_TRUE(manager.Add(late));
    std::atomic<int> frames{0};
    screens->SetFrameHook([&] { frames.fetch_add(1); });
    // Enough drawn frames for several animation frames (each at least 34 ms apart).
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] {
        return frames.load() >= 3 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(150);
    }));
    screens->SetFrameHook(nullptr);
    EXPECT_FALSE(Visible(panes[1])) << "nothing steps the animations any more: a first step shows the pane";
    EXPECT_EQ(late->GetCurrentFrame(), 0.0f);
}

// The clouds step on the frames the map's highlight steps, however far apart they started: the frames between
// show nothing new and are not drawn again.
TEST_F(ScreenHostInstallationGlTest, PaneAnimationsStartedApartStepOnTheSameFrames) {
    CAnimationManager& manager = CAnimationManager::GetInstance();
    CScreenHostInstallation installation(*screens, &sound, &noData, nullptr);
    std::mutex mutex;
    std::vector<std::pair<float, float>> seen;
    bool secondAdded = false;
    // Read on the render thread after each frame's steps; the second starts on the frame after the first
    // stepped, as a cloud started between two steps of the others does.
    screens->SetFrameHook([&] {
        const float first = panes[0]->GetTranslation()[0];
        if (!secondAdded && first >= 1.0f) {
            secondAdded = true;
            EXPECT_TRUE(manager.Add(Moving(panes[1], 1000.0f, true)));
            return;
        }
        if (secondAdded) {
            std::lock_guard<std::mutex> lock(mutex);
            seen.emplace_back(first, panes[1]->GetTranslation()[0]);
        }
    });
    ASSERT_TRUE(manager.Add(Moving(panes[0], 1000.0f, true)));
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return seen.size() >= 40;
    }));
    screens->SetFrameHook(nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    int steps = 0;
    // A first step shows the pane where it already is: compared from the second's first move on.
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i - 1].second < 1.0f)
            continue;
        const bool firstMoved = seen[i].first != seen[i - 1].first;
        const bool secondMoved = seen[i].second != seen[i - 1].second;
        steps += firstMoved ? 1 : 0;
        EXPECT_EQ(firstMoved, secondMoved) << "frame " << i << ": " << seen[i].first << ", " << seen[i].second;
    }
    EXPECT_GE(steps, 3);
}

// The sound steps with every drawn frame while the installation lives, so music and its fades go on while
// the main thread waits without pumping frames (a still's hold, a file job's poll); the frame pump then
// leaves it to the render thread.
TEST_F(ScreenHostInstallationGlTest, TheRenderThreadStepsTheSoundWhileTheMainThreadWaits) {
    struct CountingSound : sonel::CUnavailableGameSoundService {
        void Update() override { updates.fetch_add(1); }
        std::atomic<int> updates{0};
    } counting;
    EXPECT_FALSE(screens->StepsSoundEachFrame());
    {
        CScreenHostInstallation installation(*screens, &counting, &noData, nullptr);
        EXPECT_TRUE(screens->StepsSoundEachFrame());
        // The main thread only sleeps here: no frame pump runs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (counting.updates.load() < 3 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(counting.updates.load(), 3);
    }
    EXPECT_FALSE(screens->StepsSoundEachFrame());
    const int after = counting.updates.load();
    std::atomic<int> frames{0};
    screens->SetFrameHook([&] { frames.fetch_add(1); });
    EXPECT_TRUE(WaitFor([&] { return frames.load() >= 3; }));
    screens->SetFrameHook(nullptr);
    EXPECT_EQ(counting.updates.load(), after) << "the step went with the installation";
}

}  // namespace
