#pragma once
#include <cstdint>
#include <vector>

namespace kvtools {

// Writes a stream set file: the "_L1G" header, the table of track offsets, then each track's bytes
// (an Ogg Vorbis, RIFF WAVE or RIFF XWMA stream) one after another.
std::vector<uint8_t> BuildStreamset(const std::vector<std::vector<uint8_t>>& tracks);

}  // namespace kvtools
