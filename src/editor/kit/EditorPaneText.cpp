#include "editor/kit/EditorPaneText.h"

#include "orvik_plume/CellText.h"
#include "orvik_plume/IListTextServices.h"
#include "orvik_plume/ShiftJis.h"

namespace {

// Where the next piece of a line ends: a space alone, a run of single-byte non-space characters (a Latin
// word), or one character of any other kind.
size_t PieceEnd(std::string_view line, size_t at) {
    const auto c = static_cast<uint8_t>(line[at]);
    if (c == ' ')
        return at + 1;
    if (c < 0x80) {
        size_t end = at;
        while (end < line.size() && static_cast<uint8_t>(line[end]) < 0x80 && line[end] != ' ')
            ++end;
        return end;
    }
    return orvik_plume::IsShiftJisLeadByte(c) && at + 1 < line.size() ? at + 2 : at + 1;
}

size_t CharEnd(std::string_view text, size_t at) {
    return orvik_plume::IsShiftJisLeadByte(static_cast<uint8_t>(text[at])) && at + 1 < text.size() ? at + 2 : at + 1;
}

// One line of the text (no line breaks in it) broken into lines that fit.
void WrapLine(std::string_view line, int32_t width, const std::function<int32_t(const char*)>& measure,
              std::string* out) {
    std::string current;
    const auto fits = [&](const std::string& text) { return measure(text.c_str()) <= width; };
    const auto endLine = [&] {
        while (!current.empty() && current.back() == ' ')
            current.pop_back();
        *out += current;
        *out += '\n';
        current.clear();
    };
    for (size_t at = 0; at < line.size();) {
        const size_t end = PieceEnd(line, at);
        const std::string_view piece = line.substr(at, end - at);
        at = end;
        if (fits(current + std::string(piece)))
            current += piece;
        else if (piece == " ")
            continue;  // a space that does not fit ends nothing: the next piece starts the new line
        else if (!current.empty() && fits(std::string(piece))) {
            endLine();
            current = piece;
        } else {
            // Wider than a whole line: its characters go on as far as each fits.
            for (size_t c = 0; c < piece.size();) {
                const size_t next = CharEnd(piece, c);
                const std::string one(piece.substr(c, next - c));
                if (!current.empty() && !fits(current + one))
                    endLine();
                current += one;
                c = next;
            }
        }
    }
    *out += current;
}

}  // namespace

std::string WrapAtSpaces(std::string_view text, int32_t width, const std::function<int32_t(const char*)>& measure) {
    if (width <= 0 || !measure || text.find_first_of("^~") != std::string_view::npos)
        return std::string(text);
    std::string out;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t brk = text.find_first_of("\r\n", at);
        WrapLine(text.substr(at, brk == std::string_view::npos ? std::string_view::npos : brk - at), width, measure,
                 &out);
        if (brk == std::string_view::npos)
            break;
        // The text's own break is kept as it stands (CR LF as one).
        const size_t after = text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? brk + 2 : brk + 1;
        out += text.substr(brk, after - brk);
        at = after;
    }
    return out;
}

namespace {

template <typename Fit>
std::string FitToPane(int32_t slot, const char* pane, std::string_view text, Fit fit) {
    orvik_plume::IListTextServices* services = orvik_plume::GetListTextServices();
    int32_t width = 0, height = 0;
    if (services == nullptr || !orvik_plume::GetFrameworkHost().GetPaneSize(slot, pane, &width, &height))
        return std::string(text);
    return fit(text, width, [services, slot, pane](const char* part) {
        return services->MeasureTextWidth(slot, pane, part);
    });
}

}  // namespace

std::string OneLinePaneText(int32_t slot, const char* pane, std::string_view text) {
    return FitToPane(slot, pane, text, orvik_plume::OneLineCellText);
}

std::string WrappedPaneText(int32_t slot, const char* pane, std::string_view text) {
    return FitToPane(slot, pane, text, WrapAtSpaces);
}
