#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// An Ogg Vorbis file of interleaved 16-bit samples, with user comments (such as "LOOP=44100"); empty when
// the encoder refuses the layout.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels,
                                     const std::vector<std::string>& comments = {}, float quality = 0.4f);

}  // namespace kvtools
