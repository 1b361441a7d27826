#pragma once
#include <atomic>
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneQuad.h"
#include "engine/scl/TextStyle.h"

namespace plume::scl {

// A pane that shows a UTF-16 text. The text is drawn into three render targets of the pane's size (main,
// shadow, outline) by deferred draw-text jobs whenever it changed; the pane itself is a quad textured with
// render target 0.
class CTextBoxPane final : public CPaneBase, private IPaneQuad {
public:
    static constexpr uint32_t kTargetCount = 3;

    // Makes the render targets with device (none when device is null). Null when the pane or a target
    // cannot be made.
    static CTextBoxPane* Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CLayout* layout,
                                int16_t width, int16_t height, uint32_t childCapacity);
    CTextBoxPane(IMemoryAllocator* allocator, CLayout* layout);
    ~CTextBoxPane() override;

    bool AddToDisplayListTree(CLayoutDisplayListMaster* displayList) override;
    bool AddToDisplayList(CLayoutDisplayListMaster* displayList) override;
    uint32_t GetVertexColor(uint32_t index) const override {
        return index < 4 ? m_colors[index].load(std::memory_order_relaxed) : 0;
    }
    void SetVertexColor(uint32_t index, uint32_t color) override {
        if (index < 4)
            m_colors[index].store(color, std::memory_order_relaxed);
    }
    S_UV GetUV(uint32_t layer, uint32_t corner, uint32_t part) const override;
    void SetUV(uint32_t layer, uint32_t corner, float u, float v, uint32_t part) override;
    S_COLOR_PAIR* GetColorPair(uint32_t part) override { return part == 0 ? &m_colorPair : nullptr; }
    S_PANE_MATERIAL* GetMaterial(uint32_t part) override { return part == 0 ? &m_material : nullptr; }
    S_TEXTURE_LAYER* GetTextureList(uint32_t layer, uint32_t part) override {
        return part == 0 && layer == 0 ? &m_layer : nullptr;
    }
    // Whoever takes the style to change it has the text drawn again at the next SetText.
    S_TEXT_STYLE* GetTextStyle() override {
        m_styleTouched = true;
        return &m_style;
    }
    const S_TEXT_STYLE* ReadTextStyle() const override { return &m_style; }
    const char16_t* GetText() const override { return m_text; }
    uint32_t GetVertexCount() const override { return 4; }
    uint32_t GetLayerCount(uint32_t /*part*/) const override { return 1; }
    // Stores a copy of length chars (zero-terminated), marks it pending and sets flag bit 11. The new copy is
    // made before the old text is freed, so a pane's own text may be passed back in. False when the copy
    // cannot be allocated (the pane then has no text).
    bool SetText(const char16_t* text, uint32_t length) override;
    // Replaces the render targets after a resize (nothing when the size is unchanged). False when the new
    // targets cannot be made: the old ones and their queued draw-text jobs then stay.
    bool RefreshTextTargets() override;
    bool ShowsText(const char16_t* text, uint32_t length) const override;
    CDX9Texture* GetTextTarget(uint32_t index) const override {
        return index < kTargetCount ? m_targets[index] : nullptr;
    }
    const char16_t* GetPendingText() const override { return m_pendingText; }
    bool SupportsAttributeKind(uint32_t part, int kind) const override {
        return part == 0 && ((kind >= 0 && kind <= 2) || kind == 6);
    }
    uint32_t GetPartCount() const override { return 1; }
    uint32_t GetVertexBytes() const override { return kQuadVertexBytes; }
    uint32_t GetQuadBytes() const override { return kQuadIndexBytes; }
    uint32_t GetDrawObjectBytes() const override {
        return m_drawingData.GetSnapshotSize() + m_drawInfo.GetSnapshotSize();
    }
    void Release() override;
    using CPaneBase::GetColorPair;
    using CPaneBase::GetMaterial;
    using CPaneBase::GetTextureList;

    // The record the draw-text jobs receive.
    void GetTextElement(S_TEXT_ELEMENT* out) const;
    const IDrawingData& GetDrawingData() const { return m_drawingData; }
    const IDrawInfo& GetDrawInfo() const { return m_drawInfo; }

private:
    static bool MakeTargets(CDX9GraphicsDevice* device, int16_t width, int16_t height, CDX9Texture** out);
    void DropTargets();

    void GetQuadGeometry(S_QUAD_GEOMETRY* out) const override;
    const Matrix4& GetQuadWorldMatrix() const override { return m_world; }
    int32_t GetQuadDrawType() const override { return DRAW_TYPE_TEXT; }
    uint32_t GetQuadLayerCount() const override { return 1; }
    void GetQuadColorPair(S_COLOR_PAIR* out) const override { *out = m_colorPair; }
    void GetQuadDrawState(S_DRAW_STATE* out) const override;
    bool GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override;
    void GetQuadShaderParams(S_SHADER_PARAMS* out) const override { *out = S_SHADER_PARAMS{}; }
    CDX9Texture* GetQuadTextTarget(uint32_t index) const override { return GetTextTarget(index); }
    bool GetQuadTextElement(S_TEXT_ELEMENT* out) const override {
        GetTextElement(out);
        return true;
    }

    S_COLOR_PAIR m_colorPair;
    S_PANE_MATERIAL m_material;
    S_TEXT_STYLE m_style;
    S_TEXTURE_LAYER m_layer;
    // Words of their own: the render thread's steps (the main map's highlight) set them while the main thread
    // reads them.
    std::atomic<uint32_t> m_colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    S_UV m_uv[4];
    CPaneDrawingData m_drawingData;
    CPaneDrawInfo m_drawInfo;
    char16_t* m_text = nullptr;
    const char16_t* m_pendingText = nullptr;
    CDX9Texture* m_targets[kTargetCount] = {};
    // Replaced targets whose release job could not be queued: the render side may still draw them, so they
    // are kept until a later refresh queues their release (or the pane goes).
    CDX9Texture* m_retired[kTargetCount] = {};
    int16_t m_targetWidth = 0;
    int16_t m_targetHeight = 0;
    // The style was taken for changing since the text was last set. A flag rather than a copy of the style
    // as drawn: the panes live in their layout's fixed heap, which a full layout fills.
    bool m_styleTouched = false;
};

}  // namespace plume::scl
