/*
 * Serves each read or write of a setting by loading the whole INI file, then looking up or
 * changing one value and, for a write, replacing the file. The integer calls go through the string
 * calls, which hold the process-wide lock for the full cycle. Load and Save take no lock
 * themselves and rely on the caller holding it. Load gives an empty document for a missing file
 * but nothing for an unreadable one, and that difference is what stops a write from replacing a
 * file it could not read.
 */
#include "platform/settings/SettingsStore.h"

#include "platform/settings/UserFolders.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// One lock for every store of the process: two stores over the same file must not interleave their
// read-modify-write cycles.
std::mutex g_settingsMutex;

// A settings file larger than this is not ours; it is neither read nor overwritten.
constexpr std::uintmax_t kMaxFileSize = 1u << 20;

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so each round goes on from done; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::filesystem::path SettingsStore::DefaultFolder(std::string_view company, std::string_view product) {
    const std::filesystem::path config = GetConfigHome();
    if (config.empty())
        return {};
    return config / std::string(company) / std::string(product);
}

SettingsStore::SettingsStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::optional<int32_t> SettingsStore::ParseInt(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    const char* begin = text.data();
    // from_chars accepts a leading '-' but not a '+', so the plus is stepped over.
    if (*begin == '+')
        ++begin;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value);
    // The ptr test refuses trailing text, as in "12x". Leading blanks fail too, so a line "n= 5"
    // reads as text but not as a number. The 64-bit value lets both ranges be checked before
    // narrowing: 4294967295 passes and becomes -1.
    if (result.ec != std::errc() || result.ptr != end || value < INT32_MIN || value > int64_t{UINT32_MAX})
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<IniDocument> SettingsStore::Load() const {
    if (m_folder.empty())
        return IniDocument();
    std::error_code error;
    const std::filesystem::path path = FilePath();
    const auto status = std::filesystem::status(path, error);
    // Tested before error, because status may set error for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found)
        return IniDocument();
    if (error || status.type() != std::filesystem::file_type::regular)
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // An empty file sets failbit on text, as nothing was inserted; that stream is not tested, so
    // the file loads as an empty document.
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return IniDocument::Parse(text.str());
}

bool SettingsStore::Save(const IniDocument& document) const {
    if (m_folder.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error && !std::filesystem::is_directory(m_folder))
        return false;

    // The temporary file sits in the target folder because rename replaces a file atomically only
    // within one file system. mkstemp writes the chosen name over the X's in this string.
    std::string temporary = (m_folder / "settings.ini.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = WriteAll(fd, document.Serialize()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), FilePath().c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int folder = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a failure to open or sync the folder does not fail
    // the save.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::optional<std::string> SettingsStore::ReadString(std::string_view section, std::string_view name) const {
    std::lock_guard lock(g_settingsMutex);
    const std::optional<IniDocument> document = Load();
    if (!document)
        return std::nullopt;
    return document->Get(section, name);
}

std::optional<int32_t> SettingsStore::ReadInt(std::string_view section, std::string_view name) const {
    // ReadString takes the lock; taking it here too would lock a non-recursive mutex twice.
    const std::optional<std::string> text = ReadString(section, name);
    return text ? ParseInt(*text) : std::nullopt;
}

bool SettingsStore::WriteString(std::string_view section, std::string_view name, std::string_view value) {
    // Held from Load to Save, so that a second writer in this process cannot load the old text in
    // between and undo this change.
    std::lock_guard lock(g_settingsMutex);
    std::optional<IniDocument> document = Load();
    if (!document || !document->Set(section, name, value))
        return false;
    return Save(*document);
}

bool SettingsStore::WriteInt(std::string_view section, std::string_view name, int32_t value) {
    return WriteString(section, name, std::to_string(value));
}

}  // namespace platform
