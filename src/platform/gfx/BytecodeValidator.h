#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::gfx {

// Checks shader bytecode from outside (data files) before the translator reads it: the version token,
// the framing of comments and (from shader model 2 on) of instructions, the end token, and every size,
// offset and string of the constant table (CTAB) against the comment that holds it. Preshader blocks
// are refused: programs made for the device never carry them.
class BytecodeValidator {
public:
    static bool IsValid(const void* bytecode, size_t size);

private:
    static bool IsValidConstantTable(const uint8_t* table, size_t bytes);
    static bool IsValidType(const uint8_t* table, size_t bytes, uint32_t offset, int depth);
};

}  // namespace platform::gfx
