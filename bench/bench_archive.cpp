// Reading every entry of a generated archive through LoadArchiveResource, against reading the same bytes
// with plain file reads and inflating them with zlib. Prints the ratio of the two at the end
// (archive time / plain time; near 1 means the archive's locking, checks and worker cost little).
#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "tools/lib/ArchiveWriter.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t ENTRY_COUNT = 48;
// Unpacked bytes in a full block of a compressed entry. The writer is given this value and the
// plain reader works out block positions from it, so the two must agree.
constexpr uint32_t BLOCK_SIZE = 64 * 1024;

struct GeneratedArchive {
    std::string folder;
    // Where each entry sits in the data file, for the plain reader.
    struct Entry {
        uint64_t offset;
        uint32_t size;
        uint32_t storedSize;
        bool compressed;
    };
    std::vector<Entry> entries;

    GeneratedArchive() {
        char pattern[] = "/tmp/kv-bench-archive-XXXXXX";
        folder = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        kvtools::ArchiveWriter writer;
        uint32_t state = 1;
        for (uint32_t i = 0; i < ENTRY_COUNT; ++i) {
            // Sizes from 16 KB to about 1.5 MB; text-like bytes that compress about 3:1; every fourth stored.
            Bytes bytes(16 * 1024 + (i * 33331u) % (1536 * 1024));
            for (auto& b : bytes) {
                // The fixed starting state makes the same bytes on every run, and it carries on
                // from one entry to the next. The higher bits pick one of eleven letters: the
                // first step gives 16838, and 16838 % 11 = 8 is 'i'.
                state = state * 1103515245u + 12345u;
                b = static_cast<uint8_t>('a' + (state >> 16) % 11);
            }
            const bool compressed = i % 4 != 0;
            if (compressed)
                writer.AddCompressed(i + 1, bytes, BLOCK_SIZE);
            else
                writer.AddStored(i + 1, bytes);
        }
        writer.WriteFiles(folder);
        const Bytes index = writer.BuildIndex();
        for (uint32_t i = 0; i < ENTRY_COUNT; ++i) {
            // Index records are 32 bytes each and are found by entry number; numbers start at 1
            // here, so record 0 is passed over. The offset, unpacked size, stored size and
            // compressed flag are at bytes 0, 8, 16 and 24.
            const uint8_t* raw = &index[(i + 1) * 32];
            Entry entry{};
            std::memcpy(&entry.offset, raw, 8);
            std::memcpy(&entry.size, raw + 8, 4);
            std::memcpy(&entry.storedSize, raw + 16, 4);
            entry.compressed = raw[24] != 0;
            entries.push_back(entry);
        }
    }
    ~GeneratedArchive() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Built on the first call and shared by both benchmarks, which ask for it ahead of their timed
// loops, so generating the files is not measured.
GeneratedArchive& Archive() {
    static GeneratedArchive archive;
    return archive;
}

uint32_t U32(const uint8_t* p) {
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

// Opening and shutting down the archive stay outside the timed loop. Each resource is freed before
// the next is loaded, and the bytes counted are unpacked sizes, as in the plain reader.
void BM_LoadArchiveResource(benchmark::State& state) {
    GeneratedArchive& archive = Archive();
    if (!InitResourceArchive(archive.folder)) {
        state.SkipWithError("archive not readable");
        return;
    }
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (uint32_t i = 0; i < ENTRY_COUNT; ++i) {
            void* resource = LoadArchiveResource(i + 1, nullptr, 0, 0, nullptr);
            if (resource == nullptr) {
                state.SkipWithError("read failed");
                break;
            }
            benchmark::DoNotOptimize(resource);
            FreeArchiveResource(resource);
            bytes += archive.entries[i].size;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    ShutdownResourceArchive();
}

// The same bytes with fopen/fread and zlib's uncompress, block by block, on one thread.
void BM_PlainReadAndInflate(benchmark::State& state) {
    GeneratedArchive& archive = Archive();
    uint64_t bytes = 0;
    for (auto _ : state) {
        FILE* file = std::fopen((archive.folder + "/LINKDATA0.BIN").c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("data file not readable");
            break;
        }
        for (const auto& entry : archive.entries) {
            Bytes stored(entry.storedSize);
            std::fseek(file, static_cast<long>(entry.offset), SEEK_SET);
            if (std::fread(stored.data(), 1, stored.size(), file) != stored.size()) {
                state.SkipWithError("short read");
                break;
            }
            Bytes out(entry.size);
            if (entry.compressed) {
                // A compressed entry has its block count at byte 4 and a table of stored block
                // sizes from byte 12; the blocks begin at the next multiple of 128. With 25 blocks
                // the table ends at 112, so the first block is at 128.
                const uint32_t count = U32(&stored[4]);
                uint64_t at = (12 + 4 * count + 127) / 128 * 128;
                for (uint32_t b = 0; b < count; ++b) {
                    const uint32_t blockStored = U32(&stored[12 + 4 * b]);
                    // The last block holds what is left: 83,046 bytes make two blocks, the second
                    // of 17,510.
                    const uint32_t expected = b + 1 < count ? BLOCK_SIZE : entry.size - b * BLOCK_SIZE;
                    // A block stored in fewer bytes than it unpacks to is a four-byte length
                    // followed by a zlib stream; otherwise it is the plain bytes.
                    if (blockStored < expected) {
                        uLongf outSize = expected;
                        uncompress(&out[uint64_t{b} * BLOCK_SIZE], &outSize, &stored[at + 4], U32(&stored[at]));
                    } else {
                        std::memcpy(&out[uint64_t{b} * BLOCK_SIZE], &stored[at], expected);
                    }
                    // Blocks are padded to multiples of 128, so 20,000 stored bytes move the
                    // position on by 20,096.
                    at += (blockStored + 127) / 128 * 128;
                }
            } else {
                std::memcpy(out.data(), stored.data(), entry.size);
            }
            benchmark::DoNotOptimize(out.data());
            bytes += entry.size;
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Wall time also takes in waiting for work done on another thread, which the calling thread's
// processor time would leave out. It adds /real_time to the names that main looks up.
BENCHMARK(BM_LoadArchiveResource)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadAndInflate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Without a repetitions flag each name has a single time, which is then its own median. A
    // benchmark that was skipped with an error has none, and no ratio is printed.
    reporter.PrintRatio("ratio LoadArchiveResource / plain read+inflate", "BM_LoadArchiveResource/real_time",
                        "BM_PlainReadAndInflate/real_time");
    benchmark::Shutdown();
    return 0;
}
