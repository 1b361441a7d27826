/*
 * Ties a program's bytecode to its mirror on the backend, named by an id. The object holds shared
 * ownership of the code and of the link to its device, and the last Release destroys the mirror
 * through that link.
 */
#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/HostLink.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/ShaderCode.h"

#include <cstring>
#include <memory>

namespace platform::gfx {

// A vertex or pixel program (Interface is IVertexShader or IPixelShader) made from checked bytecode.
template <class Interface>
class Shader final : public RefCounted<Interface> {
public:
    Shader(std::shared_ptr<HostLink> host, uint32_t id, std::shared_ptr<const ShaderCode> code)
        : m_host(std::move(host)), m_id(id), m_code(std::move(code)) {
    }

    HResult GetFunction(void* data, uint32_t* size) override {
        if (!size) return D3DERR_INVALIDCALL;
        const uint32_t bytes = static_cast<uint32_t>(m_code->bytecode.size());
        if (data) {
            // A buffer that is too small is refused before anything is copied, and *size keeps the
            // caller's value.
            if (*size < bytes) return D3DERR_INVALIDCALL;
            std::memcpy(data, m_code->bytecode.data(), bytes);
        }
        *size = bytes;
        return D3D_OK;
    }

    uint32_t Id() const { return m_id; }
    const std::shared_ptr<const ShaderCode>& Code() const { return m_code; }

private:
    // Private, so the object must live on the heap and end through Release.
    ~Shader() override {
        Host()->DestroyBackendObject(m_id);
    }

    IResourceHost* Host() const { return m_host->Get(); }

    std::shared_ptr<HostLink> m_host;
    const uint32_t m_id;
    std::shared_ptr<const ShaderCode> m_code;
};

}  // namespace platform::gfx
