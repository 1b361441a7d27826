/*
 * Converts UTF-8 text to code page 932 through iconv, measures a prefix in that encoding, and
 * folds kana to half-width forms. Measuring walks whole characters with DecodeOne and then
 * converts the prefix; folding decodes, looks up a table and encodes again, so its result is still
 * UTF-8 and needs Utf8ToCp932 afterwards. Each conversion opens its own iconv handle, so calls
 * share no state.
 */
#include "platform/ime/Cp932Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace platform::ime {
namespace {

// Decodes one UTF-8 character; 0 at the end or on a damaged sequence.
size_t DecodeOne(std::string_view text, size_t at, uint32_t* codePoint) {
    if (at >= text.size()) return 0;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t value = 0;
    if (lead < 0x80) { *codePoint = lead; return 1; }
    // The lead byte gives the length and the top bits, and each following byte adds six more. For
    // E3 81 82 the value goes from 3 to 0xC1 to 0x3042.
    if ((lead & 0xE0) == 0xC0) { length = 2; value = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; value = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; value = lead & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text counts as damaged, and this check keeps the loop
    // below inside the view.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    *codePoint = value;
    return length;
}

void AppendUtf8(uint32_t codePoint, std::string* out) {
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Half-width forms of the katakana U+30A1..U+30FC: the base (U+FF61..U+FF9F) and a voicing mark
// (1 dakuten U+FF9E, 2 handakuten U+FF9F).
struct SHalfKana {
    uint16_t base;
    uint8_t mark;
};
// Indexed by code point minus 0x30A1, so the order must not change. Kana without a half-width form
// borrow a near one: small ヮ uses ワ, ヰ uses イ, ヱ uses エ, and ヵ and ヶ use カ and ケ.
constexpr SHalfKana kHalfKana[] = {
    {0xFF67, 0}, {0xFF71, 0}, {0xFF68, 0}, {0xFF72, 0}, {0xFF69, 0}, {0xFF73, 0}, {0xFF6A, 0}, {0xFF74, 0},  // ァ-エ
    {0xFF6B, 0}, {0xFF75, 0}, {0xFF76, 0}, {0xFF76, 1}, {0xFF77, 0}, {0xFF77, 1}, {0xFF78, 0}, {0xFF78, 1},  // ォ-グ
    {0xFF79, 0}, {0xFF79, 1}, {0xFF7A, 0}, {0xFF7A, 1}, {0xFF7B, 0}, {0xFF7B, 1}, {0xFF7C, 0}, {0xFF7C, 1},  // ケ-ジ
    {0xFF7D, 0}, {0xFF7D, 1}, {0xFF7E, 0}, {0xFF7E, 1}, {0xFF7F, 0}, {0xFF7F, 1}, {0xFF80, 0}, {0xFF80, 1},  // ス-ダ
    {0xFF81, 0}, {0xFF81, 1}, {0xFF6F, 0}, {0xFF82, 0}, {0xFF82, 1}, {0xFF83, 0}, {0xFF83, 1}, {0xFF84, 0},  // チ-ト
    {0xFF84, 1}, {0xFF85, 0}, {0xFF86, 0}, {0xFF87, 0}, {0xFF88, 0}, {0xFF89, 0}, {0xFF8A, 0}, {0xFF8A, 1},  // ド-バ
    {0xFF8A, 2}, {0xFF8B, 0}, {0xFF8B, 1}, {0xFF8B, 2}, {0xFF8C, 0}, {0xFF8C, 1}, {0xFF8C, 2}, {0xFF8D, 0},  // パ-ヘ
    {0xFF8D, 1}, {0xFF8D, 2}, {0xFF8E, 0}, {0xFF8E, 1}, {0xFF8E, 2}, {0xFF8F, 0}, {0xFF90, 0}, {0xFF91, 0},  // ベ-ム
    {0xFF92, 0}, {0xFF93, 0}, {0xFF6C, 0}, {0xFF94, 0}, {0xFF6D, 0}, {0xFF95, 0}, {0xFF6E, 0}, {0xFF96, 0},  // メ-ヨ
    {0xFF97, 0}, {0xFF98, 0}, {0xFF99, 0}, {0xFF9A, 0}, {0xFF9B, 0}, {0xFF9C, 0}, {0xFF9C, 0}, {0xFF72, 0},  // ラ-ヰ
    {0xFF74, 0}, {0xFF66, 0}, {0xFF9D, 0}, {0xFF73, 1}, {0xFF76, 0}, {0xFF79, 0}, {0xFF9C, 1}, {0xFF72, 1},  // ヱ-ヸ
    {0xFF74, 1}, {0xFF66, 1}, {0xFF65, 0}, {0xFF70, 0},                                                      // ヹ-ー
};
// The range holds 0x5B + 1 = 92 code points; a missing or extra entry would shift the lookups
// after it.
static_assert(sizeof(kHalfKana) / sizeof(kHalfKana[0]) == 0x30FC - 0x30A1 + 1);

class Converter {
public:
    // iconv_open takes the target encoding first. It returns -1 cast to iconv_t on failure, which
    // Convert and the destructor both test for.
    Converter() : m_cd(iconv_open("CP932", "UTF-8")) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    // A copy would close the same handle twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // out is cleared first, so utf8 must not be a view into it. Empty input succeeds with an empty
    // result.
    bool Convert(std::string_view utf8, std::string* out) {
        out->clear();
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return false;
        char buffer[256];
        // iconv wants a non-const pointer but only moves it along; the text itself is not written.
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof(buffer);
            const size_t result = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            // Runs before the error test because a round that ends with E2BIG, meaning the buffer
            // is full, has still produced output. iconv has advanced in and inLeft, so the next
            // round continues where this one stopped.
            out->append(buffer, sizeof(buffer) - outLeft);
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                out->clear();
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_cd;
};

}  // namespace

bool Utf8ToCp932(std::string_view utf8, std::string* out) {
    Converter converter;
    return converter.Convert(utf8, out);
}

// For "aあ" and 2 characters, the prefix is 1 + 3 = 4 bytes of UTF-8 and the result is 1 + 2 = 3. A
// count of zero or less measures an empty prefix.
int Cp932LengthOfUtf8Prefix(std::string_view utf8, int characters) {
    size_t at = 0;
    uint32_t codePoint = 0;
    for (int i = 0; i < characters; ++i) {
        const size_t length = DecodeOne(utf8, at, &codePoint);
        // Text that ends early or is damaged stops the walk, and only the characters before that
        // point are measured.
        if (length == 0) break;
        at += length;
    }
    std::string converted;
    if (!Utf8ToCp932(utf8.substr(0, at), &converted)) return -1;
    return static_cast<int>(converted.size());
}

std::string FoldKanaToHalfWidth(std::string_view utf8) {
    std::string out;
    size_t at = 0;
    uint32_t c = 0;
    while (at < utf8.size()) {
        const size_t length = DecodeOne(utf8, at, &c);
        if (length == 0) {
            // Damaged UTF-8 is passed on as it is; the conversion refuses it later.
            out.append(utf8.substr(at));
            break;
        }
        at += length;
        // The two blocks run in parallel 0x60 apart, so one table serves both. が U+304C becomes
        // U+30AC, entry 11, which yields U+FF76 and the mark U+FF9E: 3 bytes of UTF-8 become 6.
        if (c >= 0x3041 && c <= 0x3096) c += 0x60;  // hiragana -> katakana
        if (c >= 0x30A1 && c <= 0x30FC) {
            const SHalfKana& half = kHalfKana[c - 0x30A1];
            AppendUtf8(half.base, &out);
            if (half.mark != 0) AppendUtf8(half.mark == 1 ? 0xFF9E : 0xFF9F, &out);
            continue;
        }
        // Handles the marks outside the table's range; ・ and ー lie inside it and were folded
        // above.
        switch (c) {
        case 0x3001: AppendUtf8(0xFF64, &out); break;  // 、
        case 0x3002: AppendUtf8(0xFF61, &out); break;  // 。
        case 0x300C: AppendUtf8(0xFF62, &out); break;  // 「
        case 0x300D: AppendUtf8(0xFF63, &out); break;  // 」
        case 0x309B: AppendUtf8(0xFF9E, &out); break;  // ゛
        case 0x309C: AppendUtf8(0xFF9F, &out); break;  // ゜
        default: AppendUtf8(c, &out); break;
        }
    }
    return out;
}

}  // namespace platform::ime
