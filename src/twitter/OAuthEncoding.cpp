/*
 * Turns raw bytes into the text forms that OAuth 1.0a requests carry, and reads form text back.
 * Percent encoding and decoding go byte by byte through two ASCII helpers, while base64 and
 * HMAC-SHA1 are handed to OpenSSL. No function keeps state between calls. Failure shows as false,
 * or as an empty text from the base64 encoder.
 */
#include "twitter/OAuthEncoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <vector>

namespace {

bool IsUnreservedByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the unsigned cast a byte from 0x80 up could be negative and c >> 4 would index
        // before kHex. Byte 0x83 gives the digits 8 and 3, so "%83".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreservedByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool PercentDecode(std::string_view text, std::string* out) {
    out->clear();
    out->reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            *out += ' ';
        } else if (text[i] == '%') {
            // i + 2 is the index of the second digit and must lie inside the text: "%4" fails,
            // while "%41" passes and gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= text.size())
                return false;
            const int high = HexDigitValue(text[i + 1]);
            const int low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            *out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            *out += text[i];
        }
    }
    return true;
}

std::string EncodeBase64(const void* bytes, size_t length) {
    if (length == 0)
        return {};
    // EVP_EncodeBlock takes an int length; screenshots are far below that, larger inputs are refused.
    if (length > static_cast<size_t>(INT32_MAX / 4 * 3))
        return {};
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // appends and does not count: 20 bytes need 4 * 7 + 1 = 29, of which 28 are returned.
    std::vector<unsigned char> out(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), static_cast<const unsigned char*>(bytes), static_cast<int>(length));
    if (written < 0)
        return {};
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

bool CHmacSha1::Compute(const void* text, size_t textLength, const void* key, size_t keyLength,
                        uint8_t digest[kDigestSize]) {
    if (keyLength > static_cast<size_t>(INT32_MAX))
        return false;
    unsigned int digestLength = 0;
    // Gives HMAC a valid address when the key or the text is empty, since the caller's pointer may
    // then be null.
    static const unsigned char kEmpty = 0;
    const unsigned char* result =
        HMAC(EVP_sha1(), keyLength == 0 ? &kEmpty : key, static_cast<int>(keyLength),
             textLength == 0 ? &kEmpty : static_cast<const unsigned char*>(text), textLength, digest, &digestLength);
    return result != nullptr && digestLength == kDigestSize;
}
