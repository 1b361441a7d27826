#include "data/NameRules.h"

bool IsNameAsciiChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == 0x0A ||
           c == 0x0D || c == '#';
}

bool IsNameKanaChar(unsigned char c) { return c == 0x28 || c == 0x29 || c == 0xA2 || c == 0xA3 || (c >= 0xA5 && c <= 0xDF); }

bool IsValidName(std::string_view text) {
    bool visible = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsNameAsciiChar(c) || IsNameKanaChar(c)) {
            visible = visible || c != ' ';
            continue;
        }
        // Any other byte must lead a double-byte character: control bytes (ESC, BEL ...) and other
        // punctuation make the name invalid.
        if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)))
            return false;
        // A double-byte character; the full-width space (0x81 0x40) does not count as visible. A lead byte
        // at the very end stands alone.
        const bool fullWidthSpace =
            c == 0x81 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x40;
        visible = visible || !fullWidthSpace;
        ++i;
    }
    return visible;
}

bool IsValidGeneralName(std::string_view text) { return text.size() <= 12 && IsValidName(text); }

bool IsValidLongName(std::string_view text) { return text.size() <= 32 && IsValidName(text); }

bool IsSingleByteNameText(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!IsNameAsciiChar(c) && !IsNameKanaChar(c))
            return false;
    }
    return true;
}
