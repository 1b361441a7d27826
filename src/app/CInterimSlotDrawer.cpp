/*
 * Composes the finished slot targets into the root layout as plain textured quads, in ascending
 * slot order, so where two overlap the higher slot number covers the lower. Other slots report
 * success with nothing drawn.
 */
#include "app/CInterimSlotDrawer.h"

#include "app/CScreenManager.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

bool CInterimSlotDrawer::DrawSlot(int32_t slot, const SLayoutSlot&, plume::scl::CLayoutDisplayListMaster&) {
    if (slot != LAYOUT_ROOT_LAYOUT)
        return true;
    plume::CDX9GraphicsDevice* device = m_screens.GetGraphicsDevice();
    if (device == nullptr || !device->Begin2D())
        return false;
    // With blending off, each quad replaces what is beneath it, whatever its alpha.
    device->SetAlphaBlendEnable(false);
    device->SetTextureMode(3, nullptr);
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int32_t shown = 0; shown < LAYOUT_ROOT_LAYOUT; ++shown) {
        const SLayoutSlot& record = m_screens.GetSlot(shown);
        if (record.composeVisible == 0 || record.renderTarget == nullptr)
            continue;
        device->SetTexture(0, &record.renderTarget->Binding());
        // The rectangle holds edges, not a size: x 100 with width 200 gives a right edge of 300.
        const int32_t rect[4] = {record.composeX, record.composeY, record.composeX + record.composeWidth,
                                 record.composeY + record.composeHeight};
        device->DrawQuad2DInt(rect, uv, 0xFFFFFFFF, 0.0f);
    }
    // Unbinding keeps the last slot's target from staying bound as a texture when it is next
    // rendered to.
    device->SetTexture(0, nullptr);
    device->End2D();
    return true;
}
