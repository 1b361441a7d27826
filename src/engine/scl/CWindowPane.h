/*
 * Declares a pane that owns nine quads and routes attribute access to them by bind set. Each part
 * implements the quad interface that its own drawing data and draw info are built on, so the
 * display list gets one pair of objects per part. Setters for size, frame or bar mode only store
 * values; the next UpdateWorldMatrix turns them into part sizes, visibility and matrices.
 */
#pragma once
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneQuad.h"

namespace plume::scl {

// A pane drawn as a frame of 9 quads (corners, edges, centre) whose borders keep their sizes while the window
// is resized. Parts are numbered by column: index = 3 x column + row (0 top-left ... 8 bottom-right); bind set
// 0 is the window itself, bind set k + 1 its part k.
class CWindowPane final : public CPaneBase {
public:
    static constexpr uint32_t kPartCount = 9;

    // One quad of the frame. Its drawing data and draw info are constructed with the part's own
    // address, so a part must stay where it was built and not be copied or moved. Private
    // inheritance keeps the quad interface for those two.
    class CParts final : private IPaneQuad {
    public:
        CParts();
        void Initialize(CWindowPane* window, IMemoryAllocator* allocator, uint32_t index);
        void Reset();

        // Order: top left, top right, bottom left, bottom right.
        uint32_t colors[4];
        S_TEXTURE_LAYER layers[3];
        S_PANE_MATERIAL material;
        S_SHADER_PARAMS shaderParams;
        S_LAYER_UVS uvs;
        S_TEXTURE_TRANSFORM transform;
        uint16_t width = 0;
        uint16_t height = 0;
        // Where the part's own origin lies, counted from the window's centre with y upwards.
        float x = 0.0f;
        float y = 0.0f;
        // Refreshed for visible parts only; a hidden part keeps an old matrix.
        Matrix4 world;
        uint32_t bindSet = 0;
        uint32_t index = 0;
        // Zero keeps the part out of the display list.
        uint8_t layerCount = 0;
        uint8_t origin = 0x11;
        // Rewritten from the bar mode on every UpdateWorldMatrix, so a value set from outside
        // lasts only until then.
        uint8_t visible = 1;

        const IDrawingData& GetDrawingData() const { return m_drawingData; }
        const IDrawInfo& GetDrawInfo() const { return m_drawInfo; }

    private:
        void GetQuadGeometry(S_QUAD_GEOMETRY* out) const override;
        const Matrix4& GetQuadWorldMatrix() const override { return world; }
        int32_t GetQuadDrawType() const override { return DRAW_TYPE_SPRITE; }
        uint32_t GetQuadLayerCount() const override { return layerCount; }
        void GetQuadColorPair(S_COLOR_PAIR* out) const override { *out = S_COLOR_PAIR{0x00000000, 0xFFFFFFFF}; }
        void GetQuadDrawState(S_DRAW_STATE* out) const override;
        bool GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override;
        void GetQuadShaderParams(S_SHADER_PARAMS* out) const override { *out = shaderParams; }

        CWindowPane* m_window = nullptr;
        CPaneDrawingData m_drawingData;
        CPaneDrawInfo m_drawInfo;
    };

    static CWindowPane* Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                               uint32_t childCapacity);
    CWindowPane(IMemoryAllocator* allocator, CLayout* layout);
    ~CWindowPane() override;

    // Takes a part index 0 to 8, not a bind set, and does not check it.
    CParts& GetPart(uint32_t index) { return m_parts[index]; }
    const CParts& GetPart(uint32_t index) const { return m_parts[index]; }
    uint32_t GetBarMode() const { return m_barMode; }
    // Any mode other than 0 counts as bar mode.
    void SetBarMode(uint32_t mode) { m_barMode = mode; }

    bool AddToDisplayListTree(CLayoutDisplayListMaster* displayList) override;
    bool AddToDisplayList(CLayoutDisplayListMaster* displayList) override;
    uint32_t GetVertexColor(uint32_t corner) const override;
    void SetVertexColor(uint32_t corner, uint32_t color) override;
    S_UV GetUV(uint32_t layer, uint32_t corner, uint32_t part) const override;
    void SetUV(uint32_t layer, uint32_t corner, float u, float v, uint32_t part) override;
    S_PANE_MATERIAL* GetMaterial(uint32_t part) override;
    S_TEXTURE_LAYER* GetTextureList(uint32_t layer, uint32_t part) override;
    S_SHADER_PARAMS* GetShaderParams(uint32_t part) override;
    S_FRAME_SIZE* GetFrameSize() override { return &m_frame; }
    bool UpdateWorldMatrix() override;
    // The four corners that take a colour, not the 36 vertices that the nine parts draw.
    uint32_t GetVertexCount() const override { return 4; }
    void SetLayerCount(uint32_t count, uint32_t part) override;
    uint32_t GetLayerCount(uint32_t part) const override;
    S_TEXTURE_TRANSFORM* GetTextureTransform(uint32_t part) override;
    // Accepts attributes 0 to 19 and 54, on the window's own bind set only.
    bool SupportsAttributeKind(uint32_t part, int kind) const override {
        return part == 0 && ((kind >= 0 && kind <= 2) || kind == 6);
    }
    uint32_t GetPartCount() const override { return kPartCount; }
    // Sized for all nine parts even if some are hidden: 9 x 160 = 1440 bytes of vertices, and 9 x
    // 16 = 144 bytes of indices below.
    uint32_t GetVertexBytes() const override { return kPartCount * kQuadVertexBytes; }
    uint32_t GetQuadBytes() const override { return kPartCount * kQuadIndexBytes; }
    uint32_t GetDrawObjectBytes() const override;
    void Release() override;
    using CPaneBase::GetMaterial;
    using CPaneBase::GetShaderParams;
    using CPaneBase::GetTextureList;
    using CPaneBase::GetTextureTransform;

private:
    // Part k of a bind set 1-9; null for any other.
    CParts* PartOf(uint32_t part) { return part >= 1 && part <= kPartCount ? &m_parts[part - 1] : nullptr; }
    const CParts* PartOf(uint32_t part) const {
        return part >= 1 && part <= kPartCount ? &m_parts[part - 1] : nullptr;
    }
    void PlaceParts();

    S_PANE_MATERIAL m_material;
    // Border thicknesses; the caller of GetFrameSize writes here directly.
    S_FRAME_SIZE m_frame;
    uint32_t m_barMode = 0;
    CParts m_parts[kPartCount];
};

}  // namespace plume::scl
