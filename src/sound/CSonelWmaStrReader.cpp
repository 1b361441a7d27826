#include "sound/CSonelWmaStrReader.h"

#include <cstring>

namespace sonel {

using namespace platform::audio;

HRESULT CSonelWmaStrReader::Open(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    if (file == nullptr || !file->IsOpen())
        return E_FAIL;
    m_file = file;
    m_offset = offset;
    m_size = TrackEnd(file, offset, end) - offset;
    uint8_t riff[12];
    if (!ReadAt(riff, 12, 0) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "XWMA", 4) != 0)
        return static_cast<HRESULT>(0x80070000u | 1630u);
    uint32_t riffSize;
    std::memcpy(&riffSize, riff + 4, 4);
    bool haveFormat = false, haveTable = false, haveData = false;
    uint32_t tableSize = 0, dataSize = 0;
    for (uint64_t position = 12; position < uint64_t{riffSize} + 8;) {
        uint8_t chunk[8];
        if (!ReadAt(chunk, 8, position))
            return E_FAIL;
        uint32_t size;
        std::memcpy(&size, chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat || size > 40 || !ReadAt(&m_format, size, position + 8))
                return E_FAIL;
            haveFormat = true;
        } else if (std::memcmp(chunk, "dpds", 4) == 0) {
            if (haveTable || size < 4 || size % 4 != 0)
                return E_FAIL;
            haveTable = true;
            tableSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            haveData = true;
            dataSize = size;
            break;
        }
        position += 8 + uint64_t{size} + (size & 1);
    }
    if (!haveFormat || !haveTable || !haveData)
        return E_FAIL;
    const FAudioWaveFormatEx& f = m_format.Format;
    const uint32_t tag = f.wFormatTag == 0xFFFE ? (m_format.SubFormat.Data1 & 0xFFFF) : f.wFormatTag;
    if (f.nChannels < 1 || f.nChannels > 6 || (tag != 0x161 && tag != 0x162) || f.nSamplesPerSec < 1000 ||
        f.nSamplesPerSec > 200000 || uint64_t{tableSize / 4} * f.nBlockAlign != dataSize)
        return E_UNEXPECTED;
    // Partial: no WMA decoder yet.
    return kNotImplemented;
}

}  // namespace sonel
