#pragma once
#include "orvik_plume/CheckedPrintf.h"
#include "orvik_plume/ShiftJis.h"

#include <cstddef>
#include <cstring>

namespace orvik_plume {

// A text buffer of N bytes of Shift-JIS, always terminated, with no other field. The game keeps every
// formatted text in one of 256 bytes. A text longer than N - 1 bytes is cut at a character boundary.
template <size_t N>
class CFixedSizeString {
    static_assert(N >= 1);

public:
    static constexpr size_t kCapacity = N;

    CFixedSizeString() { std::memset(m_text, 0, N); }
    CFixedSizeString(const char* text) { Assign(text); }  // NOLINT: converts like a text buffer
    CFixedSizeString(const CFixedSizeString& other) = default;
    CFixedSizeString& operator=(const CFixedSizeString& other) = default;

    // Zeroes the whole buffer, then copies the text (null gives the empty text). False when the text was cut.
    bool Assign(const char* text) {
        std::memset(m_text, 0, N);
        return CopyShiftJisText(m_text, N, text);
    }

    // Zeroes the whole buffer, then formats printf-style with the arguments checked against the format.
    // Returns the length of the result.
    template <class... Args>
    size_t Format(const char* format, const Args&... args) {
        std::memset(m_text, 0, N);
        return CheckedPrintf(m_text, N, format, args...);
    }

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }  // NOLINT: used wherever a text is expected
    char* GetBuffer() { return m_text; }
    size_t GetLength() const { return std::strlen(m_text); }
    bool IsEmpty() const { return m_text[0] == '\0'; }

private:
    char m_text[N];
};

static_assert(sizeof(CFixedSizeString<256>) == 256);

}  // namespace orvik_plume
