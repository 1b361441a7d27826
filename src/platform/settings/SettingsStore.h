#pragma once
#include "platform/settings/IniDocument.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the registry keeps per-user settings, we keep one INI file: <folder>/settings.ini, with one INI
// section per key path below "software" (for example "VARN\Kavrel Vornet\1.0\Settings"). Every call reads
// the file afresh; every write replaces it atomically (temporary file, flush to disk, rename), so a crash
// never leaves half a file. Calls from several threads are serialised.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.ini";

    // $XDG_CONFIG_HOME/<company>/<product>, where the config home falls back to $HOME/.config; empty when
    // there is no home folder (a store over an empty folder reads nothing and writes nothing).
    static std::filesystem::path DefaultFolder(std::string_view company, std::string_view product);

    explicit SettingsStore(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path FilePath() const { return m_folder / kFileName; }

    // The stored text, or nothing when the file, the section or the value is missing or unreadable.
    std::optional<std::string> ReadString(std::string_view section, std::string_view name) const;
    // The value as a 32-bit number: decimal digits with an optional sign, from -2^31 to 2^32 - 1 (values
    // above 2^31 - 1 wrap as a double word does). Anything else counts as missing.
    std::optional<int32_t> ReadInt(std::string_view section, std::string_view name) const;

    // False when the value cannot be stored (a control character in it) or the file cannot be written;
    // the old file is then left as it was.
    bool WriteString(std::string_view section, std::string_view name, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view name, int32_t value);

    static std::optional<int32_t> ParseInt(std::string_view text);

private:
    // The document; nothing when the file exists but cannot be read (it must not be overwritten then).
    std::optional<IniDocument> Load() const;
    bool Save(const IniDocument& document) const;

    std::filesystem::path m_folder;
};

}  // namespace platform
