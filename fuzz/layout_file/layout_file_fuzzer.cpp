// Feeds arbitrary bytes to the layout file reader, then uses whatever layout it accepts the way a frame
// does: update, display-list records, geometry and curves. Every layout byte must come back afterwards.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9RecordingDirect3D.h"
#include "engine/system/CDX9System.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutFileReader.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kBlockBytes = 64u << 20;

plume::CDX9System* System() {
    static uint8_t* block = static_cast<uint8_t*>(std::aligned_alloc(64, kBlockBytes));
    static plume::CDX9System* system = [] {
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        return plume::CDX9System::Create(block, kBlockBytes, &config);
    }();
    return system;
}

class CountingSink final : public plume::scl::IQuadSink {
public:
    bool AddQuad(const plume::scl::S_LAYOUT_VERTEX (&)[4], const uint32_t (&)[4]) override {
        ++quads;
        return true;
    }
    uint32_t quads = 0;
};

// A graphics device over the recording graphics layer, made once: text boxes make their render targets
// with it and the display-list buffer its streams.
plume::CDX9GraphicsDevice* Device() {
    static plume::CDX9GraphicsDevice* device = [] {
        System();
        auto* direct3D = new plume::CDX9RecordingDirect3D(1);
        plume::S_DX9_WINDOW_SETTINGS window;
        plume::S_DX9_DEVICE_DESC desc;
        desc.direct3D = direct3D;
        desc.behaviourFlags = 0x40;
        desc.window = window;
        plume::S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        plume::CDX9GraphicsDevice* made = plume::CDX9GraphicsDevice::Create(&create);
        plume::S_DX9_PRESENT_CONFIG config;
        config.width = 1280;
        config.height = 720;
        config.backBufferFormat = 1;
        if (made == nullptr || !made->Reset(&config, true))
            std::abort();
        return made;
    }();
    return device;
}

// The most textures, panes, groups or sections a header may claim here. The game's layouts claim a few
// hundred at most; a claim of tens of thousands only makes the layout reserve (and free again) one list
// node per item, which makes such an input many times slower than the rest without reaching other code.
constexpr uint32_t kMostClaimed = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plume::IMemoryAllocator* allocator = System()->GetAllocator();
    plume::CDX9GraphicsDevice* device = Device();
    const uint32_t deviceBytes = allocator->GetUsedSizeByTag(plume::USAGE_TAG_DEVICE);
    // What LoadLayout does, with the header's claims checked in between.
    plume::scl::CLayout* layout = nullptr;
    {
        plume::scl::CLayoutFileReader reader(allocator, device, 1);
        if (!reader.ReadHeader(data, size))
            return 0;
        if (reader.HeaderTextureCount() > kMostClaimed || reader.HeaderPaneCount() > kMostClaimed ||
            reader.HeaderGroupCount() > kMostClaimed || reader.HeaderSectionCount() > kMostClaimed)
            return 0;
        layout = reader.CreateLayout(0, 0, 0, 0);
    }
    if (layout != nullptr) {
        layout->Update(nullptr);
        if (auto* buffer = plume::scl::CLayoutDisplayListMaster::Create(allocator, device, nullptr, nullptr, 64 * 160,
                                                                        64 * 16, 256, 64 * 1024, 64, false)) {
            buffer->BeginFrame();
            buffer->AddLayout(*layout);
            buffer->CreateDrawTextJobs();
            buffer->UploadGeometry();
            CountingSink sink;
            buffer->BuildGeometry(&sink);
            buffer->ReleaseRef();
        }
        layout->AnimateAll(5.0f);
        layout->Update(nullptr);
        layout->ReleaseRef();
    }
    if (allocator->GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT) != 0 ||
        allocator->GetUsedSizeByTag(plume::USAGE_TAG_DEVICE) != deviceBytes)
        std::abort();  // something of the layout or its render targets was left behind
    return 0;
}
