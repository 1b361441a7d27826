#pragma once
#include <cstdint>

// The program's own texts, which no data set gives: notices of what is not built yet and labels the data
// set's message lines do not hold. They live here rather than on message-file lines, which a full data
// set uses for its own texts (Shift-JIS).
enum EProgramText : uint32_t {
    PROGRAM_TEXT_NOT_AVAILABLE,  // a menu entry whose screen is not built yet
    PROGRAM_TEXT_GAME_NOT_AVAILABLE,  // a new game that cannot begin yet
    PROGRAM_TEXT_EXIT_LABEL,  // the title menu's Exit button
    PROGRAM_TEXT_GENERALS_HEADER,  // the new game's ruler list: the header of the generals' count
    PROGRAM_TEXT_COUNT
};

// The text; "" for a value out of range.
const char* GetProgramText(EProgramText text);
