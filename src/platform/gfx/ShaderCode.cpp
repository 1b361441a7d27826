/*
 * Turns untrusted-length shader bytecode into an immutable ShaderCode holding a copy of the bytes
 * and MojoShader's parse result. Both entry points go through DoParse, which runs its cheap checks
 * before the translator and reports failure as null plus an optional message.
 */
#include "platform/gfx/ShaderCode.h"

#include "platform/gfx/BytecodeValidator.h"

#include <mojoshader.h>

#include <cstring>

namespace platform::gfx {
namespace {

// 1 MiB (1048576 bytes), so the later narrowing of size to unsigned int cannot lose bits.
constexpr size_t kMaxBytecode = 1u << 20;

// wantedKind is 1 for pixel, 0 for vertex and -1 for either. The error string is written only on
// failure, so a caller must test the returned pointer, not the string.
std::shared_ptr<const ShaderCode> DoParse(const void* bytecode, size_t size, int wantedKind, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<const ShaderCode> {
        if (error) *error = why;
        return nullptr;
    };
    if (!bytecode || size < 8 || size % 4 != 0 || size > kMaxBytecode) return fail("bytecode size is not valid");
    if (!BytecodeValidator::IsValid(bytecode, size)) return fail("bytecode is damaged");
    // Copied out because the caller's buffer need not be aligned for a 32-bit read. The high half
    // names the kind: 0xFFFF0200 gives 0xFFFF, a pixel program, and 0xFFFE0300 gives 0xFFFE, a
    // vertex program.
    uint32_t version = 0;
    std::memcpy(&version, bytecode, 4);
    const uint32_t kind = version >> 16;
    if (kind != 0xFFFE && kind != 0xFFFF) return fail("not a shader program");
    const bool pixel = kind == 0xFFFF;
    if (wantedKind >= 0 && pixel != (wantedKind == 1)) return fail("program of the wrong kind");

    const MOJOSHADER_parseData* data =
        MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, "main", static_cast<const unsigned char*>(bytecode),
                         static_cast<unsigned int>(size), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    // Ownership is taken before the result is examined, so a parse that reports errors is freed on
    // the early return too, after its message has been copied.
    std::shared_ptr<const MOJOSHADER_parseData> parse(data, [](const MOJOSHADER_parseData* p) { MOJOSHADER_freeParseData(p); });
    if (!data || data->error_count > 0 || !data->output) {
        if (error) *error = data && data->error_count > 0 && data->errors[0].error ? data->errors[0].error : "parse failed";
        return nullptr;
    }
    auto code = std::make_shared<ShaderCode>();
    code->bytecode.assign(static_cast<const uint8_t*>(bytecode), static_cast<const uint8_t*>(bytecode) + size);
    code->pixel = pixel;
    code->parse = std::move(parse);
    return code;
}

}  // namespace

std::shared_ptr<const ShaderCode> ShaderCode::Parse(const void* bytecode, size_t size, bool pixel, std::string* error) {
    return DoParse(bytecode, size, pixel ? 1 : 0, error);
}

std::shared_ptr<const ShaderCode> ShaderCode::ParseAny(const void* bytecode, size_t size, std::string* error) {
    return DoParse(bytecode, size, -1, error);
}

// The text belongs to the parse data, so the pointer is good only while this object or another
// holder of parse lives.
const char* ShaderCode::Glsl() const { return parse ? parse->output : nullptr; }

}  // namespace platform::gfx
