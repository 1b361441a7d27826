#pragma once
#include <cstdint>

// The text cursor through which older turn, battle and letter code paces its output.
struct STextConsole {
    int column = 0;          // 0-78
    int y = 0;               // 0-384 pixels, 16 per line
    int margin = 0;          // left margin column
    uint8_t colour = 7;      // 0-7
    uint8_t attribute[2] = {};
    uint8_t pendingLead = 0; // a Shift-JIS lead byte waiting for its trail, 0 none
    int escapeState = 0;     // 0-7, carried between texts
};
