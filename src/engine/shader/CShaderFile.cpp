/*
 * Reads a shader container, checks it and answers lookups in it. A file is a first part (header,
 * tables and names) followed by bytecode; ReadFirstPart stores the first part in the same
 * allocation as the object and runs ValidateFirstPart, whose checks let the accessors follow
 * offsets without testing them again. Bytecode is then left out, loaded whole, or fetched program
 * by program into one shared buffer, and ProgramBytes hides the difference. The SearchSelector
 * methods turn a wanted configuration into record indices, which TechniqueEntry combines to find
 * the entry naming the programs and sampler table.
 */
#include "engine/shader/CShaderFile.h"
#include "engine/system/ByteMath.h"

#include "engine/system/CDX9System.h"
#include "engine/fs/CFileSystem.h"
#include "engine/fs/IInputStream.h"
#include "engine/memory/MemoryTypes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace plume {
namespace {

// Keeps the part after the header within a positive signed 32-bit length, and leaves room for
// ReadFirstPart to add the object's own size in 32 bits.
constexpr uint64_t MAX_FIRST_PART_SIZE = 0x7FFFFFFFull + SHADER_FILE_HEADER_SIZE;
// Bytes per record for selectors A to F. The SelectorA to SelectorF accessors use the same strides
// as literals, so both have to change together.
constexpr uint32_t SELECTOR_RECORD_SIZES[SHADER_SELECTOR_COUNT] = {48, 4, 16, 8, 40, 4};
constexpr uint32_t TARGET_KIND_REFUSED_WITH_BIT_35 = 1;

// A selector without records still counts as one choice, so it neither zeroes the technique
// product nor shifts an index: counts 3, 0 and 2 give 6 combinations, not 0.
uint32_t CountOrOne(uint32_t count) { return count == 0 ? 1u : count; }

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// The acceptance rule of the header alone.
bool HeaderAcceptable(const S_SHADER_FILE_HEADER& header) {
    if (header.magic != SHADER_FILE_MAGIC || header.version != SHADER_FILE_VERSION)
        return false;
    // At least one byte must follow the header, so ReadFirstPart always has a non-empty rest to
    // read.
    if (header.firstPartSize < SHADER_FILE_HEADER_SIZE + 1 || header.firstPartSize > MAX_FIRST_PART_SIZE)
        return false;
    // Summed in 64 bits: a sum that wraps in 32 bits must not pass for the total.
    if (uint64_t{header.firstPartSize} + header.bytecodeSize != header.totalSize)
        return false;
    if (header.targetKind == TARGET_KIND_REFUSED_WITH_BIT_35 && (header.sharedMask & (1ull << 35)) != 0)
        return false;
    return true;
}

// Checks of tables and names against the first part.
class FirstPartChecker {
public:
    FirstPartChecker(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    // Compares by subtraction so that a huge offset or length cannot wrap. With size 100, offset
    // 90 and 20 bytes, 20 is more than the 10 left and the range is refused.
    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    bool Table(uint32_t offset, uint64_t count, uint64_t recordSize) const {
        // An empty table passes whatever its offset holds, so an offset may be used only after its
        // count is known to be non-zero.
        if (count == 0)
            return true;
        // Dividing first keeps the product below within the size of the first part.
        if (recordSize != 0 && count > m_size / recordSize)
            return false;
        return Fits(offset, count * recordSize);
    }
    // The terminator must lie inside the first part; otherwise a reader of the name would run past
    // the allocation.
    bool String(uint64_t offset) const {
        return offset < m_size && std::memchr(m_data + offset, 0, m_size - offset) != nullptr;
    }
    bool OptionalString(uint32_t offset) const { return offset == 0 || String(offset); }

    bool SamplerTable(uint32_t offset) {
        if (offset == 0)
            return true;
        // Many technique entries can share one sampler table, so tables that passed are remembered
        // and their entries are walked once. A table that fails ends the whole validation and
        // needs no record.
        if (std::find(m_checkedSamplerTables.begin(), m_checkedSamplerTables.end(), offset) !=
            m_checkedSamplerTables.end())
            return true;
        if (!Fits(offset, sizeof(S_SHADER_SAMPLER_TABLE_HEADER)))
            return false;
        S_SHADER_SAMPLER_TABLE_HEADER table;
        std::memcpy(&table, m_data + offset, sizeof(table));
        const uint32_t first = offset + sizeof(S_SHADER_SAMPLER_TABLE_HEADER);
        if (!Table(first, table.count, sizeof(S_SHADER_SAMPLER_ENTRY)))
            return false;
        for (uint32_t i = 0; i < table.count; ++i) {
            S_SHADER_SAMPLER_ENTRY entry;
            std::memcpy(&entry, m_data + first + i * sizeof(S_SHADER_SAMPLER_ENTRY), sizeof(entry));
            if (!OptionalString(entry.nameOffset))
                return false;
        }
        m_checkedSamplerTables.push_back(offset);
        return true;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    std::vector<uint32_t> m_checkedSamplerTables;
};

}  // namespace

// Checks run from the outside in: header, then table bounds, then the records inside those tables,
// so no record is read before its table is known to fit. Records are copied out with memcpy
// because data may have any alignment. The size must equal the one in the header exactly, not
// merely cover it.
bool CShaderFile::ValidateFirstPart(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size < SHADER_FILE_HEADER_SIZE)
        return false;
    S_SHADER_FILE_HEADER header;
    std::memcpy(&header, data, sizeof(header));
    if (!HeaderAcceptable(header) || header.firstPartSize != size)
        return false;
    FirstPartChecker check(data, size);

    if (header.nameOffset == 0) {
        // An inline name may fill its field only if a terminator is among its bytes, since GetName
        // returns it as a C string.
        if (std::memchr(header.inlineName, 0, sizeof(header.inlineName)) == nullptr)
            return false;
    } else if (!check.String(header.nameOffset)) {
        return false;
    }
    for (uint32_t s = 0; s < SHADER_SELECTOR_COUNT; ++s)
        if (!check.Table(header.selectorOffsets[s], header.selectorCounts[s], SELECTOR_RECORD_SIZES[s]))
            return false;
    if (!check.Table(header.variationOffset, header.variationCount, header.variationSize))
        return false;

    // The technique table: every entry of every selection must be there. A file without passes has none;
    // it is refused where a pass is looked up (TechniqueEntry), so the smallest first part still loads.
    uint64_t entries = header.passesPerTechnique;
    // The product is compared with the number of entries that could fit before each further
    // multiplication. That keeps one factor small, so the 64-bit product cannot wrap into an
    // acceptable value. With room for 100 entries, 2 passes and counts 3 and 5 reach 30 and go on;
    // another count of 4 gives 120 and is refused.
    const uint64_t maxEntries = size / sizeof(S_SHADER_TECHNIQUE_ENTRY);
    for (uint32_t s = 0; s < SHADER_SELECTOR_COUNT && entries <= maxEntries; ++s)
        entries *= CountOrOne(header.selectorCounts[s]);
    if (entries <= maxEntries)
        entries *= CountOrOne(header.variationCount);
    if (entries > maxEntries || !check.Table(header.techniqueOffset, entries, sizeof(S_SHADER_TECHNIQUE_ENTRY)))
        return false;
    for (uint64_t i = 0; i < entries; ++i) {
        S_SHADER_TECHNIQUE_ENTRY entry;
        std::memcpy(&entry, data + header.techniqueOffset + i * sizeof(entry), sizeof(entry));
        // An index of -1 is accepted without a table entry; any other negative value is refused,
        // and the rest must be below the program count.
        if (entry.vertexShader < -1 || (entry.vertexShader >= 0 &&
                                        static_cast<uint32_t>(entry.vertexShader) >= header.vertexShaderCount))
            return false;
        if (entry.pixelShader < -1 || (entry.pixelShader >= 0 &&
                                       static_cast<uint32_t>(entry.pixelShader) >= header.pixelShaderCount))
            return false;
        if (!check.SamplerTable(entry.samplerTableOffset))
            return false;
    }

    // Program tables: each program lies inside the bytecode area.
    const uint32_t programCounts[2] = {header.vertexShaderCount, header.pixelShaderCount};
    const uint32_t programTables[2] = {header.vertexTableOffset, header.pixelTableOffset};
    for (int kind = 0; kind < 2; ++kind) {
        if (!check.Table(programTables[kind], programCounts[kind], sizeof(S_SHADER_PROGRAM_ENTRY)))
            return false;
        for (uint32_t i = 0; i < programCounts[kind]; ++i) {
            S_SHADER_PROGRAM_ENTRY program;
            std::memcpy(&program, data + programTables[kind] + i * sizeof(program), sizeof(program));
            // Added in 64 bits, so an offset near the 32-bit limit cannot wrap back into the area.
            if (uint64_t{program.offset} + program.size > header.bytecodeSize)
                return false;
        }
    }

    // Declarations: header, n pairs and a zero-terminated type name, all inside the first part.
    if (!check.Table(header.declarationTableOffset, header.declarationCount, sizeof(uint32_t)))
        return false;
    for (uint32_t i = 0; i < header.declarationCount; ++i) {
        // Stored offsets count from the declaration table, not from the start of the first part: a
        // table at 400 holding 24 points to 424.
        const uint64_t at = uint64_t{header.declarationTableOffset} +
                            LoadU32(data + header.declarationTableOffset + i * sizeof(uint32_t));
        if (!check.Fits(at, sizeof(S_SHADER_DECLARATION_HEADER)))
            return false;
        S_SHADER_DECLARATION_HEADER declaration;
        std::memcpy(&declaration, data + at, sizeof(declaration));
        // The type name follows the pairs, 8 bytes each. DeclarationTypeName repeats this sum with
        // a literal 12 for the header, so the two must agree.
        const uint64_t nameAt = at + sizeof(declaration) + 8ull * declaration.n;
        if (!check.String(nameAt))
            return false;
    }
    return true;
}

// Reads the header on its own first, because its size field decides how much to allocate for the
// object and first part together. The source is left at the first bytecode byte on success, which
// Load relies on. A null result means that nothing stays allocated, though the source may have
// been partly consumed.
CShaderFile* CShaderFile::ReadFirstPart(const ByteSource& source, IMemoryAllocator* allocator) {
    if (allocator == nullptr)
        return nullptr;
    S_SHADER_FILE_HEADER header;
    if (source(&header, sizeof(header)) != sizeof(header))
        return nullptr;
    if (!HeaderAcceptable(header))
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    const uint32_t objectSize = CShaderFileLayout::FIRST_PART_OFFSET + header.firstPartSize;
    void* memory = allocator->AllocateAligned(objectSize, 16, &attr);
    if (memory == nullptr)
        return nullptr;
    // From here on the memory holds a live object, so failures go through Destroy, which runs the
    // destructor before freeing.
    auto* file = new (memory) CShaderFile(allocator);
    auto* firstPart = const_cast<uint8_t*>(file->FirstPart());
    std::memcpy(firstPart, &header, sizeof(header));
    const uint32_t rest = header.firstPartSize - SHADER_FILE_HEADER_SIZE;
    if (source(firstPart + SHADER_FILE_HEADER_SIZE, rest) != rest ||
        !ValidateFirstPart(firstPart, header.firstPartSize)) {
        file->Destroy();
        return nullptr;
    }
    return file;
}

// Leaves the bytecode unread: tables and names work, but ProgramBytes returns null for such a
// file.
CShaderFile* CShaderFile::Read(const ByteSource& source, IMemoryAllocator* allocator) {
    return ReadFirstPart(source, allocator);
}

// Continues with the same source straight after the first part, so the source must deliver its
// bytes in sequence. The object and the bytecode may come from different allocators; the file
// keeps the second one to free the area later.
CShaderFile* CShaderFile::Load(const ByteSource& source, IMemoryAllocator* fileAllocator,
                               IMemoryAllocator* dataAllocator) {
    if (dataAllocator == nullptr)
        return nullptr;
    CShaderFile* file = ReadFirstPart(source, fileAllocator);
    if (file == nullptr)
        return nullptr;
    const uint32_t size = file->Header().bytecodeSize;
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    // A file without bytecode still gets an (empty) area, so that it counts as loaded.
    auto* area = static_cast<uint8_t*>(dataAllocator->AllocateAligned(std::max(size, 1u), 16, &attr));
    if (area == nullptr) {
        file->Release();
        return nullptr;
    }
    // The area is not attached to the file yet, so a short read has to free it separately;
    // releasing the file would not reach it.
    if (source(area, size) != size) {
        file->Release();
        dataAllocator->Free(area);
        return nullptr;
    }
    file->m_bytecode = area;
    file->m_bytecodeCapacity = size;
    file->m_bytecodeAllocator = dataAllocator;
    return file;
}

namespace {

// The position lives inside the returned callable, so successive calls walk through the block. The
// bytes are borrowed, not copied. Near the end it delivers less than asked: with 100 bytes and 80
// consumed, a request for 32 returns 20, which the readers treat as failure.
CShaderFile::ByteSource MemorySource(const void* data, uint32_t size) {
    return [bytes = static_cast<const uint8_t*>(data), size, position = uint32_t{0}](void* buffer,
                                                                                  uint32_t length) mutable {
        if (bytes == nullptr)
            return uint32_t{0};
        const uint32_t n = std::min(length, size - position);
        std::memcpy(buffer, bytes + position, n);
        position += n;
        return n;
    };
}

}  // namespace

CShaderFile* CShaderFile::ReadFromMemory(const void* data, uint32_t size, IMemoryAllocator* allocator) {
    return Read(MemorySource(data, size), allocator);
}

CShaderFile* CShaderFile::LoadFromMemory(const void* data, uint32_t size, IMemoryAllocator* fileAllocator,
                                         IMemoryAllocator* dataAllocator) {
    return Load(MemorySource(data, size), fileAllocator, dataAllocator);
}

// Keeps only a buffer for the largest single program and reads each one through fileSource when
// ProgramBytes asks. That saves memory at the price of a read per request and of one program being
// available at a time.
CShaderFile* CShaderFile::ReadKeepingBytecode(const ByteSource& source, PositionedSource fileSource,
                                              IMemoryAllocator* fileAllocator, IMemoryAllocator* dataAllocator) {
    if (!fileSource || dataAllocator == nullptr)
        return nullptr;
    CShaderFile* file = ReadFirstPart(source, fileAllocator);
    if (file == nullptr)
        return nullptr;
    // Starting at 1 gives a file without programs a real buffer, so it still counts as having
    // bytecode. Programs of 100, 700 and 300 bytes need 700.
    uint32_t largest = 1;
    for (uint32_t i = 0; i < file->GetVertexShaderCount(); ++i)
        largest = std::max(largest, file->VertexProgram(i).size);
    for (uint32_t i = 0; i < file->GetPixelShaderCount(); ++i)
        largest = std::max(largest, file->PixelProgram(i).size);
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    auto* area = static_cast<uint8_t*>(dataAllocator->AllocateAligned(largest, 16, &attr));
    if (area == nullptr) {
        file->Release();
        return nullptr;
    }
    file->m_bytecode = area;
    file->m_bytecodeCapacity = largest;
    file->m_bytecodeAllocator = dataAllocator;
    // A set m_file is what switches ProgramBytes from the whole area to reading on demand.
    file->m_file = std::move(fileSource);
    return file;
}

namespace {

// A null stream delivers 0 bytes, so the header read fails and the caller gets null.
CShaderFile::ByteSource StreamSource(IInputStream* stream) {
    return [stream](void* buffer, uint32_t length) { return stream != nullptr ? stream->Read(buffer, 0, length) : 0u; };
}

}  // namespace

CShaderFile* CShaderFile::Read(IInputStream* stream, IMemoryAllocator* allocator) {
    return Read(StreamSource(stream), allocator);
}

CShaderFile* CShaderFile::Load(IInputStream* stream, IMemoryAllocator* fileAllocator, IMemoryAllocator* dataAllocator) {
    return Load(StreamSource(stream), fileAllocator, dataAllocator);
}

// Ownership of the handle moves to the file only on success, and ReleaseBytecode then closes it.
// When null is returned the handle is still open and remains the caller's.
CShaderFile* CShaderFile::ReadKeepingFile(IInputStream* stream, FS_HANDLE handle, IMemoryAllocator* fileAllocator,
                                          IMemoryAllocator* dataAllocator) {
    CDX9System* system = CDX9System::GetInstance();
    CFileSystem* fileSystem = system != nullptr ? system->GetFileSystem() : nullptr;
    if (fileSystem == nullptr || handle == 0)
        return nullptr;
    auto source = [fileSystem, handle](uint64_t position, void* buffer, uint32_t length) -> uint32_t {
        uint32_t done = 0;
        // A failed read is reported as 0 bytes, which ProgramBytes sees as a length mismatch.
        if (fileSystem->ReadAt(handle, position, buffer, length, &done, false) != 0)
            return 0;
        return done;
    };
    CShaderFile* file = ReadKeepingBytecode(StreamSource(stream), source, fileAllocator, dataAllocator);
    if (file != nullptr)
        file->m_handle = handle;
    return file;
}

// Drops the bytecode, the reader and the file handle, but leaves the first part usable. The fields
// are reset, so a second call does nothing; Destroy counts on that when the bytecode is already
// gone.
void CShaderFile::ReleaseBytecode() {
    if (m_handle != 0) {
        if (CDX9System* system = CDX9System::GetInstance(); system != nullptr && system->GetFileSystem() != nullptr)
            system->GetFileSystem()->Close(&m_handle, false);
        m_handle = 0;
    }
    m_file = nullptr;
    if (m_bytecode != nullptr)
        m_bytecodeAllocator->Free(m_bytecode);
    m_bytecode = nullptr;
    m_bytecodeCapacity = 0;
    m_bytecodeAllocator = nullptr;
}

void CShaderFile::Destroy() {
    // Copied out first, because the member may not be read once the destructor has run, and the
    // object's memory must be freed last.
    IMemoryAllocator* allocator = m_allocator;
    ReleaseBytecode();
    this->~CShaderFile();
    allocator->Free(this);
}

const char* CShaderFile::GetName() const {
    const S_SHADER_FILE_HEADER& header = Header();
    if (header.nameOffset == 0)
        return header.inlineName;
    return reinterpret_cast<const char*>(FirstPart() + header.nameOffset);
}

// The record accessors test no range: the index must be below the selector's count, as the search
// results are. They return references into the first part, valid as long as the file.
const S_SHADER_SELECTOR_A& CShaderFile::SelectorA(uint32_t index) const {
    return At<S_SHADER_SELECTOR_A>(Header().selectorOffsets[SHADER_SELECTOR_A] + index * 48);
}
uint32_t CShaderFile::SelectorB(uint32_t index) const {
    return LoadU32(FirstPart() + Header().selectorOffsets[SHADER_SELECTOR_B] + index * 4);
}
const S_SHADER_SELECTOR_C& CShaderFile::SelectorC(uint32_t index) const {
    return At<S_SHADER_SELECTOR_C>(Header().selectorOffsets[SHADER_SELECTOR_C] + index * 16);
}
const S_SHADER_SELECTOR_D& CShaderFile::SelectorD(uint32_t index) const {
    return At<S_SHADER_SELECTOR_D>(Header().selectorOffsets[SHADER_SELECTOR_D] + index * 8);
}
const S_SHADER_SELECTOR_E& CShaderFile::SelectorE(uint32_t index) const {
    return At<S_SHADER_SELECTOR_E>(Header().selectorOffsets[SHADER_SELECTOR_E] + index * 40);
}
uint32_t CShaderFile::SelectorF(uint32_t index) const {
    return LoadU32(FirstPart() + Header().selectorOffsets[SHADER_SELECTOR_F] + index * 4);
}
// The stride comes from the file, so the variation records are handed out as raw bytes.
const uint8_t* CShaderFile::Variation(uint32_t index) const {
    return FirstPart() + Header().variationOffset + index * Header().variationSize;
}
const S_SHADER_PROGRAM_ENTRY& CShaderFile::VertexProgram(uint32_t index) const {
    return At<S_SHADER_PROGRAM_ENTRY>(Header().vertexTableOffset + index * 8);
}
const S_SHADER_PROGRAM_ENTRY& CShaderFile::PixelProgram(uint32_t index) const {
    return At<S_SHADER_PROGRAM_ENTRY>(Header().pixelTableOffset + index * 8);
}

// Cannot overflow for a file that passed validation, which bounded the same product.
uint64_t CShaderFile::GetTechniqueEntryCount() const {
    const S_SHADER_FILE_HEADER& header = Header();
    uint64_t entries = header.passesPerTechnique;
    for (uint32_t s = 0; s < SHADER_SELECTOR_COUNT; ++s)
        entries *= CountOrOne(header.selectorCounts[s]);
    return entries * CountOrOne(header.variationCount);
}

// Numbers the selections like digits of a mixed-base number: a changes slowest, variation fastest,
// and each selection owns passesPerTechnique consecutive entries. With 2 passes, 3 variations and
// the other counts 1, a = 1 and variation = 2 give 2 * (2 + 3 * 1) = 10. The arguments are not
// checked here; TechniqueEntry does that.
uint64_t CShaderFile::TechniqueIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                                     uint32_t variation) const {
    const S_SHADER_FILE_HEADER& h = Header();
    const uint64_t nB = CountOrOne(h.selectorCounts[SHADER_SELECTOR_B]);
    const uint64_t nC = CountOrOne(h.selectorCounts[SHADER_SELECTOR_C]);
    const uint64_t nD = CountOrOne(h.selectorCounts[SHADER_SELECTOR_D]);
    const uint64_t nE = CountOrOne(h.selectorCounts[SHADER_SELECTOR_E]);
    const uint64_t nF = CountOrOne(h.selectorCounts[SHADER_SELECTOR_F]);
    const uint64_t nV = CountOrOne(h.variationCount);
    return uint64_t{h.passesPerTechnique} *
           (variation + nV * (f + nF * (e + nE * (d + nD * (c + nC * (b + nB * uint64_t{a}))))));
}

// Returns the entry of the first pass; the entries of the other passes follow it directly. A
// selector without records accepts only index 0, so a -1 from a search, turned unsigned, is
// refused.
const S_SHADER_TECHNIQUE_ENTRY* CShaderFile::TechniqueEntry(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                                            uint32_t e, uint32_t f, uint32_t variation) const {
    const S_SHADER_FILE_HEADER& h = Header();
    if (h.passesPerTechnique == 0)
        return nullptr;  // no technique table: nothing can be drawn with this file
    const uint32_t selections[SHADER_SELECTOR_COUNT] = {a, b, c, d, e, f};
    for (uint32_t s = 0; s < SHADER_SELECTOR_COUNT; ++s)
        if (selections[s] >= CountOrOne(h.selectorCounts[s]))
            return nullptr;
    if (variation >= CountOrOne(h.variationCount))
        return nullptr;
    const uint64_t index = TechniqueIndex(a, b, c, d, e, f, variation);
    return &At<S_SHADER_TECHNIQUE_ENTRY>(static_cast<uint32_t>(h.techniqueOffset + index * 8));
}

const S_SHADER_SAMPLER_TABLE_HEADER* CShaderFile::SamplerTable(const S_SHADER_TECHNIQUE_ENTRY& entry) const {
    if (entry.samplerTableOffset == 0)
        return nullptr;
    return &At<S_SHADER_SAMPLER_TABLE_HEADER>(entry.samplerTableOffset);
}

// Offset 0 stands for no name and gives null; other offsets must be ones the validation has
// covered.
const char* CShaderFile::NameAt(uint32_t offset) const {
    if (offset == 0)
        return nullptr;
    return reinterpret_cast<const char*>(FirstPart() + offset);
}

const S_SHADER_DECLARATION_HEADER& CShaderFile::Declaration(uint32_t index) const {
    const uint32_t table = Header().declarationTableOffset;
    return At<S_SHADER_DECLARATION_HEADER>(table + LoadU32(FirstPart() + table + index * 4));
}

const char* CShaderFile::DeclarationTypeName(uint32_t index) const {
    const uint32_t table = Header().declarationTableOffset;
    const uint32_t at = table + LoadU32(FirstPart() + table + index * 4);
    // Skips the 12-byte header and the pairs: with n = 2 the name starts 28 bytes into the
    // declaration.
    return reinterpret_cast<const char*>(FirstPart() + at + 12 + 8 * Declaration(index).n);
}

// Returns null when there is no bytecode, the index is out of range or the read fails; *size may
// already be written in the last case. For a file read on demand, the pointer refers to the shared
// buffer and the next call overwrites it, so use or copy the bytes before asking again.
const uint8_t* CShaderFile::ProgramBytes(bool pixel, uint32_t index, uint32_t* size) {
    if (m_bytecode == nullptr)
        return nullptr;
    if (index >= (pixel ? GetPixelShaderCount() : GetVertexShaderCount()))
        return nullptr;
    const S_SHADER_PROGRAM_ENTRY& program = pixel ? PixelProgram(index) : VertexProgram(index);
    if (size != nullptr)
        *size = program.size;
    if (!m_file)
        return m_bytecode + program.offset;
    if (program.size > m_bytecodeCapacity)
        return nullptr;
    // Program offsets count from the bytecode area, which begins where the first part ends: a
    // first part of 4096 bytes and an offset of 256 give position 4352.
    const uint64_t position = uint64_t{Header().firstPartSize} + program.offset;
    if (m_file(position, m_bytecode, program.size) != program.size)
        return nullptr;
    return m_bytecode;
}

// Maps a code to a slot from 0 to 63, or -1. Codes 1 to 63 map to themselves and 128 to 135 land
// on 56 to 63, e.g. 130 gives 2 + 8 * (0 + 7) = 58. All others are refused, e.g. 139 gives 3 + 8 *
// (1 + 7) = 67.
int32_t CShaderFile::SamplerCodeIndex(int32_t code) {
    if (code <= 0)
        return -1;
    const int32_t index = (code & 7) + 8 * (((code >> 3) & 15) + 7 * (code >> 7));
    return index < 64 ? index : -1;
}

// ---- selector searches -------------------------------------------------------------------------------

namespace {

// The record with the lowest score (the first one scoring 0 ends the search), or -1 when there are none;
// its score goes to *bestScore.
template <class ScoreOf>
int32_t LowestScore(uint32_t count, int64_t* bestScore, ScoreOf scoreOf) {
    int32_t best = -1;
    *bestScore = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t score = scoreOf(i);
        if (score == 0) {
            *bestScore = 0;
            return static_cast<int32_t>(i);
        }
        // The strict comparison keeps the earlier record on a tie, so record order in the file
        // matters.
        if (best < 0 || score < *bestScore) {
            best = static_cast<int32_t>(i);
            *bestScore = score;
        }
    }
    return best;
}

}  // namespace

// The score is the XOR itself, so a difference in a higher bit outweighs those below it. Key bits
// outside the mask are ignored: key 0x12 becomes 0x10, which scores 1 against record 0x11 and 0x20
// against 0x30.
int32_t CShaderFile::SearchSelectorB(uint32_t key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_B);
    int64_t score = 0;
    const int32_t best = LowestScore(count, &score, [&](uint32_t i) {
        return int64_t{static_cast<int32_t>((key & 0xF1FF1u) ^ SelectorB(i))};
    });
    *exact = best >= 0 && score == 0;
    return best;
}

// Compares three signed bytes in order of importance, lowest byte first; the top byte is ignored.
// A byte differs by at most 255, so the weights never let later bytes outvote an earlier one:
// differences 0, 1, 5 score 261, while 1, 0, 0 score 65536.
int32_t CShaderFile::SearchSelectorF(uint32_t key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_F);
    auto byte = [](uint32_t word, int n) { return static_cast<int64_t>(static_cast<int8_t>(word >> (8 * n))); };
    int64_t score = 0;
    const int32_t best = LowestScore(count, &score, [&](uint32_t i) {
        const uint32_t record = SelectorF(i);
        return Abs64(byte(key, 0) - byte(record, 0)) * 65536 + Abs64(byte(key, 1) - byte(record, 1)) * 256 +
               Abs64(byte(key, 2) - byte(record, 2));
    });
    *exact = best >= 0 && score == 0;
    return best;
}

int32_t CShaderFile::SearchSelectorD(const S_SHADER_SELECTOR_D& key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_D);
    int32_t best = -1;
    uint64_t bestScore = 0;
    bool adjustedExact = false;
    const uint32_t m = key.flags & 15;
    for (uint32_t i = 0; i < count; ++i) {
        const S_SHADER_SELECTOR_D& record = SelectorD(i);
        // Key flags the record lacks go above bit 15, so they weigh more than differences in the
        // low 16 bits of the value.
        uint64_t d = uint64_t{m & ~record.flags} * 65536 + (key.value ^ record.value);
        if (d == 0) {
            *exact = true;
            return static_cast<int32_t>(i);
        }
        uint64_t allowed = 0;
        for (uint32_t j = 0; j < 4; ++j) {
            const uint64_t nibble = 0xFull << (4 * j);
            // Where the record's flag j is set, bits that the record has beyond the key are
            // forgiven in nibble j. Key value 1 against record value 3 differs by 2: with flag 0
            // set that clears to 0 and scores 1, without it the score is 4 * 2 = 8.
            if ((record.flags & (1u << j)) == 0 || (d & nibble) == 0)
                continue;
            d &= ~(record.value & nibble);
            if ((d & nibble) == 0)
                ++allowed;
        }
        if (d == 0)
            adjustedExact = true;
        const uint64_t score = allowed + 4 * d;
        if (best < 0 || score < bestScore) {
            best = static_cast<int32_t>(i);
            bestScore = score;
        }
    }
    *exact = adjustedExact;
    return best;
}

int32_t CShaderFile::SearchSelectorC(const S_SHADER_SELECTOR_C_KEY& key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_C);
    const int64_t b = key.flags, d = key.d, c = key.c, g = key.g;
    int64_t bestScore = 0;
    const int32_t best = LowestScore(count, &bestScore, [&](uint32_t i) {
        const S_SHADER_SELECTOR_C& record = SelectorC(i);
        const int64_t f = record.flags, o = record.o, r = record.r, u = record.u;
        // Adds up penalties, of which zero means an exact match. Missing flags cost 0x10000 times
        // their bit value, so lacking flag 4 costs 0x40000.
        int64_t score = 0x10000 * (b & 0x1D & ~f);
        // Without record flag 4, c and r must both be zero or both non-zero; the pair 0 and 1 is a
        // near miss and costs just 1.
        if ((f & 4) == 0 && ((c == 0) != (r == 0)))
            score += (c + r == 1) ? 1 : 0x10000;
        if ((f & 0x20) != 0 && (b & 0x20) == 0)
            score += 0x10000;
        if ((b & 0xC0) != (f & 0xC0))
            score += 0x1000000;
        // Charges only a shortage. Key d = 2, c = 0 needs 3; a record with o = 1, r = 0 offers 2,
        // so it costs 4096, plus 1 for the distance between o and d when record flag 1 is clear.
        score += 4096 * std::max<int64_t>(0, std::max(d + 1, c) - std::max(o + 1, r));
        if ((f & 1) == 0)
            score += Abs64(o - d);
        if (u < g)
            score += u != 0 ? (g - u) * 0x10000 : 0x1000000;
        if (g == 0 && u != 0)
            score += 0x1000000;
        return score;
    });
    *exact = best >= 0 && bestScore == 0;
    return best;
}

// Keeps two scores per record: t for real mismatches and u for harmless surplus. Records with t =
// 0 compete on u and beat all others; only when there are none does the lowest t win, and *exact
// is then false.
int32_t CShaderFile::SearchSelectorA(const S_SHADER_SELECTOR_A& key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_A);
    // A term that would make the primary score negative saturates it instead (the record loses).
    constexpr int64_t SATURATED = std::numeric_limits<int64_t>::max() / 4;
    const int64_t a = key.flags & 0x77FF;
    int32_t bestT = -1, bestU = -1;
    int64_t bestTScore = 0, bestUScore = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const S_SHADER_SELECTOR_A& record = SelectorA(i);
        const int64_t flags = record.flags;
        const int64_t r = a & ~flags;
        // A missing flag 0x80 costs just 1, while other missing flags cost 0x10000 times their bit
        // value.
        int64_t t = 0x10000 * (r & ~int64_t{0x80}) + ((r & 0x80) != 0 ? 1 : 0);
        int64_t u = (flags & ~a) != 0 ? 1 : 0;
        for (int n = 0; n < 4; ++n) {
            // A shortage costs 256 per unit. A surplus goes to u if the record's flag n is set,
            // otherwise to t at 16 per unit: for a key count of 2 and a record count of 4, that is
            // u + 2 or t + 32.
            const int64_t k = record.counts[n], c = key.counts[n];
            if (k < c)
                t += (c - k) * 256;
            else if ((flags & (int64_t{1} << n)) != 0)
                u += k - c;
            else
                t += (k - c) * 16;
        }
        // A record g of 5 matches each non-zero key g except 4. With a key g of 0 the record's g
        // is mere surplus.
        if (key.g != 0) {
            if (!(record.g == 5 && key.g != 4))
                t += Abs64(int64_t{record.g} - key.g);
            t += Abs64(int64_t{record.g2} - key.g2);
        } else {
            u += Abs64(record.g);
        }
        t += 4096 * Abs64(int64_t{key.h} - record.h);
        const int64_t s = record.s, ks = key.s;
        // With flag 0x100, a larger s can serve a smaller key: s = 5 for ks = 2 adds 3 to u, and s
        // = 3 for ks = 5 adds 2 to t. When ks has bit 4 set, s may not exceed 7, so ks = 5 with s
        // = 9 saturates.
        if ((flags & 0x100) != 0 && (s < 7 || ks < 7 || s == ks)) {
            if (s >= ks && ((ks & 4) == 0 || s <= 7))
                u += Abs64(ks - s);
            else if (ks >= s)
                t += ks - s;
            else
                t = SATURATED;
        } else {
            t += Abs64(ks - s);
        }
        if (ks != 0) {
            t += 4096 * Abs64(int64_t{key.s2} - record.s2);
            if (!(record.s3 == 5 && key.s3 != 2))
                t += 256 * Abs64(int64_t{key.s3} - record.s3);
        }
        // SATURATED is a quarter of the 64-bit range, so the terms added after it do not overflow
        // before this clamp.
        t = std::min(t, SATURATED);
        if (t == 0) {
            if (bestU < 0 || u < bestUScore) {
                bestU = static_cast<int32_t>(i);
                bestUScore = u;
                // No later record can beat t = 0 with u = 0.
                if (u == 0)
                    break;
            }
        } else if (bestT < 0 || t < bestTScore) {
            bestT = static_cast<int32_t>(i);
            bestTScore = t;
        }
    }
    *exact = bestU >= 0;
    return bestU >= 0 ? bestU : bestT;
}

// Cleans up the key's flags, then scores each record by weighted differences. A best score below
// 16 still counts as exact, so small costs such as a few surplus items or a substituted flag do
// not spoil the match.
int32_t CShaderFile::SearchSelectorE(const S_SHADER_SELECTOR_E& key, bool* exact) const {
    const uint32_t count = GetSelectorCount(SHADER_SELECTOR_E);
    // Flag 0x80 counts only together with 0x20, and 0x10 only with 0x20 or 0x40. Flags 0x90 thus
    // first become 0x10 and then 0.
    int64_t flags = key.flags & ((key.flags & 0x20) != 0 ? 0xFFF : 0xF7F);
    if ((flags & 0x60) == 0)
        flags &= ~int64_t{0x10};
    if ((flags & 0x200) != 0)
        flags |= 8;
    // A record holds pairs for 8 items at most; larger counts compare only those.
    const int64_t n = key.n;
    // The pair loop starts at item 1, so n items compare n - 1 pairs and the cap keeps the index
    // inside the pairs array.
    const uint32_t keyItems = std::min<uint32_t>(key.n, SHADER_SELECTOR_E_PAIRS + 1);
    int64_t bestScore = 0;
    const int32_t best = LowestScore(count, &bestScore, [&](uint32_t i) {
        const S_SHADER_SELECTOR_E& record = SelectorE(i);
        const int64_t rf = record.flags, rn = record.n;
        int64_t d = 0x10000 * (flags & ~rf);
        // A record lacking 0x40 may stand in with 0x100 for a cost of 1, or with 0x20 for 2, if it
        // has all the other flags. Key flags 0x40 against record flags 0x100 drop from 0x400000 to
        // 1.
        if (d != 0 && (flags & 0x40) != 0) {
            const int64_t base = flags & ~int64_t{0x40};
            if (((base | 0x100) & ~rf) == 0)
                d = 1;
            else if (((base | 0x20) & ~rf) == 0)
                d = 2;
        }
        // With record flag 1 set, surplus items are cheap: for n = 4, a record with 6 costs 2
        // instead of 32. A shortage costs 16 per item either way.
        if ((rf & 1) == 0)
            d += 16 * Abs64(rn - n);
        else
            d += rn < n ? 16 * (n - rn) : rn - n;
        // For records with 0x100 only flag 0x20 is compared, so using 0x100 in place of 0x40 is
        // not charged again here. Record flag 0x10 switches the comparison off.
        if ((rf & 0x10) == 0)
            d += 0x200000 * (((flags >> 5) ^ (rf >> 5)) & ((rf & 0x100) != 0 ? 1 : 3));
        if (n != 0 && rn != 0) {
            // A record v of 0 costs 16 against a non-zero key v, enough to rule out an exact
            // match; two different non-zero values cost 4, or nothing with record flag 2 or 0x100.
            if (record.v == 0) {
                if (key.v != 0)
                    d += 16;
            } else if ((rf & 0x102) == 0 && record.v != key.v) {
                d += 4;
            }
            if ((rf & 2) == 0 && n > 1) {
                for (uint32_t item = 1; item < keyItems; ++item) {
                    d += 16 * (Abs64(int64_t{key.pairs[item - 1][0]} - record.pairs[item - 1][0]) +
                               Abs64(int64_t{key.pairs[item - 1][1]} - record.pairs[item - 1][1]));
                }
            }
        }
        // A mismatch in 0x80 costs 1, and only when the key has 0x20, so it merely settles near
        // ties.
        if (((flags ^ rf) & 0x80) != 0)
            d += (flags >> 5) & 1;
        return d;
    });
    *exact = best >= 0 && bestScore < 16;
    return best;
}

}  // namespace plume
