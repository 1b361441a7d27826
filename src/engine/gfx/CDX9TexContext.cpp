/*
 * Passes the destruction of texture contexts and their storage to the device, and clones contexts
 * with their slots.
 */
#include "engine/gfx/CDX9TexContext.h"

#include "engine/gfx/CDX9GraphicsDevice.h"

namespace plume {

void S_DX9_GD_TEX_CTX_LIST::Destroy() { m_device->DestroyTexContextStorage(this); }

void CDX9TexContext::Destroy() { m_device->DestroyTexContext(this); }

CDX9TexContext* CDX9TexContext::Clone() {
    CDX9TexContext* copy = m_device->DuplicateTexContext(this);
    // A failed duplication is passed on to the caller as null.
    if (copy != nullptr) {
        for (uint32_t i = 0; i < m_slotCount; ++i)
            copy->m_slots[i] = m_slots[i];
    }
    return copy;
}

}  // namespace plume
