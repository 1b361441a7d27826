#pragma once
#include <cstdint>

namespace commands {

// The placed yes/no question of the command screens (the common safe question); true for yes.
bool AskYesNo(const char* text, int32_t placement);
// The message line as a format with the arguments checked against it (a line that does not match prints as
// text), into a buffer of the given size.
template <class... Args>
void FormatLine(char* out, uint32_t size, uint32_t line, const Args&... args);

}  // namespace commands

#include "util/FormatText.h"
#include "util/MessageTable.h"

namespace commands {

template <class... Args>
void FormatLine(char* out, uint32_t size, uint32_t line, const Args&... args) {
    FormatText(out, size, GetMessageText(line), args...);
}

}  // namespace commands
