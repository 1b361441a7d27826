/*
 * Follows the /proc/self/exe link and drops the program's own name from the result.
 */
#include "platform/files/ExecutableFolder.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating NUL, so the returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "./";
    return std::filesystem::path(std::string(path, static_cast<size_t>(length))).parent_path().string() + "/";
}
