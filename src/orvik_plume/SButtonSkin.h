#pragma once
#include <cstdint>

namespace orvik_plume {

// One look of a button: its state textures (normal, hover, pressed, disabled) and the texture it starts
// with. copySize: a texture change also copies the texture's size to the pane; hoverText: the row shows a
// hover text while pressed.
struct SButtonSkin {
    char name[32];
    uint8_t copySize;
    uint8_t hoverText;
    uint32_t textures[5];
};

constexpr int kButtonSkinCount = 54;
// The row, or row 0 for an index out of range.
const SButtonSkin& GetButtonSkin(int row);

}  // namespace orvik_plume
