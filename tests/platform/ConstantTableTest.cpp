/*
 * Builds a constant table from an assembled program and checks which register writes its setters
 * send to a device that records them as text. The fixture creates the device first, then the
 * table, and empties the record before a test starts. Reading the record also clears it, so each
 * check sees just the calls made since the previous read. Handles looked up by name tie the two
 * together: the table turns a handle and a value into a register range and its floats.
 */
#include "ShaderAssembler.h"

#include "platform/gfx/ConstantTable.h"
#include "platform/gfx/RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::gfx::testing {
namespace {

// A program whose constant table holds one constant of each shape the engine's programs use; the
// registers it names need not be read by the code.
class ConstantTableTest : public ::testing::Test {
protected:
    // The registers are laid out without overlap, so a write that runs past its constant would
    // show up in the recorded count.
    void SetUp() override {
        device = RecordingDevice::Create(PresentParameters{});
        ASSERT_NE(device, nullptr);
        const auto code = Assemble("vs_2_0\ndcl_position v0\nmov oPos, v0\n",
                                   {
                                       // float4x4, column-major, trimmed by the compiler to 3 registers
                                       {"mTrimmed", MOJOSHADER_SYMREGSET_FLOAT4, 0, 3, MOJOSHADER_SYMCLASS_MATRIX_COLUMNS,
                                        MOJOSHADER_SYMTYPE_FLOAT, 4, 4, 1},
                                       // float4x3, row-major: four rows of three
                                       {"mRows", MOJOSHADER_SYMREGSET_FLOAT4, 4, 4, MOJOSHADER_SYMCLASS_MATRIX_ROWS,
                                        MOJOSHADER_SYMTYPE_FLOAT, 4, 3, 1},
                                       // float[4] with only its first 2 elements used
                                       {"fArray", MOJOSHADER_SYMREGSET_FLOAT4, 8, 2, MOJOSHADER_SYMCLASS_SCALAR,
                                        MOJOSHADER_SYMTYPE_FLOAT, 1, 1, 4},
                                       // float3
                                       {"vEye", MOJOSHADER_SYMREGSET_FLOAT4, 10, 1, MOJOSHADER_SYMCLASS_VECTOR,
                                        MOJOSHADER_SYMTYPE_FLOAT, 1, 3, 1},
                                       // float4[3]
                                       {"vArray", MOJOSHADER_SYMREGSET_FLOAT4, 11, 3, MOJOSHADER_SYMCLASS_VECTOR,
                                        MOJOSHADER_SYMTYPE_FLOAT, 1, 4, 3},
                                       // bool in a bool register, int in a float register
                                       {"bSpec", MOJOSHADER_SYMREGSET_BOOL, 2, 1, MOJOSHADER_SYMCLASS_SCALAR,
                                        MOJOSHADER_SYMTYPE_BOOL, 1, 1, 1},
                                       {"nCount", MOJOSHADER_SYMREGSET_FLOAT4, 14, 1, MOJOSHADER_SYMCLASS_SCALAR,
                                        MOJOSHADER_SYMTYPE_INT, 1, 1, 1},
                                   });
        ASSERT_FALSE(code.empty());
        ASSERT_EQ(GetShaderConstantTable(code.data(), code.size(), &table), D3D_OK);
        // The result is dropped on purpose: this empties the record, so calls made during set-up
        // can't show up in a test's expected list.
        device->Calls();
    }
    // Runs even when an assertion in SetUp ended it early, hence the null checks. Both objects are
    // released by hand because the fixture holds them as raw pointers.
    void TearDown() override {
        if (table) table->Release();
        if (device) device->Release();
    }
    // The first argument is the parent handle; 0 looks among the top-level constants. An unknown
    // name gives handle 0, which the setters refuse.
    ConstantHandle Handle(const char* name) { return table->GetConstantByName(0, name); }

    RecordingDevice* device = nullptr;
    IConstantTable* table = nullptr;
};

// Numbers the cells row by row from 1 to 16, so m[1][0] is 5 and m[3][3] is 16. With no two cells
// alike, a transposed, shifted or dropped value shows in the recorded call.
Matrix Counting() {
    Matrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(r * 4 + c + 1);
    return m;
}

TEST_F(ConstantTableTest, DescribesConstantsAndFindsThemByName) {
    EXPECT_EQ(table->GetConstantCount(), 7u);
    EXPECT_EQ(Handle("nothing"), 0u);
    ConstantDesc desc;
    // Passed by address and so open to change by the call, which is why it is set to 1 again
    // before the second query.
    uint32_t count = 1;
    ASSERT_EQ(table->GetConstantDesc(Handle("vArray"), &desc, &count), D3D_OK);
    EXPECT_STREQ(desc.name, "vArray");
    EXPECT_EQ(desc.registerIndex, 11u);
    EXPECT_EQ(desc.elements, 3u);
    count = 1;
    ASSERT_EQ(table->GetConstantDesc(table->GetConstantElement(Handle("vArray"), 2), &desc, &count), D3D_OK);
    // Element 2 of an array that starts at register 11, with one register an element: 11 + 2 = 13.
    EXPECT_EQ(desc.registerIndex, 13u);
    EXPECT_EQ(desc.registerCount, 1u);
    // Three elements have indices 0 to 2, so index 3 gives the same null handle as an unknown
    // name.
    EXPECT_EQ(table->GetConstantElement(Handle("vArray"), 3), 0u);
}

TEST_F(ConstantTableTest, SettersConvertToTheConstantsLayoutAndCutAtItsRegisters) {
    const Matrix m = Counting();
    // Four values for an array that declares 4 elements but holds 2 registers: 3.5 and 4.5 must
    // not be sent. The raw 12-byte case reads the first three from here as well.
    const float floats[4] = {1.5f, 2.5f, 3.5f, 4.5f};
    // The float3 constant must drop the 10 and send 0 in its place, while a float4 element takes
    // all four components.
    const Vector4 eye{7, 8, 9, 10};
    // One vector more than the constant has elements, so the last one, 13 to 16, must not reach
    // the device.
    const Vector4 vectors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    struct Case {
        const char* what;
        // Kept as a callable so that the setter runs inside the loop below, just before its own
        // record is read. The lambdas capture by reference and must not outlive this test's
        // locals.
        std::function<HResult()> set;
        // A float write reads as first register, register count, then four floats for each
        // register. The trimmed matrix thus sends 3 * 4 = 12 values, and its fourth column 4, 8,
        // 12, 16 is left out.
        std::vector<std::string> calls;
    } cases[] = {
        {"column-major matrix: one column a register, 3 registers kept",
         [&] { return table->SetMatrix(device, Handle("mTrimmed"), &m); },
         {"SetVertexShaderConstantF(0,3:1,5,9,13,2,6,10,14,3,7,11,15)"}},
        {"row-major 4x3: one row a register, w zero",
         [&] { return table->SetMatrix(device, Handle("mRows"), &m); },
         {"SetVertexShaderConstantF(4,4:1,2,3,0,5,6,7,0,9,10,11,0,13,14,15,0)"}},
        {"float array: one element a register, cut to the 2 registers",
         [&] { return table->SetFloatArray(device, Handle("fArray"), floats, 4); },
         {"SetVertexShaderConstantF(8,2:1.5,0,0,0,2.5,0,0,0)"}},
        {"float3 from a vector: three components",
         [&] { return table->SetVector(device, Handle("vEye"), &eye); },
         {"SetVertexShaderConstantF(10,1:7,8,9,0)"}},
        {"vector array: count cut to the 3 elements",
         [&] { return table->SetVectorArray(device, Handle("vArray"), vectors, 4); },
         {"SetVertexShaderConstantF(11,3:1,2,3,4,5,6,7,8,9,10,11,12)"}},
        {"one element of an array",
         [&] { return table->SetVector(device, table->GetConstantElement(Handle("vArray"), 1), &eye); },
         {"SetVertexShaderConstantF(12,1:7,8,9,10)"}},
        {"bool into a bool register",
         [&] { return table->SetBool(device, Handle("bSpec"), true); },
         {"SetVertexShaderConstantB(2,1)"}},
        {"int into a float register becomes a float",
         [&] { return table->SetInt(device, Handle("nCount"), 3); },
         {"SetVertexShaderConstantF(14,1:3,0,0,0)"}},
        {"raw value of a float3 (12 bytes)",
         [&] { return table->SetValue(device, Handle("vEye"), floats, 12); },
         {"SetVertexShaderConstantF(10,1:1.5,2.5,3.5,0)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(), D3D_OK) << c.what;
        // Compares the whole list, so an extra or split call fails as surely as a wrong value. The
        // read also clears the record for the next case.
        EXPECT_EQ(device->Calls(), c.calls) << c.what;
    }
}

// Covers the null handle, a number that belongs to no constant, and a valid handle with a null
// device.
TEST_F(ConstantTableTest, UnknownHandlesAreRefused) {
    EXPECT_EQ(table->SetFloat(device, 0, 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->SetFloat(device, 999, 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(table->SetFloat(nullptr, Handle("vEye"), 1.0f), D3DERR_INVALIDCALL);
    // A refusal must come before anything is sent: not one register write may have been recorded.
    EXPECT_TRUE(device->Calls().empty());
}

}  // namespace
}  // namespace platform::gfx::testing
