/*
 * Splits INI text into lines tagged as section, value or other, and keeps the raw bytes of each
 * beside the parsed fields. Parse builds the list, Get and Set search it by section and name, and
 * Serialize joins it back, using the raw text wherever there is one. Set leaves the raw text empty
 * on what it changes or adds, so those lines alone are rebuilt from their fields. Each value line
 * carries its section's name, so a section that appears twice in a file acts as one.
 */
#include "platform/settings/IniDocument.h"

namespace platform {
namespace {

// The result is a view into the caller's text and must not outlive it. CR is dropped only at the
// end, where CRLF files leave it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool HasControl(std::string_view text) {
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            return true;
    }
    return false;
}

}  // namespace

bool IniDocument::IsStorableName(std::string_view name) {
    // A leading ';' or '#' would turn the line into a comment at the next Parse, an '=' would cut
    // the name short, and outer blanks would be trimmed off, so Get would no longer find the name.
    return !name.empty() && !HasControl(name) && name.find('=') == std::string_view::npos &&
           name.find(']') == std::string_view::npos && name.front() != '[' && name.front() != ';' &&
           name.front() != '#' && Trim(name) == name;
}

bool IniDocument::IsStorableValue(std::string_view value) { return !HasControl(value); }

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    std::string current;
    // Assignments before the first section header stay Other: Get does not see them, but Serialize
    // keeps them.
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        // Without a final LF, end is text.size() and start lands one past it, which ends the loop.
        // "a\n" gives one line, not a second empty one.
        start = end + 1;

        Line line{Line::Kind::Other, {}, {}, {}, std::string(raw)};
        const std::string_view trimmed = Trim(raw);
        // The size test keeps front() and back() off an empty view. Blanks inside the brackets
        // belong to the name: "[ a ]" is the section " a ".
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']' &&
            trimmed.find('\0') == std::string_view::npos) {
            line.kind = Line::Kind::Section;
            line.section = std::string(trimmed.substr(1, trimmed.size() - 2));
            current = line.section;
            inSection = true;
        } else if (inSection && !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
            const size_t equals = trimmed.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view name = Trim(trimmed.substr(0, equals));
                // Taken from raw, not trimmed, so blanks around the value survive: "a = b " gives
                // the name "a" and the value " b ". Only the CR of a CRLF line end is cut off.
                std::string_view value = raw.substr(raw.find('=') + 1);
                if (!value.empty() && value.back() == '\r')
                    value.remove_suffix(1);
                if (!name.empty() && value.find('\0') == std::string_view::npos &&
                    name.find('\0') == std::string_view::npos) {
                    line.kind = Line::Kind::Value;
                    line.section = current;
                    line.name = std::string(name);
                    line.value = std::string(value);
                }
            }
        }
        document.m_lines.push_back(std::move(line));
    }
    return document;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view name) const {
    // The last assignment wins, as a reader going top to bottom would see it.
    std::optional<std::string> result;
    for (const Line& line : m_lines) {
        if (line.kind == Line::Kind::Value && line.section == section && line.name == name)
            result = line.value;
    }
    return result;
}

bool IniDocument::Set(std::string_view section, std::string_view name, std::string_view value) {
    // All checks come before the first change, so a false result leaves the document untouched.
    if (section.empty() || HasControl(section) || section.find(']') != std::string_view::npos ||
        !IsStorableName(name) || !IsStorableValue(value))
        return false;

    Line* lastMatch = nullptr;
    // Ends up one past the section's last value, or past its header when it has none. For "[A]",
    // "x=1", a blank line and "[B]", it becomes 1, then 2, so a new value goes in before the blank
    // line.
    size_t sectionEnd = m_lines.size();
    bool sectionFound = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (line.kind == Line::Kind::Value && line.section == section && line.name == name)
            lastMatch = &line;
        if (line.kind == Line::Kind::Section && line.section == section) {
            sectionFound = true;
            sectionEnd = i + 1;
        } else if (sectionFound && line.kind == Line::Kind::Value && line.section == section) {
            sectionEnd = i + 1;
        }
    }
    if (lastMatch != nullptr) {
        // This is the assignment Get returns; earlier duplicates stay as they are.
        lastMatch->value = std::string(value);
        lastMatch->raw.clear();  // written anew in the plain form
        return true;
    }
    Line entry{Line::Kind::Value, std::string(section), std::string(name), std::string(value), {}};
    if (!sectionFound) {
        m_lines.push_back({Line::Kind::Section, std::string(section), {}, {}, {}});
        m_lines.push_back(std::move(entry));
    } else {
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), std::move(entry));
    }
    return true;
}

std::string IniDocument::Serialize() const {
    std::string text;
    for (const Line& line : m_lines) {
        switch (line.kind) {
        case Line::Kind::Section:
            text += line.raw.empty() ? "[" + line.section + "]" : line.raw;
            break;
        case Line::Kind::Value:
            text += line.raw.empty() ? line.name + "=" + line.value : line.raw;
            break;
        case Line::Kind::Other:
            text += line.raw;
            break;
        }
        // A file whose last line had no LF gains one when rewritten.
        text += '\n';
    }
    return text;
}

}  // namespace platform
