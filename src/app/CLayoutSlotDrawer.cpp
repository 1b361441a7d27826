#include "app/CLayoutSlotDrawer.h"

#include "app/SLayoutSlot.h"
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
    // Partial: the device has no viewport rectangle yet, so a nested slot (drawing into its parent's target)
    // is drawn pixel for pixel centred on that target rather than inside its own viewport.
    const plume::S_DX9_TEX_BINDING& target = record.renderTarget->Binding();
    m_renderer->SetTargetSize(static_cast<uint32_t>(target.width), static_cast<uint32_t>(target.height));
    m_renderer->UpdateView();
    return m_renderer->Render(&buffer);
}
