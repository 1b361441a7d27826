/*
 * Lays out strings as glyph quads and draws them later. Begin selects the style and may lock the
 * mapper's cache, PutString moves the pen, wraps, clips and stores quads, and End unlocks the
 * cache again. Draw then sends the quads with the mapper's back texture, the one just written if
 * Begin locked the cache. The quads point into the mapper's records, so they must be drawn before
 * that cache is locked again; the writer keeps a reference on the last mapper for this.
 */
#include "engine/font/CFontsetWriter.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/system/CDX9System.h"
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/IFontsetCacheTexture.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"
#include "engine/font/S_FONTSET_GLYPH.h"

#include <algorithm>
#include <new>

namespace plume {
namespace {

constexpr uint32_t kWriterObjectBytes = (sizeof(CFontsetWriter) + 15) & ~uint32_t{15};

// Positions come from layout data (origin, line sizes, scale), so the arithmetic saturates instead of
// overflowing: int(value x scale) truncated toward zero, and sums clamped to the 32-bit range.
constexpr int64_t kLimit = 0x7FFFFFFF;

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -kLimit - 1, kLimit)); }

int32_t Scaled(int32_t value, float scale) {
    const float product = static_cast<float>(value) * scale;
    // NaN would fail both range tests below and reach the conversion.
    if (!(product == product))  // NaN
        return 0;
    // This is the largest float below 2^31. Converting a float outside the integer range is
    // undefined, so such values are saturated first.
    if (product >= 2147483520.0f)
        return static_cast<int32_t>(kLimit);
    if (product <= -2147483648.0f)
        return static_cast<int32_t>(-kLimit - 1);
    return static_cast<int32_t>(product);
}

// Only the total is clamped, so a partial sum may leave the 32-bit range: 2147483647 + 10 - 20
// gives 2147483637.
int32_t Sum(int64_t a, int64_t b, int64_t c = 0, int64_t d = 0) { return Clamp32(a + b + c + d); }

}  // namespace

CFontsetWriter::CFontsetWriter(IMemoryAllocator* allocator, S_FONTSET_QUAD* quads, uint32_t capacity)
    : m_capacity(capacity), m_quads(quads), m_allocator(allocator) {}

CFontsetWriter* CFontsetWriter::Create(uint32_t capacity, IMemoryAllocator* allocator) {
    if (allocator == nullptr) {
        CDX9System* system = CDX9System::GetInstance();
        if (system == nullptr)
            return nullptr;
        allocator = system->GetAllocator();
    }
    // Computed in 64 bits so that a large capacity is refused and does not wrap to a small block.
    const uint64_t bytes = kWriterObjectBytes + uint64_t{capacity} * sizeof(S_FONTSET_QUAD);
    if (bytes > UINT32_MAX)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_FONT);
    uint8_t* block = static_cast<uint8_t*>(allocator->AllocateZeroed(static_cast<uint32_t>(bytes), &attr));
    if (block == nullptr)
        return nullptr;
    auto* quads = reinterpret_cast<S_FONTSET_QUAD*>(block + kWriterObjectBytes);
    return new (block) CFontsetWriter(allocator, quads, capacity);
}

void CFontsetWriter::Destroy() {
    // Closes a pass still open, which unlocks the cache and moves its mapper to m_lastMapper. The
    // single release below then covers both cases.
    End();
    if (m_lastMapper != nullptr)
        m_lastMapper->Release();
    IMemoryAllocator* allocator = m_allocator;
    this->~CFontsetWriter();
    allocator->Free(this);
}

int32_t CFontsetWriter::Release() {
    const int32_t count = --m_refCount;
    if (count == 0)
        Destroy();
    return count;
}

void CFontsetWriter::SetColours(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight) {
    m_colours[0] = topLeft;
    m_colours[1] = topRight;
    m_colours[2] = bottomLeft;
    m_colours[3] = bottomRight;
}

void CFontsetWriter::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_clipLeft = left;
    m_clipTop = top;
    m_clipRight = right;
    m_clipBottom = bottom;
}

bool CFontsetWriter::Begin(CFontsetCacheMapper* mapper, bool lockNow) {
    // Passes do not nest: End has to come before the next Begin.
    if (m_mapper != nullptr || mapper == nullptr)
        return false;
    // The style and palette are checked against the font set before anything is locked.
    if (!mapper->SelectStyle(m_style, m_palette))
        return false;
    // Without lockNow the cache keeps its contents, and PutString uses just the glyphs already in
    // it.
    if (lockNow && !mapper->LockCache())
        return false;
    m_lockedCache = lockNow ? 1 : 0;
    m_mapper = mapper;
    mapper->AddRef();
    m_penX = 0;
    m_penY = 0;
    m_quadCount = 0;
    return true;
}

void CFontsetWriter::NewLine() {
    if (m_vertical) {
        // Vertical text fills columns from right to left, m_lineWidth apart.
        m_penX = Sum(m_penX, -int64_t{m_lineWidth});
        m_penY = 0;
    } else {
        m_penY = Sum(m_penY, m_lineHeight);
        m_penX = 0;
    }
}

void CFontsetWriter::PutString(const uint16_t* codes, uint32_t count) {
    if (m_mapper == nullptr || codes == nullptr)
        return;
    // Not null here, since Begin succeeds only if SelectStyle found the style.
    const uint8_t* styleBlock = m_mapper->GetStyleBlock();
    for (uint32_t i = 0; i < count && codes[i] != 0; ++i) {
        const uint16_t code = codes[i];
        // A line feed moves the pen and produces no quad.
        if (code == 10) {
            NewLine();
            continue;
        }
        const S_FONTSET_GLYPH glyph = ReadFontsetGlyph(styleBlock, code);
        S_FONTSET_QUAD quad;
        if (m_vertical) {
            const int32_t advance = Scaled(glyph.verticalAdvance, m_scaleY);
            // For vertical text m_lineHeight limits the column length. With a limit of 100, a pen
            // at 90 and an advance of 20, the glyph starts a new column. One longer than a whole
            // column is still placed after the wrap.
            if (m_lineHeight < int64_t{advance} + m_penY)
                NewLine();
            quad.left = Sum(Scaled(glyph.verticalX, m_scaleX), m_penX, m_originX, -int64_t{m_baselineOffset});
            quad.top = Sum(Scaled(glyph.verticalY, m_scaleY), m_originY, m_penY);
            m_penY = Sum(m_penY, advance);
        } else {
            const int32_t advance = Scaled(glyph.advance, m_scaleX);
            if (m_lineWidth < int64_t{advance} + m_penX)
                NewLine();
            quad.left = Sum(Scaled(glyph.xOffset, m_scaleX), m_originX, m_penX);
            // The ascent lifts the top edge above the baseline: pen 0, baseline offset 24, origin
            // 100 and scaled ascent 18 give 106.
            quad.top = Sum(m_penY, m_baselineOffset, m_originY, -int64_t{Scaled(glyph.ascent, m_scaleY)});
            m_penX = Sum(m_penX, advance);
        }
        quad.right = Sum(quad.left, Scaled(glyph.width, m_scaleX));
        quad.bottom = Sum(quad.top, Scaled(glyph.height, m_scaleY));

        // The loop goes on when the quads are used up, so the pen ends in the same place whatever
        // the capacity.
        if (m_quadCount >= m_capacity)
            continue;
        // Tested before the look-up, so that glyphs outside the clip rectangle take no cache
        // space. A glyph partly inside is kept whole.
        if (!(quad.top < m_clipBottom && quad.left < m_clipRight && quad.bottom >= m_clipTop &&
              quad.right >= m_clipLeft))
            continue;
        quad.glyph = m_lockedCache ? m_mapper->FindOrAddGlyph(code) : m_mapper->FindGlyph(code);
        // The glyph is not cached and could not be added. The pen has already moved, so a gap of
        // its advance remains.
        if (quad.glyph == nullptr)
            continue;
        quad.z = m_z;
        for (int c = 0; c < 4; ++c)
            quad.colours[c] = m_colours[c];
        m_quads[m_quadCount++] = quad;
    }
}

void CFontsetWriter::End() {
    if (m_mapper == nullptr)
        return;
    // The rotation makes the texture just written the back one, which Draw binds.
    if (m_lockedCache)
        m_mapper->UnlockAndRotate();
    m_lockedCache = 0;
    if (m_lastMapper != nullptr)
        m_lastMapper->Release();
    // The reference taken in Begin passes to m_lastMapper, so the count does not change here.
    m_lastMapper = m_mapper;
    m_mapper = nullptr;
}

bool CFontsetWriter::Draw(CDX9GraphicsDevice* device, uint32_t first, uint32_t count) {
    // Before the first End there is no m_lastMapper and nothing can be drawn. The test of first
    // also keeps m_quadCount - first from wrapping.
    if (device == nullptr || m_lastMapper == nullptr || first >= m_quadCount)
        return false;
    IFontsetCacheTexture* back = m_lastMapper->GetBackTexture();
    device->SetTexture(0, back != nullptr ? back->GetBinding() : nullptr);
    // Limiting count before the addition avoids overflow: with 10 quads, first 7 and count 50, end
    // is 10.
    const uint32_t end = first + std::min(count, m_quadCount - first);
    bool drawn = false;
    for (uint32_t i = first; i < end; ++i) {
        const S_FONTSET_QUAD& quad = m_quads[i];
        const float l = static_cast<float>(quad.left);
        const float t = static_cast<float>(quad.top);
        const float r = static_cast<float>(quad.right);
        const float b = static_cast<float>(quad.bottom);
        // Corners top-left, top-right, bottom-left, bottom-right.
        const float positions[8] = {l, t, r, t, l, b, r, b};
        const S_FONTSET_CACHE_GLYPH& g = *quad.glyph;
        const float uvs[8] = {g.left, g.top, g.right, g.top, g.left, g.bottom, g.right, g.bottom};
        device->DrawQuad2DCorners(positions, uvs, quad.colours, quad.z);
        drawn = true;
    }
    return drawn;
}

}  // namespace plume
