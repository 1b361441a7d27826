#pragma once
#include <cstddef>
#include <cstdint>

// The header of a save slot as a saved game carries it: 102 bytes, all text fields zero-terminated.
struct SSaveSlotHeader {
    uint8_t slot;
    char comment[41];
    char date[20];
    char rulerName[20];
    char savedTime[20];
};
static_assert(sizeof(SSaveSlotHeader) == 102);
static_assert(offsetof(SSaveSlotHeader, comment) == 1);
static_assert(offsetof(SSaveSlotHeader, date) == 42);
static_assert(offsetof(SSaveSlotHeader, rulerName) == 62);
static_assert(offsetof(SSaveSlotHeader, savedTime) == 82);

// Ends every text of a header read from a file within its field, cut at a character boundary, so that no
// text runs past its field or ends in half a two-byte character.
void BoundSlotHeaderTexts(SSaveSlotHeader& header);
// Writes text into a header field of `size` bytes: at most size - 1 bytes, cut at a character boundary,
// the rest zero.
void CopySlotHeaderText(char* field, size_t size, const char* text);
