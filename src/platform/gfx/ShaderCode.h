#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct MOJOSHADER_parseData;

namespace platform::gfx {

// A shader program's bytecode after translation: the GLSL 1.20 text, its registers, attributes and
// samplers, and the constant table (CTAB) entries. Parsing checks the whole token stream against its
// size; bytecode that does not parse, or is of the other kind, gives null.
struct ShaderCode {
    std::vector<uint8_t> bytecode;
    bool pixel = false;
    std::shared_ptr<const MOJOSHADER_parseData> parse;

    static std::shared_ptr<const ShaderCode> Parse(const void* bytecode, size_t size, bool pixel, std::string* error);
    // Parses either kind (for constant tables).
    static std::shared_ptr<const ShaderCode> ParseAny(const void* bytecode, size_t size, std::string* error);

    const char* Glsl() const;
};

}  // namespace platform::gfx
