#pragma once
#include <cstdint>

namespace plume {
class CDX9Texture;
}

// Textures made from and read back into plain pixels, through the program's graphics device.

// A 32-bit texture (one level, sampler modes 0) holding width x height pixels of 4 bytes (blue, green, red,
// alpha), rows from the top. Null without pixels, for a width or height of 0 or less, or without a device.
plume::CDX9Texture* CreateTextureFromPixels(const uint8_t* pixels, int32_t& width, int32_t& height);

// Copies width x height pixels of the texture into the buffer as 3 bytes each (blue, green, red; alpha
// dropped), rows from the top. False (buffer untouched) when the texture is smaller or cannot be locked.
bool ReadTexturePixelsRgb(plume::CDX9Texture* texture, uint8_t* buffer, int32_t width, int32_t height);

// Writes 3-byte pixels into a 32-bit texture of exactly width x height: each pixel's 3 bytes in order
// (blue, green, red), then 255. False without a texture or pixels, for another size, or when the texture
// cannot be locked.
bool CopyRgbToTexture(plume::CDX9Texture* texture, const uint8_t* pixels, int32_t width, int32_t height);
