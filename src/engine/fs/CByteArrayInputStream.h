#pragma once
#include "engine/fs/IInputStream.h"

#include <cstdint>

namespace plume {

// An input stream over a block of memory that the caller keeps alive.
class CByteArrayInputStream : public IInputStream {
public:
    CByteArrayInputStream() = default;

    // False for a null buffer; otherwise reads start at buffer + offset and end after length bytes.
    bool Open(const void* buffer, uint32_t offset, uint32_t length);
    int32_t Close() override;
    uint32_t Skip(uint32_t count) override;
    int32_t ReadByte(uint8_t* out) override;
    uint32_t Read(void* buffer, uint32_t offset, uint32_t length) override;
    // Moves to a position, at most the end.
    void SetPosition(uint32_t position);

    uint32_t GetPosition() const { return m_position; }
    uint32_t GetSize() const { return m_size; }

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};

}  // namespace plume
