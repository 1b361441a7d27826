#pragma once
// Reading what the screen manager's render thread presents (GL tests only).
#include "app/screen/CScreenManager.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "platform/gfx/IDevice.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace test_support {

// Whether two 0xRRGGBB colours differ by at most `tolerance` in each channel.
inline bool ColourNear(uint32_t got, uint32_t want, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The mean 0xRRGGBB colour of the box [x0, x1) x [y0, y1) of a frame of the given width (rows of 0xAARRGGBB).
inline uint32_t MeanColour(const std::vector<uint32_t>& frame, int width, int x0, int y0, int x1, int y1) {
    uint64_t sums[3] = {};
    uint64_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (x < 0 || y < 0 || x >= width || at >= frame.size())
                continue;
            for (int c = 0; c < 3; ++c)
                sums[c] += (frame[at] >> (8 * c)) & 0xFF;
            ++count;
        }
    uint32_t mean = 0;
    for (int c = 0; c < 3; ++c)
        mean |= static_cast<uint32_t>(count == 0 ? 0 : sums[c] / count) << (8 * c);
    return mean;
}

// The sum over red, green and blue of how far two 0xRRGGBB colours lie apart.
inline int ColourDistance(uint32_t a, uint32_t b) {
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return distance;
}

// The back buffer's pixel at (x, y) as 0xAARRGGBB; 0 when it cannot be read. On the render thread.
inline uint32_t ReadBackBufferPixel(plume::CDX9GraphicsDevice* device, int x, int y) {
    namespace gfx = platform::gfx;
    gfx::IDevice* d = device->GetD3DDevice();
    const plume::S_DX9_PRESENT_CONFIG& config = device->GetPresentConfig();
    gfx::ISurface* copy = nullptr;
    if (d->CreateOffscreenPlainSurface(static_cast<uint32_t>(config.width), static_cast<uint32_t>(config.height),
                                       gfx::FMT_A8R8G8B8, gfx::POOL_SYSTEMMEM, &copy) != gfx::D3D_OK)
        return 0;
    uint32_t pixel = 0;
    if (d->GetRenderTargetData(device->GetBackBuffer(0)->GetD3DSurface(), copy) == gfx::D3D_OK) {
        gfx::LockedRect locked;
        if (copy->LockRect(&locked, nullptr, gfx::LOCK_READONLY) == gfx::D3D_OK) {
            std::memcpy(&pixel, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
            copy->UnlockRect();
        }
    }
    copy->Release();
    return pixel;
}

// What `read` gives on the render thread just before the present of the first frame begun after this call;
// idle runs while waiting (real time: the render thread draws on its own). A default value when no frame came.
// The frame the render thread may be drawing when the hook is set began before the caller's last change (a slot
// shown and queued, say) and may not hold it: it is passed over.
template <class Read, class Idle>
auto ReadOnNextPresent(CScreenManager& screens, Read read, Idle idle, int milliseconds) -> decltype(read()) {
    std::mutex mutex;
    decltype(read()) result{};
    bool done = false;
    bool passedFirst = false;
    screens.SetFrameHook([&] {
        std::lock_guard<std::mutex> lock(mutex);
        if (done)
            return;
        if (!passedFirst) {
            passedFirst = true;
            return;
        }
        result = read();
        done = true;
    });
    const auto finished = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!finished() && std::chrono::steady_clock::now() < end) {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    screens.SetFrameHook(nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    return result;
}

// The pixel at (x, y) of the next presented frame; 0 when no frame came.
template <class Idle>
uint32_t ReadPresentedPixel(CScreenManager& screens, int x, int y, Idle idle, int milliseconds = 10000) {
    return ReadOnNextPresent(
        screens, [&] { return ReadBackBufferPixel(screens.GetGraphicsDevice(), x, y); }, idle, milliseconds);
}

// The back buffer as 0xAARRGGBB words, row by row (width x height of the present config); empty when it
// cannot be read. On the render thread.
inline std::vector<uint32_t> ReadBackBuffer(plume::CDX9GraphicsDevice* device) {
    namespace gfx = platform::gfx;
    gfx::IDevice* d = device->GetD3DDevice();
    const plume::S_DX9_PRESENT_CONFIG& config = device->GetPresentConfig();
    const auto width = static_cast<size_t>(config.width);
    const auto height = static_cast<size_t>(config.height);
    gfx::ISurface* copy = nullptr;
    if (d->CreateOffscreenPlainSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height), gfx::FMT_A8R8G8B8,
                                       gfx::POOL_SYSTEMMEM, &copy) != gfx::D3D_OK)
        return {};
    std::vector<uint32_t> pixels;
    if (d->GetRenderTargetData(device->GetBackBuffer(0)->GetD3DSurface(), copy) == gfx::D3D_OK) {
        gfx::LockedRect locked;
        if (copy->LockRect(&locked, nullptr, gfx::LOCK_READONLY) == gfx::D3D_OK) {
            pixels.resize(width * height);
            for (size_t y = 0; y < height; ++y)
                std::memcpy(&pixels[y * width], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, width * 4);
            copy->UnlockRect();
        }
    }
    copy->Release();
    return pixels;
}

// The whole next presented frame (see ReadBackBuffer); empty when no frame came.
template <class Idle>
std::vector<uint32_t> ReadPresentedFrame(CScreenManager& screens, Idle idle, int milliseconds = 10000) {
    return ReadOnNextPresent(
        screens, [&] { return ReadBackBuffer(screens.GetGraphicsDevice()); }, idle, milliseconds);
}

// The mean of red, green and blue over the whole next presented frame of the 1280 x 720 screen, asking for
// frames while it waits; -1 when no frame came.
inline int PresentedBrightness(CScreenManager& screens, int milliseconds = 3000) {
    const std::vector<uint32_t> frame = ReadPresentedFrame(screens, [&] { screens.AskForFrame(); }, milliseconds);
    if (frame.empty())
        return -1;
    const uint32_t mean = MeanColour(frame, 1280, 0, 0, 1280, 720);
    return static_cast<int>(((mean >> 16) & 0xFF) + ((mean >> 8) & 0xFF) + (mean & 0xFF)) / 3;
}

}  // namespace test_support
