/*
 * Runs one shader effect held in a CShaderFile. A record per selector and a variation together
 * pick a technique, whose entries name the vertex and pixel program of each pass. Selection and
 * layer changes mostly raise bits in m_state; CommitChanges later turns these into textures,
 * programs and constants. A draw therefore goes through Begin, SelectPass, CommitChanges and End,
 * with layers and parameters set before the commit. Material, fog and blend values live in the
 * state manager, which other shaders can share, so several steps compare with its copy before
 * writing.
 */
#include "engine/shader/CShader.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/system/CDX9System.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/shader/CShaderPassProgram.h"
#include "engine/shader/CShaderStateManager.h"
#include "engine/memory/MemoryTypes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {
namespace {

// Programs are stored under their number in the file, and the code that indexes the arrays has no
// check of its own, so Initialize turns down a file with more.
constexpr uint32_t MAX_PROGRAMS = 64;
const char* const STAGE_NAMES[8] = {"sStage0", "sStage1", "sStage2", "sStage3",
                                    "sStage4", "sStage5", "sStage6", "sStage7"};

// Marks a stage the next commit leaves alone. It differs from null, which CommitChanges does pass
// on to SetTexture, and it must not be dereferenced.
const S_DX9_TEX_BINDING* NoChange() { return reinterpret_cast<const S_DX9_TEX_BINDING*>(CShader::NO_CHANGE); }

}  // namespace

// Slot 16 and sub-index 8 lie one past the valid ranges 0 to 15 and 0 to 7, which is how
// CommitChanges recognises an unused entry.
void S_SHADER_SAMPLER_BINDING::Clear() {
    for (auto& entry : first)
        entry = {16, 8, nullptr};
    for (auto& entry : second)
        entry = {16, 8, nullptr};
    subIndexCount = 0;
}

// The object is built inside allocator memory, so it has to be ended with Destroy and not with
// delete. The allocator is stored at once because Destroy needs it even if Initialize was not
// called.
CShader* CShader::Create(IMemoryAllocator* allocator) {
    if (allocator == nullptr)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    void* memory = allocator->AllocateAligned(sizeof(CShader), 16, &attr);
    if (memory == nullptr)
        return nullptr;
    auto* shader = new (memory) CShader();
    shader->m_allocator = allocator;
    return shader;
}

// A false return undoes nothing here: each reference is stored in its member as soon as it is
// taken, and the destructor gives back what was reached. The caller still has to destroy the
// object.
bool CShader::Initialize(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CShaderFile* file, void* ownStorage,
                         const S_SHADER_PARAM_NAME_LIST* ownDescription, uint32_t sharedCount,
                         CShaderParameterTable* const* shared, void* variationStorage,
                         CShaderStateManager* stateManager) {
    if (device != nullptr) {
        device->AddRef();
        m_device = device;
    }
    m_allocator = allocator;
    if (file == nullptr || allocator == nullptr)
        return false;
    file->AddRef();
    m_file = file;
    // The destructor releases the manager once, so one handed in gets its own reference here.
    if (stateManager != nullptr) {
        stateManager->AddRef();
        m_stateManager = stateManager;
    } else if (device != nullptr) {
        m_stateManager = CShaderStateManager::CreateForDevice(device, allocator);
    } else {
        m_stateManager = CShaderStateManager::Create(nullptr, allocator);
    }
    if (m_stateManager == nullptr)
        return false;
    if (ownDescription != nullptr && ownStorage != nullptr)
        m_ownTable = CShaderParameterTable::Create(ownStorage, ownDescription);
    if (sharedCount > 4)
        return false;
    // A null entry keeps its place in the list, because a table's position becomes part of the
    // handles made by ResolveParameterHandles.
    for (uint32_t i = 0; i < sharedCount; ++i) {
        m_sharedTables[i] = shared != nullptr ? shared[i] : nullptr;
        if (m_sharedTables[i] != nullptr)
            m_sharedTables[i]->AddRef();
    }
    if (file->GetVertexShaderCount() > MAX_PROGRAMS || file->GetPixelShaderCount() > MAX_PROGRAMS)
        return false;
    const S_SHADER_CAPS& caps = m_stateManager->ShaderCaps();
    // A profile of 0 stands for a file without programs of that kind, so its profile is not asked
    // for.
    const uint32_t vertexProfile = file->GetVertexShaderCount() != 0 ? file->GetVertexProfile() : 0;
    const uint32_t pixelProfile = file->GetPixelShaderCount() != 0 ? file->GetPixelProfile() : 0;
    if (!CShaderStateManager::CheckShaderProfiles(caps, vertexProfile, pixelProfile))
        return false;

    // Null would make the first commit reset all stages; the marker leaves the device's textures
    // as they are.
    for (auto& stage : m_pendingStages)
        stage = NoChange();
    std::fill(std::begin(m_stageNames), std::end(m_stageNames), nullptr);
    m_selectorFlags = 0;
    for (uint32_t s = 0; s < SHADER_SELECTOR_COUNT; ++s) {
        const uint32_t count = file->GetSelectorCount(static_cast<E_SHADER_SELECTOR>(s));
        if (count == 0)
            continue;
        // One record makes a selector present, a second makes it selectable. The request functions
        // search for a record only when there is a choice, but still set their constants for a
        // lone one.
        m_selectorFlags |= SELECTOR_PRESENT[s] | (count > 1 ? SELECTOR_SELECTABLE[s] : 0);
    }
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_A])
        m_recordA = file->SelectorA(0);
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_B])
        m_recordB = file->SelectorB(0);
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_C])
        m_recordC = file->SelectorC(0);
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_D])
        m_recordD = file->SelectorD(0);
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_E])
        m_recordE = file->SelectorE(0);
    if (m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_F])
        m_recordF = file->SelectorF(0);
    if (file->GetVariationCount() != 0) {
        m_selectorFlags |= SELECTOR_PRESENT[6] | (file->GetVariationCount() > 1 ? SELECTOR_SELECTABLE[6] : 0);
        const uint32_t size = file->GetVariationSize();
        // The caller's storage must hold twice the variation size: the selected variation first,
        // the working copy behind it. A size of 48 needs 96 bytes, with the working copy at byte
        // 48. The destructor does not free it.
        if (size != 0 && variationStorage != nullptr) {
            m_variation = static_cast<uint8_t*>(variationStorage);
            m_workingVariation = m_variation + size;
            std::memcpy(m_variation, file->Variation(0), size);
            std::memcpy(m_workingVariation, file->Variation(0), size);
        }
    }
    // Starts from record 0 of each selector and variation 0, matching the zeros written to
    // m_selected below.
    m_technique = file->TechniqueEntry(0, 0, 0, 0, 0, 0, 0);
    m_samplerTable = m_technique != nullptr ? file->SamplerTable(m_technique[0]) : nullptr;
    RebuildStageNames();
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
    m_layers = {};
    std::fill(std::begin(m_selected), std::end(m_selected), 0);
    // No pass is selected yet; the functions that need a pass number take pass 0 for a negative
    // value.
    m_currentPass = -1;
    m_textureContext = nullptr;
    if (!CanDraw())
        return false;
    m_samplerBinding.Clear();
    BindTextures(&m_samplerBinding);
    m_state |= STATE_BINDINGS_CHANGED;
    return true;
}

// The order matters. The manager must drop its pointer to this shader while it can still be
// reached, or it would keep one to freed memory. Programs go before the tables their bindings were
// filled from, and the manager and device references are given back last.
CShader::~CShader() {
    ReleasePassShaders();
    if (m_stateManager != nullptr && m_stateManager->GetCurrentShader() == this)
        m_stateManager->SetCurrentShader(nullptr);
    if (m_file != nullptr)
        m_file->Release();
    for (auto*& table : m_sharedTables)
        if (table != nullptr) {
            table->Release();
            table = nullptr;
        }
    if (m_ownTable != nullptr)
        m_ownTable->Release();
    if (m_textureContext != nullptr)
        m_textureContext->Release();
    if (m_stateManager != nullptr)
        m_stateManager->Release();
    if (m_device != nullptr)
        m_device->Release();
}

void CShader::Destroy() {
    // Copied first, as the member may not be read once the destructor has run.
    IMemoryAllocator* allocator = m_allocator;
    this->~CShader();
    allocator->Free(this);
}

void CShader::ReleasePassShaders() {
    for (auto*& program : m_vertexPrograms)
        if (program != nullptr) {
            program->Destroy();
            program = nullptr;
        }
    for (auto*& program : m_pixelPrograms)
        if (program != nullptr) {
            program->Destroy();
            program = nullptr;
        }
}

// ---- pass programs ------------------------------------------------------------------------------------

CShaderPassProgram* CShader::CreatePassProgram(bool pixel, uint32_t index) {
    if (m_device == nullptr)
        return nullptr;
    uint32_t size = 0;
    const uint8_t* code = m_file->ProgramBytes(pixel, index, &size);
    if (code == nullptr)
        return nullptr;
    CDX9ShaderConstTable* program = pixel ? static_cast<CDX9ShaderConstTable*>(m_device->CreatePixelShader(code, size))
                                          : static_cast<CDX9ShaderConstTable*>(m_device->CreateVertexShader(code, size));
    if (program == nullptr)
        return nullptr;
    CShaderStateManager& manager = *m_stateManager;
    // The binding is sized before it is filled, so this sum has to cover the same sources as the
    // filling below: the manager's groups, the own table and the shared tables.
    uint32_t entries = pixel ? manager.CountPixelRegisters(*m_file) : manager.CountVertexRegisters(*m_file);
    CShaderParameterTable* tables[5] = {m_ownTable, m_sharedTables[0], m_sharedTables[1], m_sharedTables[2],
                                        m_sharedTables[3]};
    for (CShaderParameterTable* table : tables)
        if (table != nullptr)
            entries += pixel ? table->PixelSlotCount() : table->VertexSlotCount();
    CShaderPassProgram* pass = CShaderPassProgram::Create(program, pixel, entries, m_allocator);
    if (pass == nullptr)
        return nullptr;
    CShaderConstantBinding* binding = pass->Binding();
    // The groups take the first entries and return the next free one; a negative result is a
    // failure. The tables then continue from that slot, each call returning where the next table
    // begins.
    const int32_t next = pixel ? manager.BindGroupsToPixelBinding(binding, *m_file)
                               : manager.BindGroupsToVertexBinding(binding, *m_file);
    if (next < 0) {
        pass->Destroy();
        return nullptr;
    }
    uint32_t slot = static_cast<uint32_t>(next);
    for (CShaderParameterTable* table : tables)
        if (table != nullptr)
            slot = pixel ? binding->FillPixelEntries(*table, slot, ~0ull) : binding->FillVertexEntries(*table, slot, ~0ull);
    return pass;
}

// Goes on after a failure, so one bad program does not keep the others from being built. The
// bytecode is dropped only once every program exists, since CreatePassProgram reads it from the
// file; until then a later call can try the missing ones again.
bool CShader::CreatePassShaders() {
    bool ok = true;
    for (uint32_t i = 0; i < m_file->GetVertexShaderCount(); ++i)
        if (m_vertexPrograms[i] == nullptr && (m_vertexPrograms[i] = CreatePassProgram(false, i)) == nullptr)
            ok = false;
    for (uint32_t i = 0; i < m_file->GetPixelShaderCount(); ++i)
        if (m_pixelPrograms[i] == nullptr && (m_pixelPrograms[i] = CreatePassProgram(true, i)) == nullptr)
            ok = false;
    if (ok)
        m_file->ReleaseBytecode();
    return ok;
}

// Builds just what the passes of the current technique name, which spares programs of combinations
// not in use. A negative number means the pass has no program of that kind. After a failure the
// programs already made stay, and the next call skips them.
bool CShader::CreateMissingPassPrograms() {
    if (m_technique == nullptr)
        return false;
    for (uint32_t pass = 0; pass < GetPassCount(); ++pass) {
        const S_SHADER_TECHNIQUE_ENTRY& entry = m_technique[pass];
        if (entry.vertexShader >= 0 && m_vertexPrograms[entry.vertexShader] == nullptr &&
            (m_vertexPrograms[entry.vertexShader] = CreatePassProgram(false, static_cast<uint32_t>(entry.vertexShader))) ==
                nullptr)
            return false;
        if (entry.pixelShader >= 0 && m_pixelPrograms[entry.pixelShader] == nullptr &&
            (m_pixelPrograms[entry.pixelShader] = CreatePassProgram(true, static_cast<uint32_t>(entry.pixelShader))) ==
                nullptr)
            return false;
    }
    return true;
}

void CShader::RecomputeTechnique() {
    // A selection that is not set counts as record 0.
    auto at = [this](int s) { return static_cast<uint32_t>(std::max(m_selected[s], 0)); };
    const S_SHADER_TECHNIQUE_ENTRY* entry = m_file->TechniqueEntry(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
    // If the file has no entry for the combination, the previous technique stays in use. The bit
    // is cleared in both cases, so the lookup waits for the next selection change.
    if (entry != nullptr)
        m_technique = entry;
    m_state &= ~STATE_SELECTIONS_CHANGED;
}

// Pending selections are resolved before anything is bound, because the technique tells which
// programs have to be created. Begin arrives here with pass 0, SelectPass with its own index and
// CommitChanges with the current pass; when nothing is pending, just the two bind calls are made.
bool CShader::BindPassShaders(uint32_t pass) {
    if (m_state & STATE_PASS_SHADERS_MISSING) {
        m_state &= ~STATE_PASS_SHADERS_MISSING;
        if (m_state & STATE_SELECTIONS_CHANGED) {
            RecomputeTechnique();
            const uint32_t samplerPass = m_currentPass >= 0 ? static_cast<uint32_t>(m_currentPass) : 0;
            if (m_technique != nullptr && samplerPass < GetPassCount())
                m_samplerTable = m_file->SamplerTable(m_technique[samplerPass]);
        }
        if (!CreateMissingPassPrograms())
            return false;
    }
    if (m_technique == nullptr || pass >= GetPassCount())
        return false;
    const S_SHADER_TECHNIQUE_ENTRY& entry = m_technique[pass];
    m_stateManager->BindPassVertexShader(entry.vertexShader >= 0 ? m_vertexPrograms[entry.vertexShader] : nullptr);
    m_stateManager->BindPassPixelShader(entry.pixelShader >= 0 ? m_pixelPrograms[entry.pixelShader] : nullptr);
    return true;
}

// ---- selections ---------------------------------------------------------------------------------------

#define KV_MATCH(selector, search, select)                                 \
    bool exact = false;                                                    \
    const int32_t found = m_file->search(key, &exact);                     \
    if (found >= 0 && found != m_selected[selector])                       \
        select(static_cast<uint32_t>(found));                              \
    return exact;

// The six matchers share the macro's body. The search yields a record number and reports whether
// it is an exact match; an inexact record is selected too, so false means the shader goes on with
// a substitute. A record already selected is not selected again, which avoids a needless technique
// lookup. A negative number leaves the selection as it was.
bool CShader::MatchSelectorA(const S_SHADER_SELECTOR_A& key) { KV_MATCH(SHADER_SELECTOR_A, SearchSelectorA, SelectSelectorA) }
bool CShader::MatchSelectorB(uint32_t key) { KV_MATCH(SHADER_SELECTOR_B, SearchSelectorB, SelectSelectorB) }
bool CShader::MatchSelectorC(const S_SHADER_SELECTOR_C_KEY& key) { KV_MATCH(SHADER_SELECTOR_C, SearchSelectorC, SelectSelectorC) }
bool CShader::MatchSelectorD(const S_SHADER_SELECTOR_D& key) { KV_MATCH(SHADER_SELECTOR_D, SearchSelectorD, SelectSelectorD) }
bool CShader::MatchSelectorE(const S_SHADER_SELECTOR_E& key) { KV_MATCH(SHADER_SELECTOR_E, SearchSelectorE, SelectSelectorE) }
bool CShader::MatchSelectorF(uint32_t key) { KV_MATCH(SHADER_SELECTOR_F, SearchSelectorF, SelectSelectorF) }

#undef KV_MATCH

// The six select functions copy the record and raise two bits, leaving technique and programs to
// the next bind or commit, so several selections in a row cost one lookup. The index is not
// checked here; it has to come from a search or be known to be in range.
void CShader::SelectSelectorA(uint32_t index) {
    m_selected[SHADER_SELECTOR_A] = static_cast<int32_t>(index);
    m_recordA = m_file->SelectorA(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
    RebuildStageNames();
}
void CShader::SelectSelectorB(uint32_t index) {
    m_selected[SHADER_SELECTOR_B] = static_cast<int32_t>(index);
    m_recordB = m_file->SelectorB(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
}
void CShader::SelectSelectorC(uint32_t index) {
    m_selected[SHADER_SELECTOR_C] = static_cast<int32_t>(index);
    m_recordC = m_file->SelectorC(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
}
void CShader::SelectSelectorD(uint32_t index) {
    m_selected[SHADER_SELECTOR_D] = static_cast<int32_t>(index);
    m_recordD = m_file->SelectorD(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
}
void CShader::SelectSelectorE(uint32_t index) {
    m_selected[SHADER_SELECTOR_E] = static_cast<int32_t>(index);
    m_recordE = m_file->SelectorE(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
    // The number of stage names comes from this record.
    RebuildStageNames();
}
void CShader::SelectSelectorF(uint32_t index) {
    m_selected[SHADER_SELECTOR_F] = static_cast<int32_t>(index);
    m_recordF = m_file->SelectorF(index);
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
}

bool CShader::SelectVariation(uint32_t index) {
    if (index >= m_file->GetVariationCount())
        return false;
    m_selected[6] = static_cast<int32_t>(index);
    // Both copies are overwritten, so edits made in the working copy are lost. The request to
    // match is withdrawn below, as the choice has now been made.
    if (m_variation != nullptr) {
        std::memcpy(m_variation, m_file->Variation(index), m_file->GetVariationSize());
        std::memcpy(m_workingVariation, m_variation, m_file->GetVariationSize());
    }
    m_state &= ~STATE_MATCH_VARIATION;
    m_state |= STATE_PASS_SHADERS_MISSING | STATE_SELECTIONS_CHANGED;
    return true;
}

// Accepts whatever it is given. With this test SelectMatchingVariation keeps a current index that
// is in range, and otherwise takes variation 0.
bool CShader::AcceptVariation(const uint8_t*, const uint8_t*) { return true; }

// The current variation is tried first, so it stays selected when others would fit as well; after
// that the lowest accepted number wins. If none is accepted, the hook is called and the working
// copy goes back to the selected variation, dropping the edits that found no match.
void CShader::SelectMatchingVariation() {
    m_state &= ~STATE_MATCH_VARIATION;
    const uint32_t count = m_file->GetVariationCount();
    const int32_t current = m_selected[6];
    if (current >= 0 && static_cast<uint32_t>(current) < count && AcceptVariation(m_variation, m_workingVariation))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        if (AcceptVariation(m_file->Variation(i), m_workingVariation)) {
            if (static_cast<int32_t>(i) != current)
                SelectVariation(i);
            return;
        }
    }
    OnNoVariationAccepted();
    if (m_variation != nullptr)
        std::memcpy(m_workingVariation, m_variation, m_file->GetVariationSize());
}

void CShader::RebuildStageNames() {
    std::fill(std::begin(m_stageNames), std::end(m_stageNames), nullptr);
    // With n = 3 the first three names are set and the other entries stay null; a larger n stops
    // at 8.
    const uint32_t stages = std::min<uint32_t>(m_recordE.n, 8);
    for (uint32_t i = 0; i < stages; ++i)
        m_stageNames[i] = STAGE_NAMES[i];
}

// Brings the technique and the samplers up to date but creates no programs:
// STATE_PASS_SHADERS_MISSING stays raised for the next BindPassShaders. The result is 0 in both
// cases.
int32_t CShader::RebuildVariantIfDirty() {
    if (m_state & STATE_SELECTIONS_CHANGED) {
        RecomputeTechnique();
        SelectPassSamplers(m_currentPass >= 0 ? static_cast<uint32_t>(m_currentPass) : 0);
        m_state &= ~STATE_SELECTIONS_CHANGED;
    }
    return 0;
}

void CShader::SelectPassSamplers(uint32_t passIndex) {
    if (m_file == nullptr || m_technique == nullptr || passIndex >= GetPassCount())
        return;
    const S_SHADER_SAMPLER_TABLE_HEADER* table = m_file->SamplerTable(m_technique[passIndex]);
    // Tables are compared by address. Passes that share one keep their bindings and cause no new
    // texture calls.
    if (table == m_samplerTable)
        return;
    m_samplerTable = table;
    RebuildStageNames();
    // BindTextures writes just the codes its table lists and lets subIndexCount grow, so entries
    // of the previous pass would survive without this.
    m_samplerBinding.Clear();
    BindTextures(&m_samplerBinding);
    m_state |= STATE_BINDINGS_CHANGED;
}

// ---- drawing ------------------------------------------------------------------------------------------

uint32_t CShader::GetPassCount() const { return m_file != nullptr ? m_file->GetPassCount() : 0; }

bool CShader::Begin() {
    m_stateManager->SetCurrentShader(this);
    m_stateManager->SetMainLightKind(static_cast<uint32_t>(m_recordA.h));
    const auto technique = static_cast<uint32_t>(m_recordA.g);
    const auto constantsOnly = static_cast<uint32_t>(m_recordA.g2);
    // The fog technique is kept in the shared manager, where another shader may have changed it.
    // After a change the view's fog is set again, so that its constants follow the new technique;
    // without a view context there is no fog to set.
    if (technique != m_stateManager->GetFogTechnique() || constantsOnly != m_stateManager->GetFogConstantsOnly()) {
        m_stateManager->SetFogTechnique(technique, constantsOnly);
        if (m_stateManager->GetViewContext() != nullptr)
            m_stateManager->SetFog(m_stateManager->GetViewContext()->fog);
    }
    if (!BindPassShaders(0)) {
        m_stateManager->SetParameterGroup(SHADER_GROUP_OWN, nullptr);
        return false;
    }
    return true;
}

// Textures of the new sampler table are only recorded here and reach the device in CommitChanges,
// which therefore has to follow. The pass number is stored last: when binding fails, m_currentPass
// still names the previous pass.
bool CShader::SelectPass(uint32_t index) {
    if (m_technique == nullptr || index >= GetPassCount())
        return false;
    const S_SHADER_SAMPLER_TABLE_HEADER* table = m_file->SamplerTable(m_technique[index]);
    if (table != m_samplerTable) {
        m_samplerTable = table;
        RebuildStageNames();
        m_samplerBinding.Clear();
        BindTextures(&m_samplerBinding);
        m_state |= STATE_BINDINGS_CHANGED;
    }
    if (!BindPassShaders(index))
        return false;
    m_currentPass = static_cast<int32_t>(index);
    return true;
}

void CShader::End() {
    if (m_textureContext != nullptr) {
        m_textureContext->Release();
        m_textureContext = nullptr;
        // With the context gone, the next commit maps the stages again and finds no textures for
        // them. The raised test bit makes the next SetTextureLayers test selector E even if the
        // same layers come back.
        m_state |= STATE_MAP_LAYERS | STATE_TEST_SELECTOR_E | STATE_BINDINGS_CHANGED;
    }
}

// Files each sampler under its first and second code, with the slot to read and the stage to fill.
// Code 0 means none, and a second code equal to the first is not stored twice. An entry with slot
// 3 and sub-index 2 makes CommitChanges put context slot 3 on stage 2.
void CShader::BindTextures(S_SHADER_SAMPLER_BINDING* record) {
    if (m_samplerTable == nullptr || record == nullptr)
        return;
    const S_SHADER_SAMPLER_ENTRY* entries = m_file->SamplerEntries(m_samplerTable);
    for (uint32_t i = 0; i < m_samplerTable->count; ++i) {
        const S_SHADER_SAMPLER_ENTRY& e = entries[i];
        const S_SHADER_SAMPLER_BINDING::Entry value{static_cast<int16_t>(e.slot < 0 ? 16 : e.slot),
                                                    static_cast<int16_t>(e.subIndex < 0 ? 8 : e.subIndex),
                                                    m_file->NameAt(e.nameOffset)};
        // Codes that would index past the 64-entry tables are ignored.
        const int32_t first = CShaderFile::SamplerCodeIndex(e.firstCode);
        if (e.firstCode != 0 && first >= 0)
            record->first[first] = value;
        const int32_t second = CShaderFile::SamplerCodeIndex(e.secondCode);
        if (e.secondCode != 0 && e.secondCode != e.firstCode && second >= 0)
            record->second[second] = value;
        record->subIndexCount = std::max<int32_t>(record->subIndexCount, value.subIndex + 1);
    }
}

// Layers fill the stages in order, up to the record's n. With two layers and n = 4, stages 0 and 1
// get the layers' slots and values; stages 2 and 3 get null and their own number as value. Nothing
// reaches the device yet.
void CShader::MapLayersToStages() {
    const uint32_t n = std::min<uint32_t>(m_recordE.n, 16);
    const uint32_t mapped = std::min<uint32_t>(m_layers.layerCount, n);
    auto slotBinding = [this](uint32_t slot) -> const S_DX9_TEX_BINDING* {
        return m_textureContext != nullptr ? m_textureContext->GetSlot(slot) : nullptr;
    };
    for (uint32_t i = 0; i < mapped; ++i) {
        m_pendingStages[i] = slotBinding(m_layers.entries[i].slot);
        m_stateManager->layerValues[i] = m_layers.entries[i].value;
    }
    for (uint32_t i = mapped; i < n; ++i) {
        m_pendingStages[i] = nullptr;
        m_stateManager->layerValues[i] = static_cast<uint16_t>(i);
    }
    uint32_t filled = n;
    // A record with this flag has one more stage, behind the layers, for the index layer. When
    // that layer is the first of the list and the record has a 0x140 flag, the extra stage stays
    // null. With n = 2 the stage is number 2 and filled becomes 3.
    if ((m_recordE.flags & 0x20) != 0 && n < 16) {
        const int32_t index = m_layers.indexLayer;
        const bool firstOfList = index == 0 && m_layers.layerCount > 0 && (m_recordE.flags & 0x140) != 0;
        m_pendingStages[n] = (m_textureContext == nullptr || index < 0 || index >= 16 || firstOfList)
                                 ? nullptr
                                 : slotBinding(m_layers.entries[index].slot);
        if ((m_recordE.flags & 0x80) != 0 && index >= 0 && index < 16)
            m_stateManager->layerValues[n] = m_layers.entries[index].value;
        filled = n + 1;
    }
    m_stagesFilled = filled;
}

// The order of the steps matters. Matching a variation can change the selections, so it comes
// before the technique is looked up. The layer mapping writes the stages first and the sampler
// codes may then replace them. Programs are bound after the textures, and the constants go out
// last, when the steps above have finished changing them.
bool CShader::CommitChanges() {
    if (m_state & STATE_MATCH_VARIATION)
        SelectMatchingVariation();
    if (m_state & STATE_MAP_LAYERS) {
        MapLayersToStages();
        m_state &= ~STATE_MAP_LAYERS;
        m_state |= STATE_LAYER_VALUES_CHANGED;
    }
    if (m_state & STATE_SELECTIONS_CHANGED) {
        RecomputeTechnique();
        m_state |= STATE_PASS_SHADERS_MISSING;
    }
    if ((m_state & STATE_BINDINGS_CHANGED) != 0) {
        // Each recorded sampler code, of either code table and with or without a texture-parameter name,
        // binds the context slot its entry names to the stage of its sub-index (8: not recorded).
        for (const auto* table : {&m_samplerBinding.first, &m_samplerBinding.second}) {
            for (const S_SHADER_SAMPLER_BINDING::Entry& entry : *table) {
                const int32_t stage = entry.subIndex;
                if (stage < 0 || stage >= 8)
                    continue;
                m_pendingStages[stage] = m_textureContext != nullptr && entry.slot >= 0 && entry.slot < 16
                                             ? m_textureContext->GetSlot(static_cast<uint32_t>(entry.slot))
                                             : nullptr;
            }
        }
        m_state &= ~STATE_BINDINGS_CHANGED;
    }
    m_state &= ~STATE_SHADOW_MAPS_PENDING;  // no shadow-map provider in this program
    if ((m_state & STATE_LAYER_VALUES_CHANGED) != 0) {
        if ((m_recordE.flags & 0x208) != 0) {
            // Layer values are sent as floats through texIdx (2 float4).
            float* values = m_stateManager->TextureIndexStorage();
            bool changed = false;
            // The larger of layer count and filled stages, at most 8: two layers with five filled
            // stages send five values. Eight floats make up the two vectors marked below, and an
            // unchanged set marks nothing.
            const uint32_t count = std::min<uint32_t>(std::max<uint32_t>(std::min<uint32_t>(m_layers.layerCount, 8),
                                                                         m_stagesFilled), 8);
            for (uint32_t i = 0; i < count; ++i) {
                const auto value = static_cast<float>(m_stateManager->layerValues[i]);
                if (values[i] != value) {
                    values[i] = value;
                    changed = true;
                }
            }
            if (changed)
                m_stateManager->Shared().MarkDirtyRange(SHARED_texIdx, 0, 2);
        }
        m_state &= ~STATE_LAYER_VALUES_CHANGED;
    }
    if (m_device != nullptr)
        for (uint32_t stage = 0; stage < 16; ++stage)
            if (m_pendingStages[stage] != NoChange()) {
                m_device->SetTexture(stage, m_pendingStages[stage]);
                // Back to the marker, so a commit without changes makes no texture calls. Without
                // a device the pending stages are kept.
                m_pendingStages[stage] = NoChange();
            }
    if (m_state & STATE_PASS_SHADERS_MISSING)
        BindPassShaders(m_currentPass >= 0 ? static_cast<uint32_t>(m_currentPass) : 0);
    // Six neighbouring parameters starting at PARAM_litDir; the mask holds only while they stay
    // next to each other in that order. The packing depends on the light counts of record A, so it
    // is done here and not when a light is set.
    constexpr uint64_t LIGHT_ARRAYS = 0x3Full << PARAM_litDir;
    if ((m_stateManager->Group(SHADER_GROUP_LIGHTING)->DirtyMask() & LIGHT_ARRAYS) != 0 ||
        m_stateManager->LightsChanged())
        m_stateManager->PackLightArrays(m_recordA.counts);
    m_stateManager->CommitConstants();
    return true;
}

// ---- blend mode, selector C and texture layers ----------------------------------------------------------

bool CShader::ApplyBlendMode(uint32_t w, const float* const vectors[4]) {
    if ((m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_D]) == 0)
        return true;
    bool result = true;
    if ((m_selectorFlags & SELECTOR_SELECTABLE[SHADER_SELECTOR_D]) != 0 && w != m_recordD.value) {
        // The record is kept if w asks for nothing it lacks. For a record value of 0x13, w = 0x11
        // differs in bit 1, which flag 1 has to allow; for a record value of 0x11, w = 0x13 adds a
        // bit and leads to a search.
        const uint32_t difference = w ^ m_recordD.value;
        const uint32_t allow = m_recordD.flags;
        const bool disallowed = ((allow & 1) == 0 && (difference & 0x2) != 0) ||
                                ((allow & 2) == 0 && (difference & 0x20) != 0) ||
                                ((allow & 4) == 0 && (difference & 0x200) != 0) ||
                                ((allow & 8) == 0 && (difference & 0x2000) != 0);
        if ((w & ~m_recordD.value) != 0 || disallowed)
            result = MatchSelectorD({0, w});
    }
    CShaderStateManager& manager = *m_stateManager;
    CShaderParameterTable& material = *manager.Group(SHADER_GROUP_MATERIAL);
    auto bit = [w](uint32_t b) { return (w & (1u << b)) != 0 ? 1.0f : 0.0f; };
    const uint32_t previous = manager.previousCombineWord;
    // The previous word belongs to the manager, since the material group it describes is shared.
    // Its low byte covers diffuse and ambient, its second byte specular and emissive, and a half
    // that did not change is skipped.
    if ((w & 0xFF) != (previous & 0xFF)) {
        const float source[4] = {bit(1), bit(5), 1.0f - bit(5), 1.0f - bit(1)};
        material.SetFloat4(PARAM_vDiffSrc, source);
        for (int k = 0; k < 2; ++k) {
            if ((w & (k == 0 ? 0x1u : 0x10u)) == 0) {
                // Without a vector the plain base colour is used. The stored multiplier goes back
                // to 1 with it, so that the comparison further down is made against what the
                // constant really holds.
                material.SetFloat4(k == 0 ? PARAM_cDiff : PARAM_cAmb, manager.baseColour);
                std::fill(std::begin(manager.colourMultiplier[k]), std::end(manager.colourMultiplier[k]), 1.0f);
            }
        }
    }
    if (((w >> 8) & 0xFF) != ((previous >> 8) & 0xFF)) {
        material.SetIntOrBool(PARAM_bSpec, static_cast<int32_t>((w >> 8) & 0xF));
        const float source[4] = {bit(9), bit(13), 0, 0};
        material.SetFloat4(PARAM_vMatSrc, source);
        const float zero[4] = {0, 0, 0, 0};
        if ((w & 0x100) == 0)
            material.SetFloat4(PARAM_cSpec, zero);
        if ((w & 0x1000) == 0)
            material.SetFloat4(PARAM_cEmis, zero);
    }
    manager.previousCombineWord = w;
    for (int k = 0; k < 2; ++k) {
        if ((w & (k == 0 ? 0x1u : 0x10u)) == 0 || vectors[k] == nullptr)
            continue;
        // The product is rebuilt only for a new multiplier: a base of 0.5 times 0.5 gives 0.25.
        // Specular and emissive below have no such copy and are set on each call.
        if (std::memcmp(vectors[k], manager.colourMultiplier[k], 16) != 0) {
            std::memcpy(manager.colourMultiplier[k], vectors[k], 16);
            float product[4];
            for (int i = 0; i < 4; ++i)
                product[i] = manager.baseColour[i] * vectors[k][i];
            material.SetFloat4(k == 0 ? PARAM_cDiff : PARAM_cAmb, product);
        }
    }
    if ((w & 0x100) != 0 && vectors[2] != nullptr)
        material.SetFloat4(PARAM_cSpec, vectors[2]);
    if ((w & 0x1000) != 0 && vectors[3] != nullptr)
        material.SetFloat4(PARAM_cEmis, vectors[3]);
    return result;
}

// Keeps the current record while it can serve the request and searches for another one otherwise,
// then sets the constants that depend on a and b. These follow even when the match was not exact,
// with b cut to what the record in use takes.
bool CShader::RequestSelectorC(uint32_t a, uint32_t b, uint32_t flags, uint32_t c) {
    if ((m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_C]) == 0)
        return true;
    bool result = true;
    // A reference to the member, so after a match it shows the newly selected record.
    const S_SHADER_SELECTOR_C& r = m_recordC;
    if ((m_selectorFlags & SELECTOR_SELECTABLE[SHADER_SELECTOR_C]) != 0) {
        // A record with r.r = 4 serves b = 3, while b = 6 forces a search. If the record found is
        // not exact, b is lowered to that record's r.r so that the array sizes below fit it.
        const bool fits = !(((r.flags & 4) == 0 && ((b == 0) != (r.r == 0))) || (r.r < b && b >= 2) || r.u < c ||
                            (r.u != 0 && c == 0) || ((r.flags & 1) == 0 && a != r.o) ||
                            ((flags & 0x20) == 0 && (r.flags & 0x20) != 0) || ((flags & 0xC0) != (r.flags & 0xC0)));
        if (!fits) {
            result = MatchSelectorC({flags & 0xE0, a, b, c});
            if (!result)
                b = std::min(b, m_recordC.r);
        }
    } else {
        b = std::min(b, r.r);
    }
    CShaderParameterTable& shared = m_stateManager->Shared();
    int32_t current;
    std::memcpy(&current, shared.Parameter(SHARED_nBLoop).inlineValue, sizeof(current));
    // Values above 7 leave these constants alone. For a = 5, bSkin becomes 0, 1, 1 and the mask
    // has five ones followed by three zeros.
    if (a <= 7 && static_cast<int32_t>(a) != current) {
        shared.SetIntOrBool(SHARED_nBLoop, static_cast<int32_t>(a));
        const int32_t skin[3] = {static_cast<int32_t>((a >> 1) & 1), static_cast<int32_t>(a & 1),
                                 static_cast<int32_t>((a >> 2) & 1)};
        shared.SetIntArray(SHARED_bSkin, 0, 3, skin);
        for (uint32_t i = 0; i < 8; ++i)
            m_stateManager->stageMask[i] = i < a ? 1.0f : 0.0f;
        // Written straight into the parameter's storage, past the setters, so the range has to be
        // marked dirty by hand.
        std::memcpy(m_stateManager->WeightMaskStorage(), m_stateManager->stageMask, sizeof(m_stateManager->stageMask));
        shared.MarkDirtyRange(SHARED_wmask, 0, 2);
        shared.MarkDirtyRange(SHARED_Scat, 0, 2);
    }
    S_SHADER_PARAMETER& transform = m_stateManager->Group(SHADER_GROUP_TRANSFORMS)->Parameter(PARAM_mL2W);
    // Three array elements each: a = 3 with b = 0 gives 12, b = 10 gives 30, and flag 0x80 doubles
    // the number.
    uint32_t elements = 3 * (b != 0 ? b : a + 1);
    if ((flags & 0x80) != 0)
        elements *= 2;
    transform.arrayLength = static_cast<uint16_t>(std::min<uint32_t>(elements, 0xFFFF));
    // The dirty range must stay inside the new length. A range of 24 starting at 12 shrinks to 18
    // when the length becomes 30; one that starts beyond the end is dropped along with its dirty
    // bit.
    if (transform.dirtyStart >= transform.arrayLength) {
        transform.dirtyStart = 0;
        transform.dirtyLength = 0;
        m_stateManager->Group(SHADER_GROUP_TRANSFORMS)->ClearDirty(1ull << PARAM_mL2W);
    } else {
        transform.dirtyLength =
            static_cast<uint16_t>(std::min<uint32_t>(transform.dirtyLength, transform.arrayLength - transform.dirtyStart));
    }
    shared.SetFloat(SHARED_bMatIdx, b != 0 ? 1.0f : 0.0f);
    return result;
}

bool CShader::FurtherEntriesFit() const {
    // Each further entry's sampler codes map to no stage (8 or more) or to the entry's value.
    for (uint32_t j = m_layers.layerCount; j < m_layers.entryCount && j < 16; ++j) {
        const S_SHADER_TEXTURE_LAYER& entry = m_layers.entries[j];
        const int32_t first = CShaderFile::SamplerCodeIndex(static_cast<int16_t>(entry.firstCode));
        const int32_t second = CShaderFile::SamplerCodeIndex(static_cast<int16_t>(entry.secondCode));
        const int32_t firstStage = first >= 0 ? m_samplerBinding.first[first].subIndex : 8;
        const int32_t secondStage = second >= 0 ? m_samplerBinding.second[second].subIndex : 8;
        if (firstStage < 8 && firstStage != entry.value)
            return false;
        if (secondStage < 8 && secondStage != entry.value)
            return false;
    }
    return true;
}

// For a record that takes values as numbered. Without an index layer there is nothing to fit.
// Otherwise the value has to be 0, or, with flag 0x80 and none of 0x140, the stage recorded for
// second code 2.
bool CShader::IndexValueFits(const S_SHADER_SELECTOR_E& record) const {
    const int32_t index = m_layers.indexLayer;
    if (index < 0 || index >= 16)
        return true;
    const uint16_t value = m_layers.entries[index].value;
    if ((record.flags & 0x80) != 0 && (record.flags & 0x140) == 0) {
        const int32_t code = CShaderFile::SamplerCodeIndex(2);
        return value == m_samplerBinding.second[code].subIndex;
    }
    return value == 0;
}

// Tells whether the record can draw the present layers without a new search. The flags loosen
// single demands: with flag 1 a record for four layers also serves three, while without it the
// counts must be equal.
bool CShader::RecordServesLayers(const S_SHADER_SELECTOR_E& record) const {
    const uint32_t layers = m_layers.layerCount;
    if (!(record.n == layers || ((record.flags & 1) != 0 && record.n >= layers)))
        return false;
    const uint16_t kind = layers > 0 ? m_layers.entries[0].secondCode : 0;
    if (record.v == 0 && kind != 0 && kind != 2)
        return false;
    if (kind == 4 && (record.flags & 0x100) == 0)
        return false;
    // With flag 2 the pairs go to the shader through SetTextureBlend, so they need not match.
    // Without it they are compared with the record's, from layer 1 on, as pairs[0] belongs to that
    // layer.
    if ((record.flags & 2) == 0)
        for (uint32_t i = 1; i < std::min<uint32_t>(record.n, SHADER_SELECTOR_E_PAIRS + 1) && i < 16; ++i)
            if (record.pairs[i - 1][0] != static_cast<int16_t>(m_layers.entries[i].pairFirst) ||
                record.pairs[i - 1][1] != static_cast<int16_t>(m_layers.entries[i].pairSecond))
                return false;
    // These flags make CommitChanges send the values as constants, so they may be arbitrary.
    // Otherwise layer i must carry the value i.
    const bool valuesAsTheyCome = (record.flags & 0x208) != 0;
    if (!valuesAsTheyCome) {
        for (uint32_t i = 0; i < layers && i < 16; ++i)
            if (m_layers.entries[i].value != i)
                return false;
        if (!FurtherEntriesFit())
            return false;
    }
    const int32_t index = m_layers.indexLayer;
    // What is asked of the index layer depends on where it is: absent, the first of the layers, or
    // separate from them.
    if (index < 0)
        return (record.flags & 0x10) != 0 || (record.flags & 0x60) == 0;
    if (index == 0 && layers > 0)
        return (record.flags & 0x160) != 0 && !((record.flags & 0x80) != 0 && !valuesAsTheyCome);
    return (record.flags & 0x20) != 0 && (valuesAsTheyCome || IndexValueFits(record));
}

// The search runs when the layers changed and there is a choice of records. The constants below
// are set on each call, because they also depend on the layers and on the record in use. False
// means that the last search found no exact record.
bool CShader::TestSelectorE() {
    bool result = true;
    if ((m_selectorFlags & SELECTOR_SELECTABLE[SHADER_SELECTOR_E]) != 0 && (m_state & STATE_TEST_SELECTOR_E) != 0) {
        m_state &= ~STATE_TEST_SELECTOR_E;
        if (!RecordServesLayers(m_recordE)) {
            S_SHADER_SELECTOR_E key{};
            const int32_t index = m_layers.indexLayer;
            const uint16_t kind = m_layers.layerCount > 0 ? m_layers.entries[0].secondCode : 0;
            // A separate index layer asks for 0x20, plus 0x80 when its value is not 0; one that is
            // the first layer asks for 0x40, or 0x100 for kind 4. Layer values 0 and 2 are out of
            // order and add 8 below.
            if (index >= 0 && !(index == 0 && m_layers.layerCount > 0))
                key.flags = m_layers.entries[index & 15].value != 0 ? 0xA0 : 0x20;
            else if (index == 0)
                key.flags = kind == 4 ? 0x100 : 0x40;
            for (uint32_t i = 0; i < m_layers.layerCount && i < 16; ++i)
                if (m_layers.entries[i].value != i)
                    key.flags |= 8;
            key.n = m_layers.layerCount;
            for (uint32_t i = 1; i <= SHADER_SELECTOR_E_PAIRS && i < 16; ++i) {
                key.pairs[i - 1][0] = static_cast<int16_t>(m_layers.entries[i].pairFirst);
                key.pairs[i - 1][1] = static_cast<int16_t>(m_layers.entries[i].pairSecond);
            }
            result = MatchSelectorE(key);
            // A record that takes values only as numbered, whose further entries or index value do not
            // fit, is searched for once more with values as they come.
            if ((m_recordE.flags & 0x208) == 0 && (!FurtherEntriesFit() || !IndexValueFits(m_recordE))) {
                key.flags |= 8;
                result = MatchSelectorE(key);
            }
        }
    }
    CShaderParameterTable& shared = m_stateManager->Shared();
    // Without a context there are no textures to read, so the shader is told of zero stages.
    shared.SetFloat(SHARED_nStageNum, m_textureContext != nullptr ? static_cast<float>(m_layers.layerCount) : 0.0f);
    if ((m_recordE.flags & 0x10) != 0) {
        const int32_t index = m_layers.indexLayer;
        static const float none[4] = {0, 0, 1, 1}, first[4] = {0, 1, 0, 1}, other[4] = {1, 0, 1, 0};
        const float* value = index < 0                                                                       ? none
                             : (index == 0 && m_layers.layerCount > 0 && (m_recordE.flags & 0x140) != 0) ? first
                                                                                                          : other;
        shared.SetFloat4(SHARED_vSpMap, value);
    }
    if ((m_recordE.flags & 0x102) != 0) {
        const uint16_t kind = m_layers.entries[0].secondCode;
        // Kept for kinds other than 4, 2 and 0.
        float value[4] = {1, 1, 0, 0};
        if (kind == 4) {
            const float k4[4] = {-1.007874f, 1.9921875f, 0, 2.007874f};
            std::memcpy(value, k4, sizeof(value));
        } else if (kind == 2) {
            const float k2[4] = {0, 0, 1, 1};
            std::memcpy(value, k2, sizeof(value));
        } else if (kind == 0) {
            const float k0[4] = {1, 0, 1, 0};
            std::memcpy(value, k0, sizeof(value));
        }
        // Lower pixel profiles get half the values; for kind 0 that makes 0.5, 0, 0.5, 0.
        if (m_file->GetPixelProfile() < 0x10010)
            for (float& v : value)
                v *= 0.5f;
        shared.SetFloat4(SHARED_vSAMap, value);
    }
    if ((m_recordE.flags & 2) != 0) {
        // At the first pair that differs from the state manager's copy, the blend constants are rebuilt.
        uint16_t pairs[16][2] = {};
        bool differs = false;
        for (uint32_t i = 1; i < m_layers.layerCount && i < 16; ++i) {
            pairs[i][0] = m_layers.entries[i].pairFirst;
            pairs[i][1] = m_layers.entries[i].pairSecond;
            differs = differs || pairs[i][0] != m_stateManager->blendPairs[i][0] ||
                      pairs[i][1] != m_stateManager->blendPairs[i][1];
        }
        if (differs)
            m_stateManager->SetTextureBlend(pairs, m_layers.layerCount);
    }
    return result;
}

// Takes over the layers and a reference to the context; textures are set later by CommitChanges.
// Stage changes still pending from before are discarded. A false result speaks of the selector E
// match alone, as the layers have been stored by then.
bool CShader::SetTextureLayers(const S_SHADER_TEXTURE_LAYERS& layers, CDX9TexContext* context, uint32_t indexOffset) {
    for (auto& stage : m_pendingStages)
        stage = NoChange();
    // The description as it will be kept (counts bounded, slots moved by the offset), compared with the
    // current one to decide whether selector E must be tested again.
    S_SHADER_TEXTURE_LAYERS incoming = layers;
    incoming.entryCount = std::min<uint16_t>(incoming.entryCount, 16);
    incoming.layerCount = std::min<uint16_t>(incoming.layerCount, 16);
    // Moves the slots of the counted layers and no others: an offset of 4 turns slot 2 into 6.
    if (indexOffset != 0)
        for (uint32_t i = 0; i < incoming.layerCount; ++i)
            incoming.entries[i].slot = static_cast<uint16_t>(incoming.entries[i].slot + indexOffset);
    if ((m_selectorFlags & SELECTOR_SELECTABLE[SHADER_SELECTOR_E]) != 0 && (m_state & STATE_TEST_SELECTOR_E) == 0 &&
        std::memcmp(&incoming, &m_layers, sizeof(incoming)) != 0)
        m_state |= STATE_TEST_SELECTOR_E;
    m_layers = incoming;
    // The new reference is taken before the old one is released, so passing the same context again
    // cannot free it in between.
    if (context != nullptr)
        context->AddRef();
    if (m_textureContext != nullptr)
        m_textureContext->Release();
    m_textureContext = context;
    m_state |= STATE_BINDINGS_CHANGED | STATE_MAP_LAYERS;
    if (m_recordA.s != 0)
        m_state |= STATE_SHADOW_MAPS_PENDING;
    else
        m_state &= ~STATE_SHADOW_MAPS_PENDING;
    if ((m_selectorFlags & SELECTOR_PRESENT[SHADER_SELECTOR_E]) == 0)
        return true;
    return TestSelectorE();
}

// ---- parameters ---------------------------------------------------------------------------------------

bool CShader::SetParameterValue(uint32_t handle, uint32_t type, uint32_t count, const void* data, const char* name) {
    // The bits from 14 up hold a table's position plus one, so 0x8005 starts at shared table 1.
    // The search then goes round through tables 2, 3 and 0, which still finds a parameter by name
    // when the handle points to the wrong table.
    const uint32_t start = handle < 0x4000 ? 0 : std::min<uint32_t>((handle >> 14) - 1, 3);
    for (uint32_t k = 0; k < 4; ++k) {
        CShaderParameterTable* table = m_sharedTables[(start + k) % 4];
        if (table == nullptr)
            continue;
        const int32_t index = table->FindParameter(handle, name);
        if (index < 0)
            continue;
        if (table->Parameter(static_cast<uint32_t>(index)).arrayLength > 0)
            table->SetArray(static_cast<uint32_t>(index), type, count, data);
        else
            table->SetValue(static_cast<uint32_t>(index), type, data);
        return true;
    }
    return false;
}

// The size of the handle decides which side goes first: from 0x4000 on the shared tables, below
// that the own table. The other side is the fallback, so a name present in both is set in the one
// the handle points to.
bool CShader::SetParameter(uint32_t handle, uint32_t type, uint32_t count, const void* data, const char* name) {
    if (handle >= 0x4000 && SetParameterValue(handle, type, count, data, name))
        return true;
    if (m_ownTable != nullptr) {
        const int32_t index = m_ownTable->FindParameter(handle, name);
        if (index >= 0) {
            if (m_ownTable->Parameter(static_cast<uint32_t>(index)).arrayLength > 0)
                m_ownTable->SetArray(static_cast<uint32_t>(index), type, count, data);
            else
                m_ownTable->SetValue(static_cast<uint32_t>(index), type, data);
            return true;
        }
    }
    return handle < 0x4000 && SetParameterValue(handle, type, count, data, name);
}

// Replaces each handle by one that SetParameter understands. The own table wins and gives a plain
// index; index 5 in shared table 1 becomes 0x8005, and a name not found gives -1. The old handle
// serves as a hint for the lookup, so the list can be resolved again.
void CShader::ResolveParameterHandles(S_PARAMETER_HANDLE* list, uint32_t count) const {
    for (uint32_t i = 0; i < count; ++i) {
        S_PARAMETER_HANDLE& entry = list[i];
        const uint32_t hint = static_cast<uint32_t>(entry.handle);
        int32_t result = m_ownTable != nullptr ? m_ownTable->LookupHandle(hint, entry.name) : -1;
        for (uint32_t t = 0; result < 0 && t < 4; ++t) {
            if (m_sharedTables[t] == nullptr)
                continue;
            const int32_t found = m_sharedTables[t]->LookupHandle(hint, entry.name);
            if (found >= 0)
                result = (found & 0x3FFF) | static_cast<int32_t>((t + 1) << 14);
        }
        entry.handle = result;
    }
}

// ---- names and annotations ----------------------------------------------------------------------------

const char* CShader::GetName() const { return m_file != nullptr ? m_file->GetName() : ""; }

// A closing semicolon starts no item: "a;b;" has two. Empty items inside do count, so "a;;b" has
// three.
uint32_t CShader::CountAnnotationItems(const char* text) {
    if (text == nullptr || *text == '\0')
        return 0;
    uint32_t items = 1;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p == ';' && p[1] != '\0')
            ++items;
    return items;
}

uint32_t CShader::GetAnnotationItem(char* buffer, uint32_t size, const char* text, uint32_t n) {
    if (text == nullptr || n >= CountAnnotationItems(text))
        return 0;
    const char* start = text;
    // The count check above guarantees that these separators exist, so strchr does not return null
    // here.
    for (uint32_t i = 0; i < n; ++i)
        start = std::strchr(start, ';') + 1;
    const char* end = std::strchr(start, ';');
    const auto length = static_cast<uint32_t>(end != nullptr ? end - start : std::strlen(start));
    // The length is returned even if the buffer is null or too small, in which case nothing is
    // written. Item 1 of "red;blue" returns 4 and needs a size of 5. A result of 0 can mean an
    // empty item or a missing one.
    if (buffer != nullptr && length < size) {
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
    }
    return length;
}

}  // namespace plume
