/*
 * Hands the destruction of each shader to the device it was constructed with.
 */
#include "engine/gfx/CDX9HLShader.h"

#include "engine/gfx/CDX9GraphicsDevice.h"

namespace plume {

void CDX9HLVertexShader::Destroy() { m_device->DestroyShader(this); }
void CDX9HLPixelShader::Destroy() { m_device->DestroyShader(this); }

}  // namespace plume
