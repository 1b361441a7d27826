#pragma once
// Presented frames written as PNG files, for looking at the screens a test drives: only when the
// environment names a folder (KV_SCREEN_PNG_DIR), so a plain test run writes nothing.
#include "support/PngFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// Pixels 0x..RRGGBB, row by row from the top.
inline void WriteFramePng(const std::string& name, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
    const char* folder = std::getenv("KV_SCREEN_PNG_DIR");
    if (folder == nullptr)
        return;
    WritePngFile(std::string(folder) + "/" + name + ".png", pixels, width, height);
}

}  // namespace test_support
