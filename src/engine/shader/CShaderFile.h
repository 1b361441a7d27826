#pragma once
#include "engine/system/CResource.h"
#include "engine/shader/CShaderFileRecords.h"
#include "engine/fs/FileSystemTypes.h"
#include "engine/memory/IMemoryAllocator.h"

#include <cstdint>
#include <functional>

namespace plume {

class IInputStream;

// Key of the selector-C search: {flags b, d, c, g} against records {flags f, o, r, u}.
struct S_SHADER_SELECTOR_C_KEY {
    uint32_t flags;
    uint32_t d;
    uint32_t c;
    uint32_t g;
};

// One loaded shader file: the header and the rest of the first part (selector, variation, technique,
// sampler, program and declaration tables, names) in memory, and the bytecode area either in memory or
// left in the file and read program by program. Every offset, count and size of the first part is checked
// against the file when it is read, so that the accessors below never look outside it.
class CShaderFile final : public CSafeResource {
public:
    // Reads up to length bytes into buffer; answers the number of bytes stored.
    using ByteSource = std::function<uint32_t(void* buffer, uint32_t length)>;
    // Reads length bytes at position (from the start of the file) into buffer; answers the bytes stored.
    using PositionedSource = std::function<uint32_t(uint64_t position, void* buffer, uint32_t length)>;

    // The header and the first part from the source, or null (wrong magic or version, sizes that do not
    // add up, an offset or count outside the file, a refused target kind, a short read, no memory).
    static CShaderFile* Read(const ByteSource& source, IMemoryAllocator* allocator);
    // As Read, then the bytecode area into memory from dataAllocator.
    static CShaderFile* Load(const ByteSource& source, IMemoryAllocator* fileAllocator,
                             IMemoryAllocator* dataAllocator);
    // The same through an engine input stream.
    static CShaderFile* Read(IInputStream* stream, IMemoryAllocator* allocator);
    static CShaderFile* Load(IInputStream* stream, IMemoryAllocator* fileAllocator, IMemoryAllocator* dataAllocator);
    // Reads the first part from the stream and keeps the open file (the handle passes to the file object,
    // which closes it in ReleaseBytecode or Destroy); programs are read from it when asked for.
    static CShaderFile* ReadKeepingFile(IInputStream* stream, FS_HANDLE handle, IMemoryAllocator* fileAllocator,
                                        IMemoryAllocator* dataAllocator);
    // Whole files held in memory.
    static CShaderFile* ReadFromMemory(const void* data, uint32_t size, IMemoryAllocator* allocator);
    static CShaderFile* LoadFromMemory(const void* data, uint32_t size, IMemoryAllocator* fileAllocator,
                                       IMemoryAllocator* dataAllocator);
    // As Read, keeping the bytecode in the file: each program is read at first-part size + its offset when
    // it is asked for, into a buffer as large as the largest program (from dataAllocator).
    static CShaderFile* ReadKeepingBytecode(const ByteSource& source, PositionedSource file,
                                            IMemoryAllocator* fileAllocator, IMemoryAllocator* dataAllocator);

    void Destroy() override;

    const S_SHADER_FILE_HEADER& Header() const { return *reinterpret_cast<const S_SHADER_FILE_HEADER*>(FirstPart()); }
    const uint8_t* FirstPart() const;
    const char* GetName() const;
    uint32_t GetPassCount() const { return Header().passesPerTechnique; }
    uint32_t GetSelectorCount(E_SHADER_SELECTOR selector) const { return Header().selectorCounts[selector]; }
    uint32_t GetVertexShaderCount() const { return Header().vertexShaderCount; }
    uint32_t GetPixelShaderCount() const { return Header().pixelShaderCount; }
    uint32_t GetVertexProfile() const { return Header().vertexProfile; }
    uint32_t GetPixelProfile() const { return Header().pixelProfile; }
    uint64_t GetSharedMask() const { return Header().sharedMask; }
    uint32_t GetVariationCount() const { return Header().variationCount; }
    uint32_t GetVariationSize() const { return Header().variationSize; }

    // Records of each table (index below the table's count; checked at Read).
    const S_SHADER_SELECTOR_A& SelectorA(uint32_t index) const;
    uint32_t SelectorB(uint32_t index) const;
    const S_SHADER_SELECTOR_C& SelectorC(uint32_t index) const;
    const S_SHADER_SELECTOR_D& SelectorD(uint32_t index) const;
    const S_SHADER_SELECTOR_E& SelectorE(uint32_t index) const;
    uint32_t SelectorF(uint32_t index) const;
    const uint8_t* Variation(uint32_t index) const;
    const S_SHADER_PROGRAM_ENTRY& VertexProgram(uint32_t index) const;
    const S_SHADER_PROGRAM_ENTRY& PixelProgram(uint32_t index) const;

    // Number of technique entries: passes x n(A) x ... x n(F) x n(variations), n(x) = max(count, 1).
    uint64_t GetTechniqueEntryCount() const;
    // Index of the pass-0 entry for these selections (each below its n(x)); the entries of the following
    // passes follow it.
    uint64_t TechniqueIndex(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f,
                            uint32_t variation) const;
    // The pass-0 entry for these selections, or null when a selection is outside its table or the file has no
    // passes.
    const S_SHADER_TECHNIQUE_ENTRY* TechniqueEntry(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                                   uint32_t f, uint32_t variation) const;
    // The sampler table a technique entry names, or null when it names none (offset 0).
    const S_SHADER_SAMPLER_TABLE_HEADER* SamplerTable(const S_SHADER_TECHNIQUE_ENTRY& entry) const;
    const S_SHADER_SAMPLER_ENTRY* SamplerEntries(const S_SHADER_SAMPLER_TABLE_HEADER* table) const {
        return reinterpret_cast<const S_SHADER_SAMPLER_ENTRY*>(table + 1);
    }
    // A zero-terminated name inside the first part (checked at Read), or null for offset 0.
    const char* NameAt(uint32_t offset) const;

    // Declarations: the header of declaration i and its type name.
    uint32_t GetDeclarationCount() const { return Header().declarationCount; }
    const S_SHADER_DECLARATION_HEADER& Declaration(uint32_t index) const;
    const char* DeclarationTypeName(uint32_t index) const;

    // The bytes of a vertex (pixel = false) or pixel program: in memory, or read from the file into the
    // bytecode buffer. Null without a bytecode area, for an index outside the table or on a short read.
    const uint8_t* ProgramBytes(bool pixel, uint32_t index, uint32_t* size);
    bool HasBytecode() const { return m_bytecode != nullptr; }
    bool KeepsBytecodeInFile() const { return static_cast<bool>(m_file); }
    // Closes the file and frees the bytecode area (once every pass program exists).
    void ReleaseBytecode();

    // The six selector searches: the first record that matches the key exactly, else the one with the
    // smallest score (the earliest on ties); -1 when the selector has no records. *exact tells whether
    // the choice counts as exact (selectors A, D and E by their own rules).
    int32_t SearchSelectorA(const S_SHADER_SELECTOR_A& key, bool* exact) const;
    int32_t SearchSelectorB(uint32_t key, bool* exact) const;
    int32_t SearchSelectorC(const S_SHADER_SELECTOR_C_KEY& key, bool* exact) const;
    int32_t SearchSelectorD(const S_SHADER_SELECTOR_D& key, bool* exact) const;
    int32_t SearchSelectorE(const S_SHADER_SELECTOR_E& key, bool* exact) const;
    int32_t SearchSelectorF(uint32_t key, bool* exact) const;

    // Index of a sampler code in a 64-entry code table: (c AND 7) + 8 x (((c >> 3) AND 15) + 7 x (c >> 7)),
    // or -1 when that lies outside the table (such codes are ignored).
    static int32_t SamplerCodeIndex(int32_t code);

    // Checks a whole first part (header included) as Read does. For tests and the fuzz target.
    static bool ValidateFirstPart(const uint8_t* firstPart, uint32_t size);

private:
    friend struct CShaderFileLayout;

    CShaderFile(IMemoryAllocator* allocator) : m_allocator(allocator) {}
    ~CShaderFile() override = default;

    static CShaderFile* ReadFirstPart(const ByteSource& source, IMemoryAllocator* allocator);
    template <class T>
    const T& At(uint32_t offset) const { return *reinterpret_cast<const T*>(FirstPart() + offset); }

    IMemoryAllocator* m_allocator;
    PositionedSource m_file;  // set while the bytecode stays in the file
    FS_HANDLE m_handle = 0;   // the engine file it stays in, closed with the bytecode
    uint8_t* m_bytecode = nullptr;
    uint32_t m_bytecodeCapacity = 0;
    IMemoryAllocator* m_bytecodeAllocator = nullptr;
};

// The first part is stored right after the object, on a 16-byte boundary.
struct CShaderFileLayout {
    static constexpr uint32_t FIRST_PART_OFFSET = (sizeof(CShaderFile) + 15u) & ~15u;
};

inline const uint8_t* CShaderFile::FirstPart() const {
    return reinterpret_cast<const uint8_t*>(this) + CShaderFileLayout::FIRST_PART_OFFSET;
}

}  // namespace plume
