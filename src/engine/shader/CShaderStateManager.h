#pragma once
#include "engine/system/CResource.h"
#include "engine/shader/CShaderDeviceTarget.h"
#include "engine/shader/CShaderParameterTable.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/shader/IShaderConstantTarget.h"
#include "engine/shader/S_SHADER_VIEW_CONTEXT.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;
class CDX9ShaderConstTable;
class CShader;
class CShaderConstantBinding;
class CShaderFile;
class CShaderPassProgram;

// Out = the inverse of the upper-left 3 x 3 block of m (adjugate / determinant) with (0, 0, 0, 1) as fourth
// row and column; out is left unchanged when that block is singular. Matrices: 16 floats, row by row.
void InvertUpper3x3(float* out, const float* m);
// Right-handed perspective projection; flags bit 1: depth range [0, 1].
void CreatePerspectiveMatrixRH(float* out, float fov, float aspect, float nearPlane, float farPlane, uint32_t flags,
                               float zoom);
// Right-handed look-at view matrix.
void CreateLookAtMatrixRH(float* out, const float* eye, const float* at, const float* up);
void MultiplyMatrix(float* out, const float* a, const float* b);  // out = a x b (out may alias neither)

// What the device offers for shader programs: versions as 0xFFFE0000 | major << 8 | minor (vertex) and
// 0xFFFF0000 | major << 8 | minor (pixel), and whether the extended 2.0 capabilities are there.
struct S_SHADER_CAPS {
    uint32_t vertexShaderVersion;
    uint32_t pixelShaderVersion;
    bool vertexShader2Extended;
    bool pixelShader2Extended;
};

// Indices of the state manager's group table.
enum E_SHADER_GROUP : uint32_t {
    SHADER_GROUP_TRANSFORMS = 0,
    SHADER_GROUP_MATERIAL = 1,
    SHADER_GROUP_LIGHTING = 2,
    SHADER_GROUP_CAMERA = 3,
    SHADER_GROUP_SHARED = 4,
    SHADER_GROUP_LIGHTS = 5,
    SHADER_GROUP_OWN = 6,        // the current shader's own table
    SHADER_GROUP_FIRST_SHARED = 7,  // and its 4 shared tables
    SHADER_GROUP_COUNT = 11,
};

// Parameter indices of the groups and of the shared table.
enum E_SHADER_TRANSFORM_PARAM : uint32_t { PARAM_mL2W = 0, PARAM_mW2P, PARAM_mW2S, PARAM_mP2S, PARAM_mL2WPrev };
enum E_SHADER_MATERIAL_PARAM : uint32_t {
    PARAM_cDiff = 0, PARAM_cAmb, PARAM_cSpec, PARAM_cEmis, PARAM_vDiffSrc, PARAM_vMatSrc, PARAM_bSpec
};
enum E_SHADER_LIGHTING_PARAM : uint32_t { PARAM_ambLit = 0, PARAM_fog, PARAM_cFog, PARAM_litDir };
enum E_SHADER_CAMERA_PARAM : uint32_t { PARAM_vEye = 0, PARAM_vCamD };
enum E_SHADER_SHARED_PARAM : uint32_t {
    SHARED_mL2P = 0, SHARED_mL2WT = 1, SHARED_bSkin = 2, SHARED_nBLoop = 3, SHARED_wmask = 4, SHARED_nStageNum = 5,
    SHARED_texIdx = 6, SHARED_texBlend = 7, SHARED_vSpMap = 8, SHARED_vSAMap = 9, SHARED_bMatIdx = 11,
    SHARED_nDirLit = 19, SHARED_nPtLit = 20, SHARED_nSpotLit = 21, SHARED_nHemiLit = 22, SHARED_Scat = 25,
    SHARED_mWV = 35, SHARED_fogParam1For3PL = 42, SHARED_fogParam2For3PL = 43, SHARED_COUNT = 44
};

// The one object holding the shader state shared by every shader of a device: the view context, the
// transform, material, lighting and camera parameter groups, the shared parameter table that shader files
// select from, the light table, and the tables of the current shader. It uploads what changed.
class CShaderStateManager final : public CSafeResource {
public:
    static constexpr uint32_t LOCAL_TO_WORLD_COUNT = 128;

    // The manager (created by the first caller under the engine's global lock; later calls add a reference).
    // allocator may be null (the engine's default allocator). Null when memory is short.
    static CShaderStateManager* Create(IShaderConstantTarget* device, IMemoryAllocator* allocator);
    // The same over the engine's graphics device (with a reference on it): constants go through the
    // constant tables of the pass programs bound on it, and its capabilities decide the profiles.
    static CShaderStateManager* CreateForDevice(CDX9GraphicsDevice* device, IMemoryAllocator* allocator);
    static CShaderStateManager* GetInstance();
    CDX9GraphicsDevice* GraphicsDevice() const { return m_graphicsDevice; }
    void SetShaderCaps(const S_SHADER_CAPS& caps) { m_caps = caps; }
    const S_SHADER_CAPS& ShaderCaps() const { return m_caps; }

    // The shader whose tables are bound after the groups (null: none).
    void SetCurrentShader(CShader* shader);
    CShader* GetCurrentShader() const { return m_currentShader; }
    // Binds a pass program's constants and sets it on the device (null: none).
    void BindPassVertexShader(CShaderPassProgram* pass);
    void BindPassPixelShader(CShaderPassProgram* pass);
    void ForceRebind() { m_forceRebind = 1; }
    void Destroy() override;

    void SetViewContext(S_SHADER_VIEW_CONTEXT* context);
    void ApplyViewContext();
    S_SHADER_VIEW_CONTEXT* GetViewContext() const { return m_viewContext; }

    // kind 0 none, 1 directional, 2 point, 3 spot (4 counts as 0).
    void SetMainLightKind(uint32_t kind);
    uint32_t GetMainLightKind() const { return m_mainLightKind; }
    void SetParameterGroup(uint32_t index, CShaderParameterTable* table);
    CShaderParameterTable* Group(uint32_t index) const { return index < SHADER_GROUP_COUNT ? m_groups[index] : nullptr; }
    // The current shader's own and shared tables (null entries allowed) and its file's shared mask.
    void SetCurrentTables(CShaderParameterTable* own, CShaderParameterTable* const* shared, uint64_t sharedMask);
    void ClearCurrentTables();

    void SetFog(const S_SHADER_FOG& fog);
    void SetFogTechnique(uint32_t technique, uint32_t constantsOnly);
    uint32_t GetFogTechnique() const { return m_fogTechnique; }
    uint32_t GetFogConstantsOnly() const { return m_fogConstantsOnly; }
    void SetFogAllowed(bool allowed) { m_fogAllowed = allowed ? 1 : 0; }
    void UpdateObjectMatrices();
    void SetScatteringConstants();
    // Atmospheric scattering inputs (per colour channel; g the Mie asymmetry); used with fog technique 4.
    struct S_SCATTERING {
        float rayleigh[3];
        float mie[3];
        float g;
        float sunDirection[3];
    };
    void SetScattering(const S_SCATTERING& scattering) { m_scatteringInput = scattering; m_scatteringPending = 1; }
    // The blend-code pairs of the layers after the first: 12 floats each into texBlend (3 float4 per layer).
    void SetTextureBlend(const uint16_t (*pairs)[2], uint32_t layerCount);
    const float* TextureBlendStorage() const { return &m_textureBlend[0][0]; }
    const float* ScatteringStorage() const { return &m_scattering[0][0]; }
    // Element index of mL2W takes the first three columns of m (nothing is marked dirty here).
    void SetLocalToWorld(uint32_t index, const float* m);
    float* LocalToWorldStorage() { return m_matrixBlock + 16; }
    float* TextureIndexStorage() { return &m_textureIndices[0][0]; }  // texIdx: 8 floats
    float* WeightMaskStorage() { return &m_weightMask[0][0]; }        // wmask: 8 floats

    static bool CheckShaderProfiles(const S_SHADER_CAPS& caps, uint32_t vertexProfile, uint32_t pixelProfile);

    // Register accounting and binding of a compiled pass shader's constants.
    uint32_t CountVertexRegisters(const CShaderFile& file) const;
    uint32_t CountPixelRegisters(const CShaderFile& file) const;
    // Fills the binding's entries from the groups (every parameter) and the shared table (the file's mask);
    // answers the slot after the last, or -1 when the entries ran out.
    int32_t BindGroupsToVertexBinding(CShaderConstantBinding* binding, const CShaderFile& file);
    int32_t BindGroupsToPixelBinding(CShaderConstantBinding* binding, const CShaderFile& file);
    // Binds every table (groups, shared, current shader's) to a pass shader's binding (null unbinds).
    void BindTablesToVertexBinding(const CShaderConstantBinding* binding, bool force);
    void BindTablesToPixelBinding(const CShaderConstantBinding* binding, bool force);

    // Sends every dirty constant that the bound shaders read.
    void CommitConstants();
    // Sends a float4 array parameter at once to both sides (by handle, else by register), each side at
    // most the elements its shader uses.
    void UploadVectorArray(CShaderParameterTable& table, uint32_t index, uint32_t count, const float* data);

    // Packs the lights of the four kinds into the lighting group's parameters 3-8 for the light counts a
    // shader was built for (its A record): of each kind the primary list, then the secondary list, then
    // filler entries up to the count. Rebuilds the parameters the current shader reads that are dirty or
    // whose lights changed.
    void PackLightArrays(const uint32_t counts[SHADER_LIGHT_KIND_COUNT]);
    // A secondary list continuing a kind's primary list (the view context's); null for none.
    void SetSecondaryLights(uint32_t kind, const float* lights, uint32_t count);
    bool LightsChanged() const { return m_lightsChanged != 0; }
    // The per-kind light counts packed last.
    const uint8_t* PackedLightCounts() const { return m_packedCounts; }
    const float* PackedLights(uint32_t parameter) const;

    // Values the shaders' blend and layer settings keep here.
    float baseColour[4] = {1, 1, 1, 1};
    float colourMultiplier[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    uint32_t previousCombineWord = 0xFFFFFFFF;
    float stageMask[8] = {};
    uint16_t layerValues[16] = {};
    uint16_t blendPairs[16][2] = {};

    IShaderConstantTarget* Device() const { return m_device; }
    CShaderParameterTable& Shared() { return *m_groups[SHADER_GROUP_SHARED]; }

private:
    // The registers of one stage (pixel or vertex) that the groups and the file's shared parameters take.
    uint32_t CountRegisters(const CShaderFile& file, bool pixel) const;
    uint32_t CountSharedSlots(const CShaderFile& file, bool pixel) const;
    int32_t BindGroups(CShaderConstantBinding* binding, const CShaderFile& file, bool pixel);

    CShaderStateManager(IShaderConstantTarget* device, IMemoryAllocator* allocator);
    ~CShaderStateManager() override = default;
    void Initialize();
    void SetLightCount(uint32_t sharedIndex, uint32_t value);
    void BindTables(const CShaderConstantBinding* binding, bool pixel, bool force);

    IShaderConstantTarget* m_device;
    IMemoryAllocator* m_allocator;
    CDX9GraphicsDevice* m_graphicsDevice = nullptr;
    CShaderDeviceTarget m_deviceTarget{nullptr};
    S_SHADER_CAPS m_caps = {0xFFFE0300, 0xFFFF0300, true, true};
    CShader* m_currentShader = nullptr;
    const CShaderConstantBinding* m_lastBinding[2] = {};
    CDX9ShaderConstTable* m_boundProgram[2] = {};
    uint8_t m_forceRebind = 0;
    S_SHADER_VIEW_CONTEXT* m_viewContext = nullptr;
    CShaderParameterTable* m_groups[SHADER_GROUP_COUNT] = {};
    uint32_t m_mainLightKind = 0;
    uint32_t m_extraLights[SHADER_LIGHT_KIND_COUNT] = {};
    uint8_t m_lightsChanged = 0;
    uint32_t m_fogTechnique = 0;
    uint8_t m_fogAllowed = 1;
    uint32_t m_fogConstantsOnly = 0;
    uint8_t m_scatteringPending = 0;
    S_SHADER_FOG m_fog = {};
    S_SCATTERING m_scatteringInput = {};
    S_CAMERA m_defaultCamera = {};
    S_SHADER_VIEW_CONTEXT m_defaultContext = {};

    // Value storage: mL2WT then the 128 local-to-world matrices (3 float4 each).
    alignas(16) float m_matrixBlock[16 + LOCAL_TO_WORLD_COUNT * 12] = {};
    alignas(16) float m_worldToProjection[16] = {};
    alignas(16) float m_worldToShadow[4][16] = {};
    alignas(16) float m_projectionToShadow[4][16] = {};
    alignas(16) float m_localToProjection[16] = {};
    alignas(16) float m_worldToView[16] = {};
    alignas(16) float m_textureIndices[2][4] = {};
    alignas(16) float m_weightMask[2][4] = {};
    alignas(16) float m_textureBlend[21][4] = {};
    alignas(16) float m_scattering[4][4] = {};
    // Packed light arrays of the lighting group's parameters 3-8 (24, 16, 32, 24, 16 and 8 float4).
    alignas(16) float m_packedLights[120][4] = {};
    const float* m_secondaryLights[SHADER_LIGHT_KIND_COUNT] = {};
    uint32_t m_secondaryCounts[SHADER_LIGHT_KIND_COUNT] = {};
    uint8_t m_packedCounts[SHADER_LIGHT_KIND_COUNT] = {};
    uint32_t m_shaderLightCounts[SHADER_LIGHT_KIND_COUNT] = {};

    alignas(16) uint8_t m_transformStorage[64 + 5 * 48];
    alignas(16) uint8_t m_materialStorage[64 + 7 * 48];
    alignas(16) uint8_t m_lightingStorage[64 + 9 * 48];
    alignas(16) uint8_t m_cameraStorage[64 + 2 * 48];
    alignas(16) uint8_t m_sharedStorage[64 + 44 * 48];
    alignas(16) uint8_t m_lightTableStorage[64 + 5 * 48];
};

}  // namespace plume
