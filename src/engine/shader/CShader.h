#pragma once
#include "engine/system/CResource.h"
#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterTable.h"
#include "engine/memory/IMemoryAllocator.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;
class CDX9TexContext;
class CShaderDecoration;
class CShaderPassProgram;
class CShaderStateManager;
struct S_DX9_TEX_BINDING;

// One texture layer of a draw: the texture-context slot, the value (the stage it feeds), sampler codes of
// further layers (entry 0: the first layer's kind 0-4 in the second code) and its blend-code pair.
struct S_SHADER_TEXTURE_LAYER {
    uint16_t slot;
    uint16_t value;
    uint16_t firstCode;
    uint16_t secondCode;
    uint16_t pairFirst;
    uint16_t pairSecond;
};

// The texture layers a draw hands to a shader (SetTextureLayers).
struct S_SHADER_TEXTURE_LAYERS {
    uint16_t entryCount;  // all entries in use
    uint16_t layerCount;  // standard layers; entries from here to entryCount are further layers
    int16_t indexLayer;   // -1: none
    uint16_t reserved;
    S_SHADER_TEXTURE_LAYER entries[16];
};
static_assert(sizeof(S_SHADER_TEXTURE_LAYERS) == 200);

// Where a pass's sampler codes take their textures from: per code-table index {slot (16: none), sub-index
// (8: none), name}.
struct S_SHADER_SAMPLER_BINDING {
    struct Entry {
        int16_t slot;
        int16_t subIndex;
        const char* name;
    };
    Entry first[64];
    Entry second[64];
    int32_t subIndexCount;

    void Clear();
};

// A drawable effect made from a shader file: the selected records of its selectors, its pass programs
// (created when first needed), its own and shared parameter tables, and the texture stages of the current
// pass. Works with the shared state manager, which binds and uploads the constants.
class CShader : public CResource {
public:
    enum E_STATE : uint32_t {
        STATE_PASS_SHADERS_MISSING = 0x08,
        STATE_SELECTIONS_CHANGED = 0x10,
        STATE_MATCH_VARIATION = 0x20,
        STATE_MAP_LAYERS = 0x40,
        STATE_TEST_SELECTOR_E = 0x80,
        STATE_BINDINGS_CHANGED = 0x100,
        STATE_LAYER_VALUES_CHANGED = 0x200,
        STATE_SHADOW_MAPS_PENDING = 0x400,
        STATE_DECORATIONS_BUSY = 0x800,
    };
    static constexpr uint32_t SELECTOR_PRESENT[7] = {0x1, 0x4, 0x10, 0x40, 0x100, 0x400, 0x1000};
    static constexpr uint32_t SELECTOR_SELECTABLE[7] = {0x2, 0x8, 0x20, 0x80, 0x200, 0x800, 0x2000};
    static constexpr uintptr_t NO_CHANGE = 1;  // a pending stage binding that changes nothing

    // Creates an uninitialised shader in the allocator (tag 6); null when memory is short.
    static CShader* Create(IMemoryAllocator* allocator);

    // device may be null (no pass programs can be made then). own: a description for the shader's own
    // table (with storage for it) or null. At most 4 shared tables (each gets a reference). variationStorage:
    // room for two variation records. stateManager null: the manager of the device is created.
    bool Initialize(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, CShaderFile* file, void* ownStorage,
                    const S_SHADER_PARAM_NAME_LIST* ownDescription, uint32_t sharedCount,
                    CShaderParameterTable* const* shared, void* variationStorage, CShaderStateManager* stateManager);
    bool CreatePassShaders();

    // The count is changed by the shader's owner (not thread-safe); the last Release destroys it.
    int32_t AddRef() { return ++m_refCount; }
    int32_t Release() {
        const int32_t count = --m_refCount;
        if (count == 0)
            Destroy();
        return count;
    }

    // Virtual operations.
    ~CShader() override;
    bool IsThreadSafe() const override { return false; }
    void Destroy() override;
    virtual void ReleasePassShaders();
    virtual bool MatchSelectorA(const S_SHADER_SELECTOR_A& key);
    virtual bool MatchSelectorB(uint32_t key);
    virtual bool MatchSelectorC(const S_SHADER_SELECTOR_C_KEY& key);
    virtual bool MatchSelectorD(const S_SHADER_SELECTOR_D& key);
    virtual bool MatchSelectorE(const S_SHADER_SELECTOR_E& key);
    virtual bool MatchSelectorF(uint32_t key);
    virtual bool Begin();
    virtual void End();
    virtual uint32_t GetPassCount() const;
    virtual bool SelectPass(uint32_t index);
    virtual void EndPass() { m_currentPass = -1; }
    virtual bool CommitChanges();
    virtual CShaderDecoration* FindDecoration(const char* name) {
        (void)name;
        return nullptr;
    }
    virtual void Notify(uint32_t a, uint32_t b, uint32_t c) {
        (void)a;
        (void)b;
        (void)c;
    }
    void NotifyForward(uint32_t a, uint32_t b, uint32_t c) { Notify(a, b, c); }
    virtual bool CanDraw() { return true; }
    virtual const char* GetName() const;
    virtual void BindTextures(S_SHADER_SAMPLER_BINDING* record);
    virtual void OnNoVariationAccepted() {}
    virtual bool AcceptVariation(const uint8_t* candidate, const uint8_t* current);
    virtual void SelectSelectorA(uint32_t index);
    virtual void SelectSelectorB(uint32_t index);
    virtual void SelectSelectorC(uint32_t index);
    virtual void SelectSelectorD(uint32_t index);
    virtual void SelectSelectorE(uint32_t index);
    virtual void SelectSelectorF(uint32_t index);
    virtual bool SelectVariation(uint32_t index);
    // The names of the texture stages of the current pass ("sStage0" onward by default).
    virtual void RebuildStageNames();

    void SelectMatchingVariation();
    // The material constants of a combine word and four argument vectors (colour 0, colour 1, vector 2,
    // vector 3); false only when a needed selector-D search found no exact record.
    bool ApplyBlendMode(uint32_t combineWord, const float* const vectors[4]);
    bool RequestSelectorC(uint32_t a, uint32_t b, uint32_t flags, uint32_t c);
    bool SetTextureLayers(const S_SHADER_TEXTURE_LAYERS& layers, CDX9TexContext* context, uint32_t indexOffset);
    bool SetParameter(uint32_t handle, uint32_t type, uint32_t count, const void* data, const char* name);
    bool SetParameterValue(uint32_t handle, uint32_t type, uint32_t count, const void* data, const char* name);
    // For each {handle in, name}: the handle in the own table, or (index AND 0x3FFF) | (i + 1) << 14 in
    // shared table i, or -1.
    struct S_PARAMETER_HANDLE {
        int32_t handle;
        const char* name;
    };
    void ResolveParameterHandles(S_PARAMETER_HANDLE* list, uint32_t count) const;
    int32_t RebuildVariantIfDirty();
    void SelectPassSamplers(uint32_t passIndex);

    static uint32_t CountAnnotationItems(const char* text);
    static uint32_t GetAnnotationItem(char* buffer, uint32_t size, const char* text, uint32_t n);

    // State.
    CShaderFile* File() const { return m_file; }
    CShaderParameterTable* OwnTable() const { return m_ownTable; }
    CShaderParameterTable* const* SharedTables() const { return m_sharedTables; }
    CShaderStateManager* StateManager() const { return m_stateManager; }
    uint32_t StateFlags() const { return m_state; }
    void ClearStateFlags(uint32_t flags) { m_state &= ~flags; }
    uint32_t SelectorFlags() const { return m_selectorFlags; }
    int32_t SelectedIndex(uint32_t selector) const { return m_selected[selector]; }
    int32_t VariationIndex() const { return m_selected[6]; }
    const S_SHADER_SELECTOR_A& SelectedA() const { return m_recordA; }
    const S_SHADER_SELECTOR_D& SelectedD() const { return m_recordD; }
    const S_SHADER_SELECTOR_E& SelectedE() const { return m_recordE; }
    const S_SHADER_TECHNIQUE_ENTRY* TechniqueEntryOf() const { return m_technique; }
    int32_t CurrentPass() const { return m_currentPass; }
    const uint8_t* CurrentVariation() const { return m_variation; }
    const uint8_t* WorkingVariation() const { return m_workingVariation; }
    const S_DX9_TEX_BINDING* PendingStageBinding(uint32_t stage) const { return m_pendingStages[stage]; }
    uint32_t FilledStageCount() const { return m_stagesFilled; }
    const char* StageName(uint32_t stage) const { return m_stageNames[stage]; }
    const S_SHADER_SAMPLER_BINDING& SamplerBinding() const { return m_samplerBinding; }

protected:
    CShader() = default;

    void RecomputeTechnique();
    bool BindPassShaders(uint32_t pass);
    bool CreateMissingPassPrograms();
    CShaderPassProgram* CreatePassProgram(bool pixel, uint32_t index);
    bool TestSelectorE();
    bool RecordServesLayers(const S_SHADER_SELECTOR_E& record) const;
    bool FurtherEntriesFit() const;
    bool IndexValueFits(const S_SHADER_SELECTOR_E& record) const;
    void MapLayersToStages();

    CDX9GraphicsDevice* m_device = nullptr;
    IMemoryAllocator* m_allocator = nullptr;
    CShaderFile* m_file = nullptr;
    CShaderStateManager* m_stateManager = nullptr;
    CShaderParameterTable* m_ownTable = nullptr;
    CShaderParameterTable* m_sharedTables[4] = {};
    CShaderPassProgram* m_vertexPrograms[64] = {};
    CShaderPassProgram* m_pixelPrograms[64] = {};
    const S_DX9_TEX_BINDING* m_pendingStages[16] = {};
    const char* m_stageNames[16] = {};
    S_SHADER_SAMPLER_BINDING m_samplerBinding = {};
    uint32_t m_stagesFilled = 0;
    S_SHADER_TEXTURE_LAYERS m_layers = {};
    const S_SHADER_SAMPLER_TABLE_HEADER* m_samplerTable = nullptr;
    CDX9TexContext* m_textureContext = nullptr;
    uint32_t m_selectorFlags = 0;
    S_SHADER_SELECTOR_A m_recordA = {};
    uint32_t m_recordB = 0;
    S_SHADER_SELECTOR_C m_recordC = {};
    S_SHADER_SELECTOR_D m_recordD = {};
    S_SHADER_SELECTOR_E m_recordE = {};
    uint32_t m_recordF = 0;
    uint8_t* m_variation = nullptr;
    uint8_t* m_workingVariation = nullptr;
    int32_t m_selected[7] = {};  // A-F and the variation
    const S_SHADER_TECHNIQUE_ENTRY* m_technique = nullptr;
    int32_t m_currentPass = -1;
    uint32_t m_state = STATE_MAP_LAYERS | STATE_TEST_SELECTOR_E | STATE_BINDINGS_CHANGED | STATE_LAYER_VALUES_CHANGED;
};

}  // namespace plume
