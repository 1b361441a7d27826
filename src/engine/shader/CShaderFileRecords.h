#pragma once
// Byte layouts of the shader file ("LHSP", version "7110"). Every record is little-endian and byte-exact;
// offsets in the header count from the start of the header.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace plume {

static_assert(std::endian::native == std::endian::little, "shader files are read in place as little-endian");

inline constexpr uint32_t SHADER_FILE_MAGIC = 0x5053484C;    // the bytes "LHSP"
inline constexpr uint32_t SHADER_FILE_VERSION = 0x30313137;  // the bytes "7110"
inline constexpr uint32_t SHADER_FILE_HEADER_SIZE = 184;
inline constexpr uint32_t SHADER_SELECTOR_COUNT = 6;  // A to F

enum E_SHADER_SELECTOR : uint32_t {
    SHADER_SELECTOR_A = 0,
    SHADER_SELECTOR_B = 1,
    SHADER_SELECTOR_C = 2,
    SHADER_SELECTOR_D = 3,
    SHADER_SELECTOR_E = 4,
    SHADER_SELECTOR_F = 5,
};

#pragma pack(push, 1)

struct S_SHADER_FILE_HEADER {
    uint32_t magic;
    uint32_t version;
    uint32_t totalSize;  // first-part size + bytecode size
    uint16_t reserved12;
    uint16_t targetKind;
    char inlineName[36];  // used when nameOffset is 0
    uint32_t vertexProfile;
    uint32_t pixelProfile;
    uint32_t passesPerTechnique;
    uint64_t sharedMask;  // bit i: the shader reads shared parameter i of the state manager
    uint32_t selectorCounts[SHADER_SELECTOR_COUNT];
    uint32_t variationCount;
    uint32_t variationSize;
    uint32_t vertexShaderCount;
    uint32_t pixelShaderCount;
    uint32_t declarationCount;
    uint32_t nameOffset;
    uint32_t selectorOffsets[SHADER_SELECTOR_COUNT];
    uint32_t variationOffset;
    uint32_t techniqueOffset;
    uint32_t vertexTableOffset;
    uint32_t pixelTableOffset;
    uint32_t declarationTableOffset;
    uint8_t reserved164[12];
    uint32_t firstPartSize;  // header included
    uint32_t bytecodeSize;
};
static_assert(sizeof(S_SHADER_FILE_HEADER) == SHADER_FILE_HEADER_SIZE);
static_assert(offsetof(S_SHADER_FILE_HEADER, targetKind) == 14);
static_assert(offsetof(S_SHADER_FILE_HEADER, vertexProfile) == 52);
static_assert(offsetof(S_SHADER_FILE_HEADER, sharedMask) == 64);
static_assert(offsetof(S_SHADER_FILE_HEADER, selectorCounts) == 72);
static_assert(offsetof(S_SHADER_FILE_HEADER, variationCount) == 96);
static_assert(offsetof(S_SHADER_FILE_HEADER, nameOffset) == 116);
static_assert(offsetof(S_SHADER_FILE_HEADER, selectorOffsets) == 120);
static_assert(offsetof(S_SHADER_FILE_HEADER, variationOffset) == 144);
static_assert(offsetof(S_SHADER_FILE_HEADER, declarationTableOffset) == 160);
static_assert(offsetof(S_SHADER_FILE_HEADER, firstPartSize) == 176);

// Selector A: light counts, main light, fog, shadow settings.
struct S_SHADER_SELECTOR_A {
    uint32_t flags;
    uint32_t counts[4];  // k1-k4
    int32_t h;           // main-light kind
    int32_t g;           // fog technique
    int32_t g2;          // fog through constants
    int32_t s;           // shadow value
    int32_t s2;          // shadow-map count index
    int32_t s3;
    uint32_t reserved;
};
static_assert(sizeof(S_SHADER_SELECTOR_A) == 48);
static_assert(offsetof(S_SHADER_SELECTOR_A, h) == 20);
static_assert(offsetof(S_SHADER_SELECTOR_A, s) == 32);

struct S_SHADER_SELECTOR_C {
    uint32_t flags;
    uint32_t o;
    uint32_t r;
    uint32_t u;
};
static_assert(sizeof(S_SHADER_SELECTOR_C) == 16);

// Selector D: the allowances (low nibble) and the combine word a technique was built for.
struct S_SHADER_SELECTOR_D {
    uint32_t flags;
    uint32_t value;
};
static_assert(sizeof(S_SHADER_SELECTOR_D) == 8);

inline constexpr uint32_t SHADER_SELECTOR_E_PAIRS = 7;

// Selector E: a texture-layer configuration; pairs[i - 1] belongs to layer i (1 to n - 1).
struct S_SHADER_SELECTOR_E {
    uint32_t flags;
    uint32_t n;
    int16_t value8;  // not compared
    int16_t v;
    int16_t pairs[SHADER_SELECTOR_E_PAIRS][2];
};
static_assert(sizeof(S_SHADER_SELECTOR_E) == 40);
static_assert(offsetof(S_SHADER_SELECTOR_E, pairs) == 12);

struct S_SHADER_TECHNIQUE_ENTRY {
    int16_t vertexShader;  // -1: none
    int16_t pixelShader;   // -1: none
    uint32_t samplerTableOffset;
};
static_assert(sizeof(S_SHADER_TECHNIQUE_ENTRY) == 8);

struct S_SHADER_SAMPLER_TABLE_HEADER {
    uint16_t count;
    uint16_t secondCount;
};
static_assert(sizeof(S_SHADER_SAMPLER_TABLE_HEADER) == 4);

struct S_SHADER_SAMPLER_ENTRY {
    int16_t firstCode;
    int16_t secondCode;  // 0: none
    int16_t slot;        // texture-context slot; negative: none (16)
    int16_t subIndex;    // negative: 8
    uint32_t nameOffset;
};
static_assert(sizeof(S_SHADER_SAMPLER_ENTRY) == 12);

struct S_SHADER_PROGRAM_ENTRY {
    uint32_t offset;  // within the bytecode area
    uint32_t size;
};
static_assert(sizeof(S_SHADER_PROGRAM_ENTRY) == 8);

struct S_SHADER_DECLARATION_HEADER {
    uint32_t typeKey;
    uint32_t flags;  // bit 1: required
    uint32_t n;      // the type name starts at 12 + 8 n
};
static_assert(sizeof(S_SHADER_DECLARATION_HEADER) == 12);

#pragma pack(pop)

}  // namespace plume
