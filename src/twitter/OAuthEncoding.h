#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The byte encodings of OAuth 1.0a requests.

// Every byte outside the unreserved set (ALPHA, DIGIT, "-", ".", "_", "~") becomes "%" and two upper-case
// hexadecimal digits; bytes from 0x80 up are encoded one by one.
std::string PercentEncode(std::string_view text);

// The inverse for form and query texts: "%XY" becomes its byte and "+" a blank. False on a "%" that is
// not followed by two hexadecimal digits (out then holds nothing useful).
bool PercentDecode(std::string_view text, std::string* out);

// Base64 with the standard alphabet, padded with "="; an empty input gives an empty text.
std::string EncodeBase64(const void* bytes, size_t length);

// HMAC-SHA1 of text under key.
class CHmacSha1 {
public:
    static constexpr size_t kDigestSize = 20;
    // False when the digest cannot be computed (the crypto library refused).
    static bool Compute(const void* text, size_t textLength, const void* key, size_t keyLength,
                        uint8_t digest[kDigestSize]);
};
