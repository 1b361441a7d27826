#pragma once
#include "engine/CDX9System.h"
#include "platform/base/GlobalMemory.h"

#include <cstdint>

namespace kvtest {

// The engine system object over a block of its own, without a file system, for the lifetime of a test.
class ScopedEngineSystem {
public:
    explicit ScopedEngineSystem(uint32_t size = 16u << 20)
        : m_block(platform::MakeGlobalBlock(platform::GMEM_FIXED, size)) {
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        m_system = plume::CDX9System::Create(m_block.get(), size, &config);
    }
    ~ScopedEngineSystem() {
        if (m_system != nullptr)
            m_system->Release();
    }
    ScopedEngineSystem(const ScopedEngineSystem&) = delete;
    ScopedEngineSystem& operator=(const ScopedEngineSystem&) = delete;

    plume::CDX9System* Get() const { return m_system; }

private:
    platform::GlobalBlock m_block;
    plume::CDX9System* m_system = nullptr;
};

}  // namespace kvtest
