/*
 * Checks how a shader parameter table stores values, tracks what changed and sends it to a target.
 * The fixture builds one table from a six-entry description, attaches float memory for the array
 * and the matrix, and fills bindings from fake vertex and pixel constant tables. A value travels
 * from a setter to the dirty mask, and an upload sends it only if a bound shader also makes it
 * active. The recording target turns uploads into text, and Take hands over what has gathered.
 * Several tests therefore bind, upload once and discard the result before the step they check.
 */
#include "engine/shader/CShaderParameterTable.h"

#include "engine/shader/CShaderConstantBinding.h"
#include "ShaderConstantFakes.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace plume;
using shader_fakes::FakeConstantTable;
using shader_fakes::RecordingTarget;

// These values index kEntries and also serve as bit numbers in the dirty, active and file masks,
// so both lists must keep the same order.
enum : uint32_t { SCALE, ARRAY, COUNT, FLAG, VIEW, TINT, PARAMETER_COUNT };

// The second field is a side mask, where 1 is vertex, 2 is pixel and 3 is both. The last field is
// the element count, 0 for a parameter that is not an array.
const S_SHADER_PARAM_DESC kEntries[] = {
    {"fScale", 3, SHADER_PARAM_FLOAT, 0},    // both sides
    {"vArr", 1, SHADER_PARAM_FLOAT4, 10},    // vertex
    {"nCount", 2, SHADER_PARAM_INT, 0},      // pixel
    {"bOn", 2, SHADER_PARAM_BOOL, 0},        // pixel
    {"mView", 1, SHADER_PARAM_MATRIX, 0},    // vertex
    {"cTint", 2, SHADER_PARAM_FLOAT4, 0},    // pixel
};
const S_SHADER_PARAM_NAME_LIST kDescription = {nullptr, 0, PARAMETER_COUNT, kEntries};

// Packs a register word with the set in the top four bits and the index in the low twelve, so
// Reg(2, 20) is 0x2014. An index of 4096 or more would spill into the set.
uint16_t Reg(uint16_t set, uint16_t index) { return static_cast<uint16_t>(set << 12 | index); }

class ParameterTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The extra block rounds the division up, so a size that is not a multiple of 16 still
        // fits. The table is built over this memory, so the vector must not be resized afterwards.
        m_storage.resize(CShaderParameterTable::RequiredSize(&kDescription) / 16 + 1);
        m_table = CShaderParameterTable::Create(m_storage.data(), &kDescription);
        ASSERT_NE(m_table, nullptr);
        // 160 bytes are exactly the ten float4 elements that vArr declares.
        ASSERT_TRUE(m_table->AttachStorage(ARRAY, m_array, sizeof(float) * 40));
        ASSERT_TRUE(m_table->AttachStorage(VIEW, m_view, sizeof(m_view)));
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the allocator that made the
        // bindings still exists here.
        for (auto* binding : m_bindings)
            binding->Destroy();
    }

    // A compiled shader's binding filled from the table, as the state manager makes it.
    CShaderConstantBinding* Bind(FakeConstantTable& shader, bool pixel) {
        CShaderConstantBinding* binding = CShaderConstantBinding::Create(8, &shader, m_system.allocator());
        EXPECT_NE(binding, nullptr);
        m_bindings.push_back(binding);
        if (pixel) {
            // Filling comes before binding because the table takes its handles and registers from
            // the filled entries. Entries start at 0 and the full mask leaves no parameter out.
            binding->FillPixelEntries(*m_table, 0, ~0ull);
            m_table->BindPixelConstants(binding, 0, false);
        } else {
            binding->FillVertexEntries(*m_table, 0, ~0ull);
            m_table->BindVertexConstants(binding, 0, false);
        }
        return binding;
    }

    test_support::ScopedEngineSystem m_system;
    // Gives the table's memory 16-byte alignment, which a vector of plain bytes would not promise.
    struct alignas(16) Block {
        uint8_t bytes[16];
    };
    std::vector<Block> m_storage;
    CShaderParameterTable* m_table = nullptr;
    alignas(16) float m_array[44] = {};  // 40 floats of storage and 4 guard floats
    alignas(16) float m_view[16] = {};
    std::vector<CShaderConstantBinding*> m_bindings;
    // Each entry gives name, handle, register word and element count. The handles 1 to 3 here and
    // 5 to 7 below differ, so a recorded call shows which constant it was for.
    FakeConstantTable m_vertexShader{{{"fScale", 1, Reg(2, 0), 0}, {"vArr", 2, Reg(2, 4), 10}, {"mView", 3, Reg(2, 20), 0}}};
    FakeConstantTable m_pixelShader{{{"nCount", 5, Reg(2, 1), 0}, {"bOn", 6, Reg(0, 2), 0}, {"cTint", 7, Reg(2, 3), 0}}};
    RecordingTarget m_target;
};

// Each side numbers its own parameters in description order. fScale, vArr and mView take vertex
// slots 0 to 2, while fScale, nCount, bOn and cTint take pixel slots 0 to 3. A side that a
// parameter does not serve gets slot -1 and no register.
TEST_F(ParameterTableTest, RecordsFollowTheDescription) {
    EXPECT_EQ(m_table->ParameterCount(), 6u);
    EXPECT_EQ(m_table->VertexSlotCount(), 3u);
    EXPECT_EQ(m_table->PixelSlotCount(), 4u);
    EXPECT_EQ(m_table->Parameter(SCALE).storage, SHADER_STORAGE_INLINE);
    EXPECT_EQ(m_table->Parameter(COUNT).storage, SHADER_STORAGE_INLINE);
    EXPECT_EQ(m_table->Parameter(ARRAY).storage, SHADER_STORAGE_CALLER);
    EXPECT_EQ(m_table->Parameter(VIEW).vertexSlot, 2);
    EXPECT_EQ(m_table->Parameter(VIEW).pixelSlot, -1);
    EXPECT_EQ(m_table->Parameter(TINT).pixelSlot, 3);
    EXPECT_EQ(m_table->Parameter(TINT).vertexRegister, SHADER_NO_REGISTER);
    EXPECT_EQ(m_table->DirtyMask(), 0u);
}

TEST_F(ParameterTableTest, FindsParametersByHintsAndNames) {
    // The low byte of the hint is an index and the next byte a position. Without a name the index
    // is accepted as it stands.
    EXPECT_EQ(m_table->FindParameter(2, nullptr), 2);
    EXPECT_EQ(m_table->FindParameter(2, "nCount"), 2);
    EXPECT_EQ(m_table->FindParameter(0x0300 | 0xFF, "bOn"), 3);  // index hint out of range, position hint 3
    EXPECT_EQ(m_table->FindParameter(1, "bOn"), -1);             // neither hint names it
    // The position byte is 0, which is a real parameter, yet without a name it is not used as a
    // fallback.
    EXPECT_EQ(m_table->FindParameter(0xFF, nullptr), -1);
    // The index comes back in both bytes, 0x0505 for cTint, which is the form FindParameter takes
    // as its hint.
    EXPECT_EQ(m_table->LookupHandle(0, "cTint"), 5 | 5 << 8);   // found by the full search
    EXPECT_EQ(m_table->LookupHandle(0, "missing"), -1);
}

TEST_F(ParameterTableTest, SettingTheSameFloatLeavesItCleanButNaNAlwaysMarks) {
    m_table->SetFloat(SCALE, 2.0f);
    EXPECT_EQ(m_table->DirtyMask(), 1u << SCALE);
    m_table->ClearDirty(~0ull);
    m_table->SetFloat(SCALE, 2.0f);
    EXPECT_EQ(m_table->DirtyMask(), 0u);
    // NaN is unequal to itself, so a setter that compares floats sees a change on each call. A
    // byte comparison would leave the second call clean.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_table->SetFloat(SCALE, nan);
    EXPECT_EQ(m_table->DirtyMask(), 1u << SCALE);
    m_table->ClearDirty(~0ull);
    m_table->SetFloat(SCALE, nan);
    EXPECT_EQ(m_table->DirtyMask(), 1u << SCALE);

    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    m_table->ClearDirty(~0ull);
    m_table->SetMatrix(VIEW, matrix);
    EXPECT_EQ(m_table->DirtyMask(), 1u << VIEW);
    m_table->ClearDirty(~0ull);
    m_table->SetMatrix(VIEW, matrix);
    EXPECT_EQ(m_table->DirtyMask(), 0u);
}

TEST_F(ParameterTableTest, UploadsOnlyWhatIsDirtyAndActive) {
    m_table->SetFloat(SCALE, 3.0f);
    m_table->SetIntOrBool(COUNT, 4);
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    EXPECT_TRUE(m_target.Take().empty());  // nothing bound: nothing active
    // The bits survive an upload that sent nothing, so values set before a shader is bound are not
    // lost.
    EXPECT_NE(m_table->DirtyMask(), 0u);

    Bind(m_vertexShader, false);
    Bind(m_pixelShader, true);
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    // fScale goes to the vertex shader only (the pixel shader lacks it); nCount to the pixel shader; the
    // first binding also marked the arrays with storage dirty over the elements the shader uses.
    const auto calls = m_target.Take();
    // Calls come in description order. bOn and cTint go out as zeros although no setter touched
    // them, because binding marked them too.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "vs.SetFloat(1,3)");
    // Searching only at position 0 makes this a prefix test, so the handle is checked without
    // spelling out forty floats.
    EXPECT_EQ(calls[1].rfind("vs.SetVectorArray(2,", 0), 0u);
    EXPECT_EQ(calls[2], "ps.SetInt(5,4)");
    EXPECT_EQ(calls[3], "ps.SetBool(6,0)");
    EXPECT_EQ(calls[4].rfind("vs.SetMatrix(3,", 0), 0u);
    EXPECT_EQ(calls[5], "ps.SetVector(7,0,0,0,0)");
    EXPECT_EQ(m_table->DirtyMask() & m_table->ActiveMask(), 0u);

    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    EXPECT_TRUE(m_target.Take().empty());  // nothing dirty any more
    m_table->SetIntOrBool(COUNT, 4);
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    EXPECT_TRUE(m_target.Take().empty());  // same value
}

TEST_F(ParameterTableTest, DirtyArrayRangeGoesByRegisterFromItsStartAndByHandleFromZero) {
    Bind(m_vertexShader, false);
    // Flushes the whole array that binding marked, so the dirty range seen below comes from the
    // setter alone.
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    m_target.Take();

    const float elements[8] = {3, 3, 3, 3, 4, 4, 4, 4};
    m_table->SetVectorArray(ARRAY, 3, 2, elements);
    EXPECT_EQ(m_table->Parameter(ARRAY).dirtyStart, 3);
    EXPECT_EQ(m_table->Parameter(ARRAY).dirtyLength, 2);

    // Through registers: 2 registers from register 4 + 3.
    m_table->Parameter(ARRAY).vertexHandle = 0;
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    EXPECT_EQ(m_target.Take(), (std::vector<std::string>{"vs.F(7,3,3,3,3,4,4,4,4)"}));

    // Through the handle: elements 0 to 4.
    m_table->Parameter(ARRAY).vertexHandle = 2;
    // The same elements are set again and still go out, so this setter marks without comparing. A
    // handle names the start of the array, so elements 0 to 2 must be sent along.
    m_table->SetVectorArray(ARRAY, 3, 2, elements);
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    EXPECT_EQ(m_target.Take(),
              (std::vector<std::string>{"vs.SetVectorArray(2,0,0,0,0,0,0,0,0,0,0,0,0,3,3,3,3,4,4,4,4)"}));
}

TEST_F(ParameterTableTest, RegisterUploadsConvertByTypeAndRegisterSet) {
    struct Case {
        uint32_t index;
        uint16_t word;
        std::vector<std::string> expected;
    };
    float view[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m_table->SetMatrix(VIEW, view);
    m_table->SetIntOrBool(COUNT, 7);
    m_table->SetIntOrBool(FLAG, 1);
    const std::vector<Case> cases = {
        {COUNT, Reg(2, 1), {"ps.F(1,7,7,7,7)"}},    // an int in a float register: four equal floats
        {COUNT, Reg(1, 1), {"ps.I(1,7,0,1,0)"}},    // in an int register: (v, 0, 1, 0)
        {FLAG, Reg(0, 2), {"ps.B(2,1)"}},
        {FLAG, Reg(2, 2), {"ps.F(2,1,1,1,1)"}},
        {VIEW, Reg(2, 20), {"vs.F(20,1,5,9,13,2,6,10,14,3,7,11,15,4,8,12,16)"}},  // transposed, 4 registers
    };
    Bind(m_vertexShader, false);
    Bind(m_pixelShader, true);
    m_table->UploadDirty(&m_target, m_table->DirtyMask());
    m_target.Take();
    for (const auto& c : cases) {
        S_SHADER_PARAMETER& p = m_table->Parameter(c.index);
        // Each case uses a one-sided parameter, so its pixel slot tells which side to change. Word
        // and handle are replaced after binding, which would otherwise overwrite them, and handle
        // 0 selects the register path.
        const bool pixel = p.pixelSlot >= 0;
        (pixel ? p.pixelRegister : p.vertexRegister) = c.word;
        (pixel ? p.pixelHandle : p.vertexHandle) = 0;
        m_table->MarkDirty(c.index);
        // The mask holds one bit, so no other parameter can appear in the recorded calls.
        m_table->UploadDirty(&m_target, 1ull << c.index);
        EXPECT_EQ(m_target.Take(), c.expected) << c.index;
    }
}

TEST_F(ParameterTableTest, PixelOnlyParameterStaysActiveWhenAVertexShaderWithoutItIsBound) {
    Bind(m_pixelShader, true);
    EXPECT_NE(m_table->ActiveMask() & (1u << TINT), 0u);
    FakeConstantTable bareVertexShader{{}};
    Bind(bareVertexShader, false);
    EXPECT_NE(m_table->ActiveMask() & (1u << TINT), 0u);
    EXPECT_EQ(m_table->ActiveMask() & (1u << ARRAY), 0u);
    // Binding null removes the pixel side, and with it the only reason cTint was active.
    m_table->BindPixelConstants(nullptr, 0, false);
    EXPECT_EQ(m_table->ActiveMask() & (1u << TINT), 0u);
}

TEST_F(ParameterTableTest, ArraySettersNeverCopyPastTheStorage) {
    // The source holds twenty elements, twice the storage, so an uncut copy would overwrite the
    // guard floats.
    std::vector<float> source(4 * 20, 9.0f);
    // Elements 8 to 12 are asked for but the array ends at 9, so two are copied, into floats 32 to
    // 39, and the dirty length is 2 instead of 5.
    m_table->SetVectorArray(ARRAY, 8, 5, source.data());
    for (int i = 40; i < 44; ++i)
        EXPECT_EQ(m_array[i], 0.0f) << "guard " << i;
    EXPECT_EQ(m_array[39], 9.0f);
    EXPECT_EQ(m_table->Parameter(ARRAY).dirtyStart, 8);
    EXPECT_EQ(m_table->Parameter(ARRAY).dirtyLength, 2);

    m_table->SetArray(ARRAY, SHADER_PARAM_FLOAT4, 20, source.data());
    for (int i = 40; i < 44; ++i)
        EXPECT_EQ(m_array[i], 0.0f) << "guard " << i;
    m_table->SetVectorArray(ARRAY, 10, 1, source.data());  // starts past the end: nothing
    // In 16 bits 0xFFFF + 2 wraps to 1, which would look like a valid end, so the start itself has
    // to be tested against the length.
    m_table->SetVectorArray(ARRAY, 0xFFFF, 2, source.data());
    for (int i = 40; i < 44; ++i)
        EXPECT_EQ(m_array[i], 0.0f) << "guard " << i;
}

TEST_F(ParameterTableTest, StorageRulesAndMarkAllDirty) {
    EXPECT_FALSE(m_table->AttachStorage(SCALE, m_view, 16));  // a scalar float keeps its inline value
    EXPECT_FALSE(m_table->AttachStorage(COUNT, m_view, 16));
    // 96 bytes hold six float4 elements, so the usable length drops from the declared 10 to 6.
    ASSERT_TRUE(m_table->AttachStorage(ARRAY, m_array, 16 * 6));
    EXPECT_EQ(m_table->Parameter(ARRAY).arrayLength, 6);
    Bind(m_vertexShader, false);  // the shader uses 10 elements
    m_table->ClearDirty(~0ull);
    m_table->MarkAllDirty();
    EXPECT_EQ(m_table->Parameter(ARRAY).dirtyLength, 6);  // min(array length, used)
    EXPECT_NE(m_table->DirtyMask() & (1u << SCALE), 0u);
    // Detaching restores the declared length and clears the dirty bit, so no upload is left
    // pending for an array without storage.
    ASSERT_TRUE(m_table->AttachStorage(ARRAY, nullptr, 0));
    EXPECT_EQ(m_table->Parameter(ARRAY).arrayLength, 10);
    EXPECT_EQ(m_table->DirtyMask() & (1u << ARRAY), 0u);
}

TEST_F(ParameterTableTest, SharedSlotsFollowTheFileMask) {
    // Slots are renumbered over the masked parameters only, still in description order, and the
    // pixel side counts apart from the vertex side. fScale is left out and loses its slot.
    m_table->AssignSharedSlots((1u << ARRAY) | (1u << TINT) | (1u << VIEW));
    EXPECT_EQ(m_table->Parameter(SCALE).vertexSlot, -1);
    EXPECT_EQ(m_table->Parameter(ARRAY).vertexSlot, 0);
    EXPECT_EQ(m_table->Parameter(VIEW).vertexSlot, 1);
    EXPECT_EQ(m_table->Parameter(TINT).pixelSlot, 0);
    EXPECT_EQ(m_table->VertexSlotCount(), 2u);
    EXPECT_EQ(m_table->PixelSlotCount(), 1u);
    Bind(m_vertexShader, false);
    EXPECT_EQ(m_table->Parameter(ARRAY).vertexHandle, 2u);
    EXPECT_EQ(m_table->Parameter(VIEW).vertexHandle, 3u);
    EXPECT_EQ(m_table->ActiveMask() & ~((1ull << ARRAY) | (1ull << VIEW)), 0u);

    // A parameter new to the mask loses its handle; one kept keeps it.
    m_table->Parameter(SCALE).vertexHandle = 9;
    m_table->AssignSharedSlots((1u << ARRAY) | (1u << SCALE));
    EXPECT_EQ(m_table->Parameter(SCALE).vertexHandle, 0u);
    EXPECT_EQ(m_table->Parameter(ARRAY).vertexHandle, 2u);
    EXPECT_EQ(m_table->Parameter(SCALE).vertexSlot, 0);
    EXPECT_EQ(m_table->Parameter(ARRAY).vertexSlot, 1);
}

}  // namespace
