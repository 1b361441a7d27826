// Prints a layout file as a layout description, read through the engine's layout reader.
//   layout_dumper <layout file> [description]
#include "engine/system/CDX9System.h"
#include "../lib/LayoutDumper.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Reads the whole file, sets up an engine system on a block of its own, lets DumpLayoutFile turn
// the bytes into text and writes that text to the named file or stdout. Exits with 2 for a wrong
// argument count and 1 for a failure.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: layout_dumper <layout file> [description]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "layout_dumper: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // The engine's memory for the layout: a block sized from the file, with no file system.
    const uint32_t blockBytes = static_cast<uint32_t>(std::min<size_t>(file.size() * 64 + (16u << 20), 1u << 30));
    // aligned_alloc wants a size that is a multiple of the alignment. Both the sum and the 1 GiB
    // cap are multiples of 64: a 1,000-byte file gives 64,000 + 16,777,216 = 16,841,216 bytes.
    std::unique_ptr<uint8_t, decltype(&std::free)> block(static_cast<uint8_t*>(std::aligned_alloc(64, blockBytes)),
                                                         &std::free);
    plume::S_SYSTEM_CONFIG config;
    config.fileSystem.flags = 0;
    plume::CDX9System* system = plume::CDX9System::Create(block.get(), blockBytes, &config);
    if (system == nullptr) {
        std::fprintf(stderr, "layout_dumper: no engine memory\n");
        return 1;
    }
    std::string text, error;
    const bool ok = tools::DumpLayoutFile(file.data(), file.size(), system->GetAllocator(), &text, &error);
    // Released before the result is checked, so both outcomes let go of the system while its block
    // still exists.
    system->Release();
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (argc == 3) {
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text;
        return out ? 0 : 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
