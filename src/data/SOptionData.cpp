/*
 * Keeps one process-wide options record, reset to level 1 on first use; a level outside 1..3
 * leaves the old one.
 */
#include "data/SOptionData.h"

#include <cstring>

void SOptionData::Reset() {
    std::memset(bytes, 0, sizeof(bytes));
    bytes[0] = 1;
}

void SOptionData::SetGameLevel(uint8_t level) {
    if (level >= 1 && level <= 3)
        bytes[0] = level;
}

SOptionData& GetOptionData() {
    static SOptionData options = [] {
        SOptionData initial;
        initial.Reset();
        return initial;
    }();
    return options;
}
