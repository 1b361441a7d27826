/*
 * Formats printf-style text while checking each conversion against a typed argument list before
 * snprintf sees the value. Run copies plain characters and hands each "%" to Conversion, which
 * parses the specification, takes its arguments in order and rebuilds a specification of its own
 * for AppendPiece. The first mismatch ends the run with false, and CheckedPrintfArgs then falls
 * back to the raw format. A Formatter remembers its place in the argument list, so one object
 * serves one run.
 */
#include "orvik_plume/CheckedPrintf.h"

#include "orvik_plume/ShiftJis.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace orvik_plume {
namespace {

// Widths and precisions beyond this cannot show in any of our buffers; clamping them keeps a hostile
// format from asking for gigabytes.
constexpr int kMaxField = 1024;

// Formats one value in two passes: the first only measures, the second writes into a buffer of
// that size plus the terminator. V must be the type that spec names, because snprintf cannot check
// it; Conversion sees to that by casting.
template <class V>
void AppendPiece(std::string& output, const std::string& spec, V value) {
    const int needed = std::snprintf(nullptr, 0, spec.c_str(), value);
    // Zero is a valid empty result, such as "%s" of an empty text, and a negative count is a
    // formatting error; neither adds anything.
    if (needed <= 0)
        return;
    std::string piece(static_cast<size_t>(needed) + 1, '\0');
    std::snprintf(piece.data(), piece.size(), spec.c_str(), value);
    output.append(piece.data(), static_cast<size_t>(needed));
}

class Formatter {
public:
    Formatter(const SFormatArg* args, size_t count) : m_args(args), m_count(count) {}

    // Formats into output; false when the format does not match the arguments.
    bool Run(const char* format, std::string& output) {
        // Arguments left over at the end are no mismatch, as with printf itself; only a missing or
        // wrong one makes the run fail.
        const char* p = format;
        while (*p != '\0') {
            if (*p != '%') {
                output.push_back(*p++);
                continue;
            }
            ++p;
            if (*p == '%') {
                output.push_back('%');
                ++p;
                continue;
            }
            if (!Conversion(p, output))
                return false;
        }
        return true;
    }

private:
    // Hands out the arguments strictly in order and gives null once they are used up. "%*.*f"
    // therefore takes the width, then the precision, then the value.
    const SFormatArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }

    // A "*" needs an Int32 argument; a 64-bit integer is refused here although "%d" accepts one.
    bool TakeInt(int* value) {
        const SFormatArg* arg = Next();
        if (arg == nullptr || arg->kind != SFormatArg::EKind::Int32)
            return false;
        *value = static_cast<int32_t>(arg->Low32());
        return true;
    }

    // Parses one conversion with p just behind the "%", and leaves p behind the conversion letter
    // on success. On false, output may already hold earlier pieces, which the callers discard.
    bool Conversion(const char*& p, std::string& output) {
        std::string flags;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            flags.push_back(*p++);

        // -1 means that no width was given, so none is written into spec.
        int width = -1;
        if (*p == '*') {
            ++p;
            if (!TakeInt(&width))
                return false;
            // As in printf, a negative "*" width means left alignment: -8 becomes the flag "-" and
            // width 8. INT32_MIN has no positive counterpart in an int, so it goes straight to the
            // limit instead of being negated.
            if (width < 0) {
                flags.push_back('-');
                width = width == INT32_MIN ? kMaxField : -width;
            }
        } else {
            while (*p >= '0' && *p <= '9') {
                width = (width < 0 ? 0 : width) * 10 + (*p - '0');
                // Clamping after each digit keeps the next multiplication small: from 1024 it
                // reaches at most 10249, so a long row of digits cannot overflow the int.
                if (width > kMaxField)
                    width = kMaxField;
                ++p;
            }
        }
        if (width > kMaxField)
            width = kMaxField;

        int precision = -1;
        if (*p == '.') {
            ++p;
            // A point without digits means precision 0, so "%.f" prints no decimals, which differs
            // from -1, no precision at all.
            precision = 0;
            if (*p == '*') {
                ++p;
                if (!TakeInt(&precision))
                    return false;
                // A negative "*" precision counts as not given, again as in printf.
                if (precision < 0)
                    precision = -1;
            } else {
                while (*p >= '0' && *p <= '9') {
                    precision = precision * 10 + (*p - '0');
                    if (precision > kMaxField)
                        precision = kMaxField;
                    ++p;
                }
            }
        }
        if (precision > kMaxField)
            precision = kMaxField;

        // Length modifiers: the argument's own size decides; only the narrowing ones are kept.
        int narrow = 0;  // 1 = h, 2 = hh
        for (;;) {
            if (*p == 'h') {
                narrow = narrow == 1 ? 2 : 1;
                ++p;
            } else if (*p == 'l' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'L' || *p == 'q') {
                ++p;
            } else if (*p == 'I') {
                ++p;
                // The second character is looked at only when the first one matched, so this does
                // not read past the end of the format.
                if ((p[0] == '6' && p[1] == '4') || (p[0] == '3' && p[1] == '2'))
                    p += 2;
            } else {
                break;
            }
        }

        const char conversion = *p;
        // The format ended inside a conversion, as in "50%", which counts as a mismatch.
        if (conversion == '\0')
            return false;
        ++p;

        // Only parsed and clamped parts go into the new specification, and the length modifier is
        // set to suit the type passed below: "%-5hd" becomes "%-5lld" with the value already
        // narrowed.
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);

        const SFormatArg* arg = Next();
        if (arg == nullptr)
            return false;
        switch (conversion) {
        case 'd':
        case 'i': {
            if (!arg->IsInteger())
                return false;
            // An Int32 is widened with its sign here and without it in the unsigned case below, so
            // the bits 0xFFFFFFFF print as -1 with "%d" and as 4294967295 with "%u".
            long long value = arg->kind == SFormatArg::EKind::Int32 ? static_cast<int32_t>(arg->Low32()) : arg->integer;
            // The narrowing printf would do for h and hh is done by hand, since spec asks for long
            // long: 300 with "%hhd" prints 44.
            if (narrow == 1)
                value = static_cast<short>(value);
            else if (narrow == 2)
                value = static_cast<signed char>(value);
            AppendPiece(output, spec + "lld", value);
            return true;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            if (!arg->IsInteger())
                return false;
            unsigned long long value =
                arg->kind == SFormatArg::EKind::Int32 ? arg->Low32() : static_cast<unsigned long long>(arg->integer);
            if (narrow == 1)
                value = static_cast<unsigned short>(value);
            else if (narrow == 2)
                value = static_cast<unsigned char>(value);
            AppendPiece(output, spec + "ll" + conversion, value);
            return true;
        }
        case 'c':
            if (arg->kind != SFormatArg::EKind::Int32)
                return false;
            AppendPiece(output, spec + "c", static_cast<int>(static_cast<unsigned char>(arg->Low32())));
            return true;
        case 's':
            if (arg->kind != SFormatArg::EKind::Text)
                return false;
            // A null text prints as empty, because passing null to "%s" is undefined.
            AppendPiece(output, spec + "s", arg->text != nullptr ? arg->text : "");
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (arg->kind != SFormatArg::EKind::Double)
                return false;
            AppendPiece(output, spec + conversion, arg->real);
            return true;
        case 'p':
            if (arg->kind != SFormatArg::EKind::Pointer && arg->kind != SFormatArg::EKind::Text)
                return false;
            // A text argument is accepted as well and prints its address, not its characters.
            AppendPiece(output, spec + "p", arg->kind == SFormatArg::EKind::Text ? static_cast<const void*>(arg->text)
                                                                                : arg->pointer);
            return true;
        default:
            // "%n" and every letter printf does not define: refused.
            return false;
        }
    }

    const SFormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
};

}  // namespace

bool CheckedPrintfMatches(const char* format, const SFormatArg* args, size_t count) {
    if (format == nullptr)
        return false;
    std::string scratch;
    // Does the full formatting and drops the text, so the answer follows the same rules as
    // CheckedPrintfArgs.
    return Formatter(args, count).Run(format, scratch);
}

size_t CheckedPrintfArgs(char* out, size_t capacity, const char* format, const SFormatArg* args, size_t count) {
    if (out == nullptr || capacity == 0)
        return 0;
    if (format == nullptr)
        format = "";
    std::string output;
    // The assignment replaces pieces already formatted: "%d and %s" with a single integer gives
    // exactly "%d and %s", with no number filled in.
    if (!Formatter(args, count).Run(format, output))
        output = format;
    // One byte is held back for the terminator, so a capacity of 8 stores at most 7 bytes of text.
    const size_t kept = ShiftJisPrefixLength(output.data(), output.size(), capacity - 1);
    std::memcpy(out, output.data(), kept);
    out[kept] = '\0';
    return kept;
}

}  // namespace orvik_plume
