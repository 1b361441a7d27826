/*
 * Packs palettes and glyph pixels into one little-endian font-set image in memory.
 * WriteFontsetFile first walks the styles, checks and encodes each glyph, appends its bits to one
 * pool shared by the styles and fixes where each style block will start. Only then is the total
 * size known, and a second stage fills a zeroed buffer at those offsets. The bitmap offsets in the
 * glyph entries count from the start of the pool, not of the file. Its checks on the input all
 * come before that buffer is allocated, so a refused source yields no partial image.
 */
#include "tools/lib/FontsetFileWriter.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace kvtools {
namespace {

// The buffer must already reach past at + 3: nothing here grows it or checks the bound.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Has to run before the encoders, which read width x height pixels without a bounds check and
// would cut an index above 15 to its low four bits.
void CheckPixels(const FontsetGlyph& glyph, uint32_t code) {
    if (glyph.pixels.size() != static_cast<size_t>(glyph.width) * glyph.height)
        throw std::invalid_argument("font set glyph " + std::to_string(code) + ": pixel count is not width x height");
    for (uint8_t p : glyph.pixels)
        if (p > 15)
            throw std::invalid_argument("font set glyph " + std::to_string(code) + ": palette index above 15");
}

}  // namespace

// Each row starts on a fresh byte, so an odd width leaves the last low nibble 0: a row of 1, 2, 3
// becomes 0x12, 0x30.
std::vector<uint8_t> EncodePacked4(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
    const uint32_t rowBytes = (width + 1) / 2;
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t p = pixels[static_cast<size_t>(y) * width + x] & 0x0F;
            uint8_t& byte = out[static_cast<size_t>(y) * rowBytes + x / 2];
            byte |= (x % 2 == 0) ? static_cast<uint8_t>(p << 4) : p;
        }
    return out;
}

// Runs go on across row ends, as the pixels are taken as one sequence. The length nibble covers at
// most 16 pixels, so twenty pixels of index 5 give 0xF5 (16 of them) and 0x35 (the other 4).
std::vector<uint8_t> EncodeRunLength(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
    std::vector<uint8_t> out;
    const size_t count = static_cast<size_t>(width) * height;
    size_t i = 0;
    while (i < count) {
        const uint8_t p = pixels[i] & 0x0F;
        size_t run = 1;
        while (run < 16 && i + run < count && (pixels[i + run] & 0x0F) == p)
            ++run;
        out.push_back(static_cast<uint8_t>((run - 1) << 4 | p));
        i += run;
    }
    return out;
}

FontsetPalette MakeAlphaRampPalette(uint32_t rgb) {
    FontsetPalette palette{};
    // The factor 17 spreads 16 steps over the whole byte (15 x 17 = 255): index 8 over 0xFFFFFF
    // becomes 0x88FFFFFF.
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = (i * 17) << 24 | (rgb & 0x00FFFFFF);
    return palette;
}

std::vector<uint8_t> WriteFontsetFile(const FontsetSource& source, FontsetLayout* layoutOut) {
    if (source.styles.empty())
        throw std::invalid_argument("font set: no style");

    FontsetLayout layout;
    const uint32_t styleCount = static_cast<uint32_t>(source.styles.size());
    layout.styleOffsetTable = FONTSET_HEADER_SIZE;
    layout.paletteStart = layout.styleOffsetTable + 4 * styleCount;

    // Kept in 64 bits so that the sums cannot wrap before the 4 GB test below. With one style and
    // one palette, the palettes start at 32 + 4 = 36 and the style block at 36 + 64 = 100.
    uint64_t cursor = layout.paletteStart + 64ull * source.palettes.size();
    std::vector<uint8_t> bitmaps;
    // Per style: the glyph entries in order (entry 0 empty), and for each code its entry number.
    struct Entries {
        std::vector<std::array<uint8_t, FONTSET_GLYPH_ENTRY_SIZE>> entries;
        std::vector<std::pair<uint16_t, uint16_t>> codes;
    };
    std::vector<Entries> styles(styleCount);
    for (uint32_t s = 0; s < styleCount; ++s) {
        Entries& e = styles[s];
        e.entries.push_back({});
        for (const auto& [code, glyph] : source.styles[s].glyphs) {
            CheckPixels(glyph, code);
            // Entry numbers are 16-bit in the code index and entry 0 is taken, so 65,535 is the
            // last number a glyph can get.
            if (e.entries.size() > 0xFFFF)
                throw std::invalid_argument("font set: more than 65,535 glyphs in a style");
            std::vector<uint8_t> bits;
            uint32_t encoding = 0;
            const std::vector<uint8_t> packed = EncodePacked4(glyph.pixels, glyph.width, glyph.height);
            const std::vector<uint8_t> runs = EncodeRunLength(glyph.pixels, glyph.width, glyph.height);
            switch (glyph.encoding) {
            case GlyphEncoding::Packed4:
                bits = packed;
                break;
            case GlyphEncoding::RunLength:
                bits = runs;
                encoding = 1;
                break;
            case GlyphEncoding::Smallest:
                // A tie goes to Packed4, and so does a glyph without pixels, where both forms are
                // empty.
                encoding = runs.size() < packed.size() ? 1 : 0;
                bits = encoding == 1 ? runs : packed;
                break;
            }
            // Replaces only the number stored in the word; the bits keep the form chosen above.
            if (glyph.rawEncoding != 0)
                encoding = glyph.rawEncoding & 0x0F;
            if (bitmaps.size() > 0x0FFFFFFF)
                throw std::invalid_argument("font set: glyph bitmaps beyond 28-bit offsets");
            // The offset has 28 bits because the encoding takes the top four: a run-length glyph
            // at pool offset 0x20 gets 0x10000020.
            const uint32_t word = static_cast<uint32_t>(bitmaps.size()) | encoding << 28;
            bitmaps.insert(bitmaps.end(), bits.begin(), bits.end());

            std::array<uint8_t, FONTSET_GLYPH_ENTRY_SIZE> entry{};
            entry[0] = glyph.width;
            entry[1] = glyph.height;
            entry[2] = static_cast<uint8_t>(glyph.xOffset);
            entry[3] = static_cast<uint8_t>(glyph.ascent);
            entry[4] = static_cast<uint8_t>(glyph.advance);
            entry[5] = static_cast<uint8_t>(glyph.verticalX);
            entry[6] = static_cast<uint8_t>(glyph.verticalY);
            entry[7] = static_cast<uint8_t>(glyph.verticalAdvance);
            for (int i = 0; i < 4; ++i)
                entry[8 + i] = static_cast<uint8_t>(word >> (8 * i));
            // Read before the push, so the size is this glyph's own number: 1 for the lowest code
            // of the style, since the map is sorted.
            e.codes.emplace_back(code, static_cast<uint16_t>(e.entries.size()));
            e.entries.push_back(entry);
        }
        // Style blocks start on a 4-byte boundary so that their tables are naturally aligned.
        cursor = (cursor + 3) & ~uint64_t{3};
        // The cast may cut a huge offset, but cursor only grows, so the size test after the loop
        // then throws before the offset is used.
        layout.styleOffsets.push_back(static_cast<uint32_t>(cursor));
        cursor += FONTSET_CODE_INDEX_SIZE + FONTSET_GLYPH_ENTRY_SIZE * uint64_t{e.entries.size()};
    }
    cursor = (cursor + 3) & ~uint64_t{3};
    layout.bitmapStart = static_cast<uint32_t>(cursor);
    cursor += bitmaps.size();
    if (cursor > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("font set: larger than 4 GB");
    layout.totalSize = static_cast<uint32_t>(cursor);

    // The zero fill does real work: codes without a glyph keep index 0, and alignment gaps and
    // header words not set below stay 0.
    std::vector<uint8_t> out(layout.totalSize, 0);
    std::memcpy(out.data(), "_N1G0000", 8);
    PutU32(out, 8, layout.totalSize);
    PutU32(out, 20, layout.bitmapStart);
    PutU32(out, 28, styleCount);
    for (uint32_t s = 0; s < styleCount; ++s)
        PutU32(out, layout.styleOffsetTable + 4 * s, layout.styleOffsets[s]);
    for (size_t p = 0; p < source.palettes.size(); ++p)
        for (size_t c = 0; c < 16; ++c)
            PutU32(out, layout.paletteStart + 64 * p + 4 * c, source.palettes[p][c]);
    for (uint32_t s = 0; s < styleCount; ++s) {
        const size_t block = layout.styleOffsets[s];
        for (const auto& [code, index] : styles[s].codes)
            PutU16(out, block + 2 * size_t{code}, index);
        size_t at = block + FONTSET_CODE_INDEX_SIZE;
        for (const auto& entry : styles[s].entries) {
            std::memcpy(out.data() + at, entry.data(), entry.size());
            at += entry.size();
        }
    }
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bitmaps.empty())
        std::memcpy(out.data() + layout.bitmapStart, bitmaps.data(), bitmaps.size());
    if (layoutOut != nullptr)
        *layoutOut = layout;
    return out;
}

}  // namespace kvtools
