// make_shader_samples <folder>
// Writes the sample shader files (the fuzz target's seeds) into the folder: full.lhsp, minimal.lhsp and
// selectors.lhsp.
#include "tools/lib/ShaderFileSamples.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// Turns each sample specification into shader file bytes and writes them under the sample's name
// in the given folder. WriteFile returns false if the open, write or flush failed; main then stops
// at once, leaving the files already written in place.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_shader_samples <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    try {
        // The specifications are all built before the first write, so an exception from a sample
        // function leaves the folder untouched.
        const struct {
            const char* name;
            kvtools::ShaderFileSpec spec;
        } samples[] = {
            {"full.lhsp", kvtools::FullShaderSample()},
            {"minimal.lhsp", kvtools::MinimalShaderSample()},
            {"selectors.lhsp", kvtools::SelectorShaderSample()},
        };
        for (const auto& sample : samples) {
            // The bytes are made before WriteFile opens the path, so an exception while making
            // them does not truncate that sample's existing file.
            if (!WriteFile(folder / sample.name, kvtools::WriteShaderFile(sample.spec))) {
                std::cerr << "make_shader_samples: cannot write " << (folder / sample.name) << "\n";
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "make_shader_samples: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
