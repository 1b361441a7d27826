#include "app/util/TextRoutines.h"

#include <cmath>
#include <cstring>

int32_t IntSqrt(int32_t n) {
    if (n <= 0)
        return 0;
    return static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
}

void CopyBytes(const void* source, void* destination, uint32_t count) { std::memmove(destination, source, count); }
void CopyBytesTo(const void* source, void* destination, uint32_t count) { std::memmove(destination, source, count); }
void MoveBytes(void* destination, const void* source, uint32_t count) { std::memmove(destination, source, count); }
void FillBytes(void* destination, uint32_t count, uint8_t value) { std::memset(destination, value, count); }

char* CopyText(char* destination, const char* text) { return std::strcpy(destination, text); }
char* AppendText(char* destination, const char* text) { return std::strcat(destination, text); }
uint32_t TextLength(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }
