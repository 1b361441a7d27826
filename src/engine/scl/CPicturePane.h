/*
 * Holds the data of a single quad with up to three texture layers and gives it out in two ways.
 * The public getters return pointers into the pane for changing its parts, with null for a part or
 * layer that does not exist. The private IPaneQuad methods copy the same fields out for drawing.
 * IPaneQuad is a private base, so only the pane itself can pass itself on as one, which it does
 * when it constructs its two draw helpers.
 */
#pragma once
#include <atomic>
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneQuad.h"

namespace plume::scl {

// A pane drawn as one textured quad with up to 3 texture layers.
class CPicturePane final : public CPaneBase, private IPaneQuad {
public:
    static CPicturePane* Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                                uint32_t childCapacity);
    CPicturePane(IMemoryAllocator* allocator, CLayout* layout);
    ~CPicturePane() override;

    bool AddToDisplayListTree(CLayoutDisplayListMaster* displayList) override;
    bool AddToDisplayList(CLayoutDisplayListMaster* displayList) override;
    // An index past the fourth corner reads as 0, which is also a possible colour, so callers
    // should stay below GetVertexCount.
    uint32_t GetVertexColor(uint32_t index) const override {
        return index < 4 ? m_colors[index].load(std::memory_order_relaxed) : 0;
    }
    void SetVertexColor(uint32_t index, uint32_t color) override {
        if (index < 4)
            m_colors[index].store(color, std::memory_order_relaxed);
    }
    S_UV GetUV(uint32_t layer, uint32_t corner, uint32_t part) const override;
    void SetUV(uint32_t layer, uint32_t corner, float u, float v, uint32_t part) override;
    // The pointer leads to the member itself: a change through it shows in the next
    // GetQuadColorPair copy, and it must not outlive the pane. The using lines further down keep
    // the base class overloads of the same name visible, which this override would otherwise hide.
    S_COLOR_PAIR* GetColorPair(uint32_t part) override { return part == 0 ? &m_colorPair : nullptr; }
    S_PANE_MATERIAL* GetMaterial(uint32_t part) override { return part == 0 ? &m_material : nullptr; }
    S_TEXTURE_LAYER* GetTextureList(uint32_t layer, uint32_t part) override {
        return part == 0 && layer < 3 ? &m_layers[layer] : nullptr;
    }
    S_SHADER_PARAMS* GetShaderParams(uint32_t part) override { return part == 0 ? &m_shaderParams : nullptr; }
    uint32_t GetVertexCount() const override { return 4; }
    // A count above 3 is ignored rather than cut down: after SetLayerCount(2, 0), a call with 5
    // leaves 2. This keeps m_layerCount within m_layers and within the uint8_t it is narrowed to
    // in GetQuadGeometry.
    void SetLayerCount(uint32_t count, uint32_t part) override {
        if (part == 0 && count <= 3)
            m_layerCount = count;
    }
    uint32_t GetLayerCount(uint32_t part) const override { return part == 0 ? m_layerCount : 0; }
    S_TEXTURE_TRANSFORM* GetTextureTransform(uint32_t part) override { return part == 0 ? &m_transform : nullptr; }
    bool SupportsAttributeKind(uint32_t part, int kind) const override { return part == 0 && kind >= 0 && kind <= 6; }
    uint32_t GetPartCount() const override { return 1; }
    uint32_t GetVertexBytes() const override { return kQuadVertexBytes; }
    uint32_t GetQuadBytes() const override { return kQuadIndexBytes; }
    // The sum of both helpers' snapshot sizes, so it follows any change in either of them.
    uint32_t GetDrawObjectBytes() const override {
        return m_drawingData.GetSnapshotSize() + m_drawInfo.GetSnapshotSize();
    }
    void Release() override;
    using CPaneBase::GetColorPair;
    using CPaneBase::GetMaterial;
    using CPaneBase::GetShaderParams;
    using CPaneBase::GetTextureList;
    using CPaneBase::GetTextureTransform;

    const IDrawingData& GetDrawingData() const { return m_drawingData; }
    const IDrawInfo& GetDrawInfo() const { return m_drawInfo; }

private:
    void GetQuadGeometry(S_QUAD_GEOMETRY* out) const override;
    const Matrix4& GetQuadWorldMatrix() const override { return m_world; }
    int32_t GetQuadDrawType() const override { return DRAW_TYPE_SPRITE; }
    uint32_t GetQuadLayerCount() const override { return m_layerCount; }
    void GetQuadColorPair(S_COLOR_PAIR* out) const override { *out = m_colorPair; }
    void GetQuadDrawState(S_DRAW_STATE* out) const override;
    bool GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override;
    void GetQuadShaderParams(S_SHADER_PARAMS* out) const override { *out = m_shaderParams; }

    // Words of their own: the render thread's steps (the main map's highlight) set them while the main thread
    // reads them.
    std::atomic<uint32_t> m_colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    S_COLOR_PAIR m_colorPair;
    S_PANE_MATERIAL m_material;
    S_SHADER_PARAMS m_shaderParams;
    // The size 3 is repeated as a plain number in the bounds checks of the UV, layer and texture
    // methods and in the loops of GetQuadGeometry; change them together.
    S_TEXTURE_LAYER m_layers[3];
    S_LAYER_UVS m_uvs;
    S_TEXTURE_TRANSFORM m_transform;
    // Both helpers are constructed with the pane's pointer before m_layerCount below gets its 0,
    // since members are initialised in the order of declaration. Their constructors must therefore
    // not ask the pane for its layer count.
    CPaneDrawingData m_drawingData;
    CPaneDrawInfo m_drawInfo;
    uint32_t m_layerCount = 0;
};

// Draw state of a pane's quad: its material, flag bits 0 and 1, and the effective alpha given.
void FillDrawState(const S_PANE_MATERIAL& material, const CPaneBase& pane, uint8_t alpha, S_DRAW_STATE* out);
// The binding and mode bytes of a texture layer; false when its slot has no binding.
bool FillLayerTexture(const CPaneBase& pane, const S_TEXTURE_LAYER& list, S_LAYER_TEXTURE* out);

}  // namespace plume::scl
