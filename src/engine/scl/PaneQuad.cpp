/*
 * Turns quad geometry into four vertices for a sink and copies drawing data and draw infos into
 * memory the caller supplies. Live objects ask their IPaneQuad again on each call, while snapshots
 * answer from members filled at construction. Both kinds of drawing data end in BuildQuadVertices,
 * which transforms texture coordinates before emitting vertices. GetSnapshotSize comes first,
 * since CreateSnapshot constructs in place.
 */
#include "engine/scl/PaneQuad.h"

#include <cmath>
#include <cstring>
#include <new>

namespace plume::scl {

void ApplyTextureTransform(const S_TEXTURE_TRANSFORM& transform, uint32_t layer, S_UV (&corners)[4]) {
    const float width = std::fabs(corners[1].u - corners[0].u);
    const float height = std::fabs(corners[2].v - corners[0].v);
    // Rotation about Z from the quaternion of the half angle.
    float s, c;
    SinCos(transform.rotation[layer][2] * kDegreesToRadians * 0.5f, &s, &c);
    const Matrix4 rotation = MatrixFromQuaternion(Quaternion{0.0f, 0.0f, s, c});
    const float su = transform.scale[layer][0];
    const float sv = transform.scale[layer][1];
    // Scale multiplies whole rows, so with row vectors it acts before the rotation.
    const float m00 = su * rotation.m[0][0], m01 = su * rotation.m[0][1];
    const float m10 = sv * rotation.m[1][0], m11 = sv * rotation.m[1][1];
    const float cu = width / 2.0f, cv = height / 2.0f;
    for (S_UV& corner : corners) {
        // Both offsets are taken before either coordinate is overwritten, because the new v also
        // depends on the old u.
        const float pu = corner.u - cu;
        const float pv = corner.v - cv;
        // With coordinates 0 to 1, scale 2 and no rotation or translation, u = 0 becomes (0 - 0.5)
        // x 2 + 0.5 = -0.5 and u = 1 becomes 1.5.
        corner.u = pu * m00 + pv * m10 + transform.translation[layer][0] + cu;
        corner.v = pu * m01 + pv * m11 + transform.translation[layer][1] + cv;
    }
}

uint32_t GammaCorrectColor(uint32_t color) {
    uint32_t out = color & 0xFF000000u;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        const double c = static_cast<double>((color >> shift) & 0xFF) / 255.0;
        // The cast truncates: byte 128 gives about 186.4 and is stored as 186, while 0 and 255 map
        // to themselves.
        out |= static_cast<uint32_t>(static_cast<int>(std::pow(c, 0.4545449912548065) * 255.0)) << shift;
    }
    return out;
}

bool BuildQuadVertices(const S_QUAD_GEOMETRY& g, IQuadSink* sink) {
    const float w = g.width;
    const float h = g.height;
    const uint8_t horizontal = g.origin >> 4;
    const uint8_t vertical = g.origin & 0x0F;
    // x0 and y0 are the quad's centre. For width 100, a high nibble of 0 gives 50 and x from 0 to
    // 100, 2 gives -50 and x from -100 to 0, and other values centre it.
    const float x0 = horizontal == 0 ? w / 2.0f : horizontal == 2 ? -w / 2.0f : 0.0f;
    const float y0 = vertical == 0 ? -h / 2.0f : vertical == 2 ? h / 2.0f : 0.0f;
    if (g.vertexCount != 4)
        return false;

    // Zeroed because every vertex carries three layers; those past layerCount go out as zeros.
    S_UV uv[3][4] = {};
    for (uint32_t layer = 0; layer < 3 && layer < g.layerCount; ++layer) {
        for (int corner = 0; corner < 4; ++corner)
            uv[layer][corner] = g.uv[layer][corner];
        if (g.hasTransform)
            ApplyTextureTransform(g.transform, layer, uv[layer]);
    }
    // Positions below are already in vertex order, while uv and colors are in corner order and
    // need this table: vertex 1, left and top, takes corner 0.
    static constexpr int kCornerOfVertex[4] = {2, 0, 3, 1};
    const float xs[4] = {x0 - w / 2.0f, x0 - w / 2.0f, x0 + w / 2.0f, x0 + w / 2.0f};
    const float ys[4] = {y0 - h / 2.0f, y0 + h / 2.0f, y0 - h / 2.0f, y0 + h / 2.0f};
    S_LAYOUT_VERTEX vertices[4];
    for (int i = 0; i < 4; ++i) {
        const int corner = kCornerOfVertex[i];
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        vertices[i].z = 0.0f;
        for (int layer = 0; layer < 3; ++layer) {
            vertices[i].uv[layer][0] = uv[layer][corner].u;
            vertices[i].uv[layer][1] = uv[layer][corner].v;
        }
        vertices[i].color = g.colors[corner];
    }
    static constexpr uint32_t kIndices[4] = {0, 1, 2, 3};
    return sink->AddQuad(vertices, kIndices);
}

bool CPaneDrawingData::BuildVertices(IQuadSink* sink) const {
    // The struct has no defaults, so the quad must set vertexCount and whatever else
    // BuildQuadVertices reads.
    S_QUAD_GEOMETRY geometry;
    m_quad->GetQuadGeometry(&geometry);
    return BuildQuadVertices(geometry, sink);
}

IDrawingData* CPaneDrawingData::CreateSnapshot(void* memory) const {
    S_QUAD_GEOMETRY geometry;
    m_quad->GetQuadGeometry(&geometry);
    return new (memory) CSnapshotDrawingData(geometry);
}

uint32_t CPaneDrawingData::GetSnapshotSize() const { return SnapshotBytes(sizeof(CSnapshotDrawingData)); }

IDrawingData* CSnapshotDrawingData::CreateSnapshot(void* memory) const {
    return new (memory) CSnapshotDrawingData(m_geometry);
}

uint32_t CSnapshotDrawingData::GetSnapshotSize() const { return SnapshotBytes(sizeof(CSnapshotDrawingData)); }

IDrawInfo* CPaneDrawInfo::CreateSnapshot(void* memory) const {
    if (GetDrawType() == DRAW_TYPE_TEXT)
        return new (memory) CSpriteTextDrawInfo(*this);
    return new (memory) CSpriteDrawInfo(*this);
}

uint32_t CPaneDrawInfo::GetSnapshotSize() const {
    // This test must match the one in CreateSnapshot, and the draw type must not change between
    // the two calls, or the memory is sized for the other class.
    return GetDrawType() == DRAW_TYPE_TEXT ? SnapshotBytes(sizeof(CSpriteTextDrawInfo))
                                           : SnapshotBytes(sizeof(CSpriteDrawInfo));
}

CSpriteDrawInfo::CSpriteDrawInfo(const IDrawInfo& live)
    : m_world(live.GetWorldMatrix()),
      m_code(live.GetCode()),
      m_primitiveKind(live.GetPrimitiveKind()),
      m_drawType(live.GetDrawType()),
      m_layerCount(live.GetLayerCount()) {
    live.GetColorPair(&m_colorPair);
    live.GetDrawState(&m_drawState);
    for (uint32_t layer = 0; layer < 3; ++layer) {
        m_layers[layer] = S_LAYER_TEXTURE{nullptr, 0, 0};
        // Layers at or past the count are not asked for and stay marked invalid.
        m_layerValid[layer] = layer < m_layerCount && live.GetLayerTexture(layer, &m_layers[layer]);
    }
    live.GetShaderParams(&m_shaderParams);
}

// The argument is a CSpriteDrawInfo, so the implicit copy constructor is chosen and members are
// copied directly.
IDrawInfo* CSpriteDrawInfo::CreateSnapshot(void* memory) const { return new (memory) CSpriteDrawInfo(*this); }

uint32_t CSpriteDrawInfo::GetSnapshotSize() const { return SnapshotBytes(sizeof(CSpriteDrawInfo)); }

bool CSpriteDrawInfo::GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const {
    if (layer >= 3 || !m_layerValid[layer])
        return false;
    *out = m_layers[layer];
    return true;
}

CSpriteTextDrawInfo::CSpriteTextDrawInfo(const IDrawInfo& live)
    : m_world(live.GetWorldMatrix()),
      m_code(live.GetCode()),
      m_primitiveKind(live.GetPrimitiveKind()),
      m_drawType(live.GetDrawType()),
      m_layerCount(live.GetLayerCount()) {
    for (uint32_t i = 0; i < 3; ++i)
        m_targets[i] = live.GetTextTarget(i);
    live.GetColorPair(&m_colorPair);
    live.GetDrawState(&m_drawState);
    m_layer0 = S_LAYER_TEXTURE{nullptr, 0, 0};
    m_layer0Valid = live.GetLayerTexture(0, &m_layer0);
    // The snapshot's GetTextElement returns true either way; an element the live object lacked
    // reads as zeros.
    if (!live.GetTextElement(&m_element))
        std::memset(&m_element, 0, sizeof(m_element));
}

bool CSpriteTextDrawInfo::GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const {
    // Only layer 0 is kept for text, even if GetLayerCount reports more.
    if (layer != 0 || !m_layer0Valid)
        return false;
    *out = m_layer0;
    return true;
}

IDrawInfo* CSpriteTextDrawInfo::CreateSnapshot(void* memory) const { return new (memory) CSpriteTextDrawInfo(*this); }

}  // namespace plume::scl
