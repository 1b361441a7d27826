#pragma once
#include <cstdint>

// A snapshot of the settings the rules read. The program hands the rules its own (the fast mode of the
// overlay's menu, "FixWaitValue" and "MessageWaitValue" of the settings) before each step of a game.
struct SRulesSettings {
    bool fastMode = false;
    uint32_t fixWaitValue = 15;        // "FixWaitValue", milliseconds per fixed tick
    uint32_t messageWaitValue = 1000;  // "MessageWaitValue"
};
