// make_font_set [--font <file>] [--size <pixels>]... [--text <utf-8 text>] <font set>
// Renders a font set from a TrueType/OpenType font with FreeType: one style per --size (default 24 and 16
// pixels), the characters of --text or, without it, every character Shift-JIS text can hold; palette 0 is
// white, palette 1 black and palettes 2-30 white again (for the panes' colour codes), each with 16 steps of
// coverage in alpha.
#include "tools/lib/FontsetFileWriter.h"
#include "tools/lib/FontsetGlyphRenderer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string font = kvtools::DEFAULT_FONTSET_FONT;
    std::vector<uint32_t> sizes;
    std::string text;
    bool haveText = false;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--font" || arg == "--size" || arg == "--text") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--font") {
                font = value;
            } else if (arg == "--text") {
                text = value;
                haveText = true;
            } else {
                const long size = std::strtol(value.c_str(), nullptr, 10);
                if (size < 1 || size > 100) {
                    std::cerr << "make_font_set: --size takes 1 to 100 pixels\n";
                    return 2;
                }
                sizes.push_back(static_cast<uint32_t>(size));
            }
        } else if (output.empty() && !arg.starts_with("--")) {
            output = arg;
        } else {
            output.clear();
            break;
        }
    }
    if (output.empty()) {
        std::cerr << "usage: make_font_set [--font <file>] [--size <pixels>]... [--text <utf-8 text>] <font set>\n";
        return 2;
    }
    if (sizes.empty())
        sizes = {24, 16};

    try {
        const std::vector<uint16_t> codes = haveText ? kvtools::Utf8ToUtf16Codes(text) : kvtools::Cp932Codes();
        kvtools::FontsetSource source;
        for (uint32_t size : sizes)
            source.styles.push_back(kvtools::FontsetGlyphRenderer(font, size).RenderStyle(codes));
        source.palettes = {kvtools::MakeAlphaRampPalette(0xFFFFFF), kvtools::MakeAlphaRampPalette(0x000000)};
        // A text pane's palette index is also its colour code (the program tints the glyphs with the code's
        // colour): codes 2-30 each get a white ramp of their own, so that a pane of any code draws.
        while (source.palettes.size() < 31)
            source.palettes.push_back(kvtools::MakeAlphaRampPalette(0xFFFFFF));
        const std::vector<uint8_t> bytes = kvtools::WriteFontsetFile(source);

        const std::string temporary = output + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::cerr << "make_font_set: cannot write " << output << "\n";
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), output.c_str()) != 0) {
            std::cerr << "make_font_set: cannot write " << output << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_font_set: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
