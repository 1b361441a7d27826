// Compiles a layout description into a layout file.
//   layout_compiler [--version N] <description> <layout file>
// The version defaults to the description's "layout version=" (31 when absent).
#include "../lib/LayoutDescription.h"
#include "../lib/LcspWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    int version = 0;
    const char* input = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc)
            version = std::atoi(argv[++i]);
        else if (input == nullptr)
            input = argv[i];
        else if (output == nullptr)
            output = argv[i];
        else
            input = nullptr, output = nullptr, i = argc;
    }
    if (input == nullptr || output == nullptr) {
        std::fprintf(stderr, "usage: layout_compiler [--version 24-31] <description> <layout file>\n");
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "layout_compiler: cannot read %s\n", input);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    tools::LayoutDesc layout;
    std::string error;
    if (!tools::ParseLayoutDescription(text.str(), &layout, &error)) {
        std::fprintf(stderr, "%s: %s\n", input, error.c_str());
        return 1;
    }
    std::vector<uint8_t> file;
    if (!tools::WriteLayoutFile(layout, version != 0 ? uint32_t(version) : layout.version, &file, &error)) {
        std::fprintf(stderr, "%s: %s\n", input, error.c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) {
        std::fprintf(stderr, "layout_compiler: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
