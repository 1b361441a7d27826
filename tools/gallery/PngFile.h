#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

// Writes 0xAARRGGBB pixels, row by row from the top, as an opaque 8-bit RGB PNG. False when the file cannot
// be written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height);

}  // namespace gallery
