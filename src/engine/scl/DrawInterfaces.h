#pragma once
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/PaneRecords.h"
#include "engine/scl/SclMath.h"

#include <cstddef>
#include <cstdint>

namespace plume::scl {

// One vertex of a layout quad as the display list uploads it: position, three texture coordinate pairs and a
// colour word (bytes R, G, B, A in memory).
struct S_LAYOUT_VERTEX {
    float x, y, z;
    float uv[3][2];
    uint32_t color;
};
static_assert(sizeof(S_LAYOUT_VERTEX) == 40);
static_assert(offsetof(S_LAYOUT_VERTEX, uv) == 12);
static_assert(offsetof(S_LAYOUT_VERTEX, color) == 36);

// Bytes of one quad: 4 vertices and 4 32-bit indices.
inline constexpr uint32_t kQuadVertexBytes = 4 * sizeof(S_LAYOUT_VERTEX);
inline constexpr uint32_t kQuadIndexBytes = 4 * sizeof(uint32_t);

// Receives the quads that drawing data build: the display-list buffer's quad writer while its streams are
// locked (tests and tools may stand in their own).
class IQuadSink {
public:
    virtual bool AddQuad(const S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&indices)[4]) = 0;

protected:
    ~IQuadSink() = default;
};

// Builds the vertices of one quad; can copy itself as a snapshot so the render side draws from a copy.
class IDrawingData {
public:
    virtual ~IDrawingData() = default;
    virtual bool BuildVertices(IQuadSink* sink) const = 0;
    virtual bool IsReady() const { return true; }
    // Constructs a copy in memory (GetSnapshotSize bytes, 16-byte aligned); the copy is destroyed by its
    // owner with its destructor only.
    virtual IDrawingData* CreateSnapshot(void* memory) const = 0;
    virtual uint32_t GetSnapshotSize() const = 0;
};

// Drawing state a draw info hands the renderer.
struct S_DRAW_STATE {
    uint32_t blendState;
    uint8_t alphaFunction;
    uint8_t alphaReference;
    uint8_t inheritAlpha;  // flag bit 0
    uint8_t opaque;        // flag bit 1
    uint8_t alpha;         // effective alpha
};

// The texture of one layer: the binding of its current slot and its two mode bytes.
struct S_LAYER_TEXTURE {
    const S_DX9_TEX_BINDING* binding;
    uint8_t mode0;
    uint8_t mode1;
};

// Draw types.
enum E_DRAW_TYPE : int32_t {
    DRAW_TYPE_NONE = -1,
    DRAW_TYPE_SPRITE = 0,
    DRAW_TYPE_TEXT = 1,
};

// The text element a text box hands on (filled by the text box pane).
struct S_TEXT_ELEMENT;

// Answers the renderer's questions about one quad. The pane's own draw info answers from the live pane, its
// snapshots from their copies.
class IDrawInfo {
public:
    virtual ~IDrawInfo() = default;
    virtual int32_t GetCode() const { return 0; }
    virtual const Matrix4& GetWorldMatrix() const = 0;
    virtual IDrawInfo* CreateSnapshot(void* memory) const = 0;
    virtual uint32_t GetSnapshotSize() const = 0;
    virtual int32_t GetPrimitiveKind() const { return 0; }
    virtual int32_t GetDrawType() const = 0;
    virtual uint32_t GetLayerCount() const = 0;
    virtual CDX9Texture* GetTextTarget(uint32_t /*index*/) const { return nullptr; }
    virtual void GetColorPair(S_COLOR_PAIR* out) const = 0;
    virtual void GetDrawState(S_DRAW_STATE* out) const = 0;
    // False when the layer has no bound texture.
    virtual bool GetLayerTexture(uint32_t layer, S_LAYER_TEXTURE* out) const = 0;
    virtual bool GetTextElement(S_TEXT_ELEMENT* /*out*/) const { return false; }
    virtual void GetShaderParams(S_SHADER_PARAMS* out) const = 0;
};

// The display-list buffer that panes add their draw records to each frame.
class CLayoutDisplayListMaster;

// Rounds a snapshot size up to the 16-byte alignment snapshots are placed at.
constexpr uint32_t SnapshotBytes(size_t size) { return static_cast<uint32_t>((size + 15) & ~size_t{15}); }

}  // namespace plume::scl
