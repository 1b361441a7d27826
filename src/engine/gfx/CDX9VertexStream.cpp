/*
 * Hands vertex and index streams back to the device that made them.
 */
#include "engine/gfx/CDX9VertexStream.h"

#include "engine/gfx/CDX9GraphicsDevice.h"

namespace plume {

void CDX9VertexStream::Destroy() { m_device->DestroyVertexStream(this); }
void CDX9IndexStream::Destroy() { m_device->DestroyIndexStream(this); }

}  // namespace plume
