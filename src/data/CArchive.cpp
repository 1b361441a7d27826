/*
 * Copies fields between live data and a buffer that the caller owns and that is not freed here.
 * The mode given to Open decides the direction and the byte order, so one sequence of calls serves
 * both storing and loading.
 */
#include "data/CArchive.h"

#include <cstring>

bool CArchive::Open(int32_t mode, uint32_t size, void* buffer) {
    // Closing first clears an earlier failure and leaves the archive idle, not on its old buffer,
    // if this Open is refused.
    Close();
    if (buffer == nullptr || mode < MODE_STORE || mode > MODE_LOAD_REVERSED)
        return false;
    m_buffer = static_cast<uint8_t*>(buffer);
    m_cursor = m_buffer;
    m_size = size;
    m_mode = mode;
    if (!IsLoading())
        std::memset(m_buffer, 0, size);
    return true;
}

void CArchive::Close() {
    m_buffer = nullptr;
    m_cursor = nullptr;
    m_size = 0;
    m_mode = MODE_IDLE;
    m_failed = false;
}

bool CArchive::Transfer(void* field, uint32_t n) {
    if (m_mode == MODE_IDLE || m_failed || field == nullptr || !Fits(n)) {
        // An idle archive refuses without being marked as failed, while a null field fails an open
        // one just as an overrun does.
        m_failed = m_mode != MODE_IDLE;
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(field);
    switch (m_mode) {
    case MODE_STORE:
        std::memcpy(m_cursor, bytes, n);
        break;
    case MODE_LOAD:
        std::memcpy(bytes, m_cursor, n);
        break;
    case MODE_STORE_REVERSED:
        // With n = 4, the bytes 78 56 34 12 are stored as 12 34 56 78.
        for (uint32_t i = 0; i < n; ++i)
            m_cursor[i] = bytes[n - 1 - i];
        break;
    case MODE_LOAD_REVERSED:
        for (uint32_t i = 0; i < n; ++i)
            bytes[i] = m_cursor[n - 1 - i];
        break;
    default:
        return false;
    }
    m_cursor += n;
    return true;
}

bool CArchive::TransferBytes(void* bytes, uint32_t count) {
    if (m_mode == MODE_IDLE || m_failed || bytes == nullptr || !Fits(count)) {
        m_failed = m_mode != MODE_IDLE;
        return false;
    }
    // Byte by byte in every mode: the plain copy gives the same bytes in one step.
    if (IsLoading())
        std::memcpy(bytes, m_cursor, count);
    else
        std::memcpy(m_cursor, bytes, count);
    m_cursor += count;
    return true;
}
