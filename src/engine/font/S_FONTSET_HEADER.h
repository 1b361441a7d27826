#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

namespace plume {

static_assert(std::endian::native == std::endian::little, "font sets are read in place as little-endian");

// The first 32 bytes of a font-set file. All offsets count from the start of the file.
#pragma pack(push, 1)
struct S_FONTSET_HEADER {
    uint32_t magic;         // "_N1G"
    uint32_t version;       // "0000"
    uint32_t totalSize;     // bytes in the whole file
    uint32_t unused0[2];
    uint32_t bitmapOffset;  // start of the glyph bitmap data
    uint32_t unused1;
    uint32_t styleCount;    // followed by styleCount u32 style-block offsets, then the palettes
};
#pragma pack(pop)
static_assert(sizeof(S_FONTSET_HEADER) == 32);
static_assert(offsetof(S_FONTSET_HEADER, totalSize) == 8);
static_assert(offsetof(S_FONTSET_HEADER, bitmapOffset) == 20);
static_assert(offsetof(S_FONTSET_HEADER, styleCount) == 28);

inline constexpr uint32_t FONTSET_MAGIC = 0x47314E5F;    // "_N1G"
inline constexpr uint32_t FONTSET_VERSION = 0x30303030;  // "0000"
// A style block starts with a u16 glyph number for every UTF-16 code; the glyph entries follow.
inline constexpr uint32_t FONTSET_CODE_INDEX_BYTES = 65536 * 2;
// A palette: 16 colours of 32 bits, copied unchanged into the 32-bit cache texture.
inline constexpr uint32_t FONTSET_PALETTE_BYTES = 64;

}  // namespace plume
