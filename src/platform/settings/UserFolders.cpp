/*
 * Works out the user's folders from environment variables, with fallbacks, and creates folders on
 * request. GetHomeFolder is the base: GetConfigHome falls back to it, and GetDocumentsFolder needs
 * it as well as the config folder, where user-dirs.dirs is looked for. Paths from the environment
 * count only when absolute, and an empty path means that no folder was found. Nothing is cached,
 * so a changed environment shows at the next call.
 */
#include "platform/settings/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Reads XDG_DOCUMENTS_DIR="..." from a user-dirs.dirs file: a quoted path that is absolute or starts with
// $HOME/. Nothing when the line is missing or not of that form.
std::filesystem::path ReadDocumentsEntry(const std::filesystem::path& file, const std::filesystem::path& home) {
    std::ifstream in(file);
    std::string line;
    // The last valid entry wins; a malformed one leaves an earlier result standing. A file that
    // cannot be opened yields no lines and so an empty path.
    std::filesystem::path result;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // With "$HOMEX/y" the rest is "X/y", which names another variable, so the entry is
            // skipped.
            std::string rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/')
                continue;
            // Joining a path that starts with '/' would replace home instead of extending it.
            while (!rest.empty() && rest.front() == '/')
                rest.erase(0, 1);
            // "$HOME/" alone names the home folder itself, which is what the desktop does too.
            result = rest.empty() ? home : home / rest;
        } else if (!value.empty() && value.front() == '/') {
            result = value;
        }
    }
    return result;
}

}  // namespace

std::filesystem::path GetHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    // Holds the strings that entry points to, so pw_dir is valid only while the buffer lives; the
    // return copies it into a path first.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then only found, left null, tells.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::filesystem::path GetConfigHome() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return config;
    const std::filesystem::path home = GetHomeFolder();
    return home.empty() ? std::filesystem::path() : home / ".config";
}

std::filesystem::path GetDocumentsFolder(bool create) {
    const std::filesystem::path home = GetHomeFolder();
    if (home.empty())
        return {};
    std::filesystem::path documents;
    const std::filesystem::path config = GetConfigHome();
    if (!config.empty())
        documents = ReadDocumentsEntry(config / "user-dirs.dirs", home);
    if (documents.empty())
        documents = home / "Documents";
    if (create) {
        std::error_code error;
        std::filesystem::create_directories(documents, error);
        // The folder's presence decides, not the error from creating it, which this call
        // overwrites.
        if (!std::filesystem::is_directory(documents, error))
            return {};
    }
    return documents;
}

bool CreateFolder(const std::filesystem::path& folder) {
    // Parents are not made: if one is missing, both mkdir and stat fail and the result is false. A
    // plain file of that name also gives false.
    if (::mkdir(folder.c_str(), 0777) == 0)
        return true;
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
