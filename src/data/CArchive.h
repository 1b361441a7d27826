#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Moves fields, one at a time, between live data and a flat byte buffer. Multi-byte fields move as one unit
// of their own width, so the reversed modes swap each field's bytes while byte arrays keep their order.
//
// Every transfer is checked against the size given to Open: a transfer that would pass the end moves
// nothing, and the archive stays failed until it is closed, so a truncated or crafted payload can never
// make a serialiser read or write outside its buffer.
class CArchive {
public:
    enum EMode : int32_t {
        MODE_STORE = 0,
        MODE_LOAD = 1,
        MODE_STORE_REVERSED = 2,
        MODE_LOAD_REVERSED = 3,
        MODE_IDLE = 4,
    };

    CArchive() = default;
    virtual ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Attaches the buffer with the cursor at its start; the store modes first fill it with zero bytes.
    // False (and idle) when no buffer is given or the mode is not one of the four working modes.
    bool Open(int32_t mode, uint32_t size, void* buffer);
    // Detaches the buffer; the archive becomes idle.
    void Close();

    // Moves n bytes between the field and the cursor (reversed in modes 2 and 3) and advances the cursor.
    // False when idle, already failed, or when the n bytes do not fit before the end.
    bool Transfer(void* field, uint32_t n);

    // One integer or enumeration field, moved as one unit of its width.
    template <class T>
    bool TransferValue(T& field) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
        return Transfer(&field, sizeof(T));
    }
    // A byte array (names, texts, pixels, reserved bytes): byte order is never changed.
    bool TransferBytes(void* bytes, uint32_t count);

    bool IsLoading() const { return m_mode == MODE_LOAD || m_mode == MODE_LOAD_REVERSED; }
    bool HasFailed() const { return m_failed; }
    int32_t GetMode() const { return m_mode; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetPosition() const { return static_cast<uint32_t>(m_cursor - m_buffer); }

private:
    bool Fits(uint32_t n) const { return m_buffer != nullptr && n <= m_size - GetPosition(); }

    uint8_t* m_buffer = nullptr;
    uint8_t* m_cursor = nullptr;
    uint32_t m_size = 0;
    int32_t m_mode = MODE_IDLE;
    bool m_failed = false;
};
