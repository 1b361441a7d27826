#pragma once
#include <cstdint>

// Inflates one zlib block of the engine's format (u32 compressed length L, then L bytes of a zlib stream)
// that must fill exactly `expected` bytes at out. False when the block is shorter than its length says,
// the stream is damaged, or it inflates to more or fewer bytes than expected.
bool InflateZlibBlock(const uint8_t* block, uint32_t blockBytes, uint8_t* out, uint32_t expected);
