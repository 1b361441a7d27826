/*
 * Moves picture pixels between tightly packed buffers and textures. Each function checks its
 * arguments, locks the texture, copies row by row and unlocks it again. Rows are addressed through
 * the pitch that the lock returns, since it may be larger than the pixels need. Creation takes
 * four bytes per pixel; the other two functions convert between four and three, keeping byte
 * order.
 */
#include "data/PictureTextures.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"

#include <cstring>

namespace {

constexpr uint32_t kPictureFormatA8R8G8B8 = 1;

// The sign tests come first because a negative size would turn into a huge unsigned one. The
// texture must not be null.
bool HasSize(const plume::CDX9Texture* texture, int32_t width, int32_t height) {
    return width > 0 && height > 0 && texture->Binding().width == static_cast<uint32_t>(width) &&
           texture->Binding().height == static_cast<uint32_t>(height);
}

}  // namespace

plume::CDX9Texture* CreateTextureFromPixels(const uint8_t* pixels, int32_t& width, int32_t& height) {
    plume::CDX9GraphicsDevice* device = plume::CDX9GraphicsDevice::GetInstance();
    if (pixels == nullptr || width <= 0 || height <= 0 || device == nullptr)
        return nullptr;
    plume::CDX9Texture* texture = device->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                        1, kPictureFormatA8R8G8B8, 0);
    if (texture == nullptr)
        return nullptr;
    texture->Binding().address = 0;
    texture->SetSamplerModes(0, 0, 0);
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The new texture has no other holder yet, so a failed lock or too short a row must release it
    // here.
    if (bits == nullptr || static_cast<size_t>(pitch) < rowBytes) {
        if (bits != nullptr)
            texture->Unlock(0);
        texture->Release();
        return nullptr;
    }
    auto* rows = static_cast<uint8_t*>(bits);
    // Also clears the padding: at width 100 a row needs 400 bytes, so a pitch of 512 leaves 112
    // that the copy never touches.
    std::memset(rows, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(rows + static_cast<size_t>(y) * pitch, pixels + static_cast<size_t>(y) * rowBytes, rowBytes);
    texture->Unlock(0);
    return texture;
}

bool ReadTexturePixelsRgb(plume::CDX9Texture* texture, uint8_t* buffer, int32_t width, int32_t height) {
    // The texture may be larger than the area asked for, in which case its first rows and columns
    // are read.
    if (texture == nullptr || buffer == nullptr || width <= 0 || height <= 0 ||
        texture->Binding().width < static_cast<uint32_t>(width) || texture->Binding().height < static_cast<uint32_t>(height))
        return false;
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 0);
    if (bits == nullptr)
        return false;
    const auto* rows = static_cast<const uint8_t*>(bits);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = rows + static_cast<size_t>(y) * pitch;
        uint8_t* dst = buffer + static_cast<size_t>(y) * width * 3;
        // Drops each pixel's fourth byte: pixel 2 goes from source bytes 8 to 10 to buffer bytes 6
        // to 8.
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    texture->Unlock(0);
    return true;
}

bool CopyRgbToTexture(plume::CDX9Texture* texture, const uint8_t* pixels, int32_t width, int32_t height) {
    if (texture == nullptr || pixels == nullptr || !HasSize(texture, width, height))
        return false;
    void* bits = nullptr;
    const int32_t pitch = texture->Lock(&bits, 0, 1);
    if (bits == nullptr || pitch < width * 4) {
        if (bits != nullptr)
            texture->Unlock(0);
        return false;
    }
    auto* rows = static_cast<uint8_t*>(bits);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* dst = rows + static_cast<size_t>(y) * pitch;
        const uint8_t* src = pixels + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(dst + x * 4, src + x * 3, 3);
            // The source has no alpha, so each pixel is made opaque.
            dst[x * 4 + 3] = 255;
        }
    }
    texture->Unlock(0);
    return true;
}
