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

// The archive's folder, made once per process and removed at exit.
char g_folder[] = "/tmp/kv-fuzz-archive-XXXXXX";

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

// The data file's path once the archive stands: made once per process with an index of absent entries and
// opened once; each input then replaces entry 1 and the data file. Empty when it cannot be made.
const std::string& DataFile() {
    static const std::string path = []() -> std::string {
        if (::mkdtemp(g_folder) == nullptr)
            return {};
        std::atexit(&RemoveFolder);
        const std::string folder(g_folder);
        std::vector<uint8_t> index(ARCHIVE_INDEX_SIZE, 0);
        if (!WriteFile(folder + "/LINKDATA.IDX", index.data(), index.size(), 0, true) ||
            !WriteFile(folder + "/LINKDATA0.BIN", nullptr, 0, 0, true) || !InitResourceArchive(folder))
            return {};
        return folder + "/LINKDATA0.BIN";
    }();
    return path;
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

    const std::string& dataFile = DataFile();
    if (dataFile.empty() || !WriteFile(dataFile, file, fileSize, 0, true))
        return 0;
    if (!ReplaceArchiveEntry(1, head))
        std::abort();
    const uint32_t resourceSize = GetArchiveResourceSize(1);
    if (void* whole = LoadArchiveResource(1, nullptr, 0, 0, nullptr); whole != nullptr) {
        volatile uint8_t last = static_cast<uint8_t*>(whole)[resourceSize - 1];
        (void)last;
        FreeArchiveResource(whole);
    }
    if (void* part = LoadArchiveResource(1, nullptr, ReadU32(head + 32), ReadU32(head + 36), nullptr); part != nullptr)
        FreeArchiveResource(part);
    return 0;
}
