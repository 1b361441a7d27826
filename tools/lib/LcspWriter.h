#pragma once
#include "LayoutDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Checks what a layout file cannot hold or a reader would refuse: unknown references, duplicate texture
// names, parent cycles, lists beyond their caps, text boxes without a size.
bool ValidateLayoutDescription(const LayoutDesc& layout, std::string* error);

// Writes a layout file ("LCSP") of version 24-31. False with a message when the description cannot be
// written. validate = false skips ValidateLayoutDescription so tests can write files a reader must refuse
// (unresolved references are written as index 0xFFFF).
bool WriteLayoutFile(const LayoutDesc& layout, uint32_t version, std::vector<uint8_t>* out, std::string* error,
                     bool validate = true);

// Texture name as the layout keeps it: cut at its last '.'.
std::string TextureSlotName(const std::string& fileName);
// Slot index a layer reference names ("none" is 0xFFFF); -1 when it names nothing.
int32_t ResolveTexture(const LayoutDesc& layout, const std::string& reference);

// The quaternion (x, y, z, w) of a rotation given as Euler degrees about X, then Y, then Z.
void RotationQuaternion(const std::array<float, 3>& degrees, float (&out)[4]);

}  // namespace tools
