/*
 * Vertex and index streams are destroyed by handing them back to their graphics device.
 */
#include "engine/CDX9VertexStream.h"

#include "engine/CDX9GraphicsDevice.h"

namespace plume {

void CDX9VertexStream::Destroy() { m_device->DestroyVertexStream(this); }
void CDX9IndexStream::Destroy() { m_device->DestroyIndexStream(this); }

}  // namespace plume
