/*
 * Takes an exclusive, non-blocking flock on a file whose name and folder come from two static
 * helpers. The open descriptor carries the lock, so the object owning it decides how long the lock
 * lasts.
 */
#include "platform/window/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::window {

// Works byte by byte, so a two-byte UTF-8 letter becomes "__". Different names can share a file:
// "a b" and "a_b" both give "a_b.lock".
std::string SingleInstanceLock::FileNameFor(const std::string& name) {
    std::string file;
    for (unsigned char c : name) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        file += safe ? static_cast<char>(c) : '_';
    }
    // An empty name gives "_.lock", and a leading dot gets a prefix so that the file is not
    // hidden.
    if (file.empty() || file[0] == '.') file.insert(0, "_");
    return file + ".lock";
}

std::string SingleInstanceLock::FolderFor(const std::string& fallbackFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && runtime[0] == '/' ? runtime : fallbackFolder;
}

std::unique_ptr<SingleInstanceLock> SingleInstanceLock::Acquire(const std::string& name, const std::string& fallbackFolder,
                                                                bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    std::string folder = FolderFor(fallbackFolder);
    if (folder.empty()) return nullptr;
    if (folder == fallbackFolder) {
        // The settings folder does not exist before the first run has written anything.
        std::error_code error;
        // The error is not checked here because a folder that is still missing makes the open
        // below fail.
        std::filesystem::create_directories(folder, error);
    }
    if (folder.back() != '/') folder += '/';
    std::string path = folder + FileNameFor(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno has to be read before close, which may change it.
        if (heldElsewhere) *heldElsewhere = errno == EWOULDBLOCK;
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SingleInstanceLock>(new SingleInstanceLock(fd, std::move(path)));
}

// Closing the descriptor releases the lock. The file stays: if it were deleted, two processes
// could hold locks on different files under one path.
SingleInstanceLock::~SingleInstanceLock() { close(m_fd); }

}  // namespace platform::window
