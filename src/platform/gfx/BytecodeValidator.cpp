/*
 * Walks a shader's tokens and checks that each step and each offset stays inside the block.
 * IsValid reads the version, then steps over comments and instructions by their stated lengths; a
 * CTAB comment goes to IsValidConstantTable, which checks each constant and its type through the
 * recursive IsValidType. Offsets inside a table count from the table's first byte. Nothing is
 * stored between calls.
 */
#include "platform/gfx/BytecodeValidator.h"

#include <cstring>

namespace platform::gfx {
namespace {

// memcpy allows any alignment, which matters because the offsets come from the data.
uint32_t Read32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

uint16_t Read16(const uint8_t* p) {
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
}

// The first letter lands in the lowest byte, so "CTAB" becomes 0x42415443, as Read32 sees it on a
// little-endian host.
constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// A NUL-terminated string starting at offset and ending inside the block.
bool IsString(const uint8_t* block, size_t bytes, uint32_t offset) {
    // Must come first, or `bytes - offset` would wrap for an offset past the end.
    if (offset >= bytes) return false;
    return std::memchr(block + offset, 0, bytes - offset) != nullptr;
}

// Ends the recursion when a structure type refers back to itself.
constexpr int kMaxTypeDepth = 8;
constexpr uint32_t kMaxConstants = 4096;

}  // namespace

// A type record takes 16 bytes: rows at 4, columns at 6, member count at 10 and member list offset
// at 12.
bool BytecodeValidator::IsValidType(const uint8_t* table, size_t bytes, uint32_t offset, int depth) {
    if (depth > kMaxTypeDepth || offset > bytes || bytes - offset < 16) return false;
    const uint8_t* type = table + offset;
    if (Read16(type + 4) > 4 || Read16(type + 6) > 4) return false;  // rows and columns of at most 4
    const uint16_t members = Read16(type + 10);
    const uint32_t memberInfo = Read32(type + 12);
    if (members == 0) return true;
    // Each member takes 8 bytes. Dividing the space left avoids an overflowing product: 20 bytes
    // hold two members, so three are refused.
    if (memberInfo > bytes || (bytes - memberInfo) / 8 < members) return false;
    for (uint16_t m = 0; m < members; ++m) {
        const uint8_t* member = table + memberInfo + size_t{m} * 8;
        if (!IsString(table, bytes, Read32(member))) return false;
        if (!IsValidType(table, bytes, Read32(member + 4), depth + 1)) return false;
    }
    return true;
}

bool BytecodeValidator::IsValidConstantTable(const uint8_t* table, size_t bytes) {
    // The header is 28 bytes long and starts with its own size.
    if (bytes < 28 || Read32(table) != 28) return false;
    const uint32_t creator = Read32(table + 4);
    const uint32_t count = Read32(table + 12);
    const uint32_t info = Read32(table + 16);
    const uint32_t target = Read32(table + 24);
    if (!IsString(table, bytes, creator) || !IsString(table, bytes, target)) return false;
    if (count > kMaxConstants || info > bytes || (bytes - info) / 20 < count) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* constant = table + info + size_t{i} * 20;
        if (!IsString(table, bytes, Read32(constant))) return false;
        if (Read16(constant + 4) > 3) return false;  // register set
        const uint32_t type = Read32(constant + 12);
        // Has to precede the default value check, which reads this type record without testing its
        // range again.
        if (!IsValidType(table, bytes, type, 0)) return false;
        const uint32_t defaultValue = Read32(constant + 16);
        // Offset 0 means the constant has no default value.
        if (defaultValue != 0) {
            const uint8_t* t = table + type;
            // Four bytes per component, with an element count of 0 taken as 1: a 4 x 4 type with 2
            // elements needs 128 bytes.
            const uint64_t valueBytes = uint64_t{Read16(t + 4)} * Read16(t + 6) * (Read16(t + 8) ? Read16(t + 8) : 1) * 4;
            if (defaultValue > bytes || bytes - defaultValue < valueBytes) return false;
        }
    }
    return true;
}

bool BytecodeValidator::IsValid(const void* bytecode, size_t size) {
    if (!bytecode || size < 8 || size % 4 != 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(bytecode);
    const size_t tokens = size / 4;
    const uint32_t version = Read32(bytes);
    // 0xFFFE0300 splits into kind 0xFFFE, major 3 and minor 0.
    const uint32_t kind = version >> 16, major = (version >> 8) & 0xFF, minor = version & 0xFF;
    if (kind != 0xFFFE && kind != 0xFFFF) return false;
    if (major < 1 || major > 3 || minor > 4) return false;
    const bool framed = major >= 2;  // shader model 1 instructions carry no length

    size_t at = 1;
    while (at < tokens) {
        const uint32_t token = Read32(bytes + at * 4);
        if (token == 0x0000FFFF) return true;  // end
        // Comments are handled before the `framed` test because they state their length in shader
        // model 1 too.
        if ((token & 0xFFFF) == 0xFFFE) {
            const size_t length = (token >> 16) & 0x7FFF;
            // The comment token itself is not part of its length, hence the 1 taken off the tokens
            // left.
            if (length > tokens - at - 1) return false;
            if (length >= 1) {
                const uint32_t tag = Read32(bytes + (at + 1) * 4);
                // The length includes the tag, so a length of 3 leaves a table of 8 bytes.
                if (tag == FourCC('C', 'T', 'A', 'B') &&
                    !IsValidConstantTable(bytes + (at + 2) * 4, (length - 1) * 4))
                    return false;
                if (tag == FourCC('P', 'R', 'E', 'S')) return false;
            }
            at += 1 + length;
            continue;
        }
        if (!framed) return true;  // the translator measures shader-model-1 instructions itself
        const size_t length = (token >> 24) & 0x0F;
        if (length > tokens - at - 1) return false;
        // Each round moves on by at least one token and never past `tokens`, so the walk ends.
        at += 1 + length;
    }
    return false;  // no end token
}

}  // namespace platform::gfx
