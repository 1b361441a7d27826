/*
 * Turns a printf-style format and a list of tagged arguments into bounded, terminated text. It
 * takes two passes through the same parser: the first has no output and only checks that the
 * conversions find arguments of their kind, the second writes. Each pass needs a new Formatter,
 * because its position in the argument list only moves forward. The bytes go through one Output,
 * which drops what lies past the limit, so the layout code can work out padding without asking how
 * much room is left. A format that fails the check is copied unformatted.
 */
#include "util/FormatText.h"

#include "engine/system/DebugPrintf.h"
#include "orvik_plume/ShiftJis.h"

#include <cstring>

using orvik_plume::SFormatArg;

namespace {

// Fields wider than this cannot fit in any buffer of the game; clamping them keeps a damaged format from
// spinning through billions of pad characters.
constexpr int32_t kMaxField = 4096;

// Bounded writer over the caller's buffer, which it does not own. m_count stays at or below limit
// - 1 when there is a limit, so the terminator has a place.
class Output {
public:
    Output(char* out, uint32_t limit) : m_out(out), m_limit(limit) {}

    // Limit 0 means no limit and has to be tested first, since 0 - 1 would wrap to the largest
    // uint32_t. With limit 8, seven bytes are stored and later ones are dropped silently.
    void Put(uint8_t byte) {
        if (m_limit == 0 || m_count < m_limit - 1)
            m_out[m_count++] = static_cast<char>(byte);
    }
    // The two halves are bounded separately, so a pair that meets the limit may leave only its
    // lead byte; Finish removes it.
    void Put2(const uint8_t* pair) {
        Put(pair[0]);
        Put(pair[1]);
    }
    void Repeat(uint8_t byte, int32_t times) {
        // Stopping at a full buffer saves the rest of a long pad; with limit 0 the loop runs the
        // whole count.
        for (int32_t i = 0; i < times && !Full(); ++i)
            Put(byte);
    }
    void Repeat2(const uint8_t* pair, int32_t times) {
        for (int32_t i = 0; i < times && !Full(); ++i)
            Put2(pair);
    }
    bool Full() const { return m_limit != 0 && m_count >= m_limit - 1; }
    // Terminates the text. A text that reached the limit ends at a character boundary, never with a lone
    // Shift-JIS lead byte whose trail byte found no room.
    uint32_t Finish() {
        // With limit 4 and two bytes stored, Put2 fits only the lead byte and the count becomes 3;
        // the cut takes it back to 2. Text below the limit needs no cut, because no byte was
        // dropped.
        if (Full())
            m_count = static_cast<uint32_t>(orvik_plume::ShiftJisPrefixLength(m_out, size_t{m_count} + 1, m_count));
        m_out[m_count] = '\0';
        return m_count;
    }

private:
    char* m_out;
    uint32_t m_limit;
    uint32_t m_count = 0;
};

// The flags and sizes of one conversion. A width or precision of 0 means that none was given.
struct Field {
    bool left = false, plus = false, zero = false, space = false, alternate = false, centre = false;
    int32_t width = 0;
    int32_t precision = 0;
};

// Runs the format once: with output null it only checks the arguments.
class Formatter {
public:
    Formatter(const SFormatArg* args, size_t count, Output* output) : m_args(args), m_count(count), m_out(output) {}

    bool Run(const char* format) {
        const char* p = format;
        while (*p != '\0') {
            if (*p != '%') {
                Put(static_cast<uint8_t>(*p++));
                continue;
            }
            // A doubled percent sign prints one and uses no argument; a single one at the very end
            // of the format is dropped.
            ++p;
            if (*p == '%') {
                Put('%');
                ++p;
                continue;
            }
            if (*p == '\0')
                break;
            if (!Conversion(p))
                return false;
        }
        return true;
    }

private:
    void Put(uint8_t byte) {
        if (m_out != nullptr)
            m_out->Put(byte);
    }

    // Hands out the next argument only if it has the wanted kind. On a mismatch or an exhausted
    // list m_next stays put and the null makes the whole run fail. Arguments left over at the end
    // are not an error.
    const SFormatArg* Take(SFormatArg::EKind kind) {
        if (m_next >= m_count || m_args[m_next].kind != kind)
            return nullptr;
        return &m_args[m_next++];
    }

    static int32_t Clamp(int32_t value) { return value > kMaxField ? kMaxField : value; }

    // Reads a width or precision, either digits or a '*' that takes the next Int32 argument. The
    // order of arguments for "%*.*d" is therefore width, precision, value. No digits at all give
    // 0. A '*' uses up its argument even if the conversion letter that follows is unknown.
    bool Number(const char*& p, int32_t* value) {
        if (*p == '*') {
            ++p;
            const SFormatArg* arg = Take(SFormatArg::EKind::Int32);
            if (arg == nullptr)
                return false;
            *value = Clamp(static_cast<int32_t>(arg->Low32()));
            return true;
        }
        int32_t number = 0;
        while (*p >= '0' && *p <= '9') {
            // Clamping after each digit, not at the end, keeps the product far from overflow:
            // "99999" goes 9, 99, 999, 4096, 4096.
            number = Clamp(number * 10 + (*p - '0'));
            ++p;
        }
        *value = number;
        return true;
    }

    // Parses one conversion from just after the percent sign and moves the caller's p past it.
    // False means the arguments do not fit the format.
    bool Conversion(const char*& p) {
        Field field;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" gives the
        // zero flag and width 5.
        for (;; ++p) {
            if (*p == '-') field.left = true;
            else if (*p == '+') field.plus = true;
            else if (*p == '0') field.zero = true;
            else if (*p == ' ') field.space = true;
            else if (*p == '#') field.alternate = true;
            else if (*p == '=') field.centre = true;
            else break;
        }
        // Zeros may only fill the space in front of a number, so left and centre switch them off.
        if (field.left || field.centre)
            field.zero = false;
        if (field.plus)
            field.space = false;

        if (!Number(p, &field.width))
            return false;
        if (*p == '.') {
            ++p;
            if (!Number(p, &field.precision))
                return false;
        }
        // One size letter is skipped without effect, as every number argument is 32 bits.
        if (*p == 'F' || *p == 'N' || *p == 'l')
            ++p;

        const char conversion = *p;
        // p must stay on the terminator here; stepping over it would send Run's loop past the end
        // of the format.
        if (conversion == '\0')
            return true;
        ++p;
        switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'w':
        case 'c': {
            const SFormatArg* arg = Take(SFormatArg::EKind::Int32);
            if (arg == nullptr)
                return false;
            // The argument is taken before this test so that the checking pass uses up the list
            // exactly as the writing pass will.
            if (m_out == nullptr)
                return true;
            // A character ignores width, precision and flags and writes just the low byte of its
            // argument.
            if (conversion == 'c')
                m_out->Put(static_cast<uint8_t>(arg->Low32()));
            else if (conversion == 'w')
                FullWidth(field, arg->Low32());
            else
                Integer(field, conversion, arg->Low32());
            return true;
        }
        case 's': {
            const SFormatArg* arg = Take(SFormatArg::EKind::Text);
            if (arg == nullptr)
                return false;
            if (m_out != nullptr)
                Text(field, arg->text != nullptr ? arg->text : "");
            return true;
        }
        case 'n':
            // Would write through an argument: never taken from a format.
            return false;
        default:
            // An unknown conversion letter writes nothing and takes no argument.
            return true;
        }
    }

    // Digits come out lowest first and are then reversed. The do-while makes 0 print as "0", and
    // 32 places are enough for a 32-bit value in any base from 2. No terminator is written; the
    // caller uses the count.
    static int32_t Digits(uint32_t value, uint32_t base, char* digits, bool upper) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        char reversed[32];
        int32_t n = 0;
        do {
            reversed[n++] = set[value % base];
            value /= base;
        } while (value != 0);
        for (int32_t i = 0; i < n; ++i)
            digits[i] = reversed[n - 1 - i];
        return n;
    }

    // Lays out a number as sign, prefix, zeros and digits within the width. "%+06d" with 42 has
    // two digits and one sign, so pad is 3 and the result is "+00042".
    void Integer(const Field& f, char conversion, uint32_t raw) {
        uint32_t magnitude = raw;
        char sign = 0;
        const char* prefix = "";
        uint32_t base = 10;
        if (conversion == 'd' || conversion == 'i') {
            const auto value = static_cast<int32_t>(raw);
            if (value < 0) {
                sign = '-';
                // Negating in unsigned arithmetic also works for the lowest int32_t, whose
                // magnitude 2147483648 does not fit a signed value.
                magnitude = 0u - raw;
            } else if (f.plus) {
                sign = '+';
            } else if (f.space) {
                sign = ' ';
            }
        } else if (conversion == 'u') {
            sign = f.plus ? '+' : (f.space ? ' ' : 0);
        } else if (conversion == 'o') {
            base = 8;
            prefix = f.alternate ? "0" : "";
        } else {
            base = 16;
            prefix = f.alternate ? (conversion == 'x' ? "0x" : "0X") : "";
        }

        char digits[32];
        const int32_t count = Digits(magnitude, base, digits, conversion == 'X');
        // Precision is a minimum digit count: "%#.4x" with 255 has two digits, adds two zeros and
        // gives "0x00ff".
        const int32_t shown = f.precision > count ? f.precision : count;
        const int32_t lead = (sign != 0 ? 1 : 0) + static_cast<int32_t>(std::strlen(prefix));
        int32_t pad = f.width - shown - lead;
        if (pad < 0)
            pad = 0;
        const int32_t precisionZeros = f.precision > count ? f.precision - count : 0;

        auto head = [&] {
            if (sign != 0)
                m_out->Put(static_cast<uint8_t>(sign));
            for (const char* c = prefix; *c != '\0'; ++c)
                m_out->Put(static_cast<uint8_t>(*c));
        };
        auto body = [&] {
            m_out->Repeat('0', precisionZeros);
            for (int32_t i = 0; i < count; ++i)
                m_out->Put(static_cast<uint8_t>(digits[i]));
        };
        if (f.left) {
            head();
            body();
            m_out->Repeat(' ', pad);
        } else if (f.zero) {
            // The sign and prefix go before the zeros, otherwise -5 in width 4 would read "00-5"
            // instead of "-005".
            head();
            m_out->Repeat('0', pad);
            body();
        } else {
            // An odd pad puts the extra space behind: 5 splits into 2 in front and 3 after.
            const int32_t front = f.centre ? pad / 2 : pad;
            m_out->Repeat(' ', front);
            head();
            body();
            m_out->Repeat(' ', pad - front);
        }
    }

    // Same layout as Integer, but width and precision count two-byte characters. "%3w" with 7
    // writes two full-width spaces and the pair 0x82 0x56, six bytes in all.
    void FullWidth(const Field& f, uint32_t value) {
        char digits[32];
        const int32_t count = Digits(value, 10, digits, false);
        const uint8_t* sign = f.plus ? kFullWidthPlus : (f.space ? kFullWidthSpace : nullptr);
        const int32_t shown = f.precision > count ? f.precision : count;
        int32_t pad = f.width - shown - (sign != nullptr ? 1 : 0);
        if (pad < 0)
            pad = 0;
        const int32_t precisionZeros = f.precision > count ? f.precision - count : 0;
        const uint8_t zero[2] = {kFullWidthDigitLead, kFullWidthDigitZeroTrail};

        auto head = [&] {
            if (sign != nullptr)
                m_out->Put2(sign);
        };
        auto body = [&] {
            m_out->Repeat2(zero, precisionZeros);
            for (int32_t i = 0; i < count; ++i) {
                const uint8_t digit[2] = {kFullWidthDigitLead,
                                          static_cast<uint8_t>(kFullWidthDigitZeroTrail + (digits[i] - '0'))};
                m_out->Put2(digit);
            }
        };
        if (f.left) {
            head();
            body();
            m_out->Repeat2(kFullWidthSpace, pad);
        } else if (f.zero) {
            head();
            m_out->Repeat2(zero, pad);
            body();
        } else {
            const int32_t front = f.centre ? pad / 2 : pad;
            m_out->Repeat2(kFullWidthSpace, front);
            head();
            body();
            m_out->Repeat2(kFullWidthSpace, pad - front);
        }
    }

    // Width and precision count bytes here, so a two-byte character takes two places. Precision
    // shortens the text and 0 leaves it whole: "%5.2s" with "abc" gives three spaces and "ab".
    void Text(const Field& f, const char* text) {
        auto length = static_cast<int32_t>(std::strlen(text) > uint32_t(INT32_MAX) ? INT32_MAX : std::strlen(text));
        if (f.precision != 0 && f.precision <= length)
            length = f.precision;
        int32_t pad = f.width - length;
        if (pad < 0)
            pad = 0;
        auto body = [&] {
            for (int32_t i = 0; i < length && !m_out->Full(); ++i)
                m_out->Put(static_cast<uint8_t>(text[i]));
        };
        if (f.left) {
            body();
            m_out->Repeat(' ', pad);
        } else if (f.centre) {
            m_out->Repeat(' ', pad / 2);
            body();
            m_out->Repeat(' ', pad - pad / 2);
        } else {
            m_out->Repeat(f.zero ? '0' : ' ', pad);
            body();
        }
    }

    const SFormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
    Output* m_out;
};

}  // namespace

bool FormatTextMatches(const char* format, const SFormatArg* args, size_t count) {
    return format != nullptr && Formatter(args, count, nullptr).Run(format);
}

int32_t FormatTextArgs(char* out, uint32_t limit, const char* format, const SFormatArg* args, size_t count) {
    if (out == nullptr)
        return 0;
    Output output(out, limit);
    // A null format yields an empty, terminated text.
    if (format == nullptr)
        return static_cast<int32_t>(output.Finish());
    // The check has already passed for these same arguments, so the result of the writing run
    // needs no test.
    if (FormatTextMatches(format, args, count)) {
        Formatter(args, count, &output).Run(format);
    } else {
        // The format is passed as an argument of "%s", so its own percent signs are not
        // interpreted by the debug printer.
        plume::DebugPrintf("FormatText: format does not match its arguments, printed as text: %s\n", format);
        for (const char* p = format; *p != '\0' && !output.Full(); ++p)
            output.Put(static_cast<uint8_t>(*p));
    }
    return static_cast<int32_t>(output.Finish());
}
