// Selector scoring: for each selector a table of records and keys with the record chosen and whether the
// choice counts as exact.
#include "engine/shader/CShaderFile.h"

#include "tools/lib/ShaderFileSamples.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plume::CShaderFile;

struct Expect {
    int32_t index;
    bool exact;
};

class SelectorTest : public ::testing::Test {
protected:
    // Writes a one-pass file with the described selector records and reads it back.
    CShaderFile* Make(kvtools::ShaderFileSpec spec) {
        spec.name = "selectors";
        spec.techniques.assign(spec.TechniqueEntryCount(), {-1, -1, -1});
        m_bytes = kvtools::WriteShaderFile(spec);
        CShaderFile* file = CShaderFile::ReadFromMemory(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()),
                                                        m_system.allocator());
        EXPECT_NE(file, nullptr);
        return file;
    }

    test_support::ScopedEngineSystem m_system;
    std::vector<uint8_t> m_bytes;
};

// `call` stores its exact flag in the caller's `exact`.
#define EXPECT_CHOICE(call, expected, label)            \
    do {                                                \
        exact = !(expected).exact;                      \
        EXPECT_EQ((call), (expected).index) << (label); \
        EXPECT_EQ(exact, (expected).exact) << (label);  \
    } while (0)

TEST_F(SelectorTest, EmptySelectorsAnswerMinusOne) {
    CShaderFile* file = Make({});
    ASSERT_NE(file, nullptr);
    bool exact = true;
    EXPECT_EQ(file->SearchSelectorA({}, &exact), -1);
    EXPECT_EQ(file->SearchSelectorB(0, &exact), -1);
    EXPECT_EQ(file->SearchSelectorC({}, &exact), -1);
    EXPECT_EQ(file->SearchSelectorD({}, &exact), -1);
    EXPECT_EQ(file->SearchSelectorE({}, &exact), -1);
    EXPECT_EQ(file->SearchSelectorF(0, &exact), -1);
    file->Release();
}

TEST_F(SelectorTest, SelectorBTakesTheSmallestSignedXorDistance) {
    const struct {
        std::vector<uint32_t> records;
        uint32_t key;
        Expect expected;
    } cases[] = {
        {{0x10, 0x20, 0x30}, 0x20, {1, true}},
        {{0x10, 0x20, 0x30}, 0x21, {1, false}},
        {{0x05, 0x03, 0x03}, 0x01, {1, false}},       // equal distances: the earlier record
        {{0x10, 0x20}, 0x100020, {1, true}},          // the key is masked with 0xF1FF1
        {{0x10, 0x80000000u}, 0x20, {1, false}},      // a negative distance counts as smaller
    };
    for (const auto& c : cases) {
        kvtools::ShaderFileSpec spec;
        spec.selectorB = c.records;
        CShaderFile* file = Make(spec);
        ASSERT_NE(file, nullptr);
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorB(c.key, &exact), c.expected, c.key);
        file->Release();
    }
}

uint32_t F(int8_t a, int8_t b, int8_t c, uint8_t d = 0) {
    return uint32_t{static_cast<uint8_t>(a)} | uint32_t{static_cast<uint8_t>(b)} << 8 |
           uint32_t{static_cast<uint8_t>(c)} << 16 | uint32_t{d} << 24;
}

TEST_F(SelectorTest, SelectorFWeighsSignedBytes) {
    kvtools::ShaderFileSpec spec;
    spec.selectorF = {F(1, 0, 0), F(0, 2, 0), F(0, 0, -3), F(-1, 0, 0)};
    CShaderFile* file = Make(spec);
    ASSERT_NE(file, nullptr);
    const struct {
        uint32_t key;
        Expect expected;
    } cases[] = {
        {F(0, 0, 0), {2, false}},        // 65536, 512, 3, 65536
        {F(0, 2, 0), {1, true}},
        {F(0, 2, 0, 0x7F), {1, true}},   // the fourth byte is not compared
        {F(-1, 0, 0), {3, true}},
        {F(-2, 0, -3), {3, false}},      // 65536 + 3 against 131072, ...
    };
    for (const auto& c : cases) {
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorF(c.key, &exact), c.expected, c.key);
    }
    file->Release();
}

TEST_F(SelectorTest, SelectorDAllowsNibblesItsFlagsPermit) {
    const struct {
        std::vector<plume::S_SHADER_SELECTOR_D> records;
        plume::S_SHADER_SELECTOR_D key;
        Expect expected;
    } cases[] = {
        {{{0, 0x3313}, {0xF, 0x0013}}, {0, 0x3313}, {0, true}},
        // 0x10 left over scores 64 against 1 + 4 x 0x3300.
        {{{0, 0x3313}, {0xF, 0x0013}}, {0, 0x3303}, {0, false}},
        // The allowance of nibble 1 clears the difference: adjusted d = 0 sets the exact flag.
        {{{0, 0x3313}, {0xF, 0x3313}}, {0, 0x3303}, {1, true}},
        // Key flag bits the record does not allow.
        {{{0, 0x3313}, {1, 0x3313}}, {1, 0x3313}, {1, true}},
    };
    int row = 0;
    for (const auto& c : cases) {
        kvtools::ShaderFileSpec spec;
        spec.selectorD = c.records;
        CShaderFile* file = Make(spec);
        ASSERT_NE(file, nullptr);
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorD(c.key, &exact), c.expected, row);
        file->Release();
        ++row;
    }
}

TEST_F(SelectorTest, SelectorCScoresEachRequestTerm) {
    kvtools::ShaderFileSpec spec;
    spec.selectorC = {
        {0, 0, 0, 0},     // 0: plain
        {1, 0, 0, 0},     // 1: any o
        {0x40, 0, 0, 0},  // 2: bits 6-7
        {4, 0, 0, 0},     // 3: r may be 0 while c is not
        {1, 0, 0, 1},     // 4: u 1
        {1, 0, 0, 2},     // 5: u 2
    };
    CShaderFile* file = Make(spec);
    ASSERT_NE(file, nullptr);
    const struct {
        plume::S_SHADER_SELECTOR_C_KEY key;
        Expect expected;
    } cases[] = {
        {{0, 0, 0, 0}, {0, true}},
        {{0, 2, 0, 0}, {1, false}},     // 8192 + |o - d| = 8194 against 8192
        {{0x40, 0, 0, 0}, {2, true}},
        {{0, 0, 1, 0}, {3, true}},      // record 0 scores 1 (c + r = 1)
        {{0, 0, 0, 2}, {5, true}},      // u < g costs (g - u) x 0x10000, u = 0 costs 0x1000000
        {{0, 0, 0, 3}, {5, false}},
    };
    int row = 0;
    for (const auto& c : cases) {
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorC(c.key, &exact), c.expected, row);
        ++row;
    }
    file->Release();
}

plume::S_SHADER_SELECTOR_A A(uint32_t flags, uint32_t k1 = 0, int32_t g = 0, int32_t s = 0) {
    plume::S_SHADER_SELECTOR_A record{};
    record.flags = flags;
    record.counts[0] = k1;
    record.g = g;
    record.s = s;
    return record;
}

TEST_F(SelectorTest, SelectorAPrefersZeroPrimaryScoreThenTheSmallestSecondary) {
    const struct {
        std::vector<plume::S_SHADER_SELECTOR_A> records;
        plume::S_SHADER_SELECTOR_A key;
        Expect expected;
    } cases[] = {
        {{A(0)}, A(0), {0, true}},
        // k1 below the wish costs 256 per light; above it 16 per light.
        {{A(0, 0), A(0, 4)}, A(0, 2), {1, false}},
        // A record flag that allows more lights moves the cost to the secondary score: t = 0.
        {{A(0, 0), A(0, 4), A(1, 4)}, A(0, 2), {2, true}},
        // Among t = 0 the smallest u wins.
        {{A(1, 4), A(1, 2)}, A(0, 2), {1, true}},
        // Fog technique 5 in a record is skipped unless 4 is asked for.
        {{A(0, 0, 3), A(0, 0, 5)}, A(0, 0, 1), {1, true}},
        // A shadow term that would lower the score makes the record lose.
        {{A(0x100, 0, 0, 9), A(0, 0, 0, 0)}, A(0, 0, 0, 4), {1, false}},
    };
    int row = 0;
    for (const auto& c : cases) {
        kvtools::ShaderFileSpec spec;
        spec.selectorA = c.records;
        CShaderFile* file = Make(spec);
        ASSERT_NE(file, nullptr);
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorA(c.key, &exact), c.expected, row);
        file->Release();
        ++row;
    }
}

plume::S_SHADER_SELECTOR_E E(uint32_t flags, uint32_t n, int16_t v = 0, int16_t x1 = 0, int16_t y1 = 0) {
    plume::S_SHADER_SELECTOR_E record{};
    record.flags = flags;
    record.n = n;
    record.v = v;
    record.pairs[0][0] = x1;
    record.pairs[0][1] = y1;
    return record;
}

TEST_F(SelectorTest, SelectorEMatchesLayerCountsValuesAndPairs) {
    const struct {
        std::vector<plume::S_SHADER_SELECTOR_E> records;
        plume::S_SHADER_SELECTOR_E key;
        Expect expected;
    } cases[] = {
        {{E(2, 0), E(2, 1), E(2, 2), E(2, 3)}, E(0, 2), {2, true}},
        {{E(2, 0), E(2, 1), E(2, 2), E(2, 3)}, E(0, 5), {3, false}},  // 32: not below 16
        {{E(3, 3)}, E(0, 2), {0, true}},                               // one more layer allowed: 1
        {{E(0, 2, 0, 1, 2)}, E(0, 2, 0, 1, 3), {0, false}},            // one pair unit: 16
        {{E(0, 2, 0, 1, 2), E(0, 2, 0, 1, 3)}, E(0, 2, 0, 1, 3), {1, true}},
        {{E(0, 1, 3)}, E(0, 1, 2), {0, true}},                         // v differs: 4
        {{E(2, 0), E(0, 3)}, E(0, 100), {1, false}},                   // huge counts compare 8 items at most
    };
    int row = 0;
    for (const auto& c : cases) {
        kvtools::ShaderFileSpec spec;
        spec.selectorE = c.records;
        CShaderFile* file = Make(spec);
        ASSERT_NE(file, nullptr);
        bool exact;
        EXPECT_CHOICE(file->SearchSelectorE(c.key, &exact), c.expected, row);
        file->Release();
        ++row;
    }
}

}  // namespace
