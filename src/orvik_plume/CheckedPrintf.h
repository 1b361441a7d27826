#pragma once
#include "orvik_plume/FormatArg.h"

#include <array>
#include <cstddef>

namespace orvik_plume {

// printf-style formatting into a buffer of capacity bytes (capacity >= 1), with every conversion checked
// against the argument actually given: a format that asks for a missing argument, for a different kind of
// argument than the one passed, for "%n" or for a conversion it does not know is not formatted at all and
// is copied as plain text instead. Length modifiers (h, l, ll, I64, ...) are accepted and the argument's own
// size is used, so "%ld" of a 32-bit value prints that value. Output that does not fit is cut at a
// Shift-JIS character boundary; the result is always terminated. Returns the number of bytes stored.
size_t CheckedPrintfArgs(char* out, size_t capacity, const char* format, const SFormatArg* args, size_t count);

// Whether the format's conversions match the given arguments (see CheckedPrintfArgs).
bool CheckedPrintfMatches(const char* format, const SFormatArg* args, size_t count);

template <class... Args>
size_t CheckedPrintf(char* out, size_t capacity, const char* format, const Args&... args) {
    const std::array<SFormatArg, sizeof...(Args)> list{MakeFormatArg(args)...};
    return CheckedPrintfArgs(out, capacity, format, list.data(), list.size());
}

}  // namespace orvik_plume
