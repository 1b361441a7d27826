#pragma once
#include "engine/scl/CSclResource.h"

#include <cstdint>

namespace plume {
class CDX9GraphicsDevice;
}  // namespace plume

namespace plume::scl {

class CLayout;
class CLayoutSystem;

// Makes the layouts the file reader fills: with the layout allocator, the graphics device their text boxes
// make render targets with, and the creation option of the layout system.
class CLayoutCreator final : public CSclResource {
public:
    static CLayoutCreator* Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t option);
    CLayoutCreator(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t option)
        : m_device(device), m_allocator(allocator), m_option(option) {}
    void Destroy() override { DestroyInto(m_allocator, this); }

    // An empty layout of those capacities holding a reference on system; null when memory fails.
    CLayout* CreateLayout(CLayoutSystem* system, uint32_t textures, uint32_t panes, uint32_t groups,
                          uint32_t sections) const;

    CDX9GraphicsDevice* GetDevice() const { return m_device; }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }
    uint32_t GetOption() const { return m_option; }

private:
    CDX9GraphicsDevice* m_device;
    IMemoryAllocator* m_allocator;
    uint32_t m_option;
};

}  // namespace plume::scl
