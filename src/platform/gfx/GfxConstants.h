/*
 * Gives the graphics layer its Direct3D 9 numbers without needing the Direct3D headers. An
 * enumeration lists values of which one is chosen at a time, while the inline constants are flag
 * bits to be joined with OR, single settings or limits. Each enumeration has a fixed underlying
 * type, so a value keeps its exact number when it is passed as a uint32_t or stored in a byte. The
 * count constants are large enough for tables indexed directly by state number.
 */
#pragma once
#include <cstdint>

// Numbers of formats, states and flags, with the values of the Direct3D 9 interface that the engine's
// value tables produce.
namespace platform::gfx {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    // The first character lands in the lowest byte, so 'D', 'X', 'T', '1' (0x44, 0x58, 0x54, 0x31)
    // gives 0x31545844. Each character passes through uint8_t first, because a negative char would
    // otherwise sign-extend and set all the higher bits.
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Formats. A8R8G8B8 is stored as bytes B, G, R, A (a little-endian 0xAARRGGBB word).
enum Format : uint32_t {
    FMT_UNKNOWN = 0,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_A8 = 28,
    FMT_A8B8G8R8 = 32,
    FMT_D24S8 = 75,
    FMT_D16 = 80,
    FMT_INDEX16 = 101,
    FMT_INDEX32 = 102,
    // Block-compressed formats: 4 x 4 texels take 8 bytes in DXT1 and 16 in DXT3 and DXT5, so
    // sizes are counted in blocks, rounded up. A 6 x 6 DXT1 level has 2 x 2 blocks, 32 bytes.
    FMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    FMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    FMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

enum Pool : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2, POOL_SCRATCH = 3 };

inline constexpr uint32_t USAGE_RENDERTARGET = 0x1;
inline constexpr uint32_t USAGE_DEPTHSTENCIL = 0x2;
inline constexpr uint32_t USAGE_WRITEONLY = 0x8;
inline constexpr uint32_t USAGE_SOFTWAREPROCESSING = 0x10;
inline constexpr uint32_t USAGE_DYNAMIC = 0x200;

inline constexpr uint32_t LOCK_READONLY = 0x10;
inline constexpr uint32_t LOCK_NOSYSLOCK = 0x800;
// NOOVERWRITE promises that data of pending draws stays untouched; DISCARD gives up the whole old
// content, so that writing need not wait for those draws.
inline constexpr uint32_t LOCK_NOOVERWRITE = 0x1000;
inline constexpr uint32_t LOCK_DISCARD = 0x2000;

inline constexpr uint32_t CLEAR_TARGET = 0x1;
inline constexpr uint32_t CLEAR_ZBUFFER = 0x2;
inline constexpr uint32_t CLEAR_STENCIL = 0x4;

enum ResourceType : uint32_t { RTYPE_SURFACE = 1, RTYPE_TEXTURE = 3, RTYPE_CUBETEXTURE = 5 };
enum DevType : uint32_t { DEVTYPE_HAL = 1 };
enum SwapEffect : uint32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
enum MultisampleType : uint32_t { MULTISAMPLE_NONE = 0 };

inline constexpr uint32_t PRESENT_INTERVAL_DEFAULT = 0;
inline constexpr uint32_t PRESENT_INTERVAL_ONE = 1;
inline constexpr uint32_t PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

inline constexpr uint32_t CREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr uint32_t CREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr uint32_t CREATE_MIXED_VERTEXPROCESSING = 0x80;
inline constexpr uint32_t CREATE_MULTITHREADED = 0x4;

inline constexpr uint32_t USAGE_QUERY_SRGBWRITE = 0x40000;

// Draw calls count primitives, not vertices: 10 triangles read 30 indices as a list but 12 as a
// strip or fan.
enum PrimitiveType : uint32_t {
    PT_POINTLIST = 1,
    PT_LINELIST = 2,
    PT_LINESTRIP = 3,
    PT_TRIANGLELIST = 4,
    PT_TRIANGLESTRIP = 5,
    PT_TRIANGLEFAN = 6,
};

enum TransformState : uint32_t { TS_VIEW = 2, TS_PROJECTION = 3, TS_WORLD = 256 };

// A state's value travels as a uint32_t whatever its meaning. In Direct3D 9 RS_FOGSTART,
// RS_FOGEND, RS_FOGDENSITY, RS_POINTSIZE and the depth biases carry the bits of a float, so 1.0 is
// passed as 0x3F800000.
enum RenderState : uint32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_FOGCOLOR = 34,
    RS_FOGTABLEMODE = 35,
    RS_FOGSTART = 36,
    RS_FOGEND = 37,
    RS_FOGDENSITY = 38,
    RS_RANGEFOGENABLE = 48,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_STENCILWRITEMASK = 59,
    RS_LIGHTING = 137,
    RS_FOGVERTEXMODE = 140,
    RS_COLORVERTEX = 141,
    RS_VERTEXBLEND = 151,
    RS_CLIPPLANEENABLE = 152,
    RS_POINTSIZE = 154,
    RS_POINTSIZE_MIN = 155,
    RS_MULTISAMPLEANTIALIAS = 161,
    RS_COLORWRITEENABLE = 168,
    RS_BLENDOP = 171,
    RS_SCISSORTESTENABLE = 174,
    RS_SLOPESCALEDEPTHBIAS = 175,
    // Write masks of render targets 1 to 3. They do not follow RS_COLORWRITEENABLE (168), so
    // adding the target index to that number does not give the right state.
    RS_COLORWRITEENABLE1 = 190,
    RS_COLORWRITEENABLE2 = 191,
    RS_COLORWRITEENABLE3 = 192,
    RS_SRGBWRITEENABLE = 194,
    RS_DEPTHBIAS = 195,
    RS_SEPARATEALPHABLENDENABLE = 206,
    RS_SRCBLENDALPHA = 207,
    RS_DESTBLENDALPHA = 208,
    RS_BLENDOPALPHA = 209,
};
// One past the highest state, 209, so an array of this size can be indexed by state number, gaps
// included.
inline constexpr uint32_t kRenderStateCount = 210;

enum Blend : uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
};
enum BlendOp : uint32_t { BLENDOP_ADD = 1, BLENDOP_SUBTRACT = 2, BLENDOP_REVSUBTRACT = 3, BLENDOP_MIN = 4, BLENDOP_MAX = 5 };
enum Cmp : uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};
enum StencilOp : uint32_t {
    STENCILOP_KEEP = 1,
    STENCILOP_ZERO = 2,
    STENCILOP_REPLACE = 3,
    // The SAT forms clamp and the plain ones wrap: with 8 bits, 255 stays 255 under INCRSAT and
    // becomes 0 under INCR. OpenGL names them the other way round: GL_INCR clamps and GL_INCR_WRAP
    // wraps.
    STENCILOP_INCRSAT = 4,
    STENCILOP_DECRSAT = 5,
    STENCILOP_INVERT = 6,
    STENCILOP_INCR = 7,
    STENCILOP_DECR = 8,
};
// Names the winding that is thrown away, not the one that is the front.
enum Cull : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum FillMode : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum ShadeMode : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };

enum SamplerState : uint32_t {
    SAMP_ADDRESSU = 1,
    SAMP_ADDRESSV = 2,
    SAMP_ADDRESSW = 3,
    SAMP_BORDERCOLOR = 4,
    SAMP_MAGFILTER = 5,
    SAMP_MINFILTER = 6,
    SAMP_MIPFILTER = 7,
    SAMP_MIPMAPLODBIAS = 8,
    SAMP_MAXMIPLEVEL = 9,
    SAMP_MAXANISOTROPY = 10,
    SAMP_SRGBTEXTURE = 11,
};
inline constexpr uint32_t kSamplerStateCount = 14;
inline constexpr uint32_t kSamplerCount = 16;
enum TextureAddress : uint32_t { TADDRESS_WRAP = 1, TADDRESS_MIRROR = 2, TADDRESS_CLAMP = 3, TADDRESS_BORDER = 4, TADDRESS_MIRRORONCE = 5 };
enum TextureFilter : uint32_t { TEXF_NONE = 0, TEXF_POINT = 1, TEXF_LINEAR = 2, TEXF_ANISOTROPIC = 3 };

enum TextureStageState : uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
};
inline constexpr uint32_t kStageStateCount = 33;
// The fixed-function pixel shader in GlProgramCache.cpp compares against these numbers, and
// against TA_TEXTURE, as literals, so both places have to change together.
enum TextureOp : uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
};
enum TextureArg : uint32_t { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3 };

// Vertex element types and usages.
enum DeclType : uint8_t {
    DECLTYPE_FLOAT1 = 0,
    DECLTYPE_FLOAT2 = 1,
    DECLTYPE_FLOAT3 = 2,
    DECLTYPE_FLOAT4 = 3,
    DECLTYPE_D3DCOLOR = 4,
    DECLTYPE_UBYTE4 = 5,
    DECLTYPE_SHORT2 = 6,
    DECLTYPE_SHORT4 = 7,
    DECLTYPE_UBYTE4N = 8,
    DECLTYPE_SHORT2N = 9,
    DECLTYPE_SHORT4N = 10,
    DECLTYPE_USHORT2N = 11,
    DECLTYPE_USHORT4N = 12,
    DECLTYPE_UDEC3 = 13,
    DECLTYPE_DEC3N = 14,
    DECLTYPE_FLOAT16_2 = 15,
    DECLTYPE_FLOAT16_4 = 16,
    DECLTYPE_UNUSED = 17,
};
// GlProgramCache stores MojoShader's attribute usages in the same field as these values, so the
// two numberings have to agree.
enum DeclUsage : uint8_t {
    DECLUSAGE_POSITION = 0,
    DECLUSAGE_BLENDWEIGHT = 1,
    DECLUSAGE_BLENDINDICES = 2,
    DECLUSAGE_NORMAL = 3,
    DECLUSAGE_PSIZE = 4,
    DECLUSAGE_TEXCOORD = 5,
    DECLUSAGE_TANGENT = 6,
    DECLUSAGE_BINORMAL = 7,
    DECLUSAGE_TESSFACTOR = 8,
    DECLUSAGE_POSITIONT = 9,
    DECLUSAGE_COLOR = 10,
    DECLUSAGE_FOG = 11,
    DECLUSAGE_DEPTH = 12,
    DECLUSAGE_SAMPLE = 13,
};
inline constexpr uint8_t DECLMETHOD_DEFAULT = 0;

inline constexpr uint32_t kMaxStreams = 16;
inline constexpr uint32_t kMaxRenderTargets = 4;
// A float register holds four components, so 256 registers are 1024 floats.
inline constexpr uint32_t kVertexShaderFloatRegisters = 256;
inline constexpr uint32_t kPixelShaderFloatRegisters = 224;
inline constexpr uint32_t kIntRegisters = 16;
inline constexpr uint32_t kBoolRegisters = 16;

// Device capability bits the engine reads.
inline constexpr uint32_t PMISCCAPS_INDEPENDENTWRITEMASKS = 0x4000;
inline constexpr uint32_t PMISCCAPS_SEPARATEALPHABLEND = 0x20000;

}  // namespace platform::gfx
