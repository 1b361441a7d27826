#pragma once
#include "engine/font/IFontsetCacheTexture.h"
#include "tools/lib/FontsetFileWriter.h"

#include <cstdint>
#include <vector>

namespace test_support {

// A glyph of the given size whose pixels all hold one palette index, with simple metrics.
inline kvtools::FontsetGlyph SolidGlyph(uint8_t width, uint8_t height, uint8_t index, int8_t advance = 24) {
    kvtools::FontsetGlyph glyph;
    glyph.width = width;
    glyph.height = height;
    glyph.ascent = static_cast<int8_t>(height);
    glyph.advance = advance;
    glyph.verticalAdvance = advance;
    glyph.pixels.assign(static_cast<size_t>(width) * height, index);
    return glyph;
}

// A palette whose colour i is 0x01010101 x i plus a marker in the top byte, easy to recognise in pixels.
inline kvtools::FontsetPalette MarkedPalette(uint8_t marker) {
    kvtools::FontsetPalette palette{};
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = uint32_t{marker} << 24 | i * 0x010101;
    return palette;
}

// A 32-bit texture in CPU memory for the glyph cache, counting its references and locks.
class FakeCacheTexture final : public plume::IFontsetCacheTexture {
public:
    FakeCacheTexture(uint32_t width, uint32_t height, uint32_t pitchPixels = 0)
        : width(width), height(height), pitch(pitchPixels != 0 ? pitchPixels : width),
          pixels(static_cast<size_t>(pitch) * height, 0xDEADBEEF) {}

    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    int32_t LockForWriting(void** bits) override {
        if (failLock) {
            *bits = nullptr;
            return 0;
        }
        ++locks;
        locked = true;
        *bits = pixels.data();
        return static_cast<int32_t>(pitch * 4);
    }
    void Unlock() override {
        ++unlocks;
        locked = false;
    }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    const plume::S_DX9_TEX_BINDING* GetBinding() const override { return nullptr; }

    uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }

    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    std::vector<uint32_t> pixels;
    int refs = 0;
    int locks = 0;
    int unlocks = 0;
    bool locked = false;
    bool failLock = false;
};

}  // namespace test_support
