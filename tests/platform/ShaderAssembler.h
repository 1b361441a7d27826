/*
 * Turns shader assembly text into bytecode for tests, using MojoShader. Assemble copies each
 * TestConstant into the library's own symbol type, passes text and symbols to the assembler, and
 * returns the result as a vector the caller owns.
 */
#pragma once
#include <mojoshader.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::gfx::testing {

// A constant-table entry for assembled test programs.
struct TestConstant {
    // Borrowed, not copied: the text has to live until Assemble returns.
    const char* name;
    MOJOSHADER_symbolRegisterSet set;
    unsigned registerIndex;
    // Registers taken from registerIndex onwards.
    unsigned registerCount;
    MOJOSHADER_symbolClass cls;
    MOJOSHADER_symbolType type;
    unsigned rows;
    unsigned columns;
    unsigned elements;
};

// Assembles shader-model assembly into bytecode with a constant table (empty on error).
inline std::vector<uint8_t> Assemble(const std::string& source, const std::vector<TestConstant>& constants = {}) {
    std::vector<MOJOSHADER_symbol> symbols(constants.size());
    for (size_t i = 0; i < constants.size(); ++i) {
        MOJOSHADER_symbol& s = symbols[i];
        // Clears the fields that are not set below, so the library does not read leftover values
        // from them.
        std::memset(&s, 0, sizeof(s));
        s.name = constants[i].name;
        s.register_set = constants[i].set;
        s.register_index = constants[i].registerIndex;
        s.register_count = constants[i].registerCount;
        s.info.parameter_class = constants[i].cls;
        s.info.parameter_type = constants[i].type;
        s.info.rows = constants[i].rows;
        s.info.columns = constants[i].columns;
        s.info.elements = constants[i].elements;
    }
    const MOJOSHADER_parseData* data =
        MOJOSHADER_assemble("test", source.c_str(), static_cast<unsigned>(source.size()), nullptr, 0,
                            symbols.empty() ? nullptr : symbols.data(), static_cast<unsigned>(symbols.size()), nullptr, 0,
                            nullptr, nullptr, nullptr, nullptr, nullptr);
    // Stays empty when the assembler reports errors, so callers can test for that. The bytes are
    // copied out before the parse data is freed, because the output belongs to it.
    std::vector<uint8_t> bytes;
    if (data->error_count == 0 && data->output)
        bytes.assign(reinterpret_cast<const uint8_t*>(data->output),
                     reinterpret_cast<const uint8_t*>(data->output) + data->output_len);
    MOJOSHADER_freeParseData(data);
    return bytes;
}

}  // namespace platform::gfx::testing
