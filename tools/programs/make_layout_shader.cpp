// make_layout_shader <assembly folder> <shader file>
// Assembles the layout shader's programs (layout.vsh, layout_layers0-3.psh) and writes the shader file.
#include "tools/lib/LayoutShaderBuilder.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

// Builds the whole shader file in memory, writes it to a temporary file beside the target and
// renames that over the target, so a failed write leaves any earlier target as it was. Exits with
// 2 for a wrong argument count, 1 for a caught failure and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_layout_shader <assembly folder> <shader file>\n";
        return 2;
    }
    try {
        const std::vector<uint8_t> bytes =
            kvtools::WriteShaderFile(kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(argv[1])));
        const std::string temporary = std::string(argv[2]) + ".tmp";
        {
            // The inner scope closes the stream before the rename below.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // A failed open or write leaves the stream in a failed state, so this one test covers
            // both as well as the flush.
            if (!out.flush()) {
                std::cerr << "make_layout_shader: cannot write " << argv[2] << "\n";
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), argv[2]) != 0) {
            std::cerr << "make_layout_shader: cannot write " << argv[2] << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "make_layout_shader: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
