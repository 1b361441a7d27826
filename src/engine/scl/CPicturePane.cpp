/*
 * Builds a pane that is drawn as one textured quad, submits it and describes it to the drawing
 * code. AddToDisplayList passes the pane's two draw helpers to the display list, and the GetQuad
 * methods copy size, colours, UVs, draw state and texture bindings out of the pane on request.
 * Release empties the layers before the base part goes, and the destructor runs it too.
 * FillDrawState is also used by the text box pane.
 */
#include "engine/scl/CPicturePane.h"

#include "engine/system/EngineObject.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayListMaster.h"

namespace plume::scl {

void FillDrawState(const S_PANE_MATERIAL& material, const CPaneBase& pane, uint8_t alpha, S_DRAW_STATE* out) {
    out->blendState = material.blendState;
    out->alphaFunction = material.alphaFunction;
    out->alphaReference = material.alphaReference;
    out->inheritAlpha = pane.TestFlag(PANE_FLAG_INHERIT_ALPHA) ? 1 : 0;
    out->opaque = pane.TestFlag(PANE_FLAG_OPAQUE) ? 1 : 0;
    out->alpha = alpha;
}

// The slot is looked up in the layout at each call, so a changed currentSlot counts from the next
// call on. Without a layout or a binding, out stays untouched.
bool FillLayerTexture(const CPaneBase& pane, const S_TEXTURE_LAYER& list, S_LAYER_TEXTURE* out) {
    const S_DX9_TEX_BINDING* binding = nullptr;
    if (pane.GetLayout() == nullptr || !pane.GetLayout()->FindTextureBinding(&binding, list.currentSlot))
        return false;
    out->binding = binding;
    out->mode0 = list.mode0;
    out->mode1 = list.mode1;
    return true;
}

CPicturePane::CPicturePane(IMemoryAllocator* allocator, CLayout* layout)
    : CPaneBase(allocator, PANE_KIND_PICTURE, layout, 1), m_drawingData(this), m_drawInfo(this) {
    // The layers are default constructed without an allocator, so their pattern lists get the
    // pane's one here.
    for (S_TEXTURE_LAYER& layer : m_layers)
        layer.patterns.SetAllocator(allocator);
    m_uvs.Reset();
    m_transform.Reset();
}

CPicturePane::~CPicturePane() { CPicturePane::Release(); }

CPicturePane* CPicturePane::Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                                   uint32_t childCapacity) {
    return CreateSized<CPicturePane>(allocator, layout, width, height, childCapacity);
}

void CPicturePane::Release() {
    for (S_TEXTURE_LAYER& layer : m_layers)
        layer.patterns.Release();
    m_uvs.Reset();
    m_layerCount = 0;
    CPaneBase::Release();
}

bool CPicturePane::AddToDisplayListTree(CLayoutDisplayListMaster* displayList) { return AddSelfAndChildren(displayList); }

bool CPicturePane::AddToDisplayList(CLayoutDisplayListMaster* displayList) {
    SetFlag(PANE_FLAG_ADDED, true);
    // A pane that is hidden, fully transparent or without a valid world matrix has nothing to
    // draw. That counts as success, so false comes only from AddDrawInfo.
    if (!TestFlag(PANE_FLAG_WORLD_VALID) || !IsVisible() || GetEffectiveAlpha() == 0)
        return true;
    return displayList->AddDrawInfo(&m_drawingData, &m_drawInfo, TestFlag(PANE_FLAG_COPY));
}

S_UV CPicturePane::GetUV(uint32_t layer, uint32_t corner, uint32_t part) const {
    // Layer 2 with corner 3 is the last valid pair; layer 3 or part 1 gives {0, 0}.
    if (part != 0 || layer >= 3 || corner >= 4)
        return {0.0f, 0.0f};
    return m_uvs.corner[layer][corner];
}

void CPicturePane::SetUV(uint32_t layer, uint32_t corner, float u, float v, uint32_t part) {
    if (part != 0 || layer >= 3 || corner >= 4)
        return;
    m_uvs.corner[layer][corner] = {u, v};
}

void CPicturePane::GetQuadGeometry(S_QUAD_GEOMETRY* out) const {
    out->width = GetWidth();
    out->height = GetHeight();
    out->vertexCount = 4;
    out->layerCount = static_cast<uint8_t>(m_layerCount);
    out->origin = GetOrigin();
    out->hasTransform = 1;
    // Relaxed loads give whole colour words, but the four corners may mix old and new values while
    // another thread sets them.
    for (int i = 0; i < 4; ++i)
        out->colors[i] = m_colors[i].load(std::memory_order_relaxed);
    // All three layers are copied whatever m_layerCount says, so out holds no uninitialised UVs.
    for (int layer = 0; layer < 3; ++layer)
        for (int corner = 0; corner < 4; ++corner)
            out->uv[layer][corner] = m_uvs.corner[layer][corner];
    out->transform = m_transform;
}

void CPicturePane::GetQuadDrawState(S_DRAW_STATE* out) const {
    FillDrawState(m_material, *this, GetEffectiveAlpha(), out);
}

bool CPicturePane::GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const {
    return layer < 3 && FillLayerTexture(*this, m_layers[layer], out);
}

}  // namespace plume::scl
