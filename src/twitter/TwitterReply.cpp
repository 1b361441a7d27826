/*
 * Turns the body of a service reply into a few facts and a verdict. A recursive-descent reader
 * walks the JSON text once, with one shared position that only moves forward, and copies out just
 * the error codes and the media id. Parsing either fills the caller's result or resets it, so a
 * malformed body leaves no half-read codes behind. The media id check and the verdict both start
 * from that parse; the verdict also weighs the HTTP status, in a fixed order of precedence.
 */
#include "twitter/TwitterReply.h"

#include <algorithm>
#include <cctype>

namespace {

// A small JSON reader over the reply: checks the grammar, fills the few members the program uses and
// throws nothing; every step moves forward, so it ends on any input.
class CJsonReplyReader {
public:
    explicit CJsonReplyReader(std::string_view text) : m_text(text) {}

    bool ReadTopObject(STwitterReplyInfo* info) {
        SkipBlanks();
        if (!ReadObject(0, info))
            return false;
        // Only blanks may follow the closing brace: "{} " is accepted, "{} x" is not.
        SkipBlanks();
        return m_pos == m_text.size();
    }

private:
    enum class EMember { kOther, kErrors, kMediaId };

    void SkipBlanks() {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }
    // Blanks are consumed even when the wanted character is absent, so after a failure another
    // character can be tried at once.
    bool Take(char c) {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        SkipBlanks();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    // A string; its text is kept only when out is given (escapes other than \uXXXX are decoded; a \u
    // escape is kept as "?", as no member the program reads holds one).
    bool ReadString(std::string* out) {
        if (!Take('"'))
            return false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            // The cast keeps bytes from 0x80 up, such as those of UTF-8 text, from counting as
            // negative where char is signed and being refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                if (out)
                    *out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                return false;
            const char e = m_text[m_pos++];
            char decoded = 0;
            switch (e) {
            case '"': decoded = '"'; break;
            case '\\': decoded = '\\'; break;
            case '/': decoded = '/'; break;
            case 'b': decoded = '\b'; break;
            case 'f': decoded = '\f'; break;
            case 'n': decoded = '\n'; break;
            case 'r': decoded = '\r'; break;
            case 't': decoded = '\t'; break;
            case 'u':
                // m_pos never exceeds the size, so the subtraction cannot wrap; with fewer than
                // four characters left, the loop below would read past the end.
                if (m_text.size() - m_pos < 4)
                    return false;
                for (int i = 0; i < 4; ++i)
                    if (!std::isxdigit(static_cast<unsigned char>(m_text[m_pos + i])))
                        return false;
                m_pos += 4;
                decoded = '?';
                break;
            default: return false;
            }
            if (out)
                *out += decoded;
        }
        return false;
    }

    // A number; its value is given when it is a whole number that fits a long.
    bool ReadNumber(long* value, bool* whole) {
        SkipBlanks();
        const size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        // Digits are counted after the sign, so -123 has three. Up to fifteen are converted, which
        // a 64-bit long holds; a longer number is still accepted but gives no value.
        const size_t digits = m_pos;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        if (m_pos == digits)
            return false;
        *whole = m_pos - digits <= 15;
        // A fraction or an exponent makes the number not whole whatever its value: 187.0 and 1e2
        // are read past without giving a value.
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            *whole = false;
            const size_t fraction = ++m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos == fraction)
                return false;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            *whole = false;
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            const size_t exponent = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos == exponent)
                return false;
        }
        if (*whole) {
            long v = 0;
            for (size_t i = digits; i < m_pos; ++i)
                v = v * 10 + (m_text[i] - '0');
            *value = m_text[start] == '-' ? -v : v;
        }
        return true;
    }

    bool ReadWord(std::string_view word) {
        SkipBlanks();
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    // Any value; codes collects the "code" members of the objects of an "errors" list.
    bool ReadValue(int depth, std::vector<long>* codes, bool inErrors) {
        // The depth bounds the recursion and so the stack: each array or object entered adds one,
        // so a long run of opening brackets is refused early.
        if (depth > STwitterReplyInfo::kMaxDepth)
            return false;
        SkipBlanks();
        if (m_pos >= m_text.size())
            return false;
        switch (m_text[m_pos]) {
        case '{': return ReadPlainObject(depth + 1, inErrors ? codes : nullptr);
        case '[': {
            ++m_pos;
            if (Take(']'))
                return true;
            // A comma must be followed by another value, so [1,] fails when ReadNumber meets the
            // bracket.
            do {
                if (!ReadValue(depth + 1, codes, inErrors))
                    return false;
            } while (Take(','));
            return Take(']');
        }
        case '"': return ReadString(nullptr);
        case 't': return ReadWord("true");
        case 'f': return ReadWord("false");
        case 'n': return ReadWord("null");
        default: {
            long value = 0;
            bool whole = false;
            return ReadNumber(&value, &whole);
        }
        }
    }

    // An object below the top; with codes, its whole-number "code" member is added to them.
    bool ReadPlainObject(int depth, std::vector<long>* codes) {
        if (depth > STwitterReplyInfo::kMaxDepth || !Take('{'))
            return false;
        if (Take('}'))
            return true;
        do {
            std::string name;
            if (!ReadString(&name) || !Take(':'))
                return false;
            SkipBlanks();
            // A "code" that is not a number, such as "187" in quotes, takes the other branch and
            // is checked but not collected. Values inside an entry are read without the codes
            // list, so a deeper "code" is ignored too.
            if (codes && name == "code" && m_pos < m_text.size() &&
                (m_text[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_text[m_pos])))) {
                long value = 0;
                bool whole = false;
                if (!ReadNumber(&value, &whole))
                    return false;
                if (whole)
                    codes->push_back(value);
            } else if (!ReadValue(depth, nullptr, false)) {
                return false;
            }
        } while (Take(','));
        return Take('}');
    }

    bool ReadObject(int depth, STwitterReplyInfo* info) {
        if (!Take('{'))
            return false;
        if (Take('}'))
            return true;
        do {
            std::string name;
            if (!ReadString(&name) || !Take(':'))
                return false;
            if (name == "errors") {
                // Any value under this name counts as errors, even null or an empty list, but
                // codes are gathered only from a list: {"errors":[{"code":187}]} leaves 187 in
                // errorCodes.
                info->hasErrors = true;
                if (!ReadValue(depth + 1, &info->errorCodes, Peek('[')))
                    return false;
            } else if (name == "media_id_string" && Peek('"')) {
                // ReadString appends, so without this a repeated member would join both ids; the
                // last one wins.
                info->mediaIdString.clear();
                if (!ReadString(&info->mediaIdString))
                    return false;
                info->hasMediaId = true;
            } else if (!ReadValue(depth + 1, nullptr, false)) {
                return false;
            }
        } while (Take(','));
        return Take('}');
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

bool HasCode(const STwitterReplyInfo& info, long code) {
    return std::find(info.errorCodes.begin(), info.errorCodes.end(), code) != info.errorCodes.end();
}

}  // namespace

bool ParseTwitterReply(std::string_view body, STwitterReplyInfo* info) {
    *info = {};
    CJsonReplyReader reader(body);
    if (!reader.ReadTopObject(info)) {
        *info = {};
        return false;
    }
    return true;
}

bool ParseMediaId(std::string_view body, std::string* id) {
    id->clear();
    STwitterReplyInfo info;
    if (!ParseTwitterReply(body, &info) || info.hasErrors || !info.hasMediaId)
        return false;
    const std::string& text = info.mediaIdString;
    if (text.empty() || text.size() > 64 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    *id = text;
    return true;
}

ETwitterReplyKind JudgeTwitterReply(long httpStatus, std::string_view body) {
    STwitterReplyInfo info;
    const bool json = ParseTwitterReply(body, &info);
    // The duplicate code is tested first, so 187 wins over whatever status came with it. A
    // malformed body carries no codes, so only its status counts: 401 with an HTML page is still
    // an authorisation failure.
    if (HasCode(info, 187))
        return ETwitterReplyKind::kDuplicate;
    if (httpStatus == 401 || HasCode(info, 32) || HasCode(info, 89))
        return ETwitterReplyKind::kAuthorisationFailed;
    if (httpStatus == 429 || HasCode(info, 88))
        return ETwitterReplyKind::kRateLimited;
    // Other 2xx statuses fall through to kFailed, and so does a 200 whose "errors" member holds
    // none of the codes tested above.
    if (httpStatus == 200 && json && !info.hasErrors)
        return ETwitterReplyKind::kSuccess;
    return ETwitterReplyKind::kFailed;
}
