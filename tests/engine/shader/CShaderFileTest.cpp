/*
 * Checks that compiled shader files are read, validated and queried correctly. Samples are written
 * to bytes and read back; the refusal tests damage or shorten such bytes and expect a null file.
 * ReadBytes needs only the first part, which holds the header, tables and names, while LoadBytes
 * also takes the bytecode behind it. Tests that look for leaks compare the allocator's block count
 * from before the read with the count after the release or the refusal.
 */
#include "engine/shader/CShaderFile.h"

#include "tools/lib/ShaderFileSamples.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using plume::CShaderFile;

// Gives the expected bytes the same vector type as the actual ones. The call's parentheses also
// keep the commas of the list from splitting the arguments of the EXPECT macros.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list) { return std::vector<uint8_t>(list); }

class ShaderFileTest : public ::testing::Test {
protected:
    plume::IMemoryAllocator* Allocator() { return m_system.allocator(); }

    // Succeeds even when the bytecode behind the first part is cut short, which
    // ShortBytecodeReleasesEverything relies on.
    CShaderFile* ReadBytes(const std::vector<uint8_t>& bytes) {
        return CShaderFile::ReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), Allocator());
    }
    // Both allocator parameters receive the same allocator, so one block count covers everything
    // the load allocates.
    CShaderFile* LoadBytes(const std::vector<uint8_t>& bytes) {
        return CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), Allocator(),
                                           Allocator());
    }

    test_support::ScopedEngineSystem m_system;
};

// Overwrites sizeof(T) bytes at a byte offset. The copy goes through memcpy because the offset
// need not be aligned for T. A failed ASSERT leaves only this helper: nothing is written, the test
// is marked as failed, and the caller carries on.
template <class T>
void Poke(std::vector<uint8_t>& bytes, uint32_t at, T value) {
    ASSERT_LE(at + sizeof(T), bytes.size());
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

TEST_F(ShaderFileTest, WrittenFixtureLoadsWithEveryTable) {
    const auto bytes = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    const int32_t blocksBefore = Allocator()->GetUsedBlockCount();
    CShaderFile* file = LoadBytes(bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetRefCount(), 1);
    EXPECT_STREQ(file->GetName(), "fixture");
    EXPECT_EQ(file->GetPassCount(), 2u);
    EXPECT_EQ(file->GetSharedMask(), 0x21u);
    EXPECT_EQ(file->GetSelectorCount(plume::SHADER_SELECTOR_B), 2u);
    EXPECT_EQ(file->SelectorB(1), 0x20u);
    EXPECT_EQ(file->SelectorD(0).value, 0x3313u);
    EXPECT_EQ(file->Variation(1)[2], 7);
    // Two passes times the choices of selector B (2), selector D (3) and the variations (2) make
    // 24 entries.
    EXPECT_EQ(file->GetTechniqueEntryCount(), 2u * 2u * 3u * 2u);

    // The last argument picks the second variation, which steps over the two passes of the first.
    // The result is table index 2, and entry[1] below is index 3, the second pass of the same
    // technique.
    const auto* entry = file->TechniqueEntry(0, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(entry, nullptr);
    const auto* table = file->SamplerTable(*entry);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 2);
    EXPECT_STREQ(file->NameAt(file->SamplerEntries(table)[1].nameOffset), "sStage1");
    EXPECT_EQ(file->SamplerEntries(table)[1].secondCode, 17);
    const auto* second = file->SamplerTable(entry[1]);
    ASSERT_NE(second, nullptr);
    // The two counts are independent: a table whose first list is empty still exists and can have
    // entries in its second list.
    EXPECT_EQ(second->count, 0);
    EXPECT_EQ(second->secondCount, 1);

    ASSERT_EQ(file->GetDeclarationCount(), 1u);
    EXPECT_EQ(file->Declaration(0).typeKey, 7u);
    EXPECT_EQ(file->Declaration(0).n, 1u);
    EXPECT_STREQ(file->DeclarationTypeName(0), "Tint");

    uint32_t size = 0;
    const uint8_t* program = file->ProgramBytes(true, 1, &size);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(program, program + size), Bytes({0xD0, 0xD1, 0xD2, 0xD3}));
    program = file->ProgramBytes(false, 0, &size);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(program, program + size), Bytes({0xA0, 0xA1, 0xA2}));
    // The sample has two vertex programs, so 2 is the first index past the end.
    EXPECT_EQ(file->ProgramBytes(false, 2, &size), nullptr);

    file->ReleaseBytecode();
    // Releasing the bytecode leaves the file object usable; the remaining blocks go with the final
    // Release, which the block count then confirms.
    EXPECT_EQ(file->ProgramBytes(false, 0, &size), nullptr);
    file->Release();
    EXPECT_EQ(Allocator()->GetUsedBlockCount(), blocksBefore);
}

TEST_F(ShaderFileTest, ReadKeepsOnlyTheFirstPartAndTheInlineName) {
    const auto bytes = kvtools::WriteShaderFile(kvtools::MinimalShaderSample());
    CShaderFile* file = ReadBytes(bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->GetName(), "minimal");
    // The buffer held the complete file, yet this way of reading leaves the programs out, so a
    // program lookup has nothing to return.
    EXPECT_FALSE(file->HasBytecode());
    uint32_t size = 0;
    EXPECT_EQ(file->ProgramBytes(false, 0, &size), nullptr);
    file->Release();
}

TEST_F(ShaderFileTest, BytecodeLeftInTheFileIsReadAtFirstPartSizePlusOffset) {
    auto bytes = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    const uint32_t firstPart = kvtools::HeaderOf(bytes).firstPartSize;
    std::vector<uint64_t> positions;
    // Stands in for positioned reads from an open file and records each position. It captures the
    // byte vector by reference, so shrinking the vector later shortens the file it simulates. A
    // range that passes the end yields 0 bytes.
    auto fileSource = [&](uint64_t position, void* buffer, uint32_t length) -> uint32_t {
        positions.push_back(position);
        if (position + length > bytes.size())
            return 0;
        std::memcpy(buffer, bytes.data() + position, length);
        return length;
    };
    uint32_t at = 0;
    // Stands in for a sequential stream: the position is carried between calls, and a request
    // beyond the end is cut to what is left, so the reader sees a short count.
    auto source = [&](void* buffer, uint32_t length) -> uint32_t {
        const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(bytes.size()) - at);
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
    };
    CShaderFile* file = CShaderFile::ReadKeepingBytecode(source, fileSource, Allocator(), Allocator());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->KeepsBytecodeInFile());
    uint32_t size = 0;
    const uint8_t* program = file->ProgramBytes(true, 2, &size);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(size, 1u);
    EXPECT_EQ(program[0], 0xE0);
    // One recorded position means that opening the file made no positioned read and that the
    // program was fetched in a single one.
    ASSERT_EQ(positions.size(), 1u);
    // Vertex programs 3 + 1 bytes, then pixel programs 2 + 4 bytes before pixel program 2.
    EXPECT_EQ(positions[0], uint64_t{firstPart} + 10);
    // A short read gives no program.
    bytes.resize(firstPart + 10);
    // The file now ends exactly where pixel program 2 starts, so its single byte is out of reach.
    // A null result also shows that the program is fetched again and not answered from the earlier
    // read.
    EXPECT_EQ(file->ProgramBytes(true, 2, &size), nullptr);
    file->Release();
}

TEST_F(ShaderFileTest, ShortBytecodeReleasesEverything) {
    auto bytes = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    // The header keeps its old sizes, so it promises one more byte than the buffer holds.
    bytes.pop_back();
    const int32_t blocksBefore = Allocator()->GetUsedBlockCount();
    EXPECT_EQ(LoadBytes(bytes), nullptr);
    // Whatever was allocated before the shortage was noticed must have been given back.
    EXPECT_EQ(Allocator()->GetUsedBlockCount(), blocksBefore);
    EXPECT_NE(ReadBytes(bytes), nullptr);  // the first part alone is whole
}

// The smallest first part the acceptance rule takes: the header and one byte, with the single technique
// entry placed in the uninterpreted header bytes.
std::vector<uint8_t> FirstPartOf185() {
    std::vector<uint8_t> bytes(185, 0);
    plume::S_SHADER_FILE_HEADER header{};
    header.magic = plume::SHADER_FILE_MAGIC;
    header.version = plume::SHADER_FILE_VERSION;
    // The selector counts stay zero, and an empty selector counts as one choice, so one pass gives
    // exactly one technique entry. It occupies bytes 164 to 171, inside the 184-byte header.
    header.passesPerTechnique = 1;
    header.techniqueOffset = 164;
    header.firstPartSize = 185;
    header.totalSize = 185;
    // Read as a technique entry, these are two 16-bit values of -1, meaning no vertex and no pixel
    // program, and a sampler table offset of 0, meaning no table.
    const uint8_t noPrograms[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    std::memcpy(header.reserved164, noPrograms, sizeof(noPrograms));
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

TEST_F(ShaderFileTest, FirstPartOf185IsAcceptedAnd184Refused) {
    auto bytes = FirstPartOf185();
    CShaderFile* file = ReadBytes(bytes);
    ASSERT_NE(file, nullptr);
    const auto* entry = file->TechniqueEntry(0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->vertexShader, -1);
    EXPECT_EQ(file->SamplerTable(*entry), nullptr);
    file->Release();

    auto header = kvtools::HeaderOf(bytes);
    // Both sizes shrink together and the buffer loses its last byte below, so the sizes still
    // agree and the minimum length is what refuses the file.
    header.firstPartSize = 184;
    header.totalSize = 184;
    kvtools::StoreHeader(&bytes, header);
    bytes.pop_back();
    EXPECT_EQ(ReadBytes(bytes), nullptr);
}

// A first part of 185 bytes whose technique table lies after the header cannot hold a pass: it loads, and
// every pass lookup is refused.
TEST_F(ShaderFileTest, FirstPartOf185WithoutPassesLoadsAndHasNoTechniqueEntry) {
    std::vector<uint8_t> bytes(185, 0);
    plume::S_SHADER_FILE_HEADER header{};
    header.magic = plume::SHADER_FILE_MAGIC;
    header.version = plume::SHADER_FILE_VERSION;
    // Only one byte follows this offset, too little for an 8-byte entry. That is acceptable
    // because zero passes make the table empty.
    header.techniqueOffset = 184;
    header.firstPartSize = 185;
    header.totalSize = 185;
    std::memcpy(bytes.data(), &header, sizeof(header));
    CShaderFile* file = ReadBytes(bytes);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetPassCount(), 0u);
    EXPECT_EQ(file->GetTechniqueEntryCount(), 0u);
    EXPECT_EQ(file->TechniqueEntry(0, 0, 0, 0, 0, 0, 0), nullptr);
    file->Release();
}

// One row of the header test: an edit applied to a decoded copy of a good header, and whether a
// file with that header must load.
struct HeaderCase {
    const char* what;
    std::function<void(plume::S_SHADER_FILE_HEADER&)> damage;
    bool accepted;
};

TEST_F(ShaderFileTest, AcceptanceRulesRefuseEachBadHeader) {
    const auto good = kvtools::WriteShaderFile(kvtools::MinimalShaderSample());
    // The unchanged row is the control: it shows that decoding and storing the header does not
    // itself cause a refusal. Rows that alter the first part size recompute the total, so the sum
    // rule is not what refuses them. The three target kind rows belong together: bit 35 is refused
    // for kind 1 only, since kind 1 with bit 34 and kind 2 with bit 35 both load.
    const std::vector<HeaderCase> cases = {
        {"unchanged", [](auto&) {}, true},
        {"version 7111", [](auto& h) { std::memcpy(&h.version, "7111", 4); }, false},
        {"magic LHSQ", [](auto& h) { std::memcpy(&h.magic, "LHSQ", 4); }, false},
        {"total one more", [](auto& h) { h.totalSize += 1; }, false},
        {"sum wraps in 32 bits",
         [](auto& h) {
             h.bytecodeSize = 0xFFFFFFFFu - h.firstPartSize + 1 + h.bytecodeSize;
         },
         false},
        {"first part above the limit",
         [](auto& h) {
             h.firstPartSize = 0x7FFFFFFFu + 185u;
             h.totalSize = h.firstPartSize + h.bytecodeSize;
         },
         false},
        {"target kind 1 with bit 35", [](auto& h) { h.targetKind = 1; h.sharedMask = 1ull << 35; }, false},
        {"target kind 1 without bit 35", [](auto& h) { h.targetKind = 1; h.sharedMask = 1ull << 34; }, true},
        {"target kind 2 with bit 35", [](auto& h) { h.targetKind = 2; h.sharedMask = 1ull << 35; }, true},
        {"no passes (refused where a pass is looked up)", [](auto& h) { h.passesPerTechnique = 0; }, true},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        auto header = kvtools::HeaderOf(bytes);
        c.damage(header);
        kvtools::StoreHeader(&bytes, header);
        CShaderFile* file = LoadBytes(bytes);
        EXPECT_EQ(file != nullptr, c.accepted) << c.what;
        if (file != nullptr)
            file->Release();
    }
}

TEST_F(ShaderFileTest, TruncatedFilesAreRefused) {
    const auto good = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    const uint32_t firstPart = kvtools::HeaderOf(good).firstPartSize;
    // The first three lengths cut into the header, 184 leaves the header with nothing after it,
    // and the last one lacks a single byte of the first part.
    for (uint32_t length : {0u, 100u, 183u, 184u, firstPart - 1}) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + length);
        EXPECT_EQ(ReadBytes(bytes), nullptr) << length;
    }
}

// Each damaged field points a table or a name outside the file, or names a program that is not there.
TEST_F(ShaderFileTest, OffsetsCountsAndSizesAreCheckedAgainstTheFile) {
    const auto good = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    const auto header = kvtools::HeaderOf(good);
    // The first offset that no longer belongs to the first part; the cases below place tables and
    // names at it, just before it or beyond it.
    const uint32_t end = header.firstPartSize;
    plume::S_SHADER_TECHNIQUE_ENTRY entry0;
    std::memcpy(&entry0, good.data() + header.techniqueOffset, sizeof(entry0));
    const uint32_t samplerTable = entry0.samplerTableOffset;
    uint32_t declarationAt;
    std::memcpy(&declarationAt, good.data() + header.declarationTableOffset, 4);
    // The table stores offsets relative to its own start, so the table's position is added to get
    // a position in the file: a table at 400 that stores 16 would put the declaration at 416.
    declarationAt += header.declarationTableOffset;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Plain numbers are positions of header fields; the other positions are derived from the good
    // file. The values are chosen to break a specific calculation. Selector B has two 4-byte
    // records, so a table at end - 4 has room for only one. A count of 0x40000001 times 4 wraps to
    // 4 in 32 bits and would look harmless unless the size is computed more widely. For program
    // indices, -1 means none, so -2 is the first negative value to refuse, and 2 is one past the
    // last vertex program.
    const std::vector<Case> cases = {
        {"name offset at the end", [&](auto& b) { Poke<uint32_t>(b, 116, end); }},
        {"selector B table past the end", [&](auto& b) { Poke<uint32_t>(b, 124, end - 4); }},
        {"selector B count huge", [&](auto& b) { Poke<uint32_t>(b, 76, 0x40000001u); }},
        {"selector E count without a table", [&](auto& b) { Poke<uint32_t>(b, 88, 1); Poke<uint32_t>(b, 136, end); }},
        {"variation size huge", [&](auto& b) { Poke<uint32_t>(b, 100, 0x80000000u); }},
        {"technique table past the end", [&](auto& b) { Poke<uint32_t>(b, 148, end - 8); }},
        {"technique names vertex program 2", [&](auto& b) { Poke<int16_t>(b, header.techniqueOffset, 2); }},
        {"technique names pixel program -2", [&](auto& b) { Poke<int16_t>(b, header.techniqueOffset + 2, -2); }},
        {"sampler table past the end", [&](auto& b) { Poke<uint32_t>(b, header.techniqueOffset + 4, end - 2); }},
        {"sampler count too big", [&](auto& b) { Poke<uint16_t>(b, samplerTable, 0xFFFF); }},
        {"sampler name outside", [&](auto& b) { Poke<uint32_t>(b, samplerTable + 4 + 8, end + 10); }},
        {"vertex program past the bytecode",
         [&](auto& b) { Poke<uint32_t>(b, header.vertexTableOffset + 4, header.bytecodeSize + 1); }},
        {"pixel program offset wraps",
         [&](auto& b) { Poke<uint32_t>(b, header.pixelTableOffset, 0xFFFFFFFFu); }},
        {"vertex table outside", [&](auto& b) { Poke<uint32_t>(b, 152, end); }},
        {"declaration table outside", [&](auto& b) { Poke<uint32_t>(b, 160, end - 2); }},
        {"declaration offset outside", [&](auto& b) { Poke<uint32_t>(b, header.declarationTableOffset, end); }},
        {"declaration item count huge", [&](auto& b) { Poke<uint32_t>(b, declarationAt + 8, 0x20000000u); }},
        {"first part ends inside the type name",
         [&](auto& b) {
             // Remove the final NUL of the last name by overwriting the padding and terminator.
             for (uint32_t i = declarationAt + 12 + 8; i < end; ++i)
                 b[i] = 'x';
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so its refusal comes from its own damage and not
        // from an earlier row's.
        auto bytes = good;
        c.damage(bytes);
        CShaderFile* file = LoadBytes(bytes);
        EXPECT_EQ(file, nullptr) << c.what;
        if (file != nullptr)
            file->Release();
    }
}

TEST_F(ShaderFileTest, InlineNameWithoutTerminatorIsRefused) {
    auto bytes = kvtools::WriteShaderFile(kvtools::MinimalShaderSample());
    auto header = kvtools::HeaderOf(bytes);
    // Filling the whole array leaves no NUL inside it, so a reader looking for the end of the name
    // would run on into the bytes that follow.
    std::memset(header.inlineName, 'n', sizeof(header.inlineName));
    kvtools::StoreHeader(&bytes, header);
    EXPECT_EQ(ReadBytes(bytes), nullptr);
}

TEST_F(ShaderFileTest, TechniqueIndexFollowsTheSelectionsAndPasses) {
    const auto bytes = kvtools::WriteShaderFile(kvtools::FullShaderSample());
    CShaderFile* file = ReadBytes(bytes);
    ASSERT_NE(file, nullptr);
    // P = 2, n(B) = 2, n(D) = 3, n(V) = 2, every other n = 1.
    EXPECT_EQ(file->TechniqueIndex(0, 0, 0, 0, 0, 0, 0), 0u);
    // One step of an argument is worth the number of passes times the choices of all later
    // selections. A variation step is 2, a D step 2 x 2 = 4 and a B step 2 x 2 x 3 = 12, so B 1, D
    // 2 and variation 1 give 12 + 8 + 2 = 22.
    EXPECT_EQ(file->TechniqueIndex(0, 0, 0, 0, 0, 0, 1), 2u);
    EXPECT_EQ(file->TechniqueIndex(0, 0, 0, 1, 0, 0, 0), 4u);
    EXPECT_EQ(file->TechniqueIndex(0, 1, 0, 0, 0, 0, 0), 12u);
    EXPECT_EQ(file->TechniqueIndex(0, 1, 0, 2, 0, 0, 1), 22u);
    const auto* base = file->TechniqueEntry(0, 0, 0, 0, 0, 0, 0);
    const auto* entry = file->TechniqueEntry(0, 1, 0, 2, 0, 0, 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry - base, 22);
    // The sample numbers its pixel programs by entry index modulo 3, so 1 and 2 here confirm that
    // the pointer reached entries 22 and 23.
    EXPECT_EQ(entry[0].pixelShader, 22 % 3);
    EXPECT_EQ(entry[1].pixelShader, 23 % 3);
    // Each of these is the first value out of range for one argument: B and the variations have
    // two choices, and the empty selector A accepts only 0.
    EXPECT_EQ(file->TechniqueEntry(0, 2, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(file->TechniqueEntry(1, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(file->TechniqueEntry(0, 0, 0, 0, 0, 0, 2), nullptr);
    file->Release();

    CShaderFile* minimal = ReadBytes(kvtools::WriteShaderFile(kvtools::MinimalShaderSample()));
    ASSERT_NE(minimal, nullptr);
    EXPECT_EQ(minimal->GetTechniqueEntryCount(), 1u);
    EXPECT_EQ(minimal->TechniqueIndex(0, 0, 0, 0, 0, 0, 0), 0u);
    minimal->Release();
}

// Codes 1 to 63 are their own index, and 128 to 135 map to the last eight indices by subtracting
// 72, so 128 gives 56 and 135 gives 63. The rows around these ranges, including 0, negative codes
// and 256, must give -1.
TEST(ShaderSamplerCode, IndexOfTheCodeTableOrRefused) {
    const struct {
        int32_t code;
        int32_t index;
    } cases[] = {{0, -1}, {1, 1}, {8, 8}, {9, 9}, {63, 63}, {64, -1}, {127, -1}, {128, 56}, {135, 63},
                 {136, -1}, {-1, -1}, {-32768, -1}, {256, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CShaderFile::SamplerCodeIndex(c.code), c.index) << c.code;
}

}  // namespace
