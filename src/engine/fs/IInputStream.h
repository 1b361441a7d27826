#pragma once
#include <cstdint>

namespace plume {

// A forward-only byte source for the engine's format readers. Failures show as short counts (0 at worst);
// nothing throws.
class IInputStream {
public:
    virtual ~IInputStream() = default;
    virtual int32_t Close() { return 0; }
    // Bytes actually skipped.
    virtual uint32_t Skip(uint32_t count);
    // 1 with the byte, or 0 at the end or on an error.
    virtual int32_t ReadByte(uint8_t* out) = 0;
    // Bytes stored at buffer + offset.
    virtual uint32_t Read(void* buffer, uint32_t offset, uint32_t length);
};

}  // namespace plume
