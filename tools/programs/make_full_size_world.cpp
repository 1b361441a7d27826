// make_full_size_world <seed> <world.txt>
// Writes a world at the limits of the game's records (41 countries and influences, 999 generals, 100 items,
// every general in a family), drawn from the seed, as a world description that make_demo_world turns into a
// data set's game data.
#include "tools/lib/FullSizeWorld.h"
#include "tools/lib/ArchiveWriter.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <span>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    uint32_t seed = 0;
    if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seed).ec != std::errc{}) {
        std::cerr << "usage: make_full_size_world <seed> <world.txt>\n";
        return 2;
    }
    const std::string text = kvtools::WriteFullSizeWorld(seed);
    if (!kvtools::WriteWholeFile(argv[2], std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        std::cerr << "make_full_size_world: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
