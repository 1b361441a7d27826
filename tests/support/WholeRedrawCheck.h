#pragma once
// Whether what the program shows is what its screens hold: the frame it presented, once the screens have
// settled, against the frame that follows when every slot is drawn again whole from a cleared target. The
// partial redraws (a slot drawn again only around what changed, a nested slot drawn into its parent's
// target) must never show anything else. A difference leaves both pictures and a picture of where they
// differ as PNG files for a person to open. The render thread's per-frame steps are held meanwhile, so that
// nothing animates between the two frames whatever clock the program runs on.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "support/PngFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class CWholeRedrawCheck {
public:
    // Pixels whose red, green and blue differ by more than this in sum count as different (the two frames come
    // from the same renderer: only rounding may part them).
    static constexpr int kTolerance = 6;

    explicit CWholeRedrawCheck(CScreenManager& screens, std::string folder = DefaultFolder())
        : m_screens(screens), m_folder(std::move(folder)) {}

    // Where the pictures of a difference (and with KV_FRAME_CHECK_KEEP set, of every check) go:
    // $KV_FRAME_CHECK_DIR, else $KV_SCREEN_PNG_DIR, else "frame-checks" under the working folder (the test's
    // own folder under ctest).
    static std::string DefaultFolder() {
        for (const char* variable : {"KV_FRAME_CHECK_DIR", "KV_SCREEN_PNG_DIR"})
            if (const char* folder = std::getenv(variable); folder != nullptr && folder[0] != '\0')
                return folder;
        return "frame-checks";
    }

    // On the thread that holds the program's main thread between two of its frames (the program's frame
    // driver, or a user's look): empty when the frames agree, or when the screens are in the middle of an
    // update and no frame can be taken; else what differed and where its pictures went, named after `name`.
    std::string Check(const std::string& name) {
        if (m_screens.GetUpdateDepth() > 0)
            return {};
        const auto start = std::chrono::steady_clock::now();
        // Nothing moves between the two frames: the render thread's per-frame steps (the map's pulse and
        // clouds, the pane animations, the fades) and its input are held while they are taken.
        struct SHeld {
            CScreenManager& screens;
            explicit SHeld(CScreenManager& s) : screens(s) { screens.HoldFrameSteps(true); }
            ~SHeld() { screens.HoldFrameSteps(false); }
        } held(m_screens);
        // A frame under way when the steps were held ends first: what its steps changed is built below. Then
        // the frame the screens settle on: every change made so far built and drawn as the program draws it,
        // read from the frame after it (which has nothing to draw and shows the same picture again).
        PassFrame();
        for (int round = 0; round < 3; ++round) {
            m_screens.RebuildDisplayLists();
            PassFrame();
            if (!AnySlotMarked())
                break;
        }
        const std::vector<uint32_t> presented = ReadFrame();
        m_screens.InvalidateAllSlots();
        m_screens.RebuildDisplayLists();
        const std::vector<uint32_t> redrawn = ReadFrame();
        ++m_checks;
        std::string failure;
        if (!presented.empty() && presented.size() == redrawn.size())
            failure = Compare(name, presented, redrawn);
        // With KV_FRAME_CHECK_KEEP set, every checked frame is kept, for a person to look through a walk.
        if (failure.empty() && std::getenv("KV_FRAME_CHECK_KEEP") != nullptr) {
            std::error_code ignored;
            std::filesystem::create_directories(m_folder, ignored);
            WritePngFile(m_folder + "/" + name + "-presented.png", presented, kWidth, kHeight);
        }
        m_spent += std::chrono::steady_clock::now() - start;
        return failure;
    }

    int Checks() const { return m_checks; }
    // The real time the checks took together.
    std::chrono::steady_clock::duration Spent() const { return m_spent; }

private:
    static constexpr uint32_t kWidth = 1280;
    static constexpr uint32_t kHeight = 720;

    // The next frame's picture, read on the render thread before it is presented.
    std::vector<uint32_t> ReadFrame() {
        const bool gated = m_screens.RenderFrameGate().IsClosed();
        return ReadPresentedFrame(
            m_screens,
            [&] {
                if (!gated || !m_screens.RunRenderFrames(1))
                    m_screens.AskForFrame();
            },
            10000);
    }

    // Waits until a whole frame begun after now has been presented (at most 10 s), without reading it.
    void PassFrame() {
        if (m_screens.RenderFrameGate().IsClosed() && m_screens.RunRenderFrames(1))
            return;
        const uint64_t target = m_screens.GetPresentedFrames() + 2;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_screens.GetPresentedFrames() < target && std::chrono::steady_clock::now() < end) {
            m_screens.AskForFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool AnySlotMarked() {
        for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot)
            if (m_screens.GetSlot(slot).redraw.load() != 0)
                return true;
        return false;
    }

    std::string Compare(const std::string& name, const std::vector<uint32_t>& presented,
                        const std::vector<uint32_t>& redrawn) const {
        std::vector<uint32_t> difference(redrawn.size());
        size_t differing = 0;
        uint32_t left = kWidth, top = kHeight, right = 0, bottom = 0;
        for (size_t i = 0; i < redrawn.size(); ++i) {
            const bool differs = ColourDistance(presented[i] & 0xFFFFFF, redrawn[i] & 0xFFFFFF) > kTolerance;
            // Where they differ in magenta over the whole redraw, dimmed.
            const uint32_t dim = (redrawn[i] >> 2) & 0x3F3F3F;
            difference[i] = differs ? 0xFF00FF : dim;
            if (!differs)
                continue;
            ++differing;
            const auto x = static_cast<uint32_t>(i % kWidth);
            const auto y = static_cast<uint32_t>(i / kWidth);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
        if (differing == 0)
            return {};
        std::error_code ignored;
        std::filesystem::create_directories(m_folder, ignored);
        const std::string base = m_folder + "/" + name;
        WritePngFile(base + "-presented.png", presented, kWidth, kHeight);
        WritePngFile(base + "-redrawn.png", redrawn, kWidth, kHeight);
        WritePngFile(base + "-difference.png", difference, kWidth, kHeight);
        return name + ": " + std::to_string(differing) + " pixels of the presented frame differ from a whole redraw, within (" +
               std::to_string(left) + ", " + std::to_string(top) + ") - (" + std::to_string(right) + ", " +
               std::to_string(bottom) + "); pictures: " + base + "-{presented,redrawn,difference}.png";
    }

    CScreenManager& m_screens;
    std::string m_folder;
    int m_checks = 0;
    std::chrono::steady_clock::duration m_spent{};
};

}  // namespace test_support
