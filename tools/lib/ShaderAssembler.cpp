/*
 * Turns shader assembly text into bytecode through MojoShader, with a constant table taken from
 * marked comment lines. AssembleShader scans the source for these lines, ParseDeclaration turns
 * each into a symbol, and the symbols go to the assembler along with the unchanged source.
 * Failures in either stage surface as std::invalid_argument that starts with the source name.
 */
#include "tools/lib/ShaderAssembler.h"

#include <mojoshader.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace kvtools {
namespace {

// Owns the name that the symbol will point to; symbol.name stays null until AssembleShader sets
// it.
struct Declaration {
    std::string name;
    MOJOSHADER_symbol symbol{};
};

Declaration ParseDeclaration(const std::string& line, const std::string& sourceName) {
    std::istringstream in(line);
    std::string marker, name, type, reg;
    uint32_t elements = 1;
    in >> marker >> name >> type >> reg;
    // A failed read stores 0 in elements, so a missing count is put back to 1 here, while a
    // written 0 is refused below.
    if (!(in >> elements))
        elements = 1;
    const auto fail = [&](const char* why) {
        return std::invalid_argument(sourceName + ": " + why + " in \"" + line + "\"");
    };
    if (name.empty() || reg.size() < 2 || elements == 0)
        throw fail("malformed constant declaration");
    Declaration d;
    d.name = name;
    MOJOSHADER_symbol& s = d.symbol;
    s.info.elements = elements;
    s.info.rows = 1;
    s.info.columns = 1;
    uint32_t registersPerElement = 1;
    if (type == "float" || type == "float2" || type == "float3" || type == "float4") {
        s.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
        // The last character of float2 to float4 is the column count.
        s.info.columns = type == "float" ? 1 : static_cast<unsigned>(type.back() - '0');
        s.info.parameter_class = type == "float" ? MOJOSHADER_SYMCLASS_SCALAR : MOJOSHADER_SYMCLASS_VECTOR;
    } else if (type == "float4x4") {
        s.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
        s.info.parameter_class = MOJOSHADER_SYMCLASS_MATRIX_COLUMNS;
        s.info.rows = 4;
        s.info.columns = 4;
        registersPerElement = 4;
    } else if (type == "int") {
        s.info.parameter_type = MOJOSHADER_SYMTYPE_INT;
        s.info.parameter_class = MOJOSHADER_SYMCLASS_SCALAR;
    } else if (type == "bool") {
        s.info.parameter_type = MOJOSHADER_SYMTYPE_BOOL;
        s.info.parameter_class = MOJOSHADER_SYMCLASS_SCALAR;
    } else if (type == "sampler2D") {
        s.info.parameter_type = MOJOSHADER_SYMTYPE_SAMPLER2D;
        s.info.parameter_class = MOJOSHADER_SYMCLASS_OBJECT;
    } else {
        throw fail("unknown constant type");
    }
    switch (reg[0]) {
    case 'c': s.register_set = MOJOSHADER_SYMREGSET_FLOAT4; break;
    case 'i': s.register_set = MOJOSHADER_SYMREGSET_INT4; break;
    case 'b': s.register_set = MOJOSHADER_SYMREGSET_BOOL; break;
    case 's': s.register_set = MOJOSHADER_SYMREGSET_SAMPLER; break;
    default: throw fail("unknown register kind");
    }
    try {
        s.register_index = static_cast<unsigned>(std::stoul(reg.substr(1)));
    } catch (const std::exception&) {
        throw fail("bad register number");
    }
    // A float4x4 with 3 elements takes 4 * 3 = 12 registers; for the other types the count equals
    // elements.
    s.register_count = registersPerElement * elements;
    return d;
}

}  // namespace

std::vector<uint8_t> AssembleShader(const std::string& source, const std::string& sourceName) {
    std::vector<Declaration> declarations;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("@const");
        // The marker counts only when the line's first ';' stands before it, that is, inside a
        // comment. Parsing starts at the marker, so the text in front is dropped.
        if (at != std::string::npos && line.find(';') != std::string::npos && line.find(';') < at)
            declarations.push_back(ParseDeclaration(line.substr(at), sourceName));
    }
    std::vector<MOJOSHADER_symbol> symbols;
    // Name pointers are taken only once the list is complete, because growing it could move the
    // strings. The list must also outlive the assemble call.
    for (auto& d : declarations) {
        d.symbol.name = d.name.c_str();
        symbols.push_back(d.symbol);
    }
    const MOJOSHADER_parseData* data = MOJOSHADER_assemble(
        sourceName.c_str(), source.c_str(), static_cast<unsigned>(source.size()), nullptr, 0,
        symbols.empty() ? nullptr : symbols.data(), static_cast<unsigned>(symbols.size()), nullptr, 0, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    // Frees the parse result on each way out, including the throws below. The bytecode belongs to
    // that result, so it is copied before returning.
    std::unique_ptr<const MOJOSHADER_parseData, void (*)(const MOJOSHADER_parseData*)> owner(
        data, MOJOSHADER_freeParseData);
    if (data == nullptr)
        throw std::invalid_argument(sourceName + ": the assembler is out of memory");
    if (data->error_count > 0) {
        std::string message = sourceName + ":";
        // All reported errors are joined into one message, so a source can be corrected in one go.
        for (int i = 0; i < data->error_count; ++i)
            message += " line " + std::to_string(data->errors[i].error_position) + ": " + data->errors[i].error + ";";
        throw std::invalid_argument(message);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->output);
    return std::vector<uint8_t>(bytes, bytes + data->output_len);
}

}  // namespace kvtools
