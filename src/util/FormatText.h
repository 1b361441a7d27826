#pragma once
#include "orvik_plume/CFixedSizeString.h"
#include "orvik_plume/FormatArg.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The game's own printf-style formatter. Besides the usual d i u o x X c s it knows '=' (centre the field)
// and the conversion w (a number in full-width Shift-JIS digits). Every argument is one 32-bit number or a
// text. A byte is stored only while limit is 0 or fewer than limit - 1 bytes are stored, and the result is
// always terminated; a text that reaches the limit ends at a Shift-JIS character boundary. Returns the number
// of bytes stored, without the terminator.
//
// The format is checked against the arguments before anything is written, because message lines from the
// message file serve as formats: a format with "%n", a conversion whose argument is missing or of the
// wrong kind (a number for %s, a text for %d) is not formatted and is copied as plain text instead.
int32_t FormatTextArgs(char* out, uint32_t limit, const char* format, const orvik_plume::SFormatArg* args,
                       size_t count);

// Whether the format's conversions match the arguments (what FormatTextArgs checks).
bool FormatTextMatches(const char* format, const orvik_plume::SFormatArg* args, size_t count);

namespace format_text_detail {
template <class T>
constexpr bool kIs32BitOrText =
    !(std::is_integral_v<std::remove_cvref_t<T>> || std::is_enum_v<std::remove_cvref_t<T>>) ||
    sizeof(std::remove_cvref_t<T>) <= 4;
}  // namespace format_text_detail

template <class... Args>
int32_t FormatText(char* out, uint32_t limit, const char* format, const Args&... args) {
    static_assert((format_text_detail::kIs32BitOrText<Args> && ...), "FormatText takes 32-bit numbers");
    const std::array<orvik_plume::SFormatArg, sizeof...(Args)> list{orvik_plume::MakeFormatArg(args)...};
    return FormatTextArgs(out, limit, format, list.data(), list.size());
}

// Formats into a fixed string, limited to its size (the buffer is zeroed first).
template <size_t N, class... Args>
int32_t FormatText(orvik_plume::CFixedSizeString<N>& out, const char* format, const Args&... args) {
    out.Assign(nullptr);
    return FormatText(out.GetBuffer(), static_cast<uint32_t>(N), format, args...);
}

// Shift-JIS characters the formatter writes: full-width digits 0-9, space, plus and minus.
inline constexpr uint8_t kFullWidthDigitLead = 0x82;
inline constexpr uint8_t kFullWidthDigitZeroTrail = 0x4F;
inline constexpr uint8_t kFullWidthSpace[2] = {0x81, 0x40};
inline constexpr uint8_t kFullWidthPlus[2] = {0x81, 0x7B};
inline constexpr uint8_t kFullWidthMinus[2] = {0x81, 0x7C};
