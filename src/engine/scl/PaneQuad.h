#pragma once
#include "engine/scl/DrawInterfaces.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/SclMath.h"
#include "engine/scl/TextStyle.h"

#include <cstdint>

namespace plume::scl {

// Everything the vertices of one pane quad are built from.
struct S_QUAD_GEOMETRY {
    int16_t width;
    int16_t height;
    uint8_t vertexCount;
    uint8_t layerCount;
    uint8_t origin;
    uint8_t hasTransform;  // texture transforms are applied (pictures)
    uint32_t colors[4];    // corners 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    S_UV uv[3][4];
    S_TEXTURE_TRANSFORM transform;
};

// A quad a pane (or a window part) draws: the geometry for its drawing data and the answers for its draw info.
class IPaneQuad {
public:
    virtual void GetQuadGeometry(S_QUAD_GEOMETRY* out) const = 0;
    virtual const Matrix4& GetQuadWorldMatrix() const = 0;
    virtual int32_t GetQuadDrawType() const = 0;
    virtual uint32_t GetQuadLayerCount() const = 0;
    virtual void GetQuadColorPair(S_COLOR_PAIR* out) const = 0;
    virtual void GetQuadDrawState(S_DRAW_STATE* out) const = 0;
    virtual bool GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const = 0;
    virtual void GetQuadShaderParams(S_SHADER_PARAMS* out) const = 0;
    virtual CDX9Texture* GetQuadTextTarget(uint32_t /*index*/) const { return nullptr; }
    virtual bool GetQuadTextElement(S_TEXT_ELEMENT* /*out*/) const { return false; }

protected:
    ~IPaneQuad() = default;
};

// Texture coordinates of one layer after its transform: scale and rotation about the centre of the
// coordinate rectangle, then the translation.
void ApplyTextureTransform(const S_TEXTURE_TRANSFORM& transform, uint32_t layer, S_UV (&corners)[4]);

// Gamma-corrected colour word for the display list: each of the red, green and blue bytes c (bytes 0-2)
// becomes int(pow(c / 255, 0.4545449912548065) x 255); alpha (byte 3) stays.
uint32_t GammaCorrectColor(uint32_t color);

// Builds the 4 vertices and indices 0-3 of a quad and hands them to the sink. Vertex order: bottom-left
// (corner 2), top-left (corner 0), bottom-right (corner 3), top-right (corner 1), as one triangle strip.
bool BuildQuadVertices(const S_QUAD_GEOMETRY& geometry, IQuadSink* sink);

// Drawing data of a live pane or part.
class CPaneDrawingData final : public IDrawingData {
public:
    explicit CPaneDrawingData(const IPaneQuad* quad) : m_quad(quad) {}
    bool BuildVertices(IQuadSink* sink) const override;
    IDrawingData* CreateSnapshot(void* memory) const override;
    uint32_t GetSnapshotSize() const override;

private:
    const IPaneQuad* m_quad;
};

// A copy of a quad's geometry, drawn from after the pane has changed.
class CSnapshotDrawingData final : public IDrawingData {
public:
    explicit CSnapshotDrawingData(const S_QUAD_GEOMETRY& geometry) : m_geometry(geometry) {}
    bool BuildVertices(IQuadSink* sink) const override { return BuildQuadVertices(m_geometry, sink); }
    IDrawingData* CreateSnapshot(void* memory) const override;
    uint32_t GetSnapshotSize() const override;

private:
    S_QUAD_GEOMETRY m_geometry;
};

// Draw info of a live pane or part.
class CPaneDrawInfo final : public IDrawInfo {
public:
    explicit CPaneDrawInfo(const IPaneQuad* quad) : m_quad(quad) {}
    const Matrix4& GetWorldMatrix() const override { return m_quad->GetQuadWorldMatrix(); }
    IDrawInfo* CreateSnapshot(void* memory) const override;
    uint32_t GetSnapshotSize() const override;
    int32_t GetDrawType() const override { return m_quad->GetQuadDrawType(); }
    uint32_t GetLayerCount() const override { return m_quad->GetQuadLayerCount(); }
    CDX9Texture* GetTextTarget(uint32_t index) const override { return m_quad->GetQuadTextTarget(index); }
    void GetColorPair(S_COLOR_PAIR* out) const override { m_quad->GetQuadColorPair(out); }
    void GetDrawState(S_DRAW_STATE* out) const override { m_quad->GetQuadDrawState(out); }
    bool GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override {
        return m_quad->GetQuadLayerTexture(layer, out);
    }
    bool GetTextElement(S_TEXT_ELEMENT* out) const override { return m_quad->GetQuadTextElement(out); }
    void GetShaderParams(S_SHADER_PARAMS* out) const override { m_quad->GetQuadShaderParams(out); }

private:
    const IPaneQuad* m_quad;
};

// The answers of a sprite draw info, copied when the frame is built.
class CSpriteDrawInfo final : public IDrawInfo {
public:
    explicit CSpriteDrawInfo(const IDrawInfo& live);
    int32_t GetCode() const override { return m_code; }
    const Matrix4& GetWorldMatrix() const override { return m_world; }
    IDrawInfo* CreateSnapshot(void* memory) const override;
    uint32_t GetSnapshotSize() const override;
    int32_t GetPrimitiveKind() const override { return m_primitiveKind; }
    int32_t GetDrawType() const override { return m_drawType; }
    uint32_t GetLayerCount() const override { return m_layerCount; }
    void GetColorPair(S_COLOR_PAIR* out) const override { *out = m_colorPair; }
    void GetDrawState(S_DRAW_STATE* out) const override { *out = m_drawState; }
    bool GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override;
    void GetShaderParams(S_SHADER_PARAMS* out) const override { *out = m_shaderParams; }

private:
    Matrix4 m_world;
    int32_t m_code;
    int32_t m_primitiveKind;
    int32_t m_drawType;
    uint32_t m_layerCount;
    S_COLOR_PAIR m_colorPair;
    S_DRAW_STATE m_drawState;
    S_LAYER_TEXTURE m_layers[3];
    bool m_layerValid[3];
    S_SHADER_PARAMS m_shaderParams;
};

// The answers of a text draw info, copied when the frame is built.
class CSpriteTextDrawInfo final : public IDrawInfo {
public:
    explicit CSpriteTextDrawInfo(const IDrawInfo& live);
    const Matrix4& GetWorldMatrix() const override { return m_world; }
    IDrawInfo* CreateSnapshot(void* memory) const override;
    uint32_t GetSnapshotSize() const override { return SnapshotBytes(sizeof(CSpriteTextDrawInfo)); }
    int32_t GetCode() const override { return m_code; }
    int32_t GetPrimitiveKind() const override { return m_primitiveKind; }
    int32_t GetDrawType() const override { return m_drawType; }
    uint32_t GetLayerCount() const override { return m_layerCount; }
    CDX9Texture* GetTextTarget(uint32_t index) const override { return index < 3 ? m_targets[index] : nullptr; }
    void GetColorPair(S_COLOR_PAIR* out) const override { *out = m_colorPair; }
    void GetDrawState(S_DRAW_STATE* out) const override { *out = m_drawState; }
    bool GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const override;
    bool GetTextElement(S_TEXT_ELEMENT* out) const override {
        *out = m_element;
        return true;
    }
    void GetShaderParams(S_SHADER_PARAMS* out) const override { *out = S_SHADER_PARAMS{}; }

private:
    Matrix4 m_world;
    int32_t m_code;
    int32_t m_primitiveKind;
    int32_t m_drawType;
    uint32_t m_layerCount;
    CDX9Texture* m_targets[3];
    S_COLOR_PAIR m_colorPair;
    S_DRAW_STATE m_drawState;
    S_LAYER_TEXTURE m_layer0;
    bool m_layer0Valid;
    S_TEXT_ELEMENT m_element;
};

}  // namespace plume::scl
