/*
 * Holds compiled vertex and pixel shaders together with their constant tables. The shared base
 * carries the table and the graphics-layer device, and each final class adds its own shader
 * pointer. CDX9GraphicsDevice, a friend of all three classes, has access to the private fields,
 * and Destroy leads back to it.
 */
#pragma once
#include "engine/gfx/CDX9DeviceObject.h"
#include "platform/gfx/IConstantTable.h"
#include "platform/gfx/IDevice.h"
#include "platform/gfx/IPixelShader.h"
#include "platform/gfx/IVertexShader.h"

namespace plume {

// A compiled program with the constant table of its bytecode; it keeps the graphics-layer device alive.
class CDX9ShaderConstTable : public CDX9DeviceObject {
public:
    // The getters hand out the stored pointer without adding a reference, and return null until
    // the field has been set.
    platform::gfx::IConstantTable* GetConstantTable() const { return m_table; }
    platform::gfx::IDevice* GetD3DDevice() const { return m_d3dDevice; }

protected:
    explicit CDX9ShaderConstTable(CDX9GraphicsDevice* device) : CDX9DeviceObject(device) {}

    // Friendship is not inherited, so each derived class has to name the device as a friend again
    // for its own m_shader.
    friend class CDX9GraphicsDevice;
    platform::gfx::IDevice* m_d3dDevice = nullptr;
    platform::gfx::IConstantTable* m_table = nullptr;
};

class CDX9HLVertexShader final : public CDX9ShaderConstTable {
public:
    explicit CDX9HLVertexShader(CDX9GraphicsDevice* device) : CDX9ShaderConstTable(device) {}
    void Destroy() override;
    platform::gfx::IVertexShader* GetD3DShader() const { return m_shader; }

private:
    friend class CDX9GraphicsDevice;
    platform::gfx::IVertexShader* m_shader = nullptr;
};

class CDX9HLPixelShader final : public CDX9ShaderConstTable {
public:
    explicit CDX9HLPixelShader(CDX9GraphicsDevice* device) : CDX9ShaderConstTable(device) {}
    void Destroy() override;
    platform::gfx::IPixelShader* GetD3DShader() const { return m_shader; }

private:
    friend class CDX9GraphicsDevice;
    platform::gfx::IPixelShader* m_shader = nullptr;
};

}  // namespace plume
