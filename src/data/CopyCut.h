#pragma once
#include <cstddef>
#include <cstring>

// Copies text into a fixed field, cut to leave room for the terminator, the rest of the field zeroed.
inline void CopyCut(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, size - 1));
}
