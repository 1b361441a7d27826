/*
 * Converts text between UTF-8 and code page 932 through one helper that opens an iconv converter,
 * runs it once over the whole input and closes it.
 */
#include "tools/lib/TextEncoding.h"

#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace kvtools {
namespace {

std::string Convert(std::string_view text, const char* to, const char* from) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    std::string input(text);
    // Four bytes out per byte in covers the growth: a half-width katakana takes one byte in CP932
    // and three in UTF-8.
    std::vector<char> output(input.size() * 4 + 16);
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Closed before the result is examined, so the throw below does not leak the converter.
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) {
        throw std::invalid_argument(std::string("text cannot be converted from ") + from + " to " + to);
    }
    return std::string(output.data(), output.size() - outLeft);
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string Cp932ToUtf8(std::string_view cp932) { return Convert(cp932, "UTF-8", "CP932"); }

}  // namespace kvtools
