/*
 * Formats into a fixed stack buffer and passes the text on; when vsnprintf reports an error with a
 * negative length, nothing is printed.
 */
#include "engine/system/DebugPrintf.h"

#include "platform/base/DebugOutput.h"

#include <cstdarg>
#include <cstdio>

namespace plume {

void DebugPrintf(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (written < 0)
        return;
    platform::OutputDebugString(buffer);
}

}  // namespace plume
