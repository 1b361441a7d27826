// make_demo_world <world.txt> <output folder>
// Turns the demo world description into the demo data set's game data: the built-in scenario
// (scenario.bin), the 41 default battlefields (battlefields.bin), the music title table
// (music_titles.bin), the face catalogue and its face pack (face_catalogue.bin, face_pack.bin) and the
// message lines the world uses (world_messages.txt, a message source for make_message_file).
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The archive resource of the face pack that the catalogue's rows name.
constexpr uint32_t kFacePackResource = 131;

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (kvtools::WriteWholeFile(path, bytes))
        return true;
    std::cerr << "make_demo_world: cannot write " << path << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_demo_world <world.txt> <output folder>\n";
        return 2;
    }
    std::vector<uint8_t> source;
    if (!kvtools::ReadWholeFile(argv[1], source)) {
        std::cerr << "make_demo_world: cannot read " << argv[1] << "\n";
        return 1;
    }
    try {
        const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(source.begin(), source.end()));
        const std::string folder = std::string(argv[2]) + "/";
        const std::string messages = kvtools::BuildDemoMessageSource(world);
        const bool ok = Write(folder + "scenario.bin", kvtools::BuildDemoScenario(world)) &&
                        Write(folder + "battlefields.bin", kvtools::BuildDemoBattleFields(world)) &&
                        Write(folder + "music_titles.bin", kvtools::BuildDemoMusicTitles(world)) &&
                        Write(folder + "face_catalogue.bin", kvtools::BuildDemoFaceCatalogue(world, kFacePackResource)) &&
                        Write(folder + "face_pack.bin", kvtools::BuildDemoFacePack(world)) &&
                        Write(folder + "world_messages.txt", std::vector<uint8_t>(messages.begin(), messages.end()));
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "make_demo_world: " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
}
