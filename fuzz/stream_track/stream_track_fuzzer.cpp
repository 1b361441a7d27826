// Opens the input as one music track held in memory (RIFF WAVE, Ogg Vorbis or a scrambled "POVS" Vorbis
// track; the reader is chosen from the first bytes as the stream set does) and decodes it: from the start
// and again from the middle, through its loop, a bounded number of buffers each time.
#include "sound/CSonelStrReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint8_t> buffer(16384);
    sonel::CSonelStrFile file;
    if (size == 0 || size > 0xFFFFFFFFu || file.OpenMemory(data, static_cast<uint32_t>(size), nullptr) != 0)
        return 0;
    const std::unique_ptr<sonel::CSonelStrReader> reader = sonel::CSonelStrReader::Create(&file, 0, 0);
    if (reader == nullptr || reader->Open(&file, 0, 0) < 0)
        return 0;
    for (const uint64_t start : {uint64_t{0}, reader->SampleCount() / 2}) {
        if (reader->Prepare(start) < 0)
            continue;
        // Two passes through a loop, then on to the end.
        int32_t passes = 2;
        for (int i = 0; i < 12; ++i) {
            sonel::CSonelStrReader::SFill fill;
            if (reader->Fill(buffer.data(), static_cast<uint32_t>(buffer.size()), &passes, &fill) < 0 || fill.last)
                break;
        }
    }
    return 0;
}
