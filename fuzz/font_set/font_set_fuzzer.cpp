// Loads the input as a font set and, when it is accepted, uses it as a frame of the game does: every style
// with the first palettes, glyphs of codes spread over all that have one decoded into a small glyph cache,
// and a text laid out horizontally and vertically.
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/system/CDX9System.h"
#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/font/MeasureFontsetGlyphs.h"
#include "tests/support/FontsetFixtures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

plume::CDX9System* System() {
    static constexpr uint32_t kBlockSize = 64u << 20;
    static plume::CDX9System* const system = [] {
        void* block = ::operator new(kBlockSize, std::align_val_t{64});
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        return plume::CDX9System::Create(block, kBlockSize, &config);
    }();
    return system;
}

// The three cache textures, made once: a glyph cache only writes into them.
test_support::FakeCacheTexture* CacheTextures() {
    static test_support::FakeCacheTexture textures[3] = {{256, 256}, {256, 256}, {256, 256}};
    return textures;
}

// Glyphs decoded per style and palette: up to this many of the codes that have one, spread evenly over
// them, so that an input of thousands of glyphs costs little more than a small one. More than the cache's
// records (kCacheRecords) and than a texture holds of glyphs above 25 pixels, so that both can run full.
constexpr uint32_t kGlyphsPerStyle = 128;
constexpr uint32_t kCacheRecords = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plume::CDX9System* system = System();
    if (system == nullptr || size > (16u << 20))
        return 0;
    plume::IMemoryAllocator* allocator = system->GetAllocator();
    plume::CFontset* fontset = plume::CFontset::LoadFromMemory(data, static_cast<uint32_t>(size), allocator);
    // Read through a stream, the same file gets the same answer.
    plume::CByteArrayInputStream stream;
    static const uint8_t kEmpty = 0;
    if (stream.Open(size == 0 ? &kEmpty : data, 0, static_cast<uint32_t>(size))) {
        plume::CFontset* streamed = plume::CFontset::Load(&stream, allocator);
        if ((streamed == nullptr) != (fontset == nullptr))
            std::abort();
        if (streamed != nullptr)
            streamed->Release();
    }
    if (fontset == nullptr)
        return 0;

    test_support::FakeCacheTexture* textures = CacheTextures();
    plume::CFontsetCacheMapper* mapper = plume::CFontsetCacheMapper::Create(fontset, kCacheRecords, allocator);
    plume::CFontsetWriter* writer = plume::CFontsetWriter::Create(256, allocator);
    if (mapper == nullptr || writer == nullptr)
        std::abort();
    mapper->SetCacheTextures(&textures[0], &textures[1], &textures[2]);

    const uint32_t styles = std::min<uint32_t>(fontset->GetStyleCount(), 4);
    const uint32_t palettes = std::min<uint32_t>(fontset->GetPaletteCount(), 2);
    uint16_t text[64];
    uint32_t textLength = 0;
    // Room for every code, made once: a vector that grew during an input would look to libFuzzer like a leak
    // and have the input run again under the leak check.
    static std::vector<uint16_t> codes = [] {
        std::vector<uint16_t> all;
        all.reserve(65535);
        return all;
    }();
    for (uint32_t style = 0; style < styles; ++style) {
        const uint8_t* block = fontset->GetStyleBlock(style);
        codes.clear();
        for (uint32_t code = 1; code < 65536; ++code) {
            uint16_t index;
            std::memcpy(&index, block + 2 * code, sizeof(index));
            if (index != 0)
                codes.push_back(static_cast<uint16_t>(code));
        }
        const size_t step = codes.size() / kGlyphsPerStyle + 1;
        for (uint32_t palette = 0; palette < palettes; ++palette) {
            if (!mapper->SelectStyle(style, palette) || !mapper->LockCache())
                std::abort();
            for (size_t i = 0; i < codes.size(); i += step)
                mapper->FindOrAddGlyph(codes[i]);
            mapper->UnlockAndRotate();
        }
        for (size_t i = 0; i < codes.size() && textLength < 63; ++i)
            text[textLength++] = codes[i];
    }
    text[textLength] = 0;

    size_t sink = 0;
    if (styles > 0 && palettes > 0) {
        for (bool vertical : {false, true}) {
            writer->SetVertical(vertical);
            writer->SetScale(1.5f, 0.75f);
            if (!writer->Begin(mapper, true))
                std::abort();
            writer->PutString(text, textLength);
            writer->End();
            sink += writer->GetQuadCount();
            sink += static_cast<size_t>(plume::MeasureFontsetGlyphs(fontset->GetStyleBlock(0), vertical, 1.0f, text, 64));
        }
    }
    writer->Release();
    mapper->Release();
    fontset->Release();
    if (textures[0].refs != 0 || textures[0].locked || textures[1].locked || textures[2].locked)
        std::abort();
    return sink == 0xFFFFFFFF ? 1 : 0;
}
