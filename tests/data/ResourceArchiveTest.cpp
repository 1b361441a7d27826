/*
 * Exercises the resource archive from end to end: a writer builds LINKDATA.IDX and LINKDATA0.BIN
 * in a temporary folder, the archive is opened there, and resources are loaded by index and
 * compared byte for byte. Opening reads the index, and the data file is needed when a resource is
 * loaded. The open archive and the content source are shared by the whole process, so the fixture
 * resets both after each test. Further tests cover damaged entries, the allocators behind the
 * buffers, files that replace archive entries, and the two file checkers.
 */
#include "runtime/CAppHeapManager.h"
#include "data/ArchiveMemory.h"
#include "data/CFileChecker.h"
#include "data/CWINDlcChecker.h"
#include "data/IArchiveContentSource.h"
#include "data/ResourceArchive.h"
#include "data/SArchiveEntry.h"
#include "engine/system/CDX9System.h"
#include "engine/memory/IMemoryAllocator.h"
#include "platform/base/GlobalMemory.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using kvtools::ArchiveWriter;
using Bytes = std::vector<uint8_t>;

// Runs of seven equal letters from a cycle of thirteen, so zlib shrinks the bytes well; the seed
// shifts the cycle.
Bytes Compressible(size_t size, uint32_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i / 7 + seed) % 13 + 'a');
    return bytes;
}

// Bytes without a pattern do not shrink under zlib, which is how the tests get raw blocks. A fixed
// seed gives the same bytes on every run.
Bytes Random(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(generator());
    return bytes;
}

struct ResourceCase {
    const char* what;
    uint32_t index;
    Bytes bytes;
    uint32_t blockSize;  // 0: stored
};

// The order matters: other tests pick cases 0, 1, 3 and 7 by position and rely on what they are,
// so new cases belong at the end.
std::vector<ResourceCase> MakeCases() {
    // 3 KiB of letters with 1 KiB of noise put in after the first: with blocks of 1,024 bytes, the
    // noise fills exactly the second of four.
    Bytes mixed = Compressible(3 * 1024, 1);
    const Bytes noise = Random(1024, 2);
    mixed.insert(mixed.begin() + 1024, noise.begin(), noise.end());  // block 1 of 4 is raw
    return {
        {"stored", 1, Random(5000, 3), 0},
        {"stored, more than one read piece", 2, Compressible(1048576 + 300, 4), 0},
        {"one block", 3, Compressible(1000, 5), 4096},
        {"many blocks", 4, Compressible(10 * 4096 + 123, 6), 4096},
        {"exact multiple of the block size", 5, Compressible(3 * 4096, 7), 4096},
        {"raw blocks", 6, Random(2 * 4096 + 10, 8), 4096},
        {"mixed raw and zlib blocks", 7, mixed, 1024},
        {"largest block size", 8, Compressible(1048576 + 5, 9), 1048576},
        {"last index", ARCHIVE_ENTRY_COUNT - 1, Compressible(300, 10), 0},
    };
}

class ResourceArchiveTest : public ::testing::Test {
protected:
    // A test that stops early leaves its source and archive in place. The source may be a local of
    // that test, so the pointer to it is dropped before anything else happens.
    void TearDown() override {
        SetArchiveContentSource(nullptr);
        ShutdownResourceArchive();
    }

    void WriteArchive(const std::vector<ResourceCase>& cases) {
        ArchiveWriter writer;
        for (const auto& c : cases) {
            if (c.blockSize == 0)
                writer.AddStored(c.index, c.bytes);
            else
                writer.AddCompressed(c.index, c.bytes, c.blockSize);
        }
        ASSERT_TRUE(writer.WriteFiles(Folder()));
    }

    // An archive whose only resource (index 1) has the given index entry and data file bytes.
    void WriteRaw(const Bytes& entry, const Bytes& data) {
        // The table is written at full length, since a shorter one is refused. The entry goes one
        // entry size in, which is the place of index 1; the other entries stay zero and so absent.
        Bytes index(ARCHIVE_INDEX_SIZE, 0);
        std::copy(entry.begin(), entry.end(), index.begin() + ARCHIVE_INDEX_ENTRY_SIZE);
        ASSERT_TRUE(kvtools::WriteWholeFile(Folder() + "/LINKDATA.IDX", index));
        ASSERT_TRUE(kvtools::WriteWholeFile(Folder() + "/LINKDATA0.BIN", data));
    }

    // An empty result stands for a refused load, and the tests for damaged entries rely on that.
    static Bytes Load(uint32_t index, uint32_t offset = 0, uint32_t size = 0) {
        // The deleter hands the memory back through the archive, which matters because it may have
        // come from the process heap or from the game heap.
        std::unique_ptr<uint8_t, void (*)(void*)> loaded(
            static_cast<uint8_t*>(LoadArchiveResource(index, nullptr, offset, size, nullptr)), &FreeArchiveResource);
        if (!loaded)
            return {};
        const uint32_t whole = GetArchiveResourceSize(index);
        // Repeats the archive's own rule for partial reads to know how many bytes came back. With
        // 5,000 bytes, offset 4,990 and size 100 leave 10 bytes, while offset 5,000 is past the
        // end and starts again at 0.
        const uint32_t start = offset >= whole ? 0 : offset;
        const uint32_t length = size == 0 || size > whole - start ? whole - start : size;
        return Bytes(loaded.get(), loaded.get() + length);
    }

    std::string Folder() const { return m_tempFolder.Path().string(); }

    test_support::TempFolder m_tempFolder;
};

TEST_F(ResourceArchiveTest, EveryKindOfEntryReadsBackByteExact) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    for (const auto& c : cases) {
        EXPECT_EQ(GetArchiveResourceSize(c.index), c.bytes.size()) << c.what;
        EXPECT_TRUE(Load(c.index) == c.bytes) << c.what;
        // Into the caller's buffer as well.
        Bytes destination(c.bytes.size(), 0xEE);
        // With a buffer from the caller the result is that very buffer, so it must not be passed
        // to FreeArchiveResource.
        EXPECT_EQ(LoadArchiveResource(c.index, destination.data(), 0, 0, nullptr), destination.data()) << c.what;
        EXPECT_TRUE(destination == c.bytes) << c.what;
    }
}

TEST_F(ResourceArchiveTest, TwoThreadsReadAtOnce) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    // Each thread counts in its own element, and both are read only after the joins, so no lock is
    // needed.
    int mismatches[2] = {0, 0};
    auto reader = [&](int id) {
        for (int round = 0; round < 4; ++round)
            for (size_t i = 0; i < cases.size(); ++i) {
                // The second thread runs three cases ahead, so the two tend to be in different
                // entries and read different parts of the data file.
                const auto& c = cases[(i + static_cast<size_t>(id) * 3) % cases.size()];
                if (Load(c.index) != c.bytes)
                    ++mismatches[id];
            }
    };
    std::thread first(reader, 0);
    std::thread second(reader, 1);
    first.join();
    second.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

TEST_F(ResourceArchiveTest, AbsentEntriesAndIndicesOutsideTheArchive) {
    WriteArchive(MakeCases());
    ASSERT_TRUE(InitResourceArchive(Folder()));
    // ARCHIVE_ENTRY_COUNT is the first index past the table. It gets the same answer as an entry
    // that was not written: no resource and size 0.
    for (uint32_t index : {0u, 9u, 1000u, ARCHIVE_ENTRY_COUNT, 0xFFFFFFFFu}) {
        EXPECT_EQ(LoadArchiveResource(index, nullptr, 0, 0, nullptr), nullptr) << index;
        EXPECT_EQ(GetArchiveResourceSize(index), 0u) << index;
    }
}

TEST_F(ResourceArchiveTest, PartialReads) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    const Bytes& stored = cases[0].bytes;
    EXPECT_TRUE(Load(1, 16, 100) == Bytes(stored.begin() + 16, stored.begin() + 116));
    EXPECT_TRUE(Load(1, 4990, 100) == Bytes(stored.begin() + 4990, stored.end()));  // size beyond the rest
    EXPECT_TRUE(Load(1, 5000, 10) == Bytes(stored.begin(), stored.begin() + 10));   // offset beyond: from 0
    EXPECT_TRUE(Load(1, 7, 0) == Bytes(stored.begin() + 7, stored.end()));
    // A compressed entry is read whole or not at all.
    EXPECT_EQ(LoadArchiveResource(4, nullptr, 16, 100, nullptr), nullptr);
    // The offset is 0 here, yet asking for fewer bytes than the resource has is enough for a
    // refusal.
    EXPECT_EQ(LoadArchiveResource(4, nullptr, 0, 100, nullptr), nullptr);
}

TEST_F(ResourceArchiveTest, IndexMustHoldTheWholeTable) {
    EXPECT_FALSE(InitResourceArchive(Folder()));  // no index at all
    EXPECT_FALSE(InitResourceArchive(Folder() + "/" + std::string(300, 'd')));  // path too long
    WriteArchive(MakeCases());
    const std::string indexPath = Folder() + "/LINKDATA.IDX";
    std::filesystem::resize_file(indexPath, ARCHIVE_INDEX_SIZE - 1);
    EXPECT_FALSE(InitResourceArchive(Folder()));
    // A failed opening leaves no archive behind, so even an entry that is intact in the file has
    // no size.
    EXPECT_EQ(GetArchiveResourceSize(1), 0u);
    std::filesystem::resize_file(indexPath, ARCHIVE_INDEX_SIZE + 5);  // extra bytes are ignored
    EXPECT_TRUE(InitResourceArchive(Folder()));
}

TEST_F(ResourceArchiveTest, MissingOrShortDataFileFailsTheRead) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    const std::string dataPath = Folder() + "/LINKDATA0.BIN";
    std::filesystem::remove(dataPath);
    // Opening succeeds without the data file. Sizes come from the index and stay known, and the
    // lack shows when a resource is loaded.
    ASSERT_TRUE(InitResourceArchive(Folder()));
    EXPECT_EQ(GetArchiveResourceSize(1), cases[0].bytes.size());
    EXPECT_EQ(LoadArchiveResource(1, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(LoadArchiveResource(4, nullptr, 0, 0, nullptr), nullptr);

    // The file comes back, cut short: entries before the cut read, the ones past it are refused.
    ArchiveWriter writer;
    writer.AddStored(1, cases[0].bytes);
    writer.AddStored(2, cases[1].bytes);
    ASSERT_TRUE(writer.WriteFiles(Folder()));
    // Entry 1 takes the first 5,000 bytes and survives the cut; entry 2 needs more than a megabyte
    // after it and cannot fit into 6,000.
    std::filesystem::resize_file(dataPath, 5000 + 1000);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    EXPECT_TRUE(Load(1) == cases[0].bytes);
    EXPECT_EQ(LoadArchiveResource(2, nullptr, 0, 0, nullptr), nullptr);
}

// Damage to one compressed entry: each case patches the entry's header, data or index fields.
TEST_F(ResourceArchiveTest, DamagedCompressedEntriesAreRefused) {
    // 12,338 bytes make three full blocks and one of 50 bytes, so the sound header counts four
    // blocks.
    const Bytes content = Compressible(3 * 4096 + 50, 11);
    const Bytes good = ArchiveWriter::CompressEntry(content, 4096);
    // The words patched below are the block size at 0, the block count at 4, the total at 8 and a
    // size for each block from 12 on. The first block starts at 128 with the length of its zlib
    // data.
    auto put32 = [](Bytes& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    // The function may change the data as well as the three values of the index entry, which
    // covers damage on either side and disagreement between them.
    struct Damage {
        const char* what;
        std::function<void(Bytes& data, uint32_t& size, uint32_t& stored, uint64_t& offset)> apply;
    };
    // Several rows are built so that one check alone can catch them. A total of 12,337 still needs
    // four blocks, so only the comparison with the index entry fails. The damaged stream is hit
    // behind its length word and two-byte zlib header, which leaves both plausible. An offset
    // close to the 64-bit maximum wraps to a small number once the stored size is added, so a
    // plain sum would seem to lie inside the file.
    const Damage cases[] = {
        {"sound entry (control)", [](Bytes&, uint32_t&, uint32_t&, uint64_t&) {}},
        {"block size 0", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 0, 0); }},
        {"block size above 1 MiB", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 0, 1048577); }},
        {"no blocks", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 4, 0); }},
        {"510 blocks", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 4, 510); }},
        {"count does not match the total", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 4, 5); }},
        {"total differs from the entry", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 8, 3 * 4096 + 49); }},
        {"entry size differs from the total", [](Bytes&, uint32_t& s, uint32_t&, uint64_t&) { s += 1; }},
        {"block past the entry", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 12 + 4 * 3, 100000); }},
        {"entry stored size cut", [&](Bytes&, uint32_t&, uint32_t& st, uint64_t&) { st = 200; }},
        {"zlib length past its block",
         [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { put32(d, 128, 5000); }},
        {"damaged zlib stream",
         [&](Bytes& d, uint32_t&, uint32_t&, uint64_t&) { for (int i = 0; i < 8; ++i) d[128 + 6 + i] ^= 0x5A; }},
        {"entry past the end of the data file", [&](Bytes& d, uint32_t&, uint32_t&, uint64_t& o) { o = d.size(); }},
        {"offset overflows", [](Bytes&, uint32_t&, uint32_t&, uint64_t& o) { o = ~uint64_t{0} - 10; }},
    };
    for (const Damage& d : cases) {
        Bytes data = good;
        uint32_t size = static_cast<uint32_t>(content.size());
        auto stored = static_cast<uint32_t>(good.size());
        uint64_t offset = 0;
        d.apply(data, size, stored, offset);
        // The index entry is encoded after the damage, so changed sizes and offsets reach the
        // index file.
        WriteRaw(ArchiveWriter::EncodeIndexEntry(offset, size, stored, true), data);
        ASSERT_TRUE(InitResourceArchive(Folder())) << d.what;
        const Bytes loaded = Load(1);
        // The sound entry must load; otherwise the refusals of the other rows would prove nothing
        // about their damage.
        if (std::strcmp(d.what, "sound entry (control)") == 0)
            EXPECT_TRUE(loaded == content) << d.what;
        else
            EXPECT_TRUE(loaded.empty()) << d.what;
    }
}

TEST_F(ResourceArchiveTest, BlockThatInflatesBeyondItsSizeIsRefused) {
    // 200 bytes compress into one small block; the header and index claim only 100.
    Bytes data = ArchiveWriter::CompressEntry(Compressible(200, 12), 4096);
    const uint32_t claimed = 100;
    // Offset 8 is the total in the header. One block is still the right count for 100 bytes, so
    // header and index agree, and the excess shows up only while inflating.
    std::memcpy(&data[8], &claimed, 4);
    WriteRaw(ArchiveWriter::EncodeIndexEntry(0, claimed, static_cast<uint32_t>(data.size()), true), data);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    // 64 bytes of filler behind the claimed size reveal a write past the end. What the first 100
    // bytes hold after the failure is left open.
    Bytes destination(claimed + 64, 0xEE);
    EXPECT_EQ(LoadArchiveResource(1, destination.data(), 0, 0, nullptr), nullptr);
    for (size_t i = claimed; i < destination.size(); ++i)
        ASSERT_EQ(destination[i], 0xEE) << "written past the resource at " << i;
}

TEST_F(ResourceArchiveTest, StoredEntryPastTheDataFileIsRefused) {
    const Bytes bytes = Random(1000, 13);
    // Offset 100 plus 1,000 bytes ends at 1,100 in a file of 1,000. The same entry at offset 0
    // ends exactly at the end of the file and is accepted.
    WriteRaw(ArchiveWriter::EncodeIndexEntry(100, 1000, 1000, false), bytes);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    EXPECT_EQ(LoadArchiveResource(1, nullptr, 0, 0, nullptr), nullptr);
    WriteRaw(ArchiveWriter::EncodeIndexEntry(0, 1000, 1000, false), bytes);
    ASSERT_TRUE(InitResourceArchive(Folder()));
    EXPECT_TRUE(Load(1) == bytes);
}

// One archive, opened once, read as many: each time entry 1 and the data file change together, the read
// follows both (the data file's new size included).
TEST_F(ResourceArchiveTest, ReplacedEntryReadsFromTheRewrittenDataFile) {
    const Bytes first = Random(1000, 14);
    const Bytes entry = ArchiveWriter::EncodeIndexEntry(0, 1000, 1000, false);
    WriteRaw(entry, first);
    EXPECT_FALSE(ReplaceArchiveEntry(1, entry.data()));  // no archive open yet
    ASSERT_TRUE(InitResourceArchive(Folder()));
    ASSERT_TRUE(Load(1) == first);

    const std::string dataPath = Folder() + "/LINKDATA0.BIN";
    const Bytes longer = Random(4000, 15);
    // The file is rewritten while the archive is open, and the archive is not opened again before
    // the following loads.
    ASSERT_TRUE(kvtools::WriteWholeFile(dataPath, longer));
    // 1,000 + 3,000 reaches exactly the end of the new file and lies past the end of the old one,
    // so a remembered file size would refuse it.
    ASSERT_TRUE(ReplaceArchiveEntry(1, ArchiveWriter::EncodeIndexEntry(1000, 3000, 3000, false).data()));
    EXPECT_EQ(GetArchiveResourceSize(1), 3000u);
    EXPECT_TRUE(Load(1) == Bytes(longer.begin() + 1000, longer.end()));

    const Bytes packed = Compressible(5000, 16);
    ArchiveWriter writer;
    writer.AddCompressed(1, packed, 1024);
    ASSERT_TRUE(kvtools::WriteWholeFile(dataPath, writer.GetData()));
    // The built index starts with entry 0, so one entry size is skipped to reach entry 1.
    ASSERT_TRUE(ReplaceArchiveEntry(1, writer.BuildIndex().data() + ARCHIVE_INDEX_ENTRY_SIZE));
    EXPECT_TRUE(Load(1) == packed);

    // A shorter file refuses what lies past its end; an all-zero entry makes the resource absent.
    ASSERT_TRUE(kvtools::WriteWholeFile(dataPath, Bytes(500, 1)));
    // The first entry again: it asks for 1,000 bytes where the file now has 500.
    ASSERT_TRUE(ReplaceArchiveEntry(1, entry.data()));
    EXPECT_EQ(LoadArchiveResource(1, nullptr, 0, 0, nullptr), nullptr);
    // The zeroed bytes are a temporary that ends with this statement, so the entry has to be taken
    // over during the call.
    ASSERT_TRUE(ReplaceArchiveEntry(1, Bytes(ARCHIVE_INDEX_ENTRY_SIZE, 0).data()));
    EXPECT_EQ(GetArchiveResourceSize(1), 0u);
    EXPECT_FALSE(ReplaceArchiveEntry(ARCHIVE_ENTRY_COUNT, entry.data()));
}

TEST(ArchiveIndexTest, EntriesAreParsedFromTheirThirtyTwoBytes) {
    Bytes index(ARCHIVE_INDEX_SIZE, 0);
    // The offset needs more than 32 bits, so a parser that read just the lower half would fail
    // here.
    const Bytes entry = ArchiveWriter::EncodeIndexEntry(0x123456789AULL, 77, 96, true);
    std::copy(entry.begin(), entry.end(), index.begin() + 5 * ARCHIVE_INDEX_ENTRY_SIZE);
    index[5 * ARCHIVE_INDEX_ENTRY_SIZE + 12] = 0xFF;  // fields that are not read
    index[5 * ARCHIVE_INDEX_ENTRY_SIZE + 20] = 0xFF;
    // A flag in the top byte still counts, so any set bit of the field marks the entry as
    // compressed. With size 0 the entry is absent all the same.
    index[7 * ARCHIVE_INDEX_ENTRY_SIZE + 31] = 0x80;  // compressed flag in the top byte, size 0
    auto entries = std::make_unique<SArchiveEntry[]>(ARCHIVE_ENTRY_COUNT);
    ASSERT_TRUE(ParseArchiveIndex(index.data(), index.size(), entries.get()));
    EXPECT_EQ(entries[5].dataOffset, 0x123456789AULL);
    EXPECT_EQ(entries[5].size, 77u);
    EXPECT_EQ(entries[5].storedSize, 96u);
    EXPECT_EQ(entries[5].compressed, 1);
    EXPECT_EQ(entries[5].fileNumber, 0);
    EXPECT_EQ(entries[7].compressed, 1);
    EXPECT_EQ(entries[7].fileNumber, ARCHIVE_FILE_ABSENT);
    EXPECT_EQ(entries[0].fileNumber, ARCHIVE_FILE_ABSENT);
    EXPECT_FALSE(ParseArchiveIndex(index.data(), index.size() - 1, entries.get()));
}

}  // namespace

namespace {

// With an engine system running, the inflater's work buffers come from the system's allocator and go back
// to it, and a caller's allocator receives the resource.
TEST_F(ResourceArchiveTest, EngineAllocatorsServeTheBuffers) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    ASSERT_TRUE(InitResourceArchive(Folder()));

    constexpr uint32_t SYSTEM_BYTES = 16u << 20;
    platform::GlobalBlock block = platform::MakeGlobalBlock(platform::GMEM_ZEROINIT, SYSTEM_BYTES);
    ASSERT_TRUE(block);
    // The system works inside the block, so it is released at the end of the test, before the
    // block goes out of scope.
    plume::CDX9System* system = plume::CDX9System::Create(block.get(), SYSTEM_BYTES);
    ASSERT_NE(system, nullptr);
    plume::IMemoryAllocator* allocator = system->GetAllocator();
    const uint32_t usedBefore = allocator->GetUsedSize();
    // The peak is set back so that the later comparison sees what the load took and not what
    // creating the system took.
    allocator->ResetPeak();

    const ResourceCase& manyBlocks = cases[3];
    void* resource = LoadArchiveResource(manyBlocks.index, nullptr, 0, 0, allocator);
    ASSERT_NE(resource, nullptr);
    // The block may be larger than the resource, so only a lower bound is checked.
    EXPECT_GE(allocator->GetBlockSize(resource), manyBlocks.bytes.size());
    EXPECT_EQ(std::memcmp(resource, manyBlocks.bytes.data(), manyBlocks.bytes.size()), 0);
    // The two piece buffers were taken from the system allocator beside the resource, and given back.
    EXPECT_GT(allocator->GetPeakUsedSize(), allocator->GetUsedSize());
    // A resource from the caller's allocator goes back to that allocator and not through
    // FreeArchiveResource.
    allocator->Free(resource);
    EXPECT_EQ(allocator->GetUsedSize(), usedBefore);

    // Without an allocator from the caller the resource comes from the process heap.
    EXPECT_TRUE(Load(manyBlocks.index) == manyBlocks.bytes);
    EXPECT_EQ(allocator->GetUsedSize(), usedBefore);
    system->Release();
}

// Once the game heap has its memory, resources without an allocator come from it and go back to it.
TEST_F(ResourceArchiveTest, GameHeapServesResourcesOnceItHasMemory) {
    const auto cases = MakeCases();
    WriteArchive(cases);
    constexpr uint32_t HEAP_BYTES = 8u << 20;
    platform::GlobalBlock region = platform::MakeGlobalBlock(platform::GMEM_FIXED, HEAP_BYTES);
    ASSERT_TRUE(region);
    CAppHeap& heap = GetAppHeapManager()->GetGameHeap();
    // From here on the process-wide game heap lives in the local region, which is why the test
    // ends by taking the memory away again.
    heap.Init(region.get(), HEAP_BYTES);
    const uint32_t freeBefore = heap.GetFreeBytes();

    ASSERT_TRUE(InitResourceArchive(Folder()));  // the index passes through the game heap too
    // Whatever opening the archive took from the heap has been given back.
    EXPECT_EQ(heap.GetFreeBytes(), freeBefore);
    const ResourceCase& stored = cases[0];
    void* resource = LoadArchiveResource(stored.index, nullptr, 0, 0, nullptr);
    ASSERT_NE(resource, nullptr);
    const auto address = reinterpret_cast<uintptr_t>(resource);
    const auto start = reinterpret_cast<uintptr_t>(region.get());
    // The address must lie inside the region, which tells the game heap apart from the process
    // heap.
    EXPECT_TRUE(address >= start && address < start + HEAP_BYTES);
    EXPECT_EQ(address % 16, 0u);
    EXPECT_LT(heap.GetFreeBytes(), freeBefore);
    EXPECT_EQ(std::memcmp(resource, stored.bytes.data(), stored.bytes.size()), 0);
    FreeArchiveResource(resource);
    EXPECT_EQ(heap.GetFreeBytes(), freeBefore);
    // A resource larger than the heap's room fails cleanly.
    void* filler = heap.Alloc(16, freeBefore - (512u << 10), true);
    ASSERT_NE(filler, nullptr);
    const uint32_t freeLeft = heap.GetFreeBytes();
    EXPECT_EQ(LoadArchiveResource(cases[7].index, nullptr, 0, 0, nullptr), nullptr);
    // The failed load must return anything it had already taken, or the heap would shrink with
    // every refusal.
    EXPECT_EQ(heap.GetFreeBytes(), freeLeft);
    heap.Free(filler, true);

    ShutdownResourceArchive();
    // Detaches the heap before the region is freed at the end of the test; otherwise later tests
    // would allocate from memory that is gone.
    heap.Init(nullptr, 0);
}

}  // namespace

namespace {

// Redirects the indices it lists to files in a folder, as the content bundles do.
class MapContentSource : public IArchiveContentSource {
public:
    // Records the question before looking for an answer, so indices without a file are listed too.
    // On false the path is left as it was.
    bool GetContentFilePath(uint32_t index, std::string& path) override {
        asked.push_back(index);
        const auto found = files.find(index);
        if (found == files.end())
            return false;
        path = found->second;
        return true;
    }
    std::map<uint32_t, std::string> files;
    std::vector<uint32_t> asked;
};

TEST_F(ResourceArchiveTest, ContentFilesServeRedirectedIndices) {
    ArchiveWriter writer;
    const Bytes archived = Random(400, 20);
    writer.AddStored(100, archived);
    writer.AddStored(501, archived);
    writer.AddStored(600, Random(100, 21));  // the index gives 100 bytes; the content file has only 50
    ASSERT_TRUE(writer.WriteFiles(Folder()));
    const Bytes content = Random(3000, 22);
    const std::string contentPath = Folder() + "/00025.bin";
    const std::string shortPath = Folder() + "/00125.bin";
    ASSERT_TRUE(kvtools::WriteWholeFile(contentPath, content));
    ASSERT_TRUE(kvtools::WriteWholeFile(shortPath, Random(50, 23)));

    MapContentSource source;
    // Index 100 is listed although it must not be redirected, 501 is left out on purpose, and 700
    // leads to a file that does not exist.
    source.files = {{100, contentPath}, {500, contentPath}, {600, shortPath}, {700, Folder() + "/none.bin"}};
    ASSERT_TRUE(InitResourceArchive(Folder()));
    SetArchiveContentSource(&source);

    EXPECT_EQ(GetArchiveResourceSize(500), content.size());  // absent in the index: the file's size
    EXPECT_TRUE(Load(500) == content);
    EXPECT_TRUE(Load(500, 1000, 24) == Bytes(content.begin() + 1000, content.begin() + 1024));
    EXPECT_TRUE(Load(501) == archived);        // the source leaves it to the archive
    EXPECT_TRUE(Load(100) == archived);        // below 475: never redirected
    // Where the index has an entry, its size wins over that of the content file. The load then
    // finds 50 bytes instead of 100 and fails; it does not fall back to the archive's own entry.
    EXPECT_EQ(GetArchiveResourceSize(600), 100u);
    EXPECT_EQ(LoadArchiveResource(600, nullptr, 0, 0, nullptr), nullptr);  // file shorter than its size
    EXPECT_EQ(GetArchiveResourceSize(700), 0u);
    EXPECT_EQ(LoadArchiveResource(700, nullptr, 0, 0, nullptr), nullptr);
    // Index 100 was loaded above, so this also shows that the archive keeps low indices from the
    // source instead of asking and ignoring the answer.
    for (uint32_t index : source.asked)
        EXPECT_GE(index, IArchiveContentSource::FIRST_CONTENT_INDEX);

    SetArchiveContentSource(nullptr);
    EXPECT_TRUE(Load(600).size() == 100u);  // the archive's own entry again
}

TEST(CFileCheckerTest, ExistsAndSize) {
    // A checker without a path reports that nothing exists.
    CFileChecker checker;
    EXPECT_FALSE(checker.Exists());
    checker.SetPath("/proc/self/status-not-there");
    EXPECT_FALSE(checker.Exists());
    EXPECT_EQ(checker.GetSize(), 0u);
    const std::string path = (std::filesystem::temp_directory_path() / "kv-checker-test.bin").string();
    ASSERT_TRUE(kvtools::WriteWholeFile(path, Bytes(77, 1)));
    checker.SetPath(path);
    EXPECT_TRUE(checker.Exists());
    EXPECT_EQ(checker.GetSize(), 77u);
    std::filesystem::remove(path);
}

// A content file counts only when it opens for reading; each failed probe leaves the content-error mark.
TEST(CWINDlcCheckerTest, ProbesByOpeningTheContentFile) {
    test_support::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const std::string folder = temp.Path().string();
    ASSERT_TRUE(kvtools::WriteWholeFile(folder + "/00475J.bin", Bytes(77, 1)));
    ASSERT_TRUE(kvtools::WriteWholeFile(folder + "/empty.bin", Bytes()));
    // A folder is there under its path but cannot be read as a file, so a plain test for existence
    // would give the wrong answer.
    std::filesystem::create_directory(folder + "/RES");
    const struct {
        const char* what;
        std::string path;
        bool exists;
        uint64_t size;
    } cases[] = {
        {"a content file", folder + "/00475J.bin", true, 77},
        {"an empty content file", folder + "/empty.bin", true, 0},
        {"a missing file", folder + "/00476J.bin", false, 0},
        {"a folder", folder + "/RES", false, 0},
        {"no path", "", false, 0},
    };
    for (const auto& c : cases) {
        // A new checker for each case keeps the error mark of one failure from showing up in the
        // next.
        CWINDlcChecker checker;
        checker.SetPath(c.path);
        EXPECT_EQ(checker.Exists(), c.exists) << c.what;
        EXPECT_EQ(checker.GetSize(), c.size) << c.what;
        // The mark is the exact opposite of existence. The empty file shows why the size cannot
        // stand in for it: it exists, has size 0 and leaves no mark.
        EXPECT_EQ(checker.HasContentError(), !c.exists) << c.what;
    }
}

}  // namespace
