// Compiles layout descriptions into layout files.
//   layout_compiler [--version N] <description> <layout file>
//   layout_compiler [--version N] --into <folder> <description>...
// The second form writes each description's layout file into the folder, named after the description with
// the extension .lcsp: one process for a whole data set, where starting a process per layout cost most of the
// time (under a sanitizer, about a second each).
// The version defaults to each description's "layout version=" (31 when absent).
#include "../lib/LayoutDescription.h"
#include "../lib/LcspWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Compile(const std::string& input, const std::string& output, int version) {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "layout_compiler: cannot read %s\n", input.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    tools::LayoutDesc layout;
    std::string error;
    if (!tools::ParseLayoutDescription(text.str(), &layout, &error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return false;
    }
    std::vector<uint8_t> file;
    if (!tools::WriteLayoutFile(layout, version != 0 ? uint32_t(version) : layout.version, &file, &error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return false;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) {
        std::fprintf(stderr, "layout_compiler: cannot write %s\n", output.c_str());
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: layout_compiler [--version 24-31] <description> <layout file>\n"
                         "       layout_compiler [--version 24-31] --into <folder> <description>...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int version = 0;
    const char* folder = nullptr;
    std::vector<const char*> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc)
            version = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--into") == 0 && i + 1 < argc && folder == nullptr)
            folder = argv[++i];
        else
            names.push_back(argv[i]);
    }
    if (folder == nullptr) {
        if (names.size() != 2)
            return Usage();
        return Compile(names[0], names[1], version) ? 0 : 1;
    }
    if (names.empty())
        return Usage();
    // Every description is tried, so that one run names every layout that does not compile.
    bool compiled = true;
    for (const char* name : names) {
        const std::filesystem::path output =
            std::filesystem::path(folder) / std::filesystem::path(name).stem().concat(".lcsp");
        compiled = Compile(name, output.string(), version) && compiled;
    }
    return compiled ? 0 : 1;
}
