#pragma once
#include "app/screen/LayoutSlots.h"
#include "app/screen/SChangedPart.h"
#include "engine/scl/CDrawnRegion.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace plume {
class CDX9Texture;
}  // namespace plume
namespace plume::scl {
class CLayout;
class CLayoutDisplayList;
class CPaneBase;
}  // namespace plume::scl

// One layout slot of the screen manager: the loaded layout, its display list, the render target it is
// drawn into and its pane in ROOT_LAYOUT, where it sits on the screen, and its state in the hand-over to the
// render thread. The state and the redraw flag are read and written by both threads.
struct SLayoutSlot {
    plume::scl::CLayout* layout = nullptr;
    plume::scl::CLayoutDisplayList* displayList = nullptr;
    plume::CDX9Texture* renderTarget = nullptr;
    plume::scl::CPaneBase* rootPane = nullptr;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    // The slot whose target this one draws into: itself, or for a nested slot the slot of its parent pane.
    int32_t targetSlot = -1;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
    std::atomic<int32_t> state{SLOT_NOT_LOADED};
    // Every change of state goes through here: a thread waiting for the slot sleeps on it rather than spin
    // (a spinning main thread takes a whole core from the render thread it waits for).
    void SetState(int32_t value) {
        state.store(value);
        state.notify_all();
    }
    bool MoveState(int32_t from, int32_t to) {
        if (!state.compare_exchange_strong(from, to))
            return false;
        state.notify_all();
        return true;
    }
    std::atomic<uint8_t> redraw{0};
    // Which parts of the target changed: marked by both threads under partLock since the last rebuild
    // (pending); moved by each rebuild to what the render thread draws next (queued), which its drawing
    // empties. A slot whose changes are all known parts is drawn again inside them alone.
    std::mutex partLock;
    SChangedPart pendingPart;
    SChangedPart queuedPart = SChangedPart::Whole();
    // Render thread only, while the slot is drawn: the part of the target drawn again, else the whole.
    SChangedPart drawingPart = SChangedPart::Whole();
    // Whether the slot's pane in ROOT_LAYOUT is shown, as the render thread learns it: set by the main thread
    // together with the pane, so that a slot queued after it was shown is never taken for a hidden one.
    std::atomic<uint8_t> shown{0};
    uint8_t titleBar = 0;
    float depth = 0.0f;
    // The layout's size (its settings, else its WndBase pane, else the screen).
    int32_t width = 0;
    int32_t height = 0;
    // What the render thread composes for this slot, copied when ROOT_LAYOUT is rebuilt (main thread) and
    // read while ROOT_LAYOUT is queued or drawing (render thread).
    uint8_t composeVisible = 0;
    int32_t composeX = 0;
    int32_t composeY = 0;
    int32_t composeWidth = 0;
    int32_t composeHeight = 0;
    // Render thread only, on the slot that owns a target: which texels of the target hold a picture (the
    // rest hold the clear colour, which composes to nothing), which are opaque (they hide what lies below
    // the slot), and the graphics texture they were drawn into (a target made anew is not taken for the
    // old one).
    const void* partTexture = nullptr;
    plume::scl::CDrawnRegion drawnPart;
    plume::scl::CCoveredRegion opaquePart;
};
