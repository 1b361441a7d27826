#pragma once
#include <cstdint>

namespace plume {

// What a block of engine memory is used for; memory in use can be summed by tag.
enum E_USAGE_TAG : uint16_t {
    USAGE_TAG_GENERAL = 0,          // general lists and pools, sound-device objects
    USAGE_TAG_SYSTEM = 2,           // thread and critical-section objects, the file system's buffer
    USAGE_TAG_INPUT = 3,            // keyboard and mouse device objects
    USAGE_TAG_DEVICE = 5,           // the graphics device and its resources
    USAGE_TAG_SHADER = 6,           // shader files, shaders, the shader state manager
    USAGE_TAG_FONT = 14,            // font sets, glyph caches and font-set writers
    USAGE_TAG_SOUND = 15,           // sound banks and stream sets
    USAGE_TAG_LAYOUT = 40,          // panes, layouts, display lists, layout jobs
    USAGE_TAG_APP_DATA = 44,        // application data buffers and dialog items
    USAGE_TAG_FRAMEWORK_ARRAY = 100 // the framework's growable arrays
};

// Passed with every allocation. Blocks keep the tag and the line; the source name is for the caller's
// own diagnostics (a 64-bit pointer does not fit the block header's 32-bit attribute word).
struct S_ALLOC_ATTR {
    uint16_t usageTag = USAGE_TAG_GENERAL;
    uint16_t sourceLine = 0;
    const char* sourceFile = nullptr;

    constexpr S_ALLOC_ATTR() = default;
    constexpr explicit S_ALLOC_ATTR(uint16_t tag, uint16_t line = 0, const char* file = nullptr)
        : usageTag(tag), sourceLine(line), sourceFile(file) {}
};

// The two attribute words stored in the header of a block in use: word 0 holds the usage tag in its low
// 16 bits and the source line in its high 16 bits; word 1 is kept for the caller and stays 0.
struct S_BLOCK_ATTR {
    uint32_t word0;
    uint32_t word1;

    uint16_t UsageTag() const { return static_cast<uint16_t>(word0 & 0xFFFF); }
    uint16_t SourceLine() const { return static_cast<uint16_t>(word0 >> 16); }
};
static_assert(sizeof(S_BLOCK_ATTR) == 8);

}  // namespace plume
