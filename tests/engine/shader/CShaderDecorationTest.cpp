/*
 * Checks how the declarations stored in a shader file become a chain of decoration objects:
 * measured, built into a buffer the caller owns, searched by type name, folded and destroyed. The
 * fixture writes a sample file with chosen declarations, reads it back through its own engine
 * system and releases the files on teardown. Measuring comes before building, because the buffer
 * is sized from the measured byte count.
 */
#include "engine/shader/CShaderDecoration.h"

#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterTable.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/LayoutShaderBuilder.h"
#include "tools/lib/ShaderFileSamples.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace plume;

class DecorationTest : public ::testing::Test {
protected:
    // The fixture keeps the returned file and releases it in TearDown, so tests must not. Growing
    // m_bytes moves the inner vectors but not their heap storage, so pointers into earlier files'
    // bytes stay valid. EXPECT is used because an ASSERT cannot return from a function with a
    // result; a null file is therefore still recorded and returned.
    CShaderFile* Make(std::vector<kvtools::ShaderFileSpec::Declaration> declarations) {
        auto spec = kvtools::MinimalShaderSample();
        spec.declarations = std::move(declarations);
        m_bytes.push_back(kvtools::WriteShaderFile(spec));
        CShaderFile* file = CShaderFile::ReadFromMemory(m_bytes.back().data(),
                                                        static_cast<uint32_t>(m_bytes.back().size()),
                                                        m_system.allocator());
        EXPECT_NE(file, nullptr);
        m_files.push_back(file);
        return file;
    }
    void TearDown() override {
        for (auto* file : m_files)
            if (file != nullptr)
                file->Release();
    }

    // Declared first and so destroyed last, after the containers below it.
    test_support::ScopedEngineSystem m_system;
    std::vector<std::vector<uint8_t>> m_bytes;
    std::vector<CShaderFile*> m_files;
};

kvtools::ShaderFileSpec::Declaration Unknown(uint32_t flags) {
    kvtools::ShaderFileSpec::Declaration declaration;
    declaration.typeKey = 9;
    declaration.flags = flags;
    declaration.typeName = "Glow";
    return declaration;
}

TEST_F(DecorationTest, ParameterTableDeclarationBecomesASharedTableValue) {
    CShaderFile* file = Make({Unknown(0), kvtools::LayoutParameterDeclaration()});
    uint32_t value = 0, bytes = 0;
    ASSERT_TRUE(MeasureShaderDecorations(*file, &value, &bytes));
    EXPECT_EQ(value, 1u);
    ASSERT_GT(bytes, 0u);
    // The element type provides the alignment and the + 1 rounds the size up: with 16-byte
    // elements, 40 bytes give 40 / 16 + 1 = 3 elements, or 48 bytes.
    std::vector<std::max_align_t> buffer(bytes / sizeof(std::max_align_t) + 1);
    CShaderDecoration* chain = nullptr;
    ASSERT_TRUE(BuildShaderDecorationChain(buffer.data(), bytes, *file, 0, nullptr, &chain));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->next, nullptr);  // the unknown optional declaration is skipped
    CShaderParameterTable* values[4] = {};
    ASSERT_EQ(CollectShaderDecorationValues(chain, values), 1u);
    EXPECT_EQ(values[0]->ParameterCount(), 7u);
    EXPECT_STREQ(values[0]->ParameterName(5), "cColA");
    EXPECT_EQ(values[0]->PixelSlotCount(), 2u);
    EXPECT_EQ(FindShaderDecoration(chain, "ParameterTable"), chain);
    EXPECT_EQ(FindShaderDecoration(chain, "Glow"), nullptr);
    EXPECT_EQ(FoldShaderDecorations(chain, 42), 42u);
    DestroyShaderDecorationChain(chain);

    // Too little room refuses the chain.
    EXPECT_FALSE(BuildShaderDecorationChain(buffer.data(), bytes - 16, *file, 0, nullptr, &chain));
    // The variable still held the destroyed chain's address, so a refused build must overwrite it
    // with null.
    EXPECT_EQ(chain, nullptr);
}

TEST_F(DecorationTest, RequiredUnknownOrDamagedDeclarationsAreRefused) {
    // Starting at 7 shows that the zeros expected below are really written.
    uint32_t value = 7, bytes = 7;
    EXPECT_FALSE(MeasureShaderDecorations(*Make({Unknown(2)}), &value, &bytes));
    CShaderFile* optional = Make({Unknown(0)});
    ASSERT_TRUE(MeasureShaderDecorations(*optional, &value, &bytes));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(bytes, 0u);
    CShaderDecoration* chain = nullptr;
    // A file with nothing to decorate measures as zero, yet building from it is a refusal and not
    // an empty chain.
    EXPECT_FALSE(BuildShaderDecorationChain(nullptr, 0, *optional, 0, nullptr, &chain));

    // A parameter whose name lies outside the file, and one of an unknown type.
    auto outside = kvtools::LayoutParameterDeclaration();
    const uint32_t far = 0x100000;
    std::memcpy(outside.items.data() + 4, &far, 4);
    EXPECT_FALSE(MeasureShaderDecorations(*Make({outside}), &value, &bytes));
    auto badType = kvtools::LayoutParameterDeclaration();
    badType.items[1] = 9;
    EXPECT_FALSE(MeasureShaderDecorations(*Make({badType}), &value, &bytes));
}

}  // namespace
