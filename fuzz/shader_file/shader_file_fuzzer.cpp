// Shader files from outside: whatever the bytes, reading and loading either refuse them or give a file
// whose tables, names, programs and selector searches stay inside it.
#include "engine/system/CDX9System.h"
#include "engine/shader/CShaderDecoration.h"
#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Makes the system on the first call and returns the same pointer afterwards. A failed creation is
// kept as well: null comes back on each later call, and the entry point then skips the input. The
// block is never freed, because the system made in it serves until the process ends.
plume::CDX9System* System() {
    static plume::CDX9System* system = [] {
        constexpr uint32_t blockSize = 64u << 20;
        auto* block = new (std::align_val_t{64}) uint8_t[blockSize];
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        return plume::CDX9System::Create(block, blockSize, &config);
    }();
    return system;
}

// Volatile, so the store at the end of Exercise must happen and the reads summed into it are not
// dropped as unused.
volatile uint32_t g_sink;

// Adds something from each name, search result and program it reaches into one sum, so that an
// offset or count the loader wrongly accepted turns into a real read. The file must stay loaded
// throughout, since names and programs are read through it.
void Exercise(plume::CShaderFile* file, const uint8_t* data, size_t size) {
    uint32_t sum = static_cast<uint32_t>(std::strlen(file->GetName()));
    uint8_t keyBytes[64] = {};
    // The search keys come from the first 64 bytes of the input itself. A shorter input leaves the
    // rest zero: with 10 bytes, a and b are filled, c gets two bytes, and d and e are all zero.
    std::memcpy(keyBytes, data, size < sizeof(keyBytes) ? size : sizeof(keyBytes));
    plume::S_SHADER_SELECTOR_A a;
    plume::S_SHADER_SELECTOR_C_KEY c;
    plume::S_SHADER_SELECTOR_D d;
    plume::S_SHADER_SELECTOR_E e;
    std::memcpy(&a, keyBytes, sizeof(a));
    std::memcpy(&c, keyBytes + 8, sizeof(c));
    std::memcpy(&d, keyBytes + 16, sizeof(d));
    std::memcpy(&e, keyBytes + 20, sizeof(e));
    uint32_t b;
    std::memcpy(&b, keyBytes + 4, sizeof(b));
    bool exact = false;
    sum += static_cast<uint32_t>(file->SearchSelectorA(a, &exact));
    sum += static_cast<uint32_t>(file->SearchSelectorB(b, &exact));
    sum += static_cast<uint32_t>(file->SearchSelectorC(c, &exact));
    sum += static_cast<uint32_t>(file->SearchSelectorD(d, &exact));
    sum += static_cast<uint32_t>(file->SearchSelectorE(e, &exact));
    // Selector F has no key bytes of its own and is searched with the value used for B.
    sum += static_cast<uint32_t>(file->SearchSelectorF(b, &exact));

    // The last selection of every selector and variation, and each pass of that technique.
    auto last = [](uint32_t count) { return count == 0 ? 0u : count - 1; };
    // A selector with no entries gives index 0 instead of wrapping round: counts of 3 and 0 ask
    // for 2 and 0. The lookup can therefore be asked for an entry that does not exist, hence the
    // null check.
    const auto* entry = file->TechniqueEntry(
        last(file->GetSelectorCount(plume::SHADER_SELECTOR_A)), last(file->GetSelectorCount(plume::SHADER_SELECTOR_B)),
        last(file->GetSelectorCount(plume::SHADER_SELECTOR_C)), last(file->GetSelectorCount(plume::SHADER_SELECTOR_D)),
        last(file->GetSelectorCount(plume::SHADER_SELECTOR_E)), last(file->GetSelectorCount(plume::SHADER_SELECTOR_F)),
        last(file->GetVariationCount()));
    if (entry != nullptr) {
        for (uint32_t pass = 0; pass < file->GetPassCount() && pass < 64; ++pass) {
            const auto* table = file->SamplerTable(entry[pass]);
            if (table == nullptr)
                continue;
            // Unlike the passes, the samplers are not capped here; the walk relies on the count in
            // the table.
            for (uint32_t i = 0; i < table->count; ++i) {
                const char* name = file->NameAt(file->SamplerEntries(table)[i].nameOffset);
                if (name != nullptr)
                    sum += static_cast<uint32_t>(std::strlen(name));
                sum += static_cast<uint32_t>(plume::CShaderFile::SamplerCodeIndex(file->SamplerEntries(table)[i].firstCode));
            }
        }
    }
    for (uint32_t i = 0; i < file->GetDeclarationCount() && i < 64; ++i)
        sum += static_cast<uint32_t>(std::strlen(file->DeclarationTypeName(i)));
    // Decorations built from the declarations (parameter tables whose names point into the file).
    uint32_t values = 0, bytes = 0;
    // Measuring comes first because the caller supplies the buffer; sizes of 1 MiB and above are
    // skipped to keep an input cheap.
    if (plume::MeasureShaderDecorations(*file, &values, &bytes) && bytes != 0 && bytes < (1u << 20)) {
        // Elements of the strictest standard alignment make the buffer fit for objects built in
        // it. The division rounds down, so one is added: with 16-byte elements, 40 bytes give 3
        // elements, or 48 bytes.
        std::vector<std::max_align_t> buffer(bytes / sizeof(std::max_align_t) + 1);
        plume::CShaderDecoration* chain = nullptr;
        if (plume::BuildShaderDecorationChain(buffer.data(), bytes, *file, 0, nullptr, &chain)) {
            plume::CShaderParameterTable* tables[4] = {};
            const uint32_t count = plume::CollectShaderDecorationValues(chain, tables);
            for (uint32_t t = 0; t < count; ++t)
                for (uint32_t p = 0; p < tables[t]->ParameterCount(); ++p)
                    sum += static_cast<uint32_t>(std::strlen(tables[t]->ParameterName(p)));
            // Must run before the buffer goes out of scope, as the chain was built inside it.
            plume::DestroyShaderDecorationChain(chain);
        }
    }
    for (uint32_t i = 0; i < file->GetVertexShaderCount() && i < 64; ++i) {
        uint32_t programSize = 0;
        const uint8_t* program = file->ProgramBytes(false, i, &programSize);
        // Reading the last byte is enough to show a program whose offset and size run past the end
        // of the data.
        if (program != nullptr && programSize != 0)
            sum += program[programSize - 1];
    }
    for (uint32_t i = 0; i < file->GetPixelShaderCount() && i < 64; ++i) {
        uint32_t programSize = 0;
        const uint8_t* program = file->ProgramBytes(true, i, &programSize);
        if (program != nullptr && programSize != 0)
            sum += program[programSize - 1];
    }
    g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plume::CDX9System* system = System();
    // The loaders take a 32-bit length, so a larger size would be cut short by the cast below.
    if (system == nullptr || size > 0xFFFFFFFFu)
        return 0;
    plume::IMemoryAllocator* allocator = system->GetAllocator();
    const auto length = static_cast<uint32_t>(size);
    // Both ways of loading get the same bytes, and neither depends on the other accepting them.
    // Each file is released before the next is made, so the two never hold memory from the shared
    // allocator together.
    if (plume::CShaderFile* file = plume::CShaderFile::LoadFromMemory(data, length, allocator, allocator)) {
        Exercise(file, data, size);
        file->Release();
    }
    if (plume::CShaderFile* file = plume::CShaderFile::ReadFromMemory(data, length, allocator)) {
        Exercise(file, data, size);
        file->Release();
    }
    return 0;
}
