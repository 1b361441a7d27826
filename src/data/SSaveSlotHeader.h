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
