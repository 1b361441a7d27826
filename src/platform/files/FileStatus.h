#pragma once
#include "platform/files/FileTimes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Host-path operations on files and folders. Each returns a Win32Error value (0 on success).

struct FileStatus {
    bool isDirectory = false;
    uint64_t size = 0;
    FileTimes times;
};

// What FindFirstFile tells about one name: kind, size and local times.
uint32_t GetFileStatus(const std::string& hostPath, FileStatus* out);

struct FolderEntry {
    std::string name;
    FileStatus status;
};

// The entries of a folder ("." and ".." left out), sorted by name so that listings are reproducible.
uint32_t ListFolder(const std::string& hostPath, std::vector<FolderEntry>* out);

// DeleteFile: removes a file; a folder is refused (ERROR_ACCESS_DENIED).
uint32_t DeleteFile(const std::string& hostPath);
// CreateDirectory: ERROR_ALREADY_EXISTS when something of that name exists.
uint32_t CreateFolder(const std::string& hostPath);
// RemoveDirectory: the folder must be empty.
uint32_t RemoveFolder(const std::string& hostPath);

// Replaces a file's content so that a crash or a failed write leaves the old file whole: the bytes go to
// a temporary file beside it, which is flushed to disc and then renamed over the old one.
uint32_t WriteFileAtomically(const std::string& hostPath, const void* data, size_t size);

}  // namespace platform
