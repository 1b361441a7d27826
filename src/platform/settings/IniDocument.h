#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of an INI file kept line by line, so that a rewrite changes only the values it sets and keeps
// every other line (other sections, comments, lines it cannot read) as it was.
//
//   [section name]
//   name=value
//
// Section and value names are matched exactly. Values are bytes up to the end of the line; a value cannot
// hold CR, LF or NUL.
class IniDocument {
public:
    IniDocument() = default;
    // Reads a file's text. Never fails: lines that are neither a section, a value nor a comment are kept
    // as they are and ignored.
    static IniDocument Parse(std::string_view text);

    std::optional<std::string> Get(std::string_view section, std::string_view name) const;
    // Sets or adds a value; false when the section, the name or the value cannot be stored in the format.
    bool Set(std::string_view section, std::string_view name, std::string_view value);

    std::string Serialize() const;

    static bool IsStorableName(std::string_view name);
    static bool IsStorableValue(std::string_view value);

private:
    struct Line {
        enum class Kind { Section, Value, Other } kind;
        std::string section;  // Section: its name; Value: the section it belongs to
        std::string name;
        std::string value;
        std::string raw;      // the line as read (empty for a line made or changed here)
    };
    std::vector<Line> m_lines;
};

}  // namespace platform
