// Writes the seed corpus of the shader-bytecode fuzzer (fuzz/shader_bytecode/corpus): assembled
// programs with constant tables. Run on demand:
//   test_platform --gtest_also_run_disabled_tests --gtest_filter=FuzzSeeds.DISABLED_WriteShaderBytecodeSeeds
// with KV_FUZZ_SEED_DIR naming the corpus folder.
#include "ShaderAssembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::gfx::testing {
namespace {

// Checks for an empty program before opening the path, because "wb" would truncate a seed already
// there. The folder must exist, as fopen does not create it. A fatal check here leaves this
// function alone, so the caller still goes on to its next seed.
void WriteSeed(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_FALSE(bytes.empty()) << path;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    // A short write is a non-fatal failure, so control still reaches the fclose below.
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

TEST(FuzzSeeds, DISABLED_WriteShaderBytecodeSeeds) {
    const char* folder = std::getenv("KV_FUZZ_SEED_DIR");
    // Has to precede the string below, which must not be built from a null pointer.
    ASSERT_NE(folder, nullptr) << "set KV_FUZZ_SEED_DIR";
    const std::string base = folder;
    // The table entries follow the registers the code reads: the matrix takes c0 to c3, and the
    // two-element array starts at c4.
    WriteSeed(base + "/vs_matrix_and_array.bin",
              Assemble("vs_2_0\ndcl_position v0\ndcl_texcoord v1\ndp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\n"
                       "dp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\nmul oT0, v1, c4\n",
                       {{"mWVP", MOJOSHADER_SYMREGSET_FLOAT4, 0, 4, MOJOSHADER_SYMCLASS_MATRIX_COLUMNS, MOJOSHADER_SYMTYPE_FLOAT, 4, 4, 1},
                        {"vScale", MOJOSHADER_SYMREGSET_FLOAT4, 4, 2, MOJOSHADER_SYMCLASS_VECTOR, MOJOSHADER_SYMTYPE_FLOAT, 1, 4, 2},
                        {"bSpec", MOJOSHADER_SYMREGSET_BOOL, 0, 1, MOJOSHADER_SYMCLASS_SCALAR, MOJOSHADER_SYMTYPE_BOOL, 1, 1, 1}}));
    // Here the only constant sits at c3 instead of c0, beside a sampler entry for s0.
    WriteSeed(base + "/ps_texture_tint.bin",
              Assemble("ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmul r0, r0, c3\nmov oC0, r0\n",
                       {{"cTint", MOJOSHADER_SYMREGSET_FLOAT4, 3, 1, MOJOSHADER_SYMCLASS_VECTOR, MOJOSHADER_SYMTYPE_FLOAT, 1, 4, 1},
                        {"sLayer", MOJOSHADER_SYMREGSET_SAMPLER, 0, 1, MOJOSHADER_SYMCLASS_OBJECT, MOJOSHADER_SYMTYPE_SAMPLER2D, 1, 1, 1}}));
}

}  // namespace
}  // namespace platform::gfx::testing
