// Writes the demo data set's help pictures (resource 149): a pack of layout 0 (a count word, then an offset
// and a size word a picture) of eleven 24-bit BMPs, one per help topic of the tweet overlay (0 the command
// view, 1 the hex battle, 2-10 the editor's screens): a framed gradient with the topic's title and a line
// on how to close the picture, in the IPA font.
//
//   make_help_pictures OUT [FONT]
#include "tools/lib/FontsetGlyphRenderer.h"
#include "tools/lib/PictureFileWriter.h"
#include "tools/lib/ResourcePackWriter.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kHelpWidth = 480;
constexpr int32_t kHelpHeight = 270;

const char* const kHelpTitles[] = {
    "コマンド画面のヘルプ", "合戦のヘルプ",         "新武将登録のヘルプ",   "合戦場エディタのヘルプ",
    "シナリオ編集のヘルプ", "シナリオ設定のヘルプ", "勢力エディタのヘルプ", "国エディタのヘルプ",
    "武将メニューのヘルプ", "武将エディタのヘルプ", "アイテムエディタのヘルプ",
};

void Fill(kvtools::RgbPicture& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g,
          uint8_t b) {
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t* p = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

// Draws the text from its pen position (left, baseline) in white, blending the glyphs' coverage.
void DrawText(kvtools::RgbPicture& picture, const kvtools::FontsetGlyphRenderer& font, const std::string& utf8,
              int32_t penX, int32_t baseline) {
    for (uint16_t code : kvtools::Utf8ToUtf16Codes(utf8)) {
        const auto glyph = font.Render(code);
        if (!glyph) {
            penX += static_cast<int32_t>(font.PixelSize()) / 2;
            continue;
        }
        for (int32_t gy = 0; gy < glyph->height; ++gy)
            for (int32_t gx = 0; gx < glyph->width; ++gx) {
                const int32_t x = penX + glyph->xOffset + gx;
                const int32_t y = baseline - glyph->ascent + gy;
                const size_t index = static_cast<size_t>(gy * glyph->width + gx);
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || index >= glyph->pixels.size())
                    continue;
                const uint32_t coverage = glyph->pixels[index] & 15u;
                uint8_t* p = &picture.rgb[static_cast<size_t>((y * picture.width + x) * 3)];
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>((p[c] * (15u - coverage) + 255u * coverage) / 15u);
            }
        penX += glyph->advance;
    }
}

std::vector<uint8_t> HelpPicture(int topic, const kvtools::FontsetGlyphRenderer& title,
                                 const kvtools::FontsetGlyphRenderer& body) {
    kvtools::RgbPicture picture;
    picture.width = kHelpWidth;
    picture.height = kHelpHeight;
    picture.rgb.assign(static_cast<size_t>(kHelpWidth * kHelpHeight * 3), 0);
    // A vertical gradient, a hue a topic, and a light frame.
    for (int32_t y = 0; y < kHelpHeight; ++y) {
        const uint8_t shade = static_cast<uint8_t>(90 - y * 60 / kHelpHeight);
        Fill(picture, 0, y, kHelpWidth, y + 1, static_cast<uint8_t>(shade / 2 + topic * 6),
             static_cast<uint8_t>(shade / 2 + 20), shade);
    }
    Fill(picture, 0, 0, kHelpWidth, 4, 220, 220, 200);
    Fill(picture, 0, kHelpHeight - 4, kHelpWidth, kHelpHeight, 220, 220, 200);
    Fill(picture, 0, 0, 4, kHelpHeight, 220, 220, 200);
    Fill(picture, kHelpWidth - 4, 0, kHelpWidth, kHelpHeight, 220, 220, 200);
    Fill(picture, 24, 70, kHelpWidth - 24, 72, 220, 220, 200);
    DrawText(picture, title, kHelpTitles[topic], 24, 56);
    DrawText(picture, body, "この画面の操作の説明です。", 24, 120);
    DrawText(picture, body, "ボタンの上にポインタを置くと説明が出ます。", 24, 156);
    DrawText(picture, body, "クリックでヘルプを閉じます。", 24, 236);
    return kvtools::WriteBmp(picture, 24, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_help_pictures OUT [FONT]\n");
        return 2;
    }
    try {
        const std::string fontPath = argc == 3 ? argv[2] : kvtools::DEFAULT_FONTSET_FONT;
        const kvtools::FontsetGlyphRenderer title(fontPath, 28);
        const kvtools::FontsetGlyphRenderer body(fontPath, 20);
        std::vector<std::vector<uint8_t>> pictures;
        for (int topic = 0; topic < static_cast<int>(std::size(kHelpTitles)); ++topic)
            pictures.push_back(HelpPicture(topic, title, body));
        const std::vector<uint8_t> pack = kvtools::WriteResourcePack(pictures);
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
        if (!out) {
            std::fprintf(stderr, "make_help_pictures: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_help_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
