#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t FACE_WIDTH = 96;
inline constexpr uint32_t FACE_HEIGHT = 120;
// The picture of a face: 96 x 120 pixels of 3 bytes, row by row. Alone, it is a user face file.
inline constexpr uint32_t FACE_PIXEL_BYTES = FACE_WIDTH * FACE_HEIGHT * 3;

// One face carried inside a user scenario, the editor's working copy or the older registered-general data.
// Also a file format: 34,576 bytes stored byte for byte.
struct SFaceBlock {
    // Where the face came from; blocks are always found by position, never by this number. A block read
    // from a user face file holds that file's slot; a block stored in a user scenario holds
    // StoredFaceBlockNumber of its position, the custom face number its generals carry in that file.
    uint16_t faceNumber;
    uint8_t used;          // 1 when the block holds a face
    uint8_t reserved[13];
    uint8_t pixels[FACE_PIXEL_BYTES];
};
static_assert(sizeof(SFaceBlock) == 34576);
static_assert(offsetof(SFaceBlock, used) == 2);
static_assert(offsetof(SFaceBlock, pixels) == 16);

inline constexpr uint32_t FACE_BLOCK_COUNT = 1000;

inline constexpr uint16_t StoredFaceBlockNumber(uint32_t block) { return static_cast<uint16_t>(8000 + block); }

// Face number ranges.
inline constexpr uint16_t CUSTOM_FACE_FIRST = 8000;
inline constexpr uint16_t USER_FACE_FIRST = 9000;
inline constexpr uint16_t USER_FACE_LAST = 18998;
inline constexpr uint32_t USER_FACE_SLOTS = 9999;   // user face file n = 1..9999 is slot n - 1
inline constexpr uint16_t FACE_COUNT = 40000;       // catalogue rows; also "no face could be made"
