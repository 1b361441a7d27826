// The text form of layout descriptions: one line per item, indentation giving the pane tree.
//
//   layout depth_sort=1 flag9=0 settings=0,0 spare=0,1,0,0
//   texture BTN_OK.tex info=0
//   pane null WndBase size=640x360
//     pane picture IMG_ICON size=64x64 pos=-200,100,0 colors=ffffffff,ffffffff,ffffffff,ffffffff
//       layer tex=BTN_OK modes=4,0 uv=0,0,1,0,0,1,1,1 patterns=BTN_OK
//     pane text TEXT_NAME size=200x24 text="Name" glyph=1,1 align=0x11   (pair defaults to 00000000,ffffffff)
//     pane window WIN_A size=300x200 frame=16,16,16,16
//       part 5 alpha=200
//         layer tex=BTN_OK
//   curve IMG_ICON attr=54 set=0 nokey=1 min=0 max=1
//     key t=0 value=1 interp=constant
//   group Group_EDIT members=IMG_ICON,TEXT_NAME
//   section In start=0 end=30 flags=0x7f count=1 groups=Group_EDIT
#include "LayoutDescription.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tools {
namespace {

// A text pane written without a colour pair draws its text as its text colours give it (the layout shader
// blends from pair A to pair B by the text's coverage); the in-memory default B of 0x01010101 would leave it
// all but invisible.
constexpr uint32_t kTextPaneDefaultPairB = 0xFFFFFFFF;

// One attribute of a line. The value is kept as raw text, quotes and escapes included, until the
// parser of that keyword converts it.
struct Token {
    std::string key;
    std::string value;
    bool hasValue = false;
};

// A source line after splitting but before any meaning is given to it. The indent counts leading
// spaces and is compared only with the indents of the lines still open, so no fixed step is
// required.
struct Line {
    int number = 0;
    size_t indent = 0;
    std::vector<std::string> words;  // keyword and positional words
    std::vector<Token> attributes;   // key=value or bare flags after the positional words
};

// Returns false in every case, so that a parser can report and leave in one statement. The message
// is written straight through error, which must therefore point to a string.
bool FailAtLine(std::string* error, int line, const std::string& message) {
    *error = "line " + std::to_string(line) + ": " + message;
    return false;
}

// Splits a line into words; a quoted value keeps its spaces and escapes.
bool SplitLine(const std::string& text, int number, Line* out, std::string* error) {
    out->number = number;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    out->indent = i;
    std::vector<std::string> words;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        // Quotes are handled inside the word loop, so a quoted run can start in the middle of a
        // word, as it does after text=, and the word goes on after the closing quote.
        while (i < text.size() && text[i] != ' ') {
            if (text[i] == '"') {
                word += '"';
                ++i;
                while (i < text.size() && text[i] != '"') {
                    // The backslash and the character after it are copied together, so an escaped
                    // quote does not end the text. Decoding is left to Unquote, which needs the
                    // escapes intact.
                    if (text[i] == '\\' && i + 1 < text.size()) {
                        word += text[i];
                        ++i;
                    }
                    word += text[i];
                    ++i;
                }
                if (i >= text.size())
                    return FailAtLine(error, number, "unterminated quoted text");
                word += '"';
                ++i;
            } else {
                word += text[i++];
            }
        }
        words.push_back(word);
    }
    // Positional words come first; the first word with '=' or a known flag starts the attributes.
    bool attributes = false;
    for (size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        // Only the first '=' splits the word, so text="a=b" has the key text and the value "a=b"
        // with its quotes.
        const size_t eq = word.find('=');
        const bool flag = word == "hidden" || word == "inherit" || word == "opaque";
        // Once one attribute has been seen, later bare words become attributes too. A stray word
        // at the end of a line thus reaches the keyword's parser as an unknown key instead of
        // being counted as a positional word.
        if (!attributes && eq == std::string::npos && !flag) {
            out->words.push_back(word);
            continue;
        }
        attributes = true;
        Token token;
        if (eq == std::string::npos) {
            token.key = word;
        } else {
            token.key = word.substr(0, eq);
            token.value = word.substr(eq + 1);
            token.hasValue = true;
        }
        out->attributes.push_back(token);
    }
    return true;
}

// Reads a whole text as a decimal or 0x number with an optional sign: "-0x10" gives -16. The sign
// is taken off first because from_chars on an unsigned type accepts none, which also makes "--5"
// fail.
bool ParseInt(const std::string& text, int64_t* out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool negative = false;
    if (begin < end && (*begin == '-' || *begin == '+')) {
        negative = *begin == '-';
        ++begin;
    }
    int base = 10;
    // At least one digit must follow the prefix. A bare "0x" stays decimal, stops at the x and is
    // rejected by the end check below.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    uint64_t value = 0;
    const auto result = std::from_chars(begin, end, value, base);
    // Comparing ptr with end refuses trailing characters, so "12px" is an error and not 12. An
    // empty text, or a sign alone, fails as well.
    if (result.ec != std::errc() || result.ptr != end || begin == end)
        return false;
    *out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
}

// The range is checked in 64 bits before the value is narrowed, so 256 for a byte field is an
// error and does not become 0. On failure the target keeps its old value, which is the default in
// a fresh description.
template <class T>
bool ParseIntAs(const std::string& text, int64_t lo, int64_t hi, T* out) {
    int64_t value;
    if (!ParseInt(text, &value) || value < lo || value > hi)
        return false;
    *out = static_cast<T>(value);
    return true;
}

// Takes hexadecimal digits with or without a lower-case 0x, so both colors=ffffffff and
// blend=0x554400 can be read. A value that needs more than 32 bits is out of range for from_chars
// and fails.
bool ParseHex32(const std::string& text, uint32_t* out) {
    const std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    uint32_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || digits.empty())
        return false;
    *out = value;
    return true;
}

// Serves float and double alike and must use up the whole text. from_chars ignores the locale, so
// the decimal sign is a point everywhere; unlike ParseInt it takes no leading plus.
template <class T>
bool ParseReal(const std::string& text, T* out) {
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
        return false;
    *out = value;
    return true;
}

// An empty text gives an empty list, while empty entries between separators are kept: "a,,b" has
// three parts. The fixed-length parsers rely on this to notice a missing number by its empty part.
std::vector<std::string> SplitList(const std::string& text, char separator = ',') {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        // For the last part at is npos and the length becomes very large; substr cuts it at the
        // end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return parts;
}

// The number of entries must be exactly N. Entries before a bad one have already been written when
// this returns false, which does no harm as the callers give up the whole parse.
template <class T, size_t N>
bool ParseRealList(const std::string& text, std::array<T, N>* out) {
    const auto parts = SplitList(text);
    if (parts.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!ParseReal(parts[i], &(*out)[i]))
            return false;
    return true;
}

// As ParseRealList, but each entry is read as hexadecimal without needing a prefix: pair=0,10
// gives 0 and 16.
template <size_t N>
bool ParseColorList(const std::string& text, std::array<uint32_t, N>* out) {
    const auto parts = SplitList(text);
    if (parts.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!ParseHex32(parts[i], &(*out)[i]))
            return false;
    return true;
}

// The reverse of Quote: expects the quotes at both ends and decodes the escapes between them. An
// unknown escape is an error, so a mistyped one is not silently kept.
bool Unquote(const std::string& text, std::string* out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return false;
    out->clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            *out += c;
            continue;
        }
        ++i;
        // The last index that belongs to the content is size - 2, since size - 1 is the closing
        // quote. An escape may not reach past it.
        if (i > text.size() - 2)
            return false;
        switch (text[i]) {
        case 'n': *out += '\n'; break;
        case 'r': *out += '\r'; break;
        case 't': *out += '\t'; break;
        case '"': *out += '"'; break;
        case '\\': *out += '\\'; break;
        // Four hex digits name one UTF-16 unit, not a whole character. A character above U+FFFF is
        // written as two such escapes: each half is encoded here as three bytes, and Utf8ToUtf16
        // turns those back into the two units that form the pair.
        case 'u': {
            if (i + 4 > text.size() - 2)
                return false;
            uint32_t code = 0;
            const std::string hex = text.substr(i + 1, 4);
            if (!ParseHex32(hex, &code))
                return false;
            std::u16string unit(1, static_cast<char16_t>(code));
            *out += Utf16ToUtf8(unit);
            i += 4;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Shared by panes and window parts. The result has three cases: handled and true, handled and
// false for a bad value, or not handled and true, which tells the caller to try its own keys.
bool ParseMaterialAttribute(const Token& t, MaterialDesc* m, bool* handled) {
    *handled = true;
    if (t.key == "blend")
        return ParseHex32(t.value, &m->blend);
    if (t.key == "alpha")
        return ParseIntAs(t.value, 0, 255, &m->alpha);
    if (t.key == "atest") {
        const auto parts = SplitList(t.value);
        return parts.size() == 2 && ParseIntAs(parts[0], 0, 255, &m->alphaFunction) &&
               ParseIntAs(parts[1], 0, 255, &m->alphaReference);
    }
    *handled = false;
    return true;
}

// Texture and pattern references are stored as written and are not looked up here, so a layer may
// name a slot in any of its accepted forms. Attributes left out keep the defaults of LayerDesc.
bool ParseLayer(const Line& line, LayerDesc* layer, std::string* error) {
    for (const Token& t : line.attributes) {
        bool ok = true;
        if (t.key == "tex")
            layer->texture = t.value;
        else if (t.key == "modes") {
            const auto parts = SplitList(t.value);
            ok = parts.size() == 2 && ParseIntAs(parts[0], 0, 255, &layer->mode0) &&
                 ParseIntAs(parts[1], 0, 255, &layer->mode1);
        } else if (t.key == "uv")
            ok = ParseRealList(t.value, &layer->uv);
        else if (t.key == "patterns")
            layer->patterns = SplitList(t.value);
        else
            return FailAtLine(error, line.number, "unknown layer attribute " + t.key);
        if (!ok)
            return FailAtLine(error, line.number, "bad value for " + t.key);
    }
    return true;
}

// Fills a pane from its own line only; layers, parts and a parent given by indentation are added
// by ParseLayoutDescription. Keys are not tied to the kind: frame= on a picture is accepted, but
// FormatPane prints it for windows alone.
bool ParsePane(const Line& line, PaneDesc* pane, std::string* error) {
    if (line.words.size() != 3)
        return FailAtLine(error, line.number, "expected: pane <null|picture|text|window> <name|->");
    const std::string& kind = line.words[1];
    if (kind == "null")
        pane->kind = PaneKind::Null;
    else if (kind == "picture")
        pane->kind = PaneKind::Picture;
    else if (kind == "text")
        pane->kind = PaneKind::Text;
    else if (kind == "window")
        pane->kind = PaneKind::Window;
    else
        return FailAtLine(error, line.number, "unknown pane kind " + kind);
    pane->name = line.words[2] == "-" ? "" : line.words[2];
    // Set before the attributes are read, so that an explicit pair= still wins. FormatPane must
    // use the same default, or a text pane would change when printed and read again.
    if (pane->kind == PaneKind::Text)
        pane->pairB = kTextPaneDefaultPairB;
    for (const Token& t : line.attributes) {
        bool ok = true, handled = false;
        ok = ParseMaterialAttribute(t, &pane->material, &handled);
        // The empty branch is intended: a material key has been dealt with, and its result in ok
        // goes on to the common check after the chain.
        if (handled) {
        } else if (t.key == "hidden")
            pane->visible = false;
        else if (t.key == "inherit")
            pane->inherit = true;
        else if (t.key == "opaque")
            pane->opaque = true;
        else if (t.key == "id")
            ok = ParseIntAs(t.value, 0, 65535, &pane->id);
        else if (t.key == "children")
            ok = ParseIntAs(t.value, 0, 65535, &pane->children);
        else if (t.key == "parent")
            ok = t.value.size() > 1 && t.value[0] == '#' && ParseIntAs(t.value.substr(1), 0, 65535, &pane->parent);
        else if (t.key == "size") {
            // The separator is x, so the two numbers have to be decimal. The range goes up to
            // 65535 although the fields are signed 16-bit: 65535 is stored as -1 and would be
            // printed as -1, which reads back to the same bits.
            const auto parts = SplitList(t.value, 'x');
            ok = parts.size() == 2 && ParseIntAs(parts[0], -32768, 65535, &pane->width) &&
                 ParseIntAs(parts[1], -32768, 65535, &pane->height);
        } else if (t.key == "pos")
            ok = ParseRealList(t.value, &pane->pos);
        else if (t.key == "rot")
            ok = ParseRealList(t.value, &pane->rot);
        else if (t.key == "scale")
            ok = ParseRealList(t.value, &pane->scale);
        else if (t.key == "origin")
            ok = ParseIntAs(t.value, 0, 255, &pane->origin);
        else if (t.key == "anchor")
            ok = ParseIntAs(t.value, 0, 255, &pane->anchor);
        else if (t.key == "colors")
            ok = ParseColorList(t.value, &pane->colors);
        else if (t.key == "pair") {
            std::array<uint32_t, 2> pair{};
            ok = ParseColorList(t.value, &pair);
            pane->pairA = pair[0];
            pane->pairB = pair[1];
        } else if (t.key == "params")
            ok = ParseRealList(t.value, &pane->params);
        else if (t.key == "text") {
            // Goes through UTF-8 first and then to UTF-16, and fails if either step does. hasText
            // is kept apart from the content so that text="" differs from a pane with no text
            // attribute.
            std::string utf8;
            ok = Unquote(t.value, &utf8) && Utf8ToUtf16(utf8, &pane->text);
            pane->hasText = true;
        } else if (t.key == "text_colors")
            ok = ParseColorList(t.value, &pane->textColors);
        else if (t.key == "glyph")
            ok = ParseRealList(t.value, &pane->glyph);
        else if (t.key == "spacing") {
            const auto parts = SplitList(t.value);
            ok = parts.size() == 2 && ParseIntAs(parts[0], -32768, 32767, &pane->spacing[0]) &&
                 ParseIntAs(parts[1], -32768, 32767, &pane->spacing[1]);
        } else if (t.key == "align")
            ok = ParseIntAs(t.value, 0, 255, &pane->align);
        else if (t.key == "style")
            ok = ParseIntAs(t.value, 0, 255, &pane->style);
        else if (t.key == "palette")
            ok = ParseIntAs(t.value, 0, 255, &pane->palette);
        else if (t.key == "block")
            ok = ParseIntAs(t.value, 0, 255, &pane->block);
        else if (t.key == "shadow")
            ok = ParseIntAs(t.value, 0, 255, &pane->shadow);
        else if (t.key == "fit")
            ok = ParseIntAs(t.value, -128, 127, &pane->fit);
        else if (t.key == "frame")
            ok = ParseRealList(t.value, &pane->frame);
        else if (t.key == "bar")
            ok = ParseIntAs(t.value, -128, 127, &pane->bar);
        else
            return FailAtLine(error, line.number, "unknown pane attribute " + t.key);
        if (!ok)
            return FailAtLine(error, line.number, "bad value for " + t.key);
    }
    return true;
}

// Attributes take effect in the order written. value=1 sets both sides of the key, so value=1
// arrive=2 leaves with 1 and arrives with 2, while the opposite order gives 1 for both.
bool ParseKey(const Line& line, KeyDesc* key, std::string* error) {
    for (const Token& t : line.attributes) {
        bool ok = true;
        if (t.key == "t")
            ok = ParseReal(t.value, &key->time);
        else if (t.key == "leave")
            ok = ParseReal(t.value, &key->leave);
        else if (t.key == "arrive")
            ok = ParseReal(t.value, &key->arrive);
        else if (t.key == "value") {
            ok = ParseReal(t.value, &key->leave);
            key->arrive = key->leave;
        } else if (t.key == "interp") {
            // Three modes have names; any other byte is read as a number, which is also how
            // FormatLayoutDescription prints the modes without a name.
            if (t.value == "constant")
                key->interpolation = 1;
            else if (t.value == "linear")
                key->interpolation = 2;
            else if (t.value == "bezier")
                key->interpolation = 3;
            else
                ok = ParseIntAs(t.value, 0, 255, &key->interpolation);
        } else if (t.key == "out" || t.key == "in") {
            // Both numbers are read into a temporary pair, time first and then value, and
            // afterwards sent to the out or the in side.
            std::array<double, 2> pair{};
            ok = ParseRealList(t.value, &pair);
            (t.key == "out" ? key->outTime : key->inTime) = pair[0];
            (t.key == "out" ? key->outValue : key->inValue) = pair[1];
        } else
            return FailAtLine(error, line.number, "unknown key attribute " + t.key);
        if (!ok)
            return FailAtLine(error, line.number, "bad value for " + t.key);
    }
    return true;
}

// The kind of line a more deeply indented line may belong to. Other marks lines that take nothing
// beneath them.
enum class Frame { Pane, Part, Curve, Other };

// One entry in the stack of lines that are still open. It holds indices and not pointers, because
// the vectors of panes and curves can move their elements when they grow.
struct Open {
    size_t indent;
    Frame frame;
    int32_t index;  // pane, curve or part number
    int32_t pane;   // owning pane of a part
};

}  // namespace

// Reads line by line and keeps a stack of open lines to turn indentation into ownership. Names
// used as references are stored as text, so a group may name a pane that appears further down.
// Parsing stops at the first mistake, and out then holds what was read up to that point.
bool ParseLayoutDescription(const std::string& text, LayoutDesc* out, std::string* error) {
    *out = LayoutDesc{};
    std::istringstream stream(text);
    std::string raw;
    int number = 0;
    std::vector<Open> open;
    while (std::getline(stream, raw)) {
        ++number;
        // getline removes only the line feed; the carriage return of a Windows line ending would
        // otherwise become part of the last word.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // Blank and comment lines are skipped before the stack is touched, so their indentation
        // closes nothing. They have already been counted, which keeps the line numbers in messages
        // right.
        const size_t first = raw.find_first_not_of(' ');
        if (first == std::string::npos || raw[first] == '#')
            continue;
        Line line;
        if (!SplitLine(raw, number, &line, error))
            return false;
        if (line.words.empty() && line.attributes.empty())
            continue;
        if (line.words.empty())
            return FailAtLine(error, number, "a line starts with its keyword");
        // Closes each open line that is indented as far as this one or further. What remains on
        // top is the nearest earlier line with a smaller indent: after a pane at 0 and one at 2, a
        // third at 2 closes the second and becomes its sibling.
        while (!open.empty() && open.back().indent >= line.indent)
            open.pop_back();
        const std::string& keyword = line.words[0];
        // Points into the stack, so it must be read before the branches below push a new entry,
        // which may move the elements.
        const Open* container = open.empty() ? nullptr : &open.back();

        if (keyword == "pane") {
            PaneDesc pane;
            if (!ParsePane(line, &pane, error))
                return false;
            // Indentation and parent= are two ways to give the same fact, so a nested pane may not
            // use both. At the top level parent=#N stands as written, and only its number range
            // has been checked.
            if (container != nullptr) {
                if (container->frame != Frame::Pane)
                    return FailAtLine(error, number, "a pane nests only inside a pane");
                if (pane.parent != -1)
                    return FailAtLine(error, number, "parent= is for panes at the top level");
                pane.parent = container->index;
            }
            out->panes.push_back(std::move(pane));
            // The pane is already in the list when its entry is opened, so the lines beneath it
            // reach it through this index.
            open.push_back({line.indent, Frame::Pane, int32_t(out->panes.size() - 1), -1});
        } else if (keyword == "layer") {
            LayerDesc layer;
            if (!ParseLayer(line, &layer, error))
                return false;
            if (container == nullptr || (container->frame != Frame::Pane && container->frame != Frame::Part))
                return FailAtLine(error, number, "a layer belongs to a picture or a window part");
            std::vector<LayerDesc>* layers = nullptr;
            if (container->frame == Frame::Pane) {
                PaneDesc& pane = out->panes[container->index];
                if (pane.kind != PaneKind::Picture)
                    return FailAtLine(error, number, "only pictures and window parts have layers");
                // The pointer into the pane list is used at once, before another pane can be added
                // and move the list's elements.
                layers = &pane.layers;
            } else {
                layers = &out->panes[container->pane].parts[container->index].layers;
            }
            layers->push_back(std::move(layer));
            // Opened although a layer owns nothing: without this entry a line indented under the
            // layer would find the picture or part above it as its container and be accepted
            // there.
            open.push_back({line.indent, Frame::Other, -1, -1});
        } else if (keyword == "part") {
            int32_t part = 0;
            if (container == nullptr || container->frame != Frame::Pane ||
                out->panes[container->index].kind != PaneKind::Window)
                return FailAtLine(error, number, "a part belongs to a window");
            // Parts are written 1 to 9 and stored 0 to 8. Naming the same part twice goes on with
            // the same entry, so later attributes replace earlier ones and layers are added at the
            // end.
            if (line.words.size() != 2 || !ParseIntAs(line.words[1], 1, 9, &part))
                return FailAtLine(error, number, "expected: part <1-9>");
            PartDesc& desc = out->panes[container->index].parts[part - 1];
            for (const Token& t : line.attributes) {
                bool handled = false;
                bool ok = ParseMaterialAttribute(t, &desc.material, &handled);
                if (!handled) {
                    if (t.key != "params")
                        return FailAtLine(error, number, "unknown part attribute " + t.key);
                    // ok still holds the true of an unhandled key at this point and takes the
                    // result of params instead.
                    ok = ParseRealList(t.value, &desc.params);
                }
                if (!ok)
                    return FailAtLine(error, number, "bad value for " + t.key);
            }
            // The part needs two numbers to be found again: its own index and that of the window,
            // which is read from container while the new entry is built.
            open.push_back({line.indent, Frame::Part, part - 1, container->index});
        } else if (keyword == "key") {
            if (container == nullptr || container->frame != Frame::Curve)
                return FailAtLine(error, number, "a key belongs to a curve");
            KeyDesc key;
            if (!ParseKey(line, &key, error))
                return false;
            out->curves[container->index].keys.push_back(key);
            // As with layers, this keeps anything indented under a key from being attached to the
            // curve.
            open.push_back({line.indent, Frame::Other, -1, -1});
        } else if (container != nullptr) {
            // The keywords below have no container. The order of the tests matters: pane, layer,
            // part and key have been taken out above, so any other keyword under an open line ends
            // here, even an unknown one.
            return FailAtLine(error, number, keyword + " lines are not indented");
        } else if (keyword == "layout") {
            for (const Token& t : line.attributes) {
                bool ok = true;
                // A description without a version keeps the default of 31.
                if (t.key == "version")
                    ok = ParseIntAs(t.value, 24, 31, &out->version);
                else if (t.key == "depth_sort")
                    ok = ParseIntAs(t.value, 0, 1, &out->depthSort);
                else if (t.key == "flag9")
                    ok = ParseIntAs(t.value, 0, 1, &out->flag9);
                else if (t.key == "settings") {
                    const auto parts = SplitList(t.value);
                    ok = parts.size() == 2 && ParseIntAs(parts[0], 0, UINT32_MAX, &out->settings[0]) &&
                         ParseIntAs(parts[1], 0, UINT32_MAX, &out->settings[1]);
                } else if (t.key == "spare") {
                    const auto parts = SplitList(t.value);
                    ok = parts.size() == 4;
                    // The count is tested first, and ok in the loop condition keeps the index away
                    // from a list with fewer than four parts.
                    for (size_t i = 0; ok && i < 4; ++i)
                        ok = ParseIntAs(parts[i], 0, 65535, &out->spare[i]);
                } else
                    return FailAtLine(error, number, "unknown layout attribute " + t.key);
                if (!ok)
                    return FailAtLine(error, number, "bad value for " + t.key);
            }
        } else if (keyword == "texture") {
            TextureDesc texture;
            if (line.words.size() != 2)
                return FailAtLine(error, number, "expected: texture <name>");
            texture.name = line.words[1];
            for (const Token& t : line.attributes) {
                // One message covers both an unknown key and a bad value; && makes sure the value
                // is parsed only for info.
                if (t.key != "info" || !ParseIntAs(t.value, 0, 255, &texture.info))
                    return FailAtLine(error, number, "bad texture attribute " + t.key);
            }
            out->textures.push_back(texture);
        } else if (keyword == "curve") {
            CurveDesc curve;
            if (line.words.size() != 2)
                return FailAtLine(error, number, "expected: curve <pane>");
            curve.pane = line.words[1];
            for (const Token& t : line.attributes) {
                bool ok = true;
                if (t.key == "attr")
                    ok = ParseIntAs(t.value, -128, 127, &curve.attribute);
                else if (t.key == "set")
                    ok = ParseIntAs(t.value, 0, 255, &curve.bindSet);
                else if (t.key == "nokey")
                    ok = ParseReal(t.value, &curve.noKey);
                else if (t.key == "min")
                    ok = ParseReal(t.value, &curve.minimum);
                else if (t.key == "max")
                    ok = ParseReal(t.value, &curve.maximum);
                else
                    return FailAtLine(error, number, "unknown curve attribute " + t.key);
                if (!ok)
                    return FailAtLine(error, number, "bad value for " + t.key);
            }
            out->curves.push_back(curve);
            // The curve is open for key lines. They are appended in the order written; no sorting
            // by time takes place here.
            open.push_back({line.indent, Frame::Curve, int32_t(out->curves.size() - 1), -1});
        } else if (keyword == "group") {
            GroupDesc group;
            if (line.words.size() != 2)
                return FailAtLine(error, number, "expected: group <name>");
            // "-" stands for an empty name, since a positional word cannot be empty. Sections and
            // panes use the same sign.
            group.name = line.words[1] == "-" ? "" : line.words[1];
            for (const Token& t : line.attributes) {
                if (t.key != "members")
                    return FailAtLine(error, number, "unknown group attribute " + t.key);
                // Members stay as names or "#N" in the order given. The group opens no entry on
                // the stack, so it can have no lines of its own.
                group.members = SplitList(t.value);
            }
            out->groups.push_back(group);
        } else if (keyword == "section") {
            SectionDesc section;
            if (line.words.size() != 2)
                return FailAtLine(error, number, "expected: section <name>");
            section.name = line.words[1] == "-" ? "" : line.words[1];
            for (const Token& t : line.attributes) {
                bool ok = true;
                if (t.key == "start")
                    ok = ParseIntAs(t.value, 0, 65535, &section.start);
                else if (t.key == "end")
                    ok = ParseIntAs(t.value, 0, 65535, &section.end);
                else if (t.key == "flags")
                    ok = ParseIntAs(t.value, 0, 127, &section.flags);
                else if (t.key == "count")
                    ok = ParseIntAs(t.value, -128, 127, &section.count);
                else if (t.key == "groups")
                    section.groups = SplitList(t.value);
                else
                    return FailAtLine(error, number, "unknown section attribute " + t.key);
                if (!ok)
                    return FailAtLine(error, number, "bad value for " + t.key);
            }
            out->sections.push_back(section);
        } else {
            return FailAtLine(error, number, "unknown keyword " + keyword);
        }
    }
    return true;
}

namespace {

// to_chars without a precision writes the shortest digits that from_chars reads back to exactly
// the same value, so printing and parsing again loses nothing.
std::string Real(double value) {
    // Negative zero compares equal to zero, so the assignment replaces it and the text shows 0 for
    // both.
    if (value == 0.0)
        value = 0.0;  // no "-0"
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// A separate overload because the shortest digits depend on the type: 0.1f prints as 0.1 here, but
// as 0.10000000149011612 if it were widened to double first.
std::string Real(float value) {
    if (value == 0.0f)
        value = 0.0f;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Picks the Real overload by element type and joins with commas and no spaces, since a space would
// end the word in SplitLine.
template <class T, size_t N>
std::string RealList(const std::array<T, N>& values) {
    std::string out;
    for (size_t i = 0; i < N; ++i)
        out += (i ? "," : "") + Real(values[i]);
    return out;
}

// digits is a minimum width, not a limit: with 6 digits, 0x554400 prints as 554400, and a value
// that needs all eight is still printed whole.
std::string Hex(uint32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%0*x", digits, value);
    return buffer;
}

// Eight digits each and no prefix, the form ParseColorList reads back.
template <size_t N>
std::string ColorList(const std::array<uint32_t, N>& values) {
    std::string out;
    for (size_t i = 0; i < N; ++i)
        out += (i ? "," : "") + Hex(values[i], 8);
    return out;
}

// The reverse of SplitList for lists of names. The callers leave the attribute out when the list
// is empty, which reads back as an empty list.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "," : "") + parts[i];
    return out;
}

// Writes text so that it stays on one line and within one word, and so that Unquote restores it. A
// raw line feed would end the line in the parser's getline, and a raw quote would end the text
// early.
std::string Quote(const std::u16string& text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u" + Hex(static_cast<unsigned char>(c), 4);
            else
                out += c;
        }
    }
    return out + "\"";
}

// Adds only what differs from the defaults, which are the values the parser starts from. The two
// alpha test numbers share one attribute, so both are printed when either differs.
void FormatMaterial(const MaterialDesc& m, std::string* out) {
    const MaterialDesc defaults;
    if (m.blend != defaults.blend)
        *out += " blend=0x" + Hex(m.blend, 6);
    if (m.alpha != defaults.alpha)
        *out += " alpha=" + std::to_string(m.alpha);
    if (m.alphaFunction != defaults.alphaFunction || m.alphaReference != defaults.alphaReference)
        *out += " atest=" + std::to_string(m.alphaFunction) + "," + std::to_string(m.alphaReference);
}

// The texture is always printed, the rest only when it differs from the default. The caller passes
// an indent deeper than that of the picture or part, which is what makes the layer belong to it.
void FormatLayer(const LayerDesc& layer, const std::string& indent, std::string* out) {
    const LayerDesc defaults;
    *out += indent + "layer tex=" + layer.texture;
    if (layer.mode0 != defaults.mode0 || layer.mode1 != defaults.mode1)
        *out += " modes=" + std::to_string(layer.mode0) + "," + std::to_string(layer.mode1);
    if (layer.uv != defaults.uv)
        *out += " uv=" + RealList(layer.uv);
    if (!layer.patterns.empty())
        *out += " patterns=" + Join(layer.patterns);
    *out += "\n";
}

void FormatPane(const PaneDesc& p, const std::string& indent, int32_t index, bool explicitParent, std::string* out) {
    static const char* kKinds[] = {"null", "picture", "text", "window"};
    // The freshly built pane supplies the values to compare with, so a changed default in PaneDesc
    // is followed here and in ParsePane together.
    PaneDesc d;
    if (p.kind == PaneKind::Text)
        d.pairB = kTextPaneDefaultPairB;
    std::string line = indent + "pane " + kKinds[static_cast<int>(p.kind)] + " " + (p.name.empty() ? "-" : p.name);
    // Needed only where the indentation does not show the parent; the parser refuses parent= on a
    // nested pane.
    if (explicitParent)
        line += " parent=#" + std::to_string(p.parent);
    // An id equal to the pane's position means the same as -1 and is left out, so both forms print
    // alike.
    if (p.id != -1 && p.id != index)
        line += " id=" + std::to_string(p.id);
    if (p.width != 0 || p.height != 0)
        line += " size=" + std::to_string(p.width) + "x" + std::to_string(p.height);
    if (p.pos != d.pos)
        line += " pos=" + RealList(p.pos);
    if (p.rot != d.rot)
        line += " rot=" + RealList(p.rot);
    if (p.scale != d.scale)
        line += " scale=" + RealList(p.scale);
    if (p.origin != d.origin)
        line += " origin=0x" + Hex(p.origin, 2);
    if (p.anchor != d.anchor)
        line += " anchor=0x" + Hex(p.anchor, 2);
    if (!p.visible)
        line += " hidden";
    if (p.children != -1)
        line += " children=" + std::to_string(p.children);
    FormatMaterial(p.material, &line);
    if (p.inherit)
        line += " inherit";
    if (p.opaque)
        line += " opaque";
    // From here on attributes are printed only for kinds that use them. Values left in other
    // fields do not show up in the text.
    if ((p.kind == PaneKind::Picture || p.kind == PaneKind::Window) && p.colors != d.colors)
        line += " colors=" + ColorList(p.colors);
    // For a picture the default second colour is 01010101, for a text pane ffffffff. A text pane
    // that really holds 01010101 therefore prints its pair.
    if ((p.kind == PaneKind::Picture || p.kind == PaneKind::Text) && (p.pairA != d.pairA || p.pairB != d.pairB))
        line += " pair=" + Hex(p.pairA, 8) + "," + Hex(p.pairB, 8);
    if (p.kind == PaneKind::Picture && p.params != d.params)
        line += " params=" + RealList(p.params);
    if (p.kind == PaneKind::Text) {
        // Tests the flag and not the length, so an empty text is printed as text="" and is kept
        // when read again.
        if (p.hasText)
            line += " text=" + Quote(p.text);
        if (p.textColors != d.textColors)
            line += " text_colors=" + ColorList(p.textColors);
        if (p.glyph != d.glyph)
            line += " glyph=" + RealList(p.glyph);
        if (p.spacing != d.spacing)
            line += " spacing=" + std::to_string(p.spacing[0]) + "," + std::to_string(p.spacing[1]);
        if (p.align != d.align)
            line += " align=0x" + Hex(p.align, 2);
        if (p.style != d.style)
            line += " style=" + std::to_string(p.style);
        if (p.palette != d.palette)
            line += " palette=" + std::to_string(p.palette);
        if (p.block != d.block)
            line += " block=" + std::to_string(p.block);
        if (p.shadow != d.shadow)
            line += " shadow=" + std::to_string(p.shadow);
        if (p.fit != d.fit)
            line += " fit=" + std::to_string(p.fit);
    }
    if (p.kind == PaneKind::Window) {
        if (p.frame != d.frame)
            line += " frame=" + RealList(p.frame);
        if (p.bar != d.bar)
            line += " bar=" + std::to_string(p.bar);
    }
    *out += line + "\n";
    if (p.kind == PaneKind::Picture)
        for (const LayerDesc& layer : p.layers)
            FormatLayer(layer, indent + "  ", out);
    if (p.kind == PaneKind::Window) {
        for (size_t k = 0; k < 9; ++k) {
            const PartDesc& part = p.parts[k];
            // The comparison includes the layers, so a part is skipped only when it has neither
            // settings nor layers. Skipping does not shift the others, as each printed part
            // carries its number.
            if (part == PartDesc{})
                continue;
            std::string partLine = indent + "  part " + std::to_string(k + 1);
            FormatMaterial(part.material, &partLine);
            if (part.params != PartDesc{}.params)
                partLine += " params=" + RealList(part.params);
            *out += partLine + "\n";
            // Two steps deeper than the window and one deeper than the part line, so the parser
            // gives these layers to the part.
            for (const LayerDesc& layer : part.layers)
                FormatLayer(layer, indent + "    ", out);
        }
    }
}

}  // namespace

// Prints the sections of a description in a fixed order and leaves out most values equal to their
// default, so that equal descriptions give equal text. Panes keep their list order, since that is
// the draw order, and the tree is expressed as far as that order allows.
std::string FormatLayoutDescription(const LayoutDesc& layout) {
    std::string out = "layout version=" + std::to_string(layout.version);
    if (layout.depthSort)
        out += " depth_sort=1";
    if (layout.flag9)
        out += " flag9=1";
    if (layout.settings[0] != 0 || layout.settings[1] != 0)
        out += " settings=" + std::to_string(layout.settings[0]) + "," + std::to_string(layout.settings[1]);
    if (layout.spare != std::array<uint32_t, 4>{})
        out += " spare=" + std::to_string(layout.spare[0]) + "," + std::to_string(layout.spare[1]) + "," +
               std::to_string(layout.spare[2]) + "," + std::to_string(layout.spare[3]);
    out += "\n";
    for (const TextureDesc& texture : layout.textures) {
        out += "texture " + texture.name;
        if (texture.info != 0)
            out += " info=" + std::to_string(texture.info);
        out += "\n";
    }
    // Panes nest under their parent when the parent is on the path of open panes; otherwise they start a
    // new tree with an explicit parent index.
    std::vector<int32_t> path;
    for (size_t i = 0; i < layout.panes.size(); ++i) {
        const PaneDesc& pane = layout.panes[i];
        bool explicitParent = false;
        // A pane without a parent starts at the left margin and closes the whole path.
        if (pane.parent < 0) {
            path.clear();
        } else {
            size_t at = 0;
            // path holds the pane last printed and its printed ancestors. Take pane 1 under 0, 2
            // under 1 and 3 under 0: at pane 3 the path 0, 1, 2 is cut to 0 and the indent is two
            // spaces. If pane 4 then belongs to 2, the path is 0, 3, so 4 is printed at the margin
            // with parent=#2.
            while (at < path.size() && path[at] != pane.parent)
                ++at;
            if (at < path.size()) {
                path.resize(at + 1);
            } else {
                path.clear();
                explicitParent = true;
            }
        }
        // Two spaces for each ancestor on the path. The pane is added to the path only afterwards,
        // so it does not count itself.
        FormatPane(pane, std::string(2 * path.size(), ' '), int32_t(i), explicitParent, &out);
        path.push_back(int32_t(i));
    }
    const CurveDesc defaults;
    for (const CurveDesc& curve : layout.curves) {
        out += "curve " + curve.pane + " attr=" + std::to_string(curve.attribute);
        if (curve.bindSet != 0)
            out += " set=" + std::to_string(curve.bindSet);
        if (curve.noKey != defaults.noKey)
            out += " nokey=" + Real(curve.noKey);
        // The limits are exact constants, so an untouched limit compares equal and is left out;
        // reading the line again restores it.
        if (curve.minimum != defaults.minimum)
            out += " min=" + Real(curve.minimum);
        if (curve.maximum != defaults.maximum)
            out += " max=" + Real(curve.maximum);
        out += "\n";
        for (const KeyDesc& key : curve.keys) {
            out += "  key t=" + Real(key.time);
            // Equal sides are shortened to value=, which the parser copies to both.
            if (key.leave == key.arrive)
                out += " value=" + Real(key.leave);
            else
                out += " leave=" + Real(key.leave) + " arrive=" + Real(key.arrive);
            static const char* kInterp[] = {"0", "constant", "linear", "bezier"};
            // The bound guards the table of four names. Mode 0 has no name and prints as its
            // digit, which the parser reads through its numeric branch.
            out += " interp=" + (key.interpolation <= 3 ? std::string(kInterp[key.interpolation])
                                                        : std::to_string(key.interpolation));
            if (key.outTime != 0 || key.outValue != 0)
                out += " out=" + Real(key.outTime) + "," + Real(key.outValue);
            if (key.inTime != 0 || key.inValue != 0)
                out += " in=" + Real(key.inTime) + "," + Real(key.inValue);
            out += "\n";
        }
    }
    for (const GroupDesc& group : layout.groups) {
        out += "group " + (group.name.empty() ? std::string("-") : group.name);
        if (!group.members.empty())
            out += " members=" + Join(group.members);
        out += "\n";
    }
    for (const SectionDesc& section : layout.sections) {
        // Start and end are printed even when they are 0, while flags, count and groups appear
        // only when they differ from their defaults.
        out += "section " + (section.name.empty() ? std::string("-") : section.name) +
               " start=" + std::to_string(section.start) + " end=" + std::to_string(section.end);
        if (section.flags != 0x7F)
            out += " flags=0x" + Hex(section.flags, 2);
        if (section.count != 1)
            out += " count=" + std::to_string(section.count);
        if (!section.groups.empty())
            out += " groups=" + Join(section.groups);
        out += "\n";
    }
    return out;
}

// Decodes one character per round: the first byte gives the length and the top bits, each
// following byte adds six more. C3 A9 gives 3, then 3 * 64 + 41 = 233, or U+00E9. On failure out
// keeps the characters decoded so far.
bool Utf8ToUtf16(const std::string& in, std::u16string* out) {
    out->clear();
    for (size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        uint32_t code;
        size_t extra;
        if (c < 0x80) {
            code = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last byte needed is at i + extra, so a character cut off by the end of the text is
        // refused before any byte is read past it.
        if (i + extra >= in.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        i += extra + 1;
        // UTF-16 has no single unit for these values. U+1F600 less 0x10000 is 0xF600; its upper
        // bits 0x3D give D83D and its lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            *out += static_cast<char16_t>(0xD800 + (code >> 10));
            *out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            *out += static_cast<char16_t>(code);
        }
    }
    return true;
}

std::string Utf16ToUtf8(const std::u16string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t code = in[i];
        // Joins the pair only when a low surrogate really follows: D83D and DE00 give 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. The index then steps over the second unit so that it is not
        // encoded again.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        }
        // The limits are the largest values that fit 7, 11 and 16 bits, plus one. U+00E9 takes two
        // bytes, C3 A9, and U+1F600 takes four, F0 9F 98 80.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace tools
