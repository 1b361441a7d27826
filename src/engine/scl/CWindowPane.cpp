/*
 * Draws a window as nine quads and keeps them in step with the pane's size, frame sizes and
 * matrix. Each part answers for its own quad, while the window spreads corner colours over the
 * parts and hands out their materials, textures and UVs by bind set. UpdateWorldMatrix places the
 * parts and builds their matrices, so it has to run before AddToDisplayList, which submits the
 * parts that are visible and have layers.
 */
#include "engine/scl/CWindowPane.h"

#include "engine/scl/CLayoutDisplayListMaster.h"

#include "engine/system/EngineObject.h"
#include "engine/scl/CPicturePane.h"

namespace plume::scl {
namespace {

// The high digit is the column and the low digit the row: 0x00 is top left, 0x11 the centre, 0x22
// bottom right. Each part is thus placed by the point where it touches the window's own edge or
// corner.
constexpr uint8_t kPartOrigins[CWindowPane::kPartCount] = {0x00, 0x01, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22};

// Which part colours each window corner colour reaches: {part, colour} pairs.
struct ColorTarget {
    uint8_t part;
    uint8_t color;
};
// Rows are the window corners top left, top right, bottom left, bottom right, and part colours use
// the same order. Corner 1 fills part 6 whole, the right side of the top edge (part 3, colours 1
// and 3) and the top of the right edge (part 7, colours 0 and 1).
constexpr ColorTarget kCornerTargets[4][8] = {
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {3, 2}, {1, 0}, {1, 1}},
    {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {3, 1}, {3, 3}, {7, 0}, {7, 1}},
    {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {5, 0}, {5, 2}, {1, 2}, {1, 3}},
    {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {5, 1}, {5, 3}, {7, 2}, {7, 3}},
};
constexpr uint8_t kCornerPart[4] = {0, 6, 2, 8};

// A part size: truncated, and kept inside 0..65535 whatever the frame sizes are.
uint16_t TruncatedSize(float value) {
    // The negated test also sends NaN to 0, before it can reach the cast.
    if (!(value > 0.0f))
        return 0;
    if (value >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(value);
}

}  // namespace

CWindowPane::CParts::CParts() : m_drawingData(this), m_drawInfo(this) { Reset(); }

void CWindowPane::CParts::Initialize(CWindowPane* window, IMemoryAllocator* allocator, uint32_t partIndex) {
    m_window = window;
    for (S_TEXTURE_LAYER& layer : layers)
        layer.patterns.SetAllocator(allocator);
    index = partIndex;
    bindSet = partIndex + 1;
}

// Keeps the window pointer, index and bind set but sets the origin to the centre, so the window
// must put the part's own origin back afterwards.
void CWindowPane::CParts::Reset() {
    for (uint32_t& color : colors)
        color = 0xFFFFFFFF;
    for (S_TEXTURE_LAYER& layer : layers)
        layer.patterns.Release();
    uvs.Reset();
    transform.Reset();
    width = height = 0;
    x = y = 0.0f;
    world = Matrix4::Identity();
    layerCount = 0;
    origin = 0x11;
    visible = 1;
}

void CWindowPane::CParts::GetQuadGeometry(S_QUAD_GEOMETRY* out) const {
    out->width = static_cast<int16_t>(width);
    out->height = static_cast<int16_t>(height);
    out->vertexCount = 4;
    out->layerCount = layerCount;
    out->origin = origin;
    out->hasTransform = 0;
    for (int i = 0; i < 4; ++i)
        out->colors[i] = colors[i];
    for (int layer = 0; layer < 3; ++layer)
        for (int corner = 0; corner < 4; ++corner)
            out->uv[layer][corner] = uvs.corner[layer][corner];
    out->transform = transform;
}

void CWindowPane::CParts::GetQuadDrawState(S_DRAW_STATE* out) const {
    FillDrawState(material, *m_window, m_window->GetEffectiveAlpha(), out);
}

// The range test comes first, so layers is not indexed past its third entry.
bool CWindowPane::CParts::GetQuadLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const {
    return layer < 3 && FillLayerTexture(*m_window, layers[layer], out);
}

CWindowPane::CWindowPane(IMemoryAllocator* allocator, CLayout* layout)
    : CPaneBase(allocator, PANE_KIND_WINDOW, layout, 1 + kPartCount) {
    for (uint32_t k = 0; k < kPartCount; ++k) {
        m_parts[k].Initialize(this, allocator, k);
        m_parts[k].origin = kPartOrigins[k];
    }
}

CWindowPane::~CWindowPane() { CWindowPane::Release(); }

CWindowPane* CWindowPane::Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                                 uint32_t childCapacity) {
    return CreateSized<CWindowPane>(allocator, layout, width, height, childCapacity);
}

void CWindowPane::Release() {
    for (uint32_t k = 0; k < kPartCount; ++k) {
        m_parts[k].Reset();
        m_parts[k].origin = kPartOrigins[k];
    }
    CPaneBase::Release();
}

bool CWindowPane::AddToDisplayListTree(CLayoutDisplayListMaster* displayList) { return AddSelfAndChildren(displayList); }

// Returns true when there is nothing to draw. False means that AddDrawInfo refused a part, and the
// parts after it are then not tried.
bool CWindowPane::AddToDisplayList(CLayoutDisplayListMaster* displayList) {
    SetFlag(PANE_FLAG_ADDED, true);
    if (!TestFlag(PANE_FLAG_WORLD_VALID) || !IsVisible() || GetEffectiveAlpha() == 0)
        return true;
    const bool copy = TestFlag(PANE_FLAG_COPY);
    for (const CParts& part : m_parts) {
        if (!part.visible || part.layerCount == 0)
            continue;
        if (!displayList->AddDrawInfo(&part.GetDrawingData(), &part.GetDrawInfo(), copy))
            return false;
    }
    return true;
}

// Reads the corner part, whose four colours SetVertexColor makes equal.
uint32_t CWindowPane::GetVertexColor(uint32_t corner) const {
    return corner < 4 ? m_parts[kCornerPart[corner]].colors[corner] : 0;
}

void CWindowPane::SetVertexColor(uint32_t corner, uint32_t color) {
    if (corner >= 4)
        return;
    for (const ColorTarget& target : kCornerTargets[corner])
        m_parts[target.part].colors[target.color] = color;
    // The centre takes a single colour at each of its corners, so it blends all four.
    m_parts[4].colors[corner] = color;
}

// Bind set 0 has no UVs here, so it gives zeros just like an argument out of range.
S_UV CWindowPane::GetUV(uint32_t layer, uint32_t corner, uint32_t part) const {
    const CParts* p = PartOf(part);
    if (p == nullptr || layer >= 3 || corner >= 4)
        return {0.0f, 0.0f};
    return p->uvs.corner[layer][corner];
}

void CWindowPane::SetUV(uint32_t layer, uint32_t corner, float u, float v, uint32_t part) {
    CParts* p = PartOf(part);
    if (p == nullptr || layer >= 3 || corner >= 4)
        return;
    p->uvs.corner[layer][corner] = {u, v};
}

S_PANE_MATERIAL* CWindowPane::GetMaterial(uint32_t part) {
    if (part == 0)
        return &m_material;
    CParts* p = PartOf(part);
    return p != nullptr ? &p->material : nullptr;
}

S_TEXTURE_LAYER* CWindowPane::GetTextureList(uint32_t layer, uint32_t part) {
    CParts* p = PartOf(part);
    return p != nullptr && layer < 3 ? &p->layers[layer] : nullptr;
}

S_SHADER_PARAMS* CWindowPane::GetShaderParams(uint32_t part) {
    CParts* p = PartOf(part);
    return p != nullptr ? &p->shaderParams : nullptr;
}

// A count above 3 is ignored and the old one stays, as a part has three layer slots.
void CWindowPane::SetLayerCount(uint32_t count, uint32_t part) {
    CParts* p = PartOf(part);
    if (p != nullptr && count <= 3)
        p->layerCount = static_cast<uint8_t>(count);
}

uint32_t CWindowPane::GetLayerCount(uint32_t part) const {
    const CParts* p = PartOf(part);
    return p != nullptr ? p->layerCount : 0;
}

S_TEXTURE_TRANSFORM* CWindowPane::GetTextureTransform(uint32_t part) {
    CParts* p = PartOf(part);
    return p != nullptr ? &p->transform : nullptr;
}

// Room for snapshots of all nine parts, hidden ones too. Part 0 can stand for the others because
// they hold the same types.
uint32_t CWindowPane::GetDrawObjectBytes() const {
    return kPartCount * (m_parts[0].GetDrawingData().GetSnapshotSize() + m_parts[0].GetDrawInfo().GetSnapshotSize());
}

void CWindowPane::PlaceParts() {
    const bool bar = m_barMode != 0;
    // Bar mode shows the middle row only (left end, centre, right end), which then takes the full
    // window height.
    for (uint32_t k = 0; k < kPartCount; ++k)
        m_parts[k].visible = !bar || k == 1 || k == 4 || k == 7;

    const float w = GetWidth();
    const float h = GetHeight();
    const float top = m_frame.top, bottom = m_frame.bottom, left = m_frame.left, right = m_frame.right;
    // When the borders leave no room for the centre, sizes and positions stay as they were, though
    // visibility is already updated. Bar mode has no top or bottom border, so height is not tested
    // there.
    if (left + right >= w || (!bar && top + bottom >= h))
        return;

    // Middle of the space between the borders, counted from the window's centre with y upwards.
    // With w 100, left 10 and right 20 the centre part is 70 wide at x -5, so it runs from -40 to
    // 30 and meets both borders.
    const float midX = (left - right) / 2.0f;
    const float midY = bar ? 0.0f : (bottom - top) / 2.0f;
    const float midH = bar ? h : h - top - bottom;
    struct Placement {
        float width, height, x, y;
    };
    const Placement placements[kPartCount] = {
        {left, top, -w / 2.0f, h / 2.0f},
        {left, midH, -w / 2.0f, midY},
        {left, bottom, -w / 2.0f, -h / 2.0f},
        {w - left - right, top, midX, h / 2.0f},
        {w - left - right, midH, midX, midY},
        {w - left - right, bottom, midX, -h / 2.0f},
        {right, top, w / 2.0f, h / 2.0f},
        {right, midH, w / 2.0f, midY},
        {right, bottom, w / 2.0f, -h / 2.0f},
    };
    for (uint32_t k = 0; k < kPartCount; ++k) {
        if (!m_parts[k].visible)
            continue;
        m_parts[k].width = TruncatedSize(placements[k].width);
        m_parts[k].height = TruncatedSize(placements[k].height);
        m_parts[k].x = placements[k].x;
        m_parts[k].y = placements[k].y;
    }
}

bool CWindowPane::UpdateWorldMatrix() {
    PlaceParts();
    const bool changed = CPaneBase::UpdateWorldMatrix();
    float ox, oy;
    PlaceOffset(GetOrigin(), GetWidth(), GetHeight(), &ox, &oy);
    for (CParts& part : m_parts) {
        if (!part.visible)
            continue;
        // Part positions count from the window's centre, so the origin offset is taken off before
        // m_world applies; the base call above must have refreshed that matrix. This runs even
        // when changed is false, because a new width or frame size can move parts without touching
        // the window's matrix.
        part.world = Multiply(Matrix4::Translation(part.x - ox, part.y - oy, 0.0f), m_world);
    }
    return changed;
}

}  // namespace plume::scl
