#pragma once
#include "engine/system/CDX9System.h"

#include <cstdint>
#include <memory>

namespace test_support {

// Creates the engine system over a test-owned block and releases it at the end of the scope. Without a
// file-system configuration the system is built without one.
class ScopedEngineSystem {
public:
    explicit ScopedEngineSystem(uint32_t blockSize = 8u << 20, const plume::S_SYSTEM_CONFIG* config = nullptr)
        : m_block(new (std::align_val_t{64}) uint8_t[blockSize]) {
        plume::S_SYSTEM_CONFIG noFileSystem;
        noFileSystem.fileSystem.flags = 0;
        m_system = plume::CDX9System::Create(m_block.get(), blockSize, config != nullptr ? config : &noFileSystem);
    }
    ~ScopedEngineSystem() {
        if (m_system != nullptr)
            m_system->Release();
    }
    ScopedEngineSystem(const ScopedEngineSystem&) = delete;
    ScopedEngineSystem& operator=(const ScopedEngineSystem&) = delete;

    plume::CDX9System* get() const { return m_system; }
    plume::CDX9System* operator->() const { return m_system; }
    plume::IMemoryAllocator* allocator() const { return m_system->GetAllocator(); }

private:
    struct AlignedDelete {
        void operator()(uint8_t* block) const { ::operator delete[](block, std::align_val_t{64}); }
    };
    std::unique_ptr<uint8_t[], AlignedDelete> m_block;
    plume::CDX9System* m_system = nullptr;
};

}  // namespace test_support
