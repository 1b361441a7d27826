// Reading a large file through the engine's asynchronous requests against plain positional reads of the
// same bytes, and inflating zlib blocks through the engine's decompressor against calling zlib directly.
// Each pair is printed as a ratio (engine time / direct time) from one run.
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/system/CDX9System.h"
#include "engine/fs/CFileSystem.h"
#include "engine/fs/CZlibDecompressor.h"
#include "platform/base/GlobalMemory.h"
#include "platform/files/Drives.h"
#include "platform/files/File.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// The file divides evenly into 128 pieces of PREAD_PIECE, so the plain read loop needs no short
// last piece.
constexpr size_t FILE_SIZE = 64u << 20;
constexpr size_t PREAD_PIECE = 512u << 10;  // the hard-disk worker's chunk
// Each block holds this much text before compression. INFLATED_SIZE must stay a multiple of it
// (now 256 blocks), because the compressing loop takes a full block at every step.
constexpr uint32_t BLOCK_CAPACITY = 64u << 10;
constexpr size_t INFLATED_SIZE = 16u << 20;

// Everything the four benchmarks share, made once: the large file, an engine system with that file
// open, and the compressed blocks. The system is given the memory of block, so it has to be
// released while block still exists.
struct Fixture {
    std::string folder;
    std::string hostFile;
    platform::GlobalBlock block;
    plume::CDX9System* system = nullptr;
    plume::CFileSystem* fs = nullptr;
    plume::FS_HANDLE handle = 0;
    std::vector<uint8_t> blocks;  // zlib blocks of INFLATED_SIZE bytes of text

    Fixture() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kv-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        hostFile = folder + "/large.bin";
        std::vector<uint8_t> bytes(FILE_SIZE);
        // Keeps bits 24 to 31 of the product, so neighbouring bytes differ: i = 1 gives 158 and i
        // = 2 gives 60.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine opens it.
        std::ofstream(hostFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        // The drive letter must lead to the folder before the mount and the open below use it.
        platform::MapDrive('B', folder, platform::DRIVE_FIXED);
        block = platform::MakeGlobalBlock(platform::GMEM_FIXED, 16u << 20);
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.mountSlots = 1;
        system = plume::CDX9System::Create(block.get(), 16u << 20, &config);
        fs = system->GetFileSystem();
        fs->Mount("B:", "B:");
        fs->Open("B:/large.bin", plume::FS_OPEN_READ, 2, &handle, 0, false);

        static const char words[] = "the quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. ";
        std::vector<uint8_t> text(INFLATED_SIZE);
        // The i / 61 term moves the pattern on by one letter every 61 bytes, and sizeof words - 1
        // keeps the closing zero out of the text.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<uint8_t>(words[(i * 7 + i / 61) % (sizeof words - 1)]);
        for (size_t at = 0; at < text.size(); at += BLOCK_CAPACITY) {
            // Goes in as the room available and comes back as the compressed size, so it is set
            // anew for each block.
            uLongf length = compressBound(BLOCK_CAPACITY);
            std::vector<uint8_t> piece(4 + length);
            compress2(piece.data() + 4, &length, text.data() + at, BLOCK_CAPACITY, Z_DEFAULT_COMPRESSION);
            // The size goes before the data, lowest byte first: 1000 is stored as E8 03 00 00.
            // BM_DirectZlibInflate reads it back in the same order.
            for (int k = 0; k < 4; ++k)
                piece[k] = static_cast<uint8_t>(length >> (8 * k));
            // Copies only the bytes used, not the worst-case room, so the next block's size
            // follows directly.
            blocks.insert(blocks.end(), piece.begin(), piece.begin() + 4 + length);
        }
    }
    // Goes backwards through the set-up: the handle is closed while the file system exists, and
    // the system is released before the drive and folder go. The memory block is freed last, as a
    // member, after this body.
    ~Fixture() {
        fs->Close(&handle, false);
        system->Release();
        platform::UnmapDrive('B');
        std::filesystem::remove_all(folder);
    }
};

// Built at the first call. The benchmarks call it ahead of their timed loops, so the set-up is not
// measured.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_EngineAsyncRead(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<uint8_t> buffer(FILE_SIZE);
    for (auto _ : state) {
        uint32_t done = 0;
        // The request is given the addresses of done and the buffer, so both must live until Wait
        // has returned.
        f.fs->ReadAt(f.handle, 0, buffer.data(), FILE_SIZE, &done, true);
        int32_t requestState = 0;
        f.fs->Wait(f.handle, &requestState);
        // The byte count is checked as well as the state, so that a short read is not reported as
        // a fast one.
        if (requestState != plume::FS_STATE_IDLE || done != FILE_SIZE)
            state.SkipWithError("the engine read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_SIZE));
}

// Reads the same file by its host path, past the engine. The open and the buffer's allocation stay
// outside the timing, as they do for the engine's read.
void BM_PlainPread(benchmark::State& state) {
    Fixture& f = Shared();
    platform::File file;
    file.Open(f.hostFile, platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting);
    std::vector<uint8_t> buffer(FILE_SIZE);
    for (auto _ : state) {
        for (size_t at = 0; at < FILE_SIZE; at += PREAD_PIECE) {
            size_t done = 0;
            file.ReadAt(at, buffer.data() + at, PREAD_PIECE, &done);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FILE_SIZE));
}

void BM_EngineInflate(benchmark::State& state) {
    Fixture& f = Shared();
    plume::CZlibDecompressor decompressor(BLOCK_CAPACITY);
    // The caller supplies the decompressor's working memory. It is allocated once here, so the
    // loop does not time the allocation.
    std::vector<uint8_t> workArea(decompressor.GetWorkAreaSize());
    std::vector<uint8_t> out(INFLATED_SIZE);
    for (auto _ : state) {
        plume::CByteArrayInputStream stream;
        stream.Open(f.blocks.data(), 0, static_cast<uint32_t>(f.blocks.size()));
        size_t at = 0;
        // Decompress has to move the stream on past each block, as nothing else in this loop does.
        while (stream.GetPosition() < stream.GetSize()) {
            // produced enters as the room for one block and is then used as the number of bytes
            // written.
            uint32_t produced = BLOCK_CAPACITY, consumed = 0;
            if (!decompressor.Decompress(out.data() + at, &produced, &stream, &consumed, workArea.data(),
                                         static_cast<uint32_t>(workArea.size()))) {
                state.SkipWithError("a block failed");
                break;
            }
            at += produced;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * INFLATED_SIZE));
}

void BM_DirectZlibInflate(benchmark::State& state) {
    Fixture& f = Shared();
    std::vector<uint8_t> out(INFLATED_SIZE);
    for (auto _ : state) {
        size_t in = 0, at = 0;
        while (in < f.blocks.size()) {
            // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 128
            // or more would not fit after moving up 24 bits.
            const uint32_t length = uint32_t{f.blocks[in]} | uint32_t{f.blocks[in + 1]} << 8 |
                                    uint32_t{f.blocks[in + 2]} << 16 | uint32_t{f.blocks[in + 3]} << 24;
            uLongf produced = BLOCK_CAPACITY;
            if (uncompress(out.data() + at, &produced, f.blocks.data() + in + 4, length) != Z_OK) {
                state.SkipWithError("a block failed");
                break;
            }
            in += 4 + length;
            at += produced;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * INFLATED_SIZE));
}

// The engine's read is done by a worker, so the calling thread's CPU time would miss it; both
// reads are therefore timed by the clock. This also adds "/real_time" to their names.
BENCHMARK(BM_EngineAsyncRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainPread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the reported ones exactly, with the "/real_time" ending for the two
    // reads and without it for the inflating pair.
    reporter.PrintRatio("large file read (asynchronous requests vs pread): engine / direct", "BM_EngineAsyncRead/real_time",
               "BM_PlainPread/real_time");
    reporter.PrintRatio("zlib blocks (engine decompressor vs zlib's uncompress): engine / direct", "BM_EngineInflate",
               "BM_DirectZlibInflate");
    benchmark::Shutdown();
    return 0;
}
