#include "platform/files/ShiftJisText.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

// Converts `text` between two iconv encodings. Where a sequence cannot be converted, `skipBad` moves the
// input past it (in, inLeft) and returns the mark written in its place. Without a converter the ASCII part
// is kept and the rest marked.
template <class SkipBad>
std::string Convert(const char* to, const char* from, std::string_view text, SkipBad skipBad) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (unsigned char c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof(buffer) - outLeft);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out += skipBad(in, inLeft);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string ShiftJisToUtf8(std::string_view text) {
    return Convert("UTF-8", "CP932", text, [](char*& in, size_t& inLeft) {
        // EILSEQ or EINVAL (a sequence cut off at the end): skip one byte.
        ++in;
        --inLeft;
        return "\xEF\xBF\xBD";
    });
}

std::string Utf8ToShiftJis(std::string_view text) {
    return Convert("CP932", "UTF-8", text, [](char*& in, size_t& inLeft) {
        // Skip the whole UTF-8 sequence that cannot be converted (its continuation bytes too).
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        return "?";
    });
}

}  // namespace platform
