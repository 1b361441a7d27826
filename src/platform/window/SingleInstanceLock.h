#pragma once
#include <memory>
#include <string>

namespace platform::window {

// Makes sure only one copy of the program runs: an exclusive lock (flock) on a file named after the
// instance name in $XDG_RUNTIME_DIR, else in the given fallback folder. The lock goes with the object
// (and with the process, should it die). The name is reduced to letters, digits, '-', '_' and '.', so
// it cannot lead the file elsewhere.
class SingleInstanceLock {
public:
    // Null when another process holds the lock (then *heldElsewhere is set) or the file cannot be made (then it
    // is cleared). A missing fallback folder is made first, as on a first run with a fresh home.
    static std::unique_ptr<SingleInstanceLock> Acquire(const std::string& name, const std::string& fallbackFolder,
                                                       bool* heldElsewhere = nullptr);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    const std::string& Path() const { return m_path; }

    // The file name used for an instance name.
    static std::string FileNameFor(const std::string& name);
    // The folder the lock file goes in: $XDG_RUNTIME_DIR when it is an absolute path, else the fallback.
    static std::string FolderFor(const std::string& fallbackFolder);

private:
    SingleInstanceLock(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    std::string m_path;
};

}  // namespace platform::window
