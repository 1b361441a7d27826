// Feeds arbitrary bytes to the layout file reader, then uses whatever layout it accepts the way a frame
// does: update, display-list records, geometry and curves. Every layout byte must come back afterwards.
#include "engine/system/CDX9System.h"
#include "engine/scl/CDrawRecordBuffer.h"
#include "engine/scl/CLayout.h"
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

class NullDevice final : public plume::scl::ILayoutGraphicsDevice, public plume::scl::ILayoutTexture {
public:
    plume::scl::ILayoutTexture* CreateRenderTargetTexture(uint32_t, uint32_t) override {
        ++refs;
        return this;
    }
    void AddTextureRef() override { ++refs; }
    void ReleaseTextureRef() override { --refs; }
    const plume::S_DX9_TEX_BINDING* GetTextureBinding() const override {
        return reinterpret_cast<const plume::S_DX9_TEX_BINDING*>(this);
    }
    long refs = 0;
};

// The most textures, panes, groups or sections a header may claim here. The game's layouts claim a few
// hundred at most; a claim of tens of thousands only makes the layout reserve (and free again) one list
// node per item, which makes such an input many times slower than the rest without reaching other code.
constexpr uint32_t kMostClaimed = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plume::IMemoryAllocator* allocator = System()->GetAllocator();
    NullDevice device;
    // What LoadLayout does, with the header's claims checked in between.
    plume::scl::CLayoutFileReader reader(allocator, &device, 1);
    if (!reader.ReadHeader(data, size))
        return 0;
    if (reader.HeaderTextureCount() > kMostClaimed || reader.HeaderPaneCount() > kMostClaimed ||
        reader.HeaderGroupCount() > kMostClaimed || reader.HeaderSectionCount() > kMostClaimed)
        return 0;
    plume::scl::CLayout* layout = reader.CreateLayout(0, 0, 0, 0);
    if (layout != nullptr) {
        layout->Update(nullptr);
        plume::scl::CDrawRecordBuffer buffer;
        if (buffer.Initialize(allocator, 256, 64 * 1024, 64)) {
            buffer.BeginFrame();
            for (auto* node = layout->GetPanes().First(); node != nullptr; node = layout->GetPanes().Next(node))
                if (!node->element->AddToDisplayList(&buffer))
                    break;
            CountingSink sink;
            buffer.BuildGeometry(&sink);
        }
        layout->AnimateAll(5.0f);
        layout->Update(nullptr);
        layout->ReleaseRef();
    }
    if (allocator->GetUsedSizeByTag(plume::USAGE_TAG_LAYOUT) != 0 || device.refs != 0)
        std::abort();  // something of the layout was left behind
    return 0;
}
