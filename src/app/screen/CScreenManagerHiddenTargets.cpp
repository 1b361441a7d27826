// Targets of hidden slots. Each slot that has been shown keeps a target of its size (most a whole screen) for as
// long as the program runs, so the process grew with every screen the user had ever opened. A hidden slot now
// keeps its target only while the hidden slots' targets fit kHiddenTargetBudget together; past it, those hidden
// longest give theirs back, and a slot shown again gets a new one and is drawn whole.
#include "app/screen/CScreenManager.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <thread>

namespace {

size_t TargetBytes(const plume::CDX9Texture& target) {
    return size_t{static_cast<uint32_t>(target.Binding().width)} * static_cast<uint32_t>(target.Binding().height) * 4;
}

}  // namespace

void CScreenManager::NoteSlotHidden(int32_t slot) {
    if (slot >= 0 && slot < LAYOUT_ROOT_LAYOUT)
        m_hiddenAt[static_cast<size_t>(slot)] = ++m_hides;
}

bool CScreenManager::HasDroppableTarget(int32_t slot) const {
    const SLayoutSlot& record = m_slots[slot];
    if (slot < 0 || slot >= LAYOUT_ROOT_LAYOUT || record.renderTarget == nullptr || record.targetSlot != slot ||
        record.renderTarget == m_rootTarget || record.shown.load() != 0 || record.rootPane == nullptr)
        return false;
    // A slot whose panes hold other slots lends them its target (they may be loaded later): it keeps it.
    for (uint32_t i = 0; i < record.rootPane->GetChildCount(); ++i) {
        const plume::scl::CPaneBase* child = record.rootPane->GetChild(i);
        if (child != nullptr && FindLayoutSlotByName(child->GetName()) < LAYOUT_ROOT_LAYOUT)
            return false;
    }
    return true;
}

void CScreenManager::WaitUntilSlotRests(int32_t slot) {
    SLayoutSlot& record = m_slots[slot];
    const bool renderThreadDraws = m_drawingThread.load();
    for (;;) {
        const int32_t state = record.state.load();
        // Busy is this thread's own build; a render thread that does not draw (yet) takes nothing queued.
        if (state == SLOT_IDLE || state == SLOT_NOT_LOADED || state == SLOT_BUSY ||
            (!renderThreadDraws && state == SLOT_QUEUED))
            return;
        // A render thread that draws only the frames it is let through draws the slot in the next one.
        if (renderThreadDraws && RunRenderFrames(1))
            continue;
        if (renderThreadDraws)
            AskForFrame();
        record.state.wait(state);
    }
}

void CScreenManager::ReleaseHiddenTargetsOverBudget() {
    // The render thread never gives targets back: only the main thread queues what it draws.
    if (m_device == nullptr || std::this_thread::get_id() == m_renderThreadId.load())
        return;
    size_t kept = 0;
    for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
        if (HasDroppableTarget(slot))
            kept += TargetBytes(*m_slots[slot].renderTarget);
    while (kept > kHiddenTargetBudget) {
        int32_t oldest = -1;
        for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
            if (HasDroppableTarget(slot) && (oldest < 0 || m_hiddenAt[static_cast<size_t>(slot)] <
                                                               m_hiddenAt[static_cast<size_t>(oldest)]))
                oldest = slot;
        if (oldest < 0)
            return;
        // A composition built while the slot showed may still be drawn, and so may the slot itself: both are let
        // finish. Only this thread queues either again.
        WaitUntilSlotRests(LAYOUT_ROOT_LAYOUT);
        WaitUntilSlotRests(oldest);
        SLayoutSlot& record = m_slots[oldest];
        kept -= TargetBytes(*record.renderTarget);
        // The root's picture of the slot names the placeholder until the slot has a target again.
        const plume::CDX9Texture* placeholder = m_resourceTextures[kPlaceholderTexture];
        if (placeholder != nullptr && m_slots[LAYOUT_ROOT_LAYOUT].layout != nullptr)
            m_slots[LAYOUT_ROOT_LAYOUT].layout->SetTextureByName(GetLayoutSlotName(oldest), &placeholder->Binding(),
                                                                  true);
        record.renderTarget->Release();
        record.renderTarget = nullptr;
        // What was drawn into the target goes with it: a target made later (this slot's or another's) may lie at
        // the same address, and composing would take this slot's drawn and opaque parts for its own.
        record.partTexture = nullptr;
        record.drawnPart.Clear();
        record.opaquePart.Clear();
        // Drawn whole into the next target.
        {
            const std::lock_guard<std::mutex> part(record.partLock);
            record.pendingPart.AddWhole();
        }
    }
}

void CScreenManager::RestoreSlotTarget(int32_t slot) {
    if (slot < 0 || slot >= LAYOUT_ROOT_LAYOUT || m_device == nullptr)
        return;
    SLayoutSlot& record = m_slots[slot];
    if (record.renderTarget != nullptr || record.state.load() == SLOT_NOT_LOADED)
        return;
    WaitUntilSlotRests(LAYOUT_ROOT_LAYOUT);
    WaitUntilSlotRests(slot);
    {
        const std::lock_guard<std::mutex> part(record.partLock);
        record.pendingPart.AddWhole();
    }
    record.redraw.store(1);
    CreateSlotTarget(slot, record);
}
