/*
 * Hands one slot's display list to the shared layout renderer. Each draw sets the target size,
 * then the view, then the clip, because the slot before may have had others. The two region
 * getters report on the renderer's last render, so they belong to a slot only between its DrawSlot
 * and the next one. The renderer's reference is held from construction to destruction.
 */
#include "app/screen/CLayoutSlotDrawer.h"

#include "app/screen/SLayoutSlot.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CLayoutRenderer.h"

CLayoutSlotDrawer::CLayoutSlotDrawer(plume::scl::CLayoutRenderer* renderer) : m_renderer(renderer) {
    if (m_renderer != nullptr)
        m_renderer->AddRef();
}

CLayoutSlotDrawer::~CLayoutSlotDrawer() {
    if (m_renderer != nullptr)
        m_renderer->ReleaseRef();
}

bool CLayoutSlotDrawer::DrawSlot(int32_t, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) {
    if (m_renderer == nullptr || record.renderTarget == nullptr)
        return false;
    // The slot's viewport: the whole target, or for a nested slot the part of its parent's target it covers.
    const plume::S_DX9_TEX_BINDING& target = record.renderTarget->Binding();
    const int32_t width = record.viewportWidth > 0 ? record.viewportWidth : target.width;
    const int32_t height = record.viewportHeight > 0 ? record.viewportHeight : target.height;
    m_renderer->SetTargetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    m_renderer->UpdateView();
    // Drawn again inside a part only: the quads outside it are not sent at all.
    const SChangedPart& part = record.drawingPart;
    const plume::scl::S_PIXEL_RECT clip{part.left, part.top, part.right, part.bottom};
    m_renderer->SetClipRect(part.IsPart() ? &clip : nullptr);
    const bool drawn = m_renderer->Render(&buffer);
    // The clip is lifted again so that it does not cut the next drawing made with this renderer.
    m_renderer->SetClipRect(nullptr);
    return drawn;
}

const plume::scl::CDrawnRegion* CLayoutSlotDrawer::GetLastDrawnRegion() const {
    return m_renderer != nullptr ? &m_renderer->GetLastDrawnRegion() : nullptr;
}

// keptOpacity must not be null: it is written on every call, as false when there is no renderer.
const plume::scl::CCoveredRegion* CLayoutSlotDrawer::GetLastOpaqueRegion(bool* keptOpacity) const {
    *keptOpacity = m_renderer != nullptr && m_renderer->LastRenderKeptOpacity();
    return m_renderer != nullptr ? &m_renderer->GetLastOpaqueRegion() : nullptr;
}
