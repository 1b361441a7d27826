/*
 * Takes one well-formed shader program, damages a copy of it in one place per case, and checks
 * that both the validator and the constant table reader refuse the result. The undamaged program
 * is validated first, so a refusal can be put down to the damage alone. The offsets of the table
 * and its constant record are read from the good program and reused for each copy.
 */
#include "ShaderAssembler.h"

#include "platform/gfx/BytecodeValidator.h"
#include "platform/gfx/ConstantTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace platform::gfx::testing {
namespace {

std::vector<uint8_t> ProgramWithTable() {
    return Assemble("vs_2_0\ndcl_position v0\nmul oPos, v0, c2\n",
                    {{"vScale", MOJOSHADER_SYMREGSET_FLOAT4, 2, 1, MOJOSHADER_SYMCLASS_VECTOR, MOJOSHADER_SYMTYPE_FLOAT, 1, 4, 1}});
}

// Offset of the constant table's header (just after the "CTAB" tag).
size_t TableStart(const std::vector<uint8_t>& code) {
    // Starts past the version token and steps by whole tokens, so the smallest hit returns 8 and 0
    // can stand for "not found".
    for (size_t at = 4; at + 4 <= code.size(); at += 4)
        if (std::memcmp(&code[at], "CTAB", 4) == 0) return at + 4;
    return 0;
}

void Put32(std::vector<uint8_t>& code, size_t at, uint32_t value) { std::memcpy(&code[at], &value, 4); }
uint32_t Get32(const std::vector<uint8_t>& code, size_t at) {
    uint32_t value;
    std::memcpy(&value, &code[at], 4);
    return value;
}

TEST(BytecodeValidatorTest, DamagedProgramsAreRefusedBeforeTranslation) {
    const auto good = ProgramWithTable();
    ASSERT_FALSE(good.empty());
    ASSERT_TRUE(BytecodeValidator::IsValid(good.data(), good.size()));
    const size_t table = TableStart(good);
    ASSERT_NE(table, 0u);
    // Offsets inside the table count from its header, so the constant's record lies at the table
    // start plus the value stored at header byte 16.
    const size_t constant = table + Get32(good, table + 16);

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"no end token", [](auto& c) { c.resize(c.size() - 4); }},
        {"comment longer than the program", [](auto& c) { Put32(c, 4, (0x7FFFu << 16) | 0xFFFE); }},
        {"unknown version", [](auto& c) { Put32(c, 0, 0xFFFE0500); }},
        {"table header size", [&](auto& c) { Put32(c, table, 29); }},
        {"constant count beyond the table", [&](auto& c) { Put32(c, table + 12, 1000); }},
        {"name outside the table", [&](auto& c) { Put32(c, constant, 0x7FFFFFF0); }},
        {"type outside the table", [&](auto& c) { Put32(c, constant + 12, 0xFFFFFF00); }},
        {"five rows", [&](auto& c) {
             const size_t type = table + Get32(c, constant + 12);
             // Rows is a 16-bit field; writing 32 bits here would change the column count beside
             // it too.
             const uint16_t rows = 5;
             std::memcpy(&c[type + 4], &rows, 2);
         }},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case keeps damages from adding up.
        std::vector<uint8_t> code = good;
        damage.apply(code);
        EXPECT_FALSE(BytecodeValidator::IsValid(code.data(), code.size())) << damage.what;
        IConstantTable* constants = nullptr;
        EXPECT_EQ(GetShaderConstantTable(code.data(), code.size(), &constants), D3DXERR_INVALIDDATA) << damage.what;
    }
}

}  // namespace
}  // namespace platform::gfx::testing
