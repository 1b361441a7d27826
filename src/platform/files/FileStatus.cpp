/*
 * Works on files and folders by host path and reports failures as Win32 codes. StatusAt does the
 * look-up for both a single path and the entries of a listing, so the two fill a FileStatus alike.
 * WriteFileAtomically builds on File: it fills a temporary neighbour, flushes it and renames it
 * over the target, so a reader of that name finds the old content or the new, not a mixture.
 */
#include "platform/files/FileStatus.h"

#include "platform/files/File.h"
#include "platform/files/Win32Error.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform {
namespace {

// A relative name is looked up from folderFd. Links are followed, so a link to a folder counts as
// a folder and a dangling link fails, which drops it from a listing.
uint32_t StatusAt(int folderFd, const char* name, FileStatus* out) {
    struct statx status;
    if (::statx(folderFd, name, 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return Win32ErrorFromErrno(errno);
    out->isDirectory = S_ISDIR(status.stx_mode);
    out->size = out->isDirectory ? 0 : status.stx_size;
    out->times = FileTimesFromStatx(status);
    return ERROR_SUCCESS;
}

}  // namespace

uint32_t GetFileStatus(const std::string& hostPath, FileStatus* out) {
    return StatusAt(AT_FDCWD, hostPath.c_str(), out);
}

uint32_t ListFolder(const std::string& hostPath, std::vector<FolderEntry>* out) {
    out->clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(hostPath.c_str()), ::closedir);
    if (!dir)
        return Win32ErrorFromErrno(errno);
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        FolderEntry item;
        item.name = name;
        // An entry that vanished between the listing and the look-up is left out.
        if (StatusAt(::dirfd(dir.get()), name.c_str(), &item.status) == ERROR_SUCCESS)
            out->push_back(std::move(item));
    }
    // readdir promises no order. Names compare by bytes, so "B" comes before "a".
    std::sort(out->begin(), out->end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return ERROR_SUCCESS;
}

uint32_t DeleteFile(const std::string& hostPath) {
    // lstat looks at a link itself, so a link to a folder passes the check below and is deleted
    // without touching the folder.
    struct stat status;
    if (::lstat(hostPath.c_str(), &status) != 0)
        return Win32ErrorFromErrno(errno);
    if (S_ISDIR(status.st_mode))
        return ERROR_ACCESS_DENIED;
    if (::unlink(hostPath.c_str()) != 0)
        return Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

uint32_t CreateFolder(const std::string& hostPath) {
    if (::mkdir(hostPath.c_str(), 0755) != 0)
        return Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// rmdir takes only an empty folder; its contents must be removed first.
uint32_t RemoveFolder(const std::string& hostPath) {
    if (::rmdir(hostPath.c_str()) != 0)
        return Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

uint32_t WriteFileAtomically(const std::string& hostPath, const void* data, size_t size) {
    // Being in the same folder keeps both names on one file system, which rename needs. A leftover
    // from an earlier run is emptied by CreateAlways.
    const std::string temporary = hostPath + ".tmp";
    File file;
    uint32_t error = file.Open(temporary, FILE_ACCESS_WRITE, FileCreation::CreateAlways);
    if (error != ERROR_SUCCESS)
        return error;
    size_t done = 0;
    error = file.WriteAt(0, data, size, &done);
    // Flushed before the rename, or a crash could leave the final name on content that never
    // reached the disk.
    if (error == ERROR_SUCCESS)
        error = file.Flush();
    // Close comes first in the condition so that it runs even after an error, and the earlier
    // error is the one kept.
    if (!file.Close() && error == ERROR_SUCCESS)
        error = ERROR_IO_DEVICE;
    if (error == ERROR_SUCCESS && ::rename(temporary.c_str(), hostPath.c_str()) != 0)
        error = Win32ErrorFromErrno(errno);
    if (error != ERROR_SUCCESS) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself becomes durable with the folder.
    const size_t slash = hostPath.rfind('/');
    // "a.dat" gives ".", "/a.dat" gives "/" and "/home/u/a.dat" gives "/home/u".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return ERROR_SUCCESS;
}

}  // namespace platform
