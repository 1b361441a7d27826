/*
 * Builds small packs of three sub-blobs in six table layouts and checks that each is found, sized
 * and bounds-checked. The first tests attach a pack to bytes in memory; the fixture writes packs
 * into a real archive, where a pack is loaded whole or by its table alone and then reads its
 * sub-blobs on demand. Damaged entries are made by overwriting table bytes at known offsets, so
 * those tests depend on the exact layout MakePack produces.
 */
#include "data/ArchiveMemory.h"
#include "data/CResourcePack.h"
#include "data/ResourceArchive.h"
#include "support/TempFolder.h"
#include "tools/lib/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<std::string> SUB_BLOBS = {"alpha", "be", "gamma-ray"};

// Writes the four bytes by shifting, so the result does not depend on the byte order of the
// machine.
void PutWord(Bytes& out, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * (bigEndian ? 3 - i : i))));
}

// A pack of SUB_BLOBS in the given layout.
Bytes MakePack(int layout) {
    // Layouts 3 to 5 repeat 0 to 2 in big-endian. Within each three, the first has a count word
    // and offset and size pairs, the second a count word and offsets only, the third pairs without
    // a count word.
    const bool bigEndian = layout >= 3;
    const bool countWord = layout % 3 != 2;
    const uint32_t words = layout % 3 == 1 ? 1 : 2;
    const auto count = static_cast<uint32_t>(SUB_BLOBS.size());
    // Offsets count from the start of the pack, so the first sub-blob begins right after the
    // table: 4 * (1 + 2 * 3) = 28 for layout 0, 16 for layout 1 and 24 for layout 2.
    uint32_t offset = 4 * ((countWord ? 1 : 0) + words * count);
    Bytes pack;
    if (countWord)
        PutWord(pack, count, bigEndian);
    for (const auto& blob : SUB_BLOBS) {
        PutWord(pack, offset, bigEndian);
        if (words == 2)
            PutWord(pack, static_cast<uint32_t>(blob.size()), bigEndian);
        offset += static_cast<uint32_t>(blob.size());
    }
    for (const auto& blob : SUB_BLOBS)
        pack.insert(pack.end(), blob.begin(), blob.end());
    return pack;
}

// Takes the length from SUB_BLOBS, not from the pack, because layouts without size words report 0.
std::string SubBlobText(const CResourcePack& pack, uint32_t i) {
    const uint8_t* blob = pack.GetSubBlob(i);
    return blob == nullptr ? std::string("<null>") : std::string(reinterpret_cast<const char*>(blob), SUB_BLOBS[i].size());
}

TEST(CResourcePackTest, EveryLayoutFindsItsSubBlobs) {
    for (int layout = 0; layout <= 5; ++layout) {
        const Bytes bytes = MakePack(layout);
        CResourcePack pack;
        ASSERT_TRUE(pack.Attach(layout, bytes.data(), bytes.size())) << layout;
        EXPECT_EQ(pack.IsBigEndian(), layout >= 3);
        if (layout % 3 != 2) {
            EXPECT_EQ(pack.GetCount(), 3u) << layout;
        }
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(SubBlobText(pack, i), SUB_BLOBS[i]) << "layout " << layout << " blob " << i;
            EXPECT_EQ(pack.GetSubBlobSize(i), layout % 3 == 1 ? 0u : SUB_BLOBS[i].size()) << layout;
        }
        if (layout % 3 != 2) {
            EXPECT_EQ(pack.GetSubBlob(3), nullptr) << "past the count, layout " << layout;
        }
    }
    CResourcePack pack;
    const Bytes bytes = MakePack(0);
    EXPECT_FALSE(pack.Attach(6, bytes.data(), bytes.size()));
    EXPECT_FALSE(pack.Attach(0, nullptr, 0));
}

TEST(CResourcePackTest, DamagedTablesGiveNullSubBlobs) {
    Bytes bytes = MakePack(4);  // big-endian, one word per entry
    // The lowest byte of the big-endian count. The pack is only 32 bytes long, so the offset word
    // of entry 10, at 4 + 10 * 4 = 44, lies outside it.
    bytes[3] = 200;             // count 200: the table runs past the blob
    CResourcePack pack;
    ASSERT_TRUE(pack.Attach(4, bytes.data(), bytes.size()));
    EXPECT_EQ(pack.GetCount(), 200u);
    EXPECT_EQ(SubBlobText(pack, 0), "alpha");
    EXPECT_EQ(pack.GetSubBlob(10), nullptr);
    EXPECT_EQ(pack.GetSubBlob(199), nullptr);
    // The pack is not attached again, yet it sees the change: it reads the caller's bytes in
    // place, so they must outlive it.
    bytes[4] = 0x7F;  // offset of entry 0 far past the blob
    EXPECT_EQ(pack.GetSubBlob(0), nullptr);
    EXPECT_TRUE(pack.Attach(0, bytes.data(), 2));  // too short for even a count word
    EXPECT_EQ(pack.GetCount(), 0u);
    EXPECT_EQ(pack.GetSubBlob(0), nullptr);
}

void SetWord(Bytes& bytes, size_t at, uint32_t value, bool bigEndian) {
    Bytes word;
    PutWord(word, value, bigEndian);
    std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

TEST(CResourcePackTest, SubBlobsMustLieInsideTheBlob) {
    // Entry 2 ("gamma-ray", 9 bytes) ends the 44-byte blob; its offset and size words are rewritten.
    struct Case {
        const char* name;
        uint32_t offset;
        uint32_t size;
        bool inside;
    };
    // Offsets are those of layout 0. An empty sub-blob may sit at 43 but not at 44, as the offset
    // itself must lie inside the blob. In the wrapping row 35 + 0xFFFFFFF0 comes to 19 in 32 bits,
    // which a plain check of the sum against 44 would let through.
    const Case cases[] = {
        {"ends at the blob's end", 35, 9, true},
        {"empty, at the last byte", 43, 0, true},
        {"one byte past the end", 35, 10, false},
        {"last byte, two long", 43, 2, false},
        {"size wraps the offset around", 35, 0xFFFFFFF0u, false},
        {"offset at the end", 44, 0, false},
    };
    for (int layout : {0, 5}) {  // count word little-endian; no count word big-endian
        const bool bigEndian = layout >= 3;
        // Entry 2 follows two entries of 8 bytes each, so it starts at 20 after a count word and
        // at 16 without one.
        const size_t entry = layout == 0 ? 4 + 2 * 8 : 2 * 8;
        for (const Case& c : cases) {
            Bytes bytes = MakePack(layout);
            ASSERT_EQ(bytes.size(), layout == 0 ? 44u : 40u);
            const uint32_t shift = layout == 0 ? 0 : 4;  // layout 5 has no count word before the table
            // For layout 5 every position moves down by 4: 35 becomes 31, and the end 44 becomes
            // 40.
            SetWord(bytes, entry, c.offset - shift, bigEndian);
            SetWord(bytes, entry + 4, c.size, bigEndian);
            CResourcePack pack;
            ASSERT_TRUE(pack.Attach(layout, bytes.data(), bytes.size()));
            EXPECT_EQ(pack.GetSubBlob(2) != nullptr, c.inside) << c.name << ", layout " << layout;
            EXPECT_EQ(pack.GetSubBlobSize(2), c.inside ? c.size : 0u) << c.name << ", layout " << layout;
            EXPECT_EQ(SubBlobText(pack, 1), "be") << c.name;  // the others are untouched
        }
    }
}

class CResourcePackArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.Path().empty());
        m_folder = m_temp.Path().string();
        kvtools::ArchiveWriter writer;
        writer.AddStored(20, MakePack(0));
        writer.AddStored(21, MakePack(4));
        writer.AddCompressed(22, MakePack(0), 4096);
        Bytes damaged = MakePack(0);
        // The low byte of the offset at 4 + 8 = 12; it turns 33 into 240 in a resource of 44
        // bytes.
        damaged[12] = 0xF0;  // entry 1's offset far past the resource
        writer.AddStored(23, damaged);
        Bytes tooLong = MakePack(0);
        tooLong[16] = 0xF0;  // entry 1's size runs far past the resource
        writer.AddStored(25, tooLong);
        // Number 24 is left out, and the test of an absent resource relies on that. The files must
        // be written before the archive is opened on their folder.
        ASSERT_TRUE(writer.WriteFiles(m_folder));
        ASSERT_TRUE(InitResourceArchive(m_folder));
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the archive is shut down while m_temp still
        // exists.
        ShutdownResourceArchive();
    }

    // A size of 0 leaves the length to the pack; the text is then cut to the known length of that
    // sub-blob.
    static std::string ReadSub(const CResourcePack& pack, uint32_t i, uint32_t size = 0) {
        void* blob = pack.ReadSubBlob(i, nullptr, size);
        if (blob == nullptr)
            return "<null>";
        std::string text(static_cast<const char*>(blob), size != 0 ? size : SUB_BLOBS[i].size());
        // The buffer belongs to the caller and goes back through the archive's own release
        // function, after the text has been copied out.
        FreeArchiveResource(blob);
        return text;
    }

    test_support::TempFolder m_temp;
    std::string m_folder;
};

TEST_F(CResourcePackArchiveTest, WholeAndHeaderOnlyLoads) {
    CResourcePack pack;
    ASSERT_TRUE(pack.LoadWhole(0, 20));
    EXPECT_EQ(pack.GetResourceIndex(), 20);
    EXPECT_EQ(SubBlobText(pack, 2), "gamma-ray");
    EXPECT_EQ(ReadSub(pack, 1), "be");

    // Reuses the pack that was loaded whole; from here each ReadSub has to fetch its bytes from
    // the archive.
    ASSERT_TRUE(pack.LoadHeader(0, 20, nullptr));
    EXPECT_TRUE(pack.IsHeaderOnly());
    EXPECT_EQ(pack.GetCount(), 3u);
    EXPECT_EQ(pack.GetSubBlob(0), nullptr);  // only the table is at hand
    EXPECT_EQ(ReadSub(pack, 0), "alpha");
    EXPECT_EQ(ReadSub(pack, 2, 5), "gamma");

    ASSERT_TRUE(pack.LoadHeader(4, 21, nullptr));  // big-endian, offsets only: a sub-blob runs to the end
    EXPECT_EQ(ReadSub(pack, 1, 2), "be");
    void* rest = pack.ReadSubBlob(1, nullptr, 0);
    ASSERT_NE(rest, nullptr);
    // Without size words the read cannot stop at the next entry, so it returns the 2 bytes of "be"
    // and the 9 of "gamma-ray".
    EXPECT_EQ(std::string(static_cast<const char*>(rest), 11), "begamma-ray");
    FreeArchiveResource(rest);

    pack.Release();
    EXPECT_EQ(pack.GetResourceIndex(), -1);
    EXPECT_EQ(pack.ReadSubBlob(0, nullptr, 0), nullptr);
}

TEST_F(CResourcePackArchiveTest, CompressedAndDamagedPacks) {
    CResourcePack pack;
    // A compressed resource is read whole only.
    EXPECT_FALSE(pack.LoadHeader(0, 22, nullptr));
    ASSERT_TRUE(pack.LoadWhole(0, 22));
    EXPECT_EQ(SubBlobText(pack, 1), "be");
    // The sub-blob is at hand in memory, but reading it separately from the archive fails, because
    // the resource is compressed.
    EXPECT_EQ(ReadSub(pack, 1), "<null>");

    ASSERT_TRUE(pack.LoadHeader(0, 23, nullptr));
    EXPECT_EQ(ReadSub(pack, 0), "alpha");
    EXPECT_EQ(ReadSub(pack, 1), "<null>");  // not read from 0 instead
    EXPECT_EQ(ReadSub(pack, 5), "<null>");
    EXPECT_FALSE(pack.LoadWhole(0, 24));    // absent
    EXPECT_FALSE(pack.LoadHeader(2, 20, nullptr));  // no count word: the table's length is unknown
}

TEST_F(CResourcePackArchiveTest, SubBlobSizeRunningPastTheResourceIsRefused) {
    CResourcePack pack;
    ASSERT_TRUE(pack.LoadHeader(0, 25, nullptr));
    // The table alone is enough to judge an entry: entry 1 claims 240 bytes from offset 33, so its
    // size reads as 0 while its neighbours stay usable.
    EXPECT_EQ(pack.GetSubBlobSize(0), 5u);
    EXPECT_EQ(pack.GetSubBlobSize(1), 0u);
    EXPECT_EQ(ReadSub(pack, 1), "<null>");
    EXPECT_EQ(ReadSub(pack, 2), "gamma-ray");
    // The whole load has to refuse the same entry as the header-only load did.
    ASSERT_TRUE(pack.LoadWhole(0, 25));
    EXPECT_EQ(pack.GetSubBlob(1), nullptr);
    EXPECT_EQ(pack.GetSubBlobSize(1), 0u);
    EXPECT_EQ(SubBlobText(pack, 2), "gamma-ray");
}

}  // namespace
