/*
 * Translates the engine's small indices into Direct3D 9 numbers through constant tables. Formats
 * are listed as sparse rows and expanded at compile time into arrays indexed directly, while the
 * short enumerations go through one bounds-checked lookup. Those lookups give 0 for an unknown
 * index, which the state setters use as a validity test. The vertex element functions return a
 * bool instead, because 0 is a valid Direct3D element type. Nothing here changes at run time, so
 * calls need no order.
 */
#include "engine/gfx/CDX9GraphicsDeviceTables.h"

#include <array>
#include <cstddef>

namespace plume::dx9tables {
namespace {

struct FormatRow {
    // Rows may come in any order, but the index must be below kFormatCount, or the compile-time
    // expansion fails.
    uint32_t index;
    // Zero marks a format with a known size but no Direct3D number: index 22 has 16 bits and
    // format 0.
    uint32_t format;  // Direct3D number
    // Bits per pixel. For block formats it is the average: a DXT1 block stores 16 pixels in 64
    // bits, hence 4.
    uint32_t bits;
};

// Direct3D format numbers; the graphics layer's enumeration names only the ones it stores itself.
constexpr FormatRow kFormatRows[] = {
    {0, 32, 32},                       // A8B8G8R8
    {1, 21, 32},                       // A8R8G8B8
    {2, 114, 32},                      // R32F
    {3, 113, 64},                      // A16B16G16R16F
    {4, 116, 128},                     // A32B32G32R32F
    {5, 75, 32},                       // D24S8
    {6, gfx::FMT_DXT1, 4},
    {7, gfx::FMT_DXT3, 8},
    {8, gfx::FMT_DXT5, 8},
    {15, 28, 8},                       // A8
    {20, 80, 16},                      // D16
    {22, 0, 16}, {23, 0, 16}, {24, 0, 8}, {28, 0, 16}, {29, 0, 16}, {30, 0, 16},
    {25, 23, 16},                      // R5G6B5
    {26, 25, 16},                      // A1R5G5B5
    {27, 26, 16},                      // A4R4G4B4
    {31, 83, 32},                      // D24FS8
    {33, 22, 32},                      // X8R8G8B8
    {35, 34, 32},                      // G16R16
    {64, 31, 32},                      // A2B10G10R10
    {65, 36, 64},                      // A16B16G16R16
    {76, 115, 64},                     // G32R32F
    {105, 112, 32},                    // G16R16F
    {106, 111, 16},                    // R16F
};

// Arrays indexed by format; an index without a row keeps the zeros set here.
struct FormatTables {
    std::array<uint32_t, kFormatCount> format{};
    std::array<uint32_t, kFormatCount> bits{};
    std::array<uint32_t, 4> depthMask{};  // bit (index & 31) of word (index >> 5)
};

constexpr FormatTables MakeFormatTables() {
    FormatTables t{};
    for (const FormatRow& row : kFormatRows) {
        t.format[row.index] = row.format;
        t.bits[row.index] = row.bits;
    }
    // Kept apart from the rows because it also names indices without one, such as 19: that counts
    // as depth although FormatOf gives 0. Index 75 sets bit 11 of word 2.
    for (uint32_t index : {5u, 19u, 20u, 21u, 31u, 32u, 47u, 48u, 74u, 75u, 78u, 79u, 108u, 109u, 110u})
        t.depthMask[index >> 5] |= 1u << (index & 31);
    return t;
}

constexpr FormatTables kFormats = MakeFormatTables();

template <std::size_t N>
uint32_t Lookup(const uint32_t (&table)[N], uint32_t index) {
    // The size comes from the array itself, so the bound follows when a table grows.
    return index < N ? table[index] : 0;
}

// Index 0 gives 0 here as well, so the result can't tell "no multisampling" from an unknown index.
constexpr uint32_t kMultisample[] = {0, 2, 4};
constexpr uint32_t kTextureFilter[] = {gfx::TEXF_POINT, gfx::TEXF_LINEAR, gfx::TEXF_ANISOTROPIC};
// Shifted by one against kTextureFilter: index 1 is POINT here and LINEAR there.
constexpr uint32_t kMipFilter[] = {gfx::TEXF_NONE, gfx::TEXF_POINT, gfx::TEXF_LINEAR};
constexpr uint32_t kAddress[] = {gfx::TADDRESS_WRAP, gfx::TADDRESS_CLAMP, gfx::TADDRESS_MIRROR, gfx::TADDRESS_BORDER};
constexpr uint32_t kAnisotropy[] = {1, 2, 4, 6, 8, 10, 12, 16};
constexpr uint32_t kBlendOp[] = {gfx::BLENDOP_ADD, gfx::BLENDOP_SUBTRACT, gfx::BLENDOP_REVSUBTRACT, gfx::BLENDOP_MIN,
                                 gfx::BLENDOP_MAX};
// The order differs from Direct3D's, which puts destination alpha before destination colour, so
// adding 1 to the index would not do.
constexpr uint32_t kBlendFactor[] = {gfx::BLEND_ZERO,      gfx::BLEND_ONE,         gfx::BLEND_SRCCOLOR,
                                     gfx::BLEND_INVSRCCOLOR, gfx::BLEND_SRCALPHA,  gfx::BLEND_INVSRCALPHA,
                                     gfx::BLEND_DESTCOLOR, gfx::BLEND_INVDESTCOLOR, gfx::BLEND_DESTALPHA,
                                     gfx::BLEND_INVDESTALPHA, gfx::BLEND_SRCALPHASAT};
constexpr uint32_t kComparison[] = {gfx::CMP_NEVER,   gfx::CMP_LESS,     gfx::CMP_EQUAL,        gfx::CMP_LESSEQUAL,
                                    gfx::CMP_GREATER, gfx::CMP_NOTEQUAL, gfx::CMP_GREATEREQUAL, gfx::CMP_ALWAYS};
constexpr uint32_t kStencilOp[] = {gfx::STENCILOP_KEEP,    gfx::STENCILOP_ZERO,    gfx::STENCILOP_REPLACE,
                                   gfx::STENCILOP_INCRSAT, gfx::STENCILOP_DECRSAT, gfx::STENCILOP_INVERT};
// The order must match the cases in DrawIndexed, which works out the primitive count from the same
// index.
constexpr uint32_t kPrimitive[] = {gfx::PT_POINTLIST,    gfx::PT_LINELIST,      gfx::PT_LINESTRIP,
                                   gfx::PT_TRIANGLELIST, gfx::PT_TRIANGLESTRIP, gfx::PT_TRIANGLEFAN};

// Engine element type -> Direct3D declaration type; 0xFF marks the invalid types.
constexpr uint8_t kInvalidType = 0xFF;
// Invalid types are written out because an omitted entry would be 0, which is FLOAT1.
constexpr uint8_t kElementType[31] = {
    gfx::DECLTYPE_FLOAT1, gfx::DECLTYPE_FLOAT2, gfx::DECLTYPE_FLOAT3, gfx::DECLTYPE_FLOAT4, kInvalidType,
    gfx::DECLTYPE_UBYTE4, gfx::DECLTYPE_SHORT2, gfx::DECLTYPE_SHORT4, kInvalidType, kInvalidType,
    gfx::DECLTYPE_FLOAT16_2, gfx::DECLTYPE_FLOAT16_4, kInvalidType, gfx::DECLTYPE_UBYTE4N, gfx::DECLTYPE_D3DCOLOR,
    kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType,
    kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType, kInvalidType};

}  // namespace

gfx::Format FormatOf(uint32_t formatIndex) {
    return static_cast<gfx::Format>(formatIndex < kFormatCount ? kFormats.format[formatIndex] : 0);
}

uint32_t BitsPerPixelOf(uint32_t formatIndex) { return formatIndex < kFormatCount ? kFormats.bits[formatIndex] : 0; }

// Index 20 reads word 0 and shifts by 20, leaving 1, so it is a depth format.
bool IsDepthStencilFormat(uint32_t formatIndex) {
    return formatIndex < kFormatCount && (kFormats.depthMask[formatIndex >> 5] >> (formatIndex & 31) & 1u) != 0;
}

// Narrower than IsDepthStencilFormat: index 20, D16, has depth but no stencil.
bool HasStencil(uint32_t formatIndex) { return formatIndex == 5 || formatIndex == 31; }

uint32_t MultisampleOf(uint32_t index) { return Lookup(kMultisample, index); }
uint32_t TextureFilterOf(uint32_t index) { return Lookup(kTextureFilter, index); }
uint32_t MipFilterOf(uint32_t index) { return Lookup(kMipFilter, index); }
uint32_t TextureAddressOf(uint32_t index) { return Lookup(kAddress, index); }
uint32_t MaxAnisotropyOf(uint32_t index) { return Lookup(kAnisotropy, index); }
uint32_t BlendOpOf(uint32_t index) { return Lookup(kBlendOp, index); }
uint32_t BlendFactorOf(uint32_t index) { return Lookup(kBlendFactor, index); }
uint32_t ComparisonOf(uint32_t index) { return Lookup(kComparison, index); }
uint32_t StencilOpOf(uint32_t index) { return Lookup(kStencilOp, index); }
uint32_t PrimitiveTypeOf(uint32_t index) { return Lookup(kPrimitive, index); }

// Kind 1 is 16-bit and 2 is 32-bit. IndexSizeOf must agree with it: six indices of kind 2 take 24
// bytes.
gfx::Format IndexFormatOf(uint32_t kind) {
    return kind == 1 ? gfx::FMT_INDEX16 : kind == 2 ? gfx::FMT_INDEX32 : gfx::FMT_UNKNOWN;
}

uint32_t IndexSizeOf(uint32_t kind) { return kind == 1 ? 2 : kind == 2 ? 4 : 0; }

// Direct3D's four state numbers are not consecutive, so they can't be computed from the target.
// Numbers above 3 fall back to target 0's state, so callers check the range first.
gfx::RenderState ColourWriteStateOf(uint32_t target) {
    switch (target) {
    case 1: return gfx::RS_COLORWRITEENABLE1;
    case 2: return gfx::RS_COLORWRITEENABLE2;
    case 3: return gfx::RS_COLORWRITEENABLE3;
    default: return gfx::RS_COLORWRITEENABLE;
    }
}

// On false the output is left untouched, so the caller must test the result before using it.
bool VertexElementTypeOf(uint8_t engineType, uint8_t* d3dType) {
    if (engineType >= sizeof(kElementType) || kElementType[engineType] == kInvalidType)
        return false;
    *d3dType = kElementType[engineType];
    return true;
}

// Usage numbers are the same on both sides, so the range check is the whole translation.
bool VertexElementUsageOf(uint8_t engineUsage, uint8_t* d3dUsage) {
    if (engineUsage > gfx::DECLUSAGE_SAMPLE)
        return false;
    *d3dUsage = engineUsage;
    return true;
}

}  // namespace plume::dx9tables
