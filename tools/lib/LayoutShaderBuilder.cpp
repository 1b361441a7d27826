#include "tools/lib/LayoutShaderBuilder.h"

#include "tools/lib/ShaderAssembler.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvtools {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

}  // namespace

LayoutShaderSources ReadLayoutShaderSources(const std::string& folder) {
    LayoutShaderSources sources;
    sources.vertex = ReadText(folder + "/layout.vsh");
    for (size_t layers = 0; layers < sources.pixel.size(); ++layers)
        sources.pixel[layers] = ReadText(folder + "/layout_layers" + std::to_string(layers) + ".psh");
    return sources;
}

ShaderFileSpec::Declaration LayoutParameterDeclaration() {
    ShaderFileSpec::Declaration declaration;
    declaration.typeKey = LAYOUT_PARAMETER_TABLE_KEY;
    declaration.flags = 2;  // required: the layout renderer's parameters live there
    declaration.typeName = LAYOUT_PARAMETER_TABLE_TYPE;
    const uint32_t count = static_cast<uint32_t>(std::size(LAYOUT_PARAMETERS));
    // Names follow the type name: 12-byte header, the items, the type name and its terminator.
    uint32_t nameAt = 12 + 8 * count + static_cast<uint32_t>(declaration.typeName.size()) + 1;
    for (const auto& parameter : LAYOUT_PARAMETERS) {
        declaration.items.push_back(parameter.use);
        declaration.items.push_back(parameter.type);
        Append(declaration.items, parameter.arrayLength);
        Append(declaration.items, nameAt);
        const size_t length = std::strlen(parameter.name) + 1;
        declaration.trailer.insert(declaration.trailer.end(), parameter.name, parameter.name + length);
        nameAt += static_cast<uint32_t>(length);
    }
    return declaration;
}

ShaderFileSpec BuildLayoutShaderSpec(const LayoutShaderSources& sources) {
    ShaderFileSpec spec;
    spec.name = "layout";
    spec.vertexProfile = 16;       // vs_2_0
    spec.pixelProfile = 0x10010;   // ps_2_0
    spec.passesPerTechnique = 1;
    spec.sharedMask = 0;
    // One blend record that allows every difference: ApplyBlendMode then always sets the material
    // constants (the pane alpha reaches cDiff) without searching.
    spec.selectorD = {{0xF, 0x3313}};
    // One record per layer count; bit 1: the per-layer blend pairs need not match.
    for (uint32_t layers = 0; layers < 4; ++layers) {
        plume::S_SHADER_SELECTOR_E record{};
        record.flags = 2;
        record.n = layers;
        spec.selectorE.push_back(record);
    }
    spec.vertexShaders.push_back(AssembleShader(sources.vertex, "layout.vsh"));
    for (size_t layers = 0; layers < sources.pixel.size(); ++layers)
        spec.pixelShaders.push_back(
            AssembleShader(sources.pixel[layers], "layout_layers" + std::to_string(layers) + ".psh"));
    // Technique index = selected E record (every other selector has one record or none).
    for (int16_t layers = 0; layers < 4; ++layers)
        spec.techniques.push_back({0, layers, -1});
    spec.declarations.push_back(LayoutParameterDeclaration());
    return spec;
}

}  // namespace kvtools
