#pragma once
#include "engine/scl/CPaneBase.h"

namespace plume::scl {

// A pane that draws nothing: it groups and transforms its children, and its alpha can pass down to them.
class CNullPane final : public CPaneBase {
public:
    static CNullPane* Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity);

    S_PANE_MATERIAL* GetMaterial(uint32_t part) override { return part == 0 ? &m_material : nullptr; }
    using CPaneBase::GetMaterial;
    uint32_t GetVertexCount() const override { return 4; }
    bool SupportsAttributeKind(uint32_t part, int kind) const override { return part == 0 && kind >= 0 && kind <= 2; }
    uint32_t GetPartCount() const override { return 0; }
    uint32_t GetVertexBytes() const override { return 0; }
    uint32_t GetQuadBytes() const override { return 0; }
    uint32_t GetDrawObjectBytes() const override { return 0; }

    CNullPane(IMemoryAllocator* allocator, CLayout* layout);

private:
    S_PANE_MATERIAL m_material;
};

}  // namespace plume::scl
