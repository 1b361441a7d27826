/*
 * Default bulk operations built on ReadByte, one virtual call per byte; both stop at the first
 * failure and return the count reached so far.
 */
#include "engine/fs/IInputStream.h"

namespace plume {

uint32_t IInputStream::Skip(uint32_t count) {
    uint32_t skipped = 0;
    uint8_t byte;
    while (skipped < count && ReadByte(&byte) == 1)
        ++skipped;
    return skipped;
}

uint32_t IInputStream::Read(void* buffer, uint32_t offset, uint32_t length) {
    auto* out = static_cast<uint8_t*>(buffer) + offset;
    uint32_t count = 0;
    while (count < length && ReadByte(&out[count]) == 1)
        ++count;
    return count;
}

}  // namespace plume
