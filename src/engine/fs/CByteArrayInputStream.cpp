/*
 * Serves reads from a caller's memory block by moving a position that stays between 0 and the
 * size, so the remaining length never wraps below zero.
 */
#include "engine/fs/CByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace plume {

bool CByteArrayInputStream::Open(const void* buffer, uint32_t offset, uint32_t length) {
    if (buffer == nullptr)
        return false;
    m_data = static_cast<const uint8_t*>(buffer) + offset;
    m_size = length;
    m_position = 0;
    return true;
}

int32_t CByteArrayInputStream::Close() {
    m_data = nullptr;
    m_size = 0;
    m_position = 0;
    return 0;
}

uint32_t CByteArrayInputStream::Skip(uint32_t count) {
    // With size 10 and position 8, a count of 5 moves 2 and returns 2.
    const uint32_t n = std::min(m_size - m_position, count);
    m_position += n;
    return n;
}

int32_t CByteArrayInputStream::ReadByte(uint8_t* out) {
    if (m_position >= m_size)
        return 0;
    *out = m_data[m_position++];
    return 1;
}

uint32_t CByteArrayInputStream::Read(void* buffer, uint32_t offset, uint32_t length) {
    const uint32_t n = std::min(m_size - m_position, length);
    // At the end, or on a closed stream, nothing is copied and 0 comes back.
    if (n > 0)
        std::memcpy(static_cast<uint8_t*>(buffer) + offset, m_data + m_position, n);
    m_position += n;
    return n;
}

void CByteArrayInputStream::SetPosition(uint32_t position) { m_position = std::min(position, m_size); }

}  // namespace plume
