// Pictures from outside (face sources, title pictures, screenshots): the input is decoded as a BMP and, from
// a file of its own, as a JPEG, through the program's decoders.
#include "data/CBmpDecoder.h"
#include "data/CJpgDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Set up once: the work areas and a private folder for the JPEG file (removed at exit).
struct Setup {
    Setup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvfuzz-picture-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
        jpegPath = (folder / "input.jpg").string();
        bmp.AllocateWorkArea();
        jpg.AllocateWorkArea();
    }
    ~Setup() {
        std::error_code error;
        if (!folder.empty())
            std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path folder;
    std::string jpegPath;
    CBmpDecoder bmp{nullptr};
    CJpgDecoder jpg{nullptr};
};

size_t Sum(const SDecodedPixels& decoded) {
    const size_t bytes = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height) * 4;
    return bytes == 0 ? 0 : decoded.pixels[0] + decoded.pixels[bytes - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    size_t sink = 0;
    SDecodedPixels decoded;
    int32_t error = 0;
    if (setup.bmp.DecodeBytes(data, size, decoded, error))
        sink += Sum(decoded);

    if (std::FILE* file = std::fopen(setup.jpegPath.c_str(), "wb")) {
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        std::fclose(file);
        decoded = SDecodedPixels{};
        if (written && setup.jpg.DecodePixels(setup.jpegPath.c_str(), decoded, error))
            sink += Sum(decoded);
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
