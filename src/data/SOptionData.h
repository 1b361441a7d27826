#pragma once
#include <cstdint>

// The player's options kept between games (data kind 0), 1,024 bytes: byte 0 the game level 1..3, byte 1
// whether battles between computer rulers are shown on the hex map, the rest reserved.
struct SOptionData {
    uint8_t bytes[1024];

    void Reset();
    uint8_t GetGameLevel() const { return bytes[0]; }
    void SetGameLevel(uint8_t level);  // only 1..3 are stored
    bool GetWatchBattles() const { return bytes[1] != 0; }
    void SetWatchBattles(bool watch) { bytes[1] = watch ? 1 : 0; }
};
static_assert(sizeof(SOptionData) == 1024);

// The process-wide option data (level 1, nothing else set, until loaded).
SOptionData& GetOptionData();
