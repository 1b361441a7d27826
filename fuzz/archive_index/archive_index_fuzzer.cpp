// Reads one resource of an archive made from the input: its first 32 bytes are the index entry of
// resource 1, the next 8 a part to read (u32 offset, u32 size), the rest the data file. Every read must end
// with the resource's bytes or a refusal, inside its buffer and without hanging.
#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "data/SArchiveEntry.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Resources above this size are skipped so that one input stays within the fuzzer's memory limit; the
// archive itself accepts up to 509 MiB for a compressed entry.
constexpr uint32_t LARGEST_RESOURCE = 1u << 20;

bool WriteFile(const std::string& path, const uint8_t* bytes, size_t size, off_t at, bool truncate) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (truncate ? O_TRUNC : 0), 0600);
    if (fd < 0)
        return false;
    const bool ok = size == 0 || ::pwrite(fd, bytes, size, at) == static_cast<ssize_t>(size);
    ::close(fd);
    return ok;
}

// The archive's folder, made once per process and removed at exit; empty when it cannot be made.
char g_folder[] = "/tmp/kv-fuzz-archive-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

std::string Folder() {
    static const bool made = [] {
        if (::mkdtemp(g_folder) == nullptr)
            return false;
        std::atexit(&RemoveFolder);
        std::vector<uint8_t> index(ARCHIVE_INDEX_SIZE, 0);
        return WriteFile(std::string(g_folder) + "/LINKDATA.IDX", index.data(), index.size(), 0, true);
    }();
    return made ? std::string(g_folder) : std::string();
}

uint32_t ReadU32(const uint8_t* p) {
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t head[40] = {};
    std::memcpy(head, data, size < sizeof(head) ? size : sizeof(head));
    const uint8_t* file = size > sizeof(head) ? data + sizeof(head) : data;
    const size_t fileSize = size > sizeof(head) ? size - sizeof(head) : 0;
    if (ReadU32(head + 8) > LARGEST_RESOURCE)
        return 0;

    const std::string folder = Folder();
    if (folder.empty() || !WriteFile(folder + "/LINKDATA.IDX", head, ARCHIVE_INDEX_ENTRY_SIZE, ARCHIVE_INDEX_ENTRY_SIZE, false) ||
        !WriteFile(folder + "/LINKDATA0.BIN", file, fileSize, 0, true))
        return 0;
    if (!InitResourceArchive(folder))
        return 0;
    const uint32_t resourceSize = GetArchiveResourceSize(1);
    if (void* whole = LoadArchiveResource(1, nullptr, 0, 0, nullptr); whole != nullptr) {
        volatile uint8_t last = static_cast<uint8_t*>(whole)[resourceSize - 1];
        (void)last;
        FreeArchiveResource(whole);
    }
    if (void* part = LoadArchiveResource(1, nullptr, ReadU32(head + 32), ReadU32(head + 36), nullptr); part != nullptr)
        FreeArchiveResource(part);
    ShutdownResourceArchive();
    return 0;
}
