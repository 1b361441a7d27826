/*
 * Serializes a shader description into one file image: header, name, lookup tables, declarations,
 * then the bytecode of all programs. WriteShaderFile checks the description first and then appends
 * the parts in order, collecting their offsets in a local header. Offsets known only later are
 * patched with Image::Put over space reserved earlier, and the header itself is stored once the
 * first part is complete. HeaderOf and StoreHeader copy the header out of and into a finished
 * file, so that single fields can be changed.
 */
#include "tools/lib/ShaderFileWriter.h"

#include <cstring>
#include <stdexcept>

namespace kvtools {
namespace {

// An empty selector or variation table still stands for one choice; counting it as 0 would make
// the whole product 0.
uint64_t CountOf(size_t count) { return count == 0 ? 1 : count; }

// A growing byte image with 4-byte aligned appends.
class Image {
public:
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    // Alignment is relative to the start of the image, which is also the start of the file.
    void Align() {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    // Returns the offset at which the data begins. It adds no padding, so callers that need
    // alignment call Align first.
    uint32_t Append(const void* data, size_t size) {
        const uint32_t at = Size();
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return at;
    }
    // The extra byte is the terminating NUL that c_str() provides.
    uint32_t AppendString(const std::string& text) { return Append(text.c_str(), text.size() + 1); }
    template <class T>
    void Put(uint32_t at, const T& value) {
        // Overwrites bytes that were appended before; the range must already exist, as nothing is
        // grown here.
        std::memcpy(m_bytes.data() + at, &value, sizeof(T));
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

template <class T>
uint32_t AppendTable(Image& image, const std::vector<T>& records) {
    // Offset 0 can mean "no table", because the file header occupies that place and no real table
    // can start there.
    if (records.empty())
        return 0;
    image.Align();
    return image.Append(records.data(), records.size() * sizeof(T));
}

}  // namespace

// Multiplies the passes by the choices of each selector and of the variations. With 2 passes, 2
// records of B, 3 of D and 2 variations the result is 2 * 2 * 3 * 2 = 24.
uint64_t ShaderFileSpec::TechniqueEntryCount() const {
    return uint64_t{passesPerTechnique} * CountOf(selectorA.size()) * CountOf(selectorB.size()) *
           CountOf(selectorC.size()) * CountOf(selectorD.size()) * CountOf(selectorE.size()) *
           CountOf(selectorF.size()) * CountOf(variations.size());
}

std::vector<uint8_t> WriteShaderFile(const ShaderFileSpec& spec) {
    // The checks come before any output, and the layout code below relies on them when it uses
    // indices and sizes without testing them again.
    if (spec.techniques.size() != spec.TechniqueEntryCount())
        throw std::invalid_argument("the technique table must have one entry per pass and selection");
    // The limit leaves room for the terminating NUL: 35 characters and the NUL make 36 bytes.
    if (spec.inlineName && spec.name.size() >= 36)
        throw std::invalid_argument("an inline shader name holds at most 35 characters");
    for (const auto& variation : spec.variations)
        if (variation.size() != spec.variationSize)
            throw std::invalid_argument("every variation record has the variation size");
    for (const auto& entry : spec.techniques) {
        // -1 is allowed and means none. The sizes are cast to int so that the comparison with a
        // negative index stays signed.
        if (entry.vertexShader < -1 || entry.vertexShader >= static_cast<int>(spec.vertexShaders.size()) ||
            entry.pixelShader < -1 || entry.pixelShader >= static_cast<int>(spec.pixelShaders.size()) ||
            entry.samplerTable < -1 || entry.samplerTable >= static_cast<int>(spec.samplerTables.size()))
            throw std::invalid_argument("a technique entry names a program or sampler table that is not there");
    }
    for (const auto& declaration : spec.declarations)
        if (declaration.items.size() % 8 != 0)
            throw std::invalid_argument("declaration items are 8 bytes each");

    plume::S_SHADER_FILE_HEADER header{};
    header.magic = plume::SHADER_FILE_MAGIC;
    header.version = plume::SHADER_FILE_VERSION;
    header.targetKind = spec.targetKind;
    header.vertexProfile = spec.vertexProfile;
    header.pixelProfile = spec.pixelProfile;
    header.passesPerTechnique = spec.passesPerTechnique;
    header.sharedMask = spec.sharedMask;

    Image image;
    // This only reserves the space at offset 0; the fields set from here on reach the image
    // through the Put near the end.
    image.Append(&header, sizeof(header));
    // An inline name leaves nameOffset at 0. Otherwise the string follows the header directly, and
    // the aligned appends after it make up for its odd length.
    if (spec.inlineName)
        std::memcpy(header.inlineName, spec.name.c_str(), spec.name.size() + 1);
    else
        header.nameOffset = image.AppendString(spec.name);

    header.selectorCounts[plume::SHADER_SELECTOR_A] = static_cast<uint32_t>(spec.selectorA.size());
    header.selectorCounts[plume::SHADER_SELECTOR_B] = static_cast<uint32_t>(spec.selectorB.size());
    header.selectorCounts[plume::SHADER_SELECTOR_C] = static_cast<uint32_t>(spec.selectorC.size());
    header.selectorCounts[plume::SHADER_SELECTOR_D] = static_cast<uint32_t>(spec.selectorD.size());
    header.selectorCounts[plume::SHADER_SELECTOR_E] = static_cast<uint32_t>(spec.selectorE.size());
    header.selectorCounts[plume::SHADER_SELECTOR_F] = static_cast<uint32_t>(spec.selectorF.size());
    header.selectorOffsets[plume::SHADER_SELECTOR_A] = AppendTable(image, spec.selectorA);
    header.selectorOffsets[plume::SHADER_SELECTOR_B] = AppendTable(image, spec.selectorB);
    header.selectorOffsets[plume::SHADER_SELECTOR_C] = AppendTable(image, spec.selectorC);
    header.selectorOffsets[plume::SHADER_SELECTOR_D] = AppendTable(image, spec.selectorD);
    header.selectorOffsets[plume::SHADER_SELECTOR_E] = AppendTable(image, spec.selectorE);
    header.selectorOffsets[plume::SHADER_SELECTOR_F] = AppendTable(image, spec.selectorF);

    header.variationCount = static_cast<uint32_t>(spec.variations.size());
    header.variationSize = spec.variationSize;
    if (!spec.variations.empty()) {
        image.Align();
        header.variationOffset = image.Size();
        // Records lie back to back after a single alignment, so record n is found at
        // variationOffset + n * variationSize.
        for (const auto& variation : spec.variations)
            image.Append(variation.data(), variation.size());
    }

    // Technique table first with placeholders; the sampler-table offsets are filled in once laid out.
    image.Align();
    header.techniqueOffset = image.Size();
    std::vector<plume::S_SHADER_TECHNIQUE_ENTRY> techniques(spec.techniques.size());
    image.Append(techniques.data(), techniques.size() * sizeof(plume::S_SHADER_TECHNIQUE_ENTRY));

    // Both lists remember where things were placed: the table offsets go into the technique
    // entries, the entry offsets are needed to patch in the sampler names.
    std::vector<uint32_t> samplerTableOffsets;
    std::vector<std::vector<uint32_t>> samplerEntryOffsets;
    for (const auto& table : spec.samplerTables) {
        image.Align();
        plume::S_SHADER_SAMPLER_TABLE_HEADER tableHeader{static_cast<uint16_t>(table.entries.size()),
                                                         table.secondCount};
        samplerTableOffsets.push_back(image.Append(&tableHeader, sizeof(tableHeader)));
        std::vector<uint32_t> entryOffsets;
        for (const auto& sampler : table.entries) {
            plume::S_SHADER_SAMPLER_ENTRY entry{sampler.firstCode, sampler.secondCode, sampler.slot,
                                                sampler.subIndex, 0};
            // Entries must follow their table header without a gap, so no name may be appended
            // inside this loop; the name offset is 0 for now.
            entryOffsets.push_back(image.Append(&entry, sizeof(entry)));
        }
        samplerEntryOffsets.push_back(std::move(entryOffsets));
    }
    for (size_t t = 0; t < spec.samplerTables.size(); ++t)
        for (size_t e = 0; e < spec.samplerTables[t].entries.size(); ++e) {
            const auto& sampler = spec.samplerTables[t].entries[e];
            if (sampler.name.empty())
                continue;
            // Names come after all the tables and are stored as offsets from the start of the
            // file. A sampler without a name keeps offset 0.
            const uint32_t nameOffset = image.AppendString(sampler.name);
            image.Put(samplerEntryOffsets[t][e] + offsetof(plume::S_SHADER_SAMPLER_ENTRY, nameOffset), nameOffset);
        }
    for (size_t i = 0; i < spec.techniques.size(); ++i) {
        const auto& entry = spec.techniques[i];
        // An entry without a sampler table gets offset 0, which no real table can have.
        techniques[i] = {entry.vertexShader, entry.pixelShader,
                         entry.samplerTable < 0 ? 0u : samplerTableOffsets[static_cast<size_t>(entry.samplerTable)]};
    }
    for (size_t i = 0; i < techniques.size(); ++i)
        image.Put(header.techniqueOffset + static_cast<uint32_t>(i * sizeof(plume::S_SHADER_TECHNIQUE_ENTRY)),
                  techniques[i]);

    // Program tables over the bytecode area: vertex programs first, then pixel programs.
    uint32_t bytecodeSize = 0;
    // Program offsets count from the start of the bytecode area, with both kinds sharing one
    // running total. Vertex programs of 3 and 1 bytes and pixel programs of 2, 4 and 1 get offsets
    // 0, 3, 4, 6 and 10, and the area is 11 bytes long.
    std::vector<plume::S_SHADER_PROGRAM_ENTRY> vertexTable, pixelTable;
    for (const auto& program : spec.vertexShaders) {
        vertexTable.push_back({bytecodeSize, static_cast<uint32_t>(program.size())});
        bytecodeSize += static_cast<uint32_t>(program.size());
    }
    for (const auto& program : spec.pixelShaders) {
        pixelTable.push_back({bytecodeSize, static_cast<uint32_t>(program.size())});
        bytecodeSize += static_cast<uint32_t>(program.size());
    }
    header.vertexShaderCount = static_cast<uint32_t>(vertexTable.size());
    header.pixelShaderCount = static_cast<uint32_t>(pixelTable.size());
    header.vertexTableOffset = AppendTable(image, vertexTable);
    header.pixelTableOffset = AppendTable(image, pixelTable);

    header.declarationCount = static_cast<uint32_t>(spec.declarations.size());
    if (!spec.declarations.empty()) {
        image.Align();
        header.declarationTableOffset = image.Size();
        // Reserves one offset word per declaration, to be filled in as the records are placed.
        std::vector<uint32_t> relative(spec.declarations.size());
        image.Append(relative.data(), relative.size() * sizeof(uint32_t));
        for (size_t i = 0; i < spec.declarations.size(); ++i) {
            const auto& declaration = spec.declarations[i];
            image.Align();
            // The record stores the number of 8-byte items, not the byte length; the size check at
            // the top makes the division exact.
            const plume::S_SHADER_DECLARATION_HEADER record{declaration.typeKey, declaration.flags,
                                                            static_cast<uint32_t>(declaration.items.size() / 8)};
            const uint32_t at = image.Append(&record, sizeof(record));
            image.Append(declaration.items.data(), declaration.items.size());
            image.AppendString(declaration.typeName);
            image.Append(declaration.trailer.data(), declaration.trailer.size());
            // Unlike the other tables, this one holds offsets relative to its own start: with two
            // declarations its words take 8 bytes, so the first record has offset 8.
            image.Put(header.declarationTableOffset + static_cast<uint32_t>(i * 4), at - header.declarationTableOffset);
        }
    }

    image.Align();
    // The first part ends here, padding included, and the bytecode area begins at this offset.
    // Nothing but bytecode may be appended afterwards, or the sizes stored in the header would no
    // longer match.
    header.firstPartSize = image.Size();
    header.bytecodeSize = bytecodeSize;
    header.totalSize = header.firstPartSize + bytecodeSize;
    // All header fields are final by now; a change made to the local copy after this line would
    // not reach the file.
    image.Put(0, header);
    // The order must match the one used for the program tables, vertex before pixel and without
    // padding, or the stored offsets would point into the wrong programs.
    for (const auto& program : spec.vertexShaders)
        image.Append(program.data(), program.size());
    for (const auto& program : spec.pixelShaders)
        image.Append(program.data(), program.size());
    return std::move(image.Bytes());
}

// A file shorter than the header gives an all-zero header instead of a partial one.
plume::S_SHADER_FILE_HEADER HeaderOf(const std::vector<uint8_t>& file) {
    plume::S_SHADER_FILE_HEADER header{};
    if (file.size() >= sizeof(header))
        std::memcpy(&header, file.data(), sizeof(header));
    return header;
}

// A file shorter than the header is first extended with zeros; in a longer one the bytes after the
// header stay as they are.
void StoreHeader(std::vector<uint8_t>* file, const plume::S_SHADER_FILE_HEADER& header) {
    if (file->size() < sizeof(header))
        file->resize(sizeof(header));
    std::memcpy(file->data(), &header, sizeof(header));
}

}  // namespace kvtools
