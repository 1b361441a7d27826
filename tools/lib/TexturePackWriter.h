#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// One texture for a texture pack ("TLSP" "1100"). type 0: `height` rows of 4-byte texels (blue, green, red,
// alpha); 1, 2, 3: DXT1, DXT3, DXT5 data as height / 4 rows of 4 x 4 blocks; 4, 5, 6: one opaque block.
struct PackTexture {
    std::string name;
    uint32_t type = 0;
    int16_t width = 0;
    int16_t height = 0;
    uint8_t keptByte = 0;
    uint32_t modes[2] = {1, 1};         // address modes U and V (CLAMP)
    uint32_t samplerModes[2] = {1, 1};  // magnification and minification (LINEAR)
    uint32_t rowSize = 0;               // 0: the tightest rows for the type and width
    std::vector<uint8_t> data;
};

// A type-0 texture filled with one colour (0xAARRGGBB).
PackTexture MakeFlatTexture(const std::string& name, int16_t width, int16_t height, uint32_t argb);
// A type-0 texture from 4-byte texels (blue, green, red, alpha), rows from the top.
PackTexture MakeTexelTexture(const std::string& name, int16_t width, int16_t height, std::vector<uint8_t> bgra);
// A DXT texture (type 1, 2 or 3) of one colour (0xAARRGGBB; DXT1 keeps no alpha) in every block.
PackTexture MakeFlatDxtTexture(const std::string& name, uint32_t type, int16_t width, int16_t height,
                               uint32_t argb);

// The pack file of the textures in order. Throws std::invalid_argument for a texture whose data does not
// fit its type, size and row size.
std::vector<uint8_t> WriteTexturePack(const std::vector<PackTexture>& textures);

}  // namespace kvtools
