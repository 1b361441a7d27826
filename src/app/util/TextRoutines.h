#pragma once
#include <cstdint>

// Small byte and text routines of the rule code.

// Square root of n, truncated toward zero; 0 for a negative n.
int32_t IntSqrt(int32_t n);

// Copy count bytes from source to destination; the areas may overlap.
void CopyBytes(const void* source, void* destination, uint32_t count);
void CopyBytesTo(const void* source, void* destination, uint32_t count);
void MoveBytes(void* destination, const void* source, uint32_t count);
void FillBytes(void* destination, uint32_t count, uint8_t value);

// Zero-terminated copy and append; both return destination.
char* CopyText(char* destination, const char* text);
char* AppendText(char* destination, const char* text);
// Bytes before the terminator.
uint32_t TextLength(const char* text);
