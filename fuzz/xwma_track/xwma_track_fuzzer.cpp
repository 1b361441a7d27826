// Opens the input as an xWMA track held in memory and decodes it: from the start, and again from the
// middle, a bounded number of buffers each time.
#include "sound/CSonelWmaStrReader.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    static std::vector<uint8_t> buffer(32768);
    (void)quiet;
    sonel::CSonelStrFile file;
    if (size == 0 || file.OpenMemory(data, static_cast<uint32_t>(size), nullptr) != 0)
        return 0;
    sonel::CSonelWmaStrReader reader;
    if (reader.Open(&file, 0, 0) < 0)
        return 0;
    for (const uint64_t start : {uint64_t{0}, reader.SampleCount() / 2}) {
        if (reader.Prepare(start) < 0)
            continue;
        int32_t passes = 0;
        for (int i = 0; i < 8; ++i) {
            sonel::CSonelStrReader::SFill fill;
            if (reader.Fill(buffer.data(), static_cast<uint32_t>(buffer.size()), &passes, &fill) < 0 || fill.last)
                break;
        }
    }
    return 0;
}
