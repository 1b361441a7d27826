/*
 * Keeps the shader constants of the renderer in parameter tables and sends the changed ones to the
 * device. One shared manager owns the built-in groups (transforms, material, lighting, camera,
 * shared, lights) and borrows the current shader's own tables. Setters write values or attached
 * arrays and mark them dirty; CommitConstants derives the dependent matrices and scattering values
 * and then uploads. SetCurrentShader comes first, then BindPassVertexShader, then
 * BindPassPixelShader, because the pixel step clears the rebind flag that both read. Slot numbers
 * follow the group order, so BindGroups, which fills a binding, and BindTables, which reads it,
 * must walk the groups alike.
 */
#include "engine/shader/CShaderStateManager.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/system/CDX9System.h"
#include "engine/shader/CShader.h"
#include "engine/shader/CShaderPassProgram.h"
#include "engine/shader/CShaderConstantBinding.h"
#include "engine/shader/CShaderFile.h"
#include "engine/memory/MemoryTypes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace plume {
namespace {

// The one manager of the process. Create sets it and Destroy clears it; GetInstance hands it out
// without adding a reference.
CShaderStateManager* g_stateManager = nullptr;

constexpr uint8_t BOTH = SHADER_PARAM_USE_VERTEX | SHADER_PARAM_USE_PIXEL;

// A row's position is its parameter index, so reordering rows breaks the PARAM_ constants. The
// last number is the array length, 0 for a single value. mL2W counts float4 vectors, three per
// matrix, so 384 vectors hold 128 matrices, while mW2S and mP2S count whole matrices.
const S_SHADER_PARAM_DESC kTransforms[] = {
    {"mL2W", BOTH, SHADER_PARAM_FLOAT4, 384}, {"mW2P", BOTH, SHADER_PARAM_MATRIX, 0},
    {"mW2S", BOTH, SHADER_PARAM_MATRIX, 4},   {"mP2S", BOTH, SHADER_PARAM_MATRIX, 4},
    {"mL2WPrev", BOTH, SHADER_PARAM_FLOAT4, 384},
};
const S_SHADER_PARAM_DESC kMaterial[] = {
    {"cDiff", BOTH, SHADER_PARAM_FLOAT4, 0},    {"cAmb", BOTH, SHADER_PARAM_FLOAT4, 0},
    {"cSpec", BOTH, SHADER_PARAM_FLOAT4, 0},    {"cEmis", BOTH, SHADER_PARAM_FLOAT4, 0},
    {"vDiffSrc", BOTH, SHADER_PARAM_FLOAT4, 0}, {"vMatSrc", BOTH, SHADER_PARAM_FLOAT4, 0},
    {"bSpec", BOTH, SHADER_PARAM_BOOL, 0},
};
// The array lengths allow eight lights of each kind that uses the array: litDir serves three kinds
// (3 * 8 = 24), litPos two (16), litCol four (32) and litCos one (8). They must agree with the row
// counts in LIGHT_PACKING.
const S_SHADER_PARAM_DESC kLighting[] = {
    {"ambLit", BOTH, SHADER_PARAM_FLOAT4, 0}, {"fog", BOTH, SHADER_PARAM_FLOAT4, 0},
    {"cFog", BOTH, SHADER_PARAM_FLOAT4, 0},   {"litDir", BOTH, SHADER_PARAM_FLOAT4, 24},
    {"litPos", BOTH, SHADER_PARAM_FLOAT4, 16}, {"litCol", BOTH, SHADER_PARAM_FLOAT4, 32},
    {"litAmb", BOTH, SHADER_PARAM_FLOAT4, 24}, {"litAtt", BOTH, SHADER_PARAM_FLOAT4, 16},
    {"litCos", BOTH, SHADER_PARAM_FLOAT4, 8},
};
const S_SHADER_PARAM_DESC kCamera[] = {
    {"vEye", BOTH, SHADER_PARAM_FLOAT4, 0},
    {"vCamD", BOTH, SHADER_PARAM_FLOAT4, 0},
};
// Unpacked lights, indexed by light kind, with room for eight of each: 8 * 2 vectors for DirLit, 8
// * 4 for PointLit, 8 * 6 for SpotLit and 8 * 3 for HemiLit. MainLit holds six vectors, enough for
// one light of the largest kind.
const S_SHADER_PARAM_DESC kLightTable[] = {
    {"DirLit", BOTH, SHADER_PARAM_FLOAT4, 16},  {"PointLit", BOTH, SHADER_PARAM_FLOAT4, 32},
    {"SpotLit", BOTH, SHADER_PARAM_FLOAT4, 48}, {"HemiLit", BOTH, SHADER_PARAM_FLOAT4, 24},
    {"MainLit", BOTH, SHADER_PARAM_FLOAT4, 6},
};
constexpr uint8_t F4 = SHADER_PARAM_FLOAT4;
// Rows are indexed by the SHARED_ constants, and bit i of a file's shared mask selects row i. With
// 44 rows, masks over this table need 64 bits. Some code also uses plain row numbers (10, 24 and
// 30 in Initialize), so a row inserted in the middle shifts those too.
const S_SHADER_PARAM_DESC kShared[SHARED_COUNT] = {
    {"mL2P", BOTH, SHADER_PARAM_MATRIX, 0}, {"mL2WT", BOTH, F4, 3},      {"bSkin", BOTH, SHADER_PARAM_BOOL, 3},
    {"nBLoop", BOTH, SHADER_PARAM_INT, 0},  {"wmask", BOTH, F4, 2},      {"nStageNum", BOTH, SHADER_PARAM_FLOAT, 0},
    {"texIdx", BOTH, F4, 2},                {"texBlend", BOTH, F4, 21},  {"vSpMap", BOTH, F4, 0},
    {"vSAMap", BOTH, F4, 0},                {"bSM", BOTH, SHADER_PARAM_BOOL, 3},
    {"bMatIdx", BOTH, SHADER_PARAM_FLOAT, 0}, {"bNN", BOTH, SHADER_PARAM_BOOL, 0}, {"vCtrl", BOTH, F4, 1},
    {"txTrs01", BOTH, F4, 0},               {"txTrs23", BOTH, F4, 0},    {"txTrs45", BOTH, F4, 0},
    {"txTrs67", BOTH, F4, 0},               {"vDithAlp", BOTH, F4, 0},   {"nDirLit", BOTH, SHADER_PARAM_INT, 0},
    {"nPtLit", BOTH, SHADER_PARAM_INT, 0},  {"nSpotLit", BOTH, SHADER_PARAM_INT, 0},
    {"nHemiLit", BOTH, SHADER_PARAM_INT, 0}, {"nSSLoop", BOTH, SHADER_PARAM_INT, 0}, {"jitter", BOTH, F4, 0},
    {"Scat", BOTH, F4, 4},                  {"sdplane", BOTH, F4, 0},    {"scSM", BOTH, F4, 0},
    {"scSM2", BOTH, F4, 0},                 {"vLPlane", BOTH, F4, 12},   {"vTimer", BOTH, F4, 0},
    {"vS2VZ", BOTH, F4, 0},                 {"vSMDF", BOTH, F4, 0},      {"vSMOf", BOTH, F4, 4},
    {"vCbW2S", BOTH, F4, 2},                {"mWV", BOTH, F4, 3},        {"vATest", BOTH, SHADER_PARAM_FLOAT, 0},
    {"vS2LZ", BOTH, F4, 8},                 {"fLSize", BOTH, SHADER_PARAM_FLOAT, 0}, {"scSMD", BOTH, F4, 4},
    {"scSM2D", BOTH, F4, 4},                {"nSFilter", BOTH, SHADER_PARAM_INT, 0},
    {"fogParam1For3PL", BOTH, F4, 0},       {"fogParam2For3PL", BOTH, F4, 0},
};

// Takes the count from the array type, so a list cannot disagree with its table when rows are
// added. The list points at the array instead of copying it, which is why the tables have static
// lifetime.
template <size_t N>
constexpr S_SHADER_PARAM_NAME_LIST ListOf(const S_SHADER_PARAM_DESC (&entries)[N]) {
    return {nullptr, 0, static_cast<uint32_t>(N), entries};
}
const S_SHADER_PARAM_NAME_LIST kTransformList = ListOf(kTransforms);
const S_SHADER_PARAM_NAME_LIST kMaterialList = ListOf(kMaterial);
const S_SHADER_PARAM_NAME_LIST kLightingList = ListOf(kLighting);
const S_SHADER_PARAM_NAME_LIST kCameraList = ListOf(kCamera);
const S_SHADER_PARAM_NAME_LIST kLightTableList = ListOf(kLightTable);
const S_SHADER_PARAM_NAME_LIST kSharedList = ListOf(kShared);

// Packing of the lighting group's parameters 3-8: per parameter, the kinds it takes (the vector of each
// kind's entry, -1: not this kind), its filler entry and its first row in the packed storage.
struct S_LIGHT_PACKING {
    int8_t vector[SHADER_LIGHT_KIND_COUNT];
    float filler[4];
    uint32_t firstRow;
    uint32_t rows;
};
// Kinds are packed one after another in the order of the vector columns, and kinds marked -1 leave
// no gap. One light can therefore sit at different rows in different arrays: with two directional
// lights and one point light, the point light is row 0 of litPos but row 2 of litCol. The first
// rows are running sums of the row counts (0, 24, 40, 72, 96, 112), 120 rows in all.
const S_LIGHT_PACKING LIGHT_PACKING[6] = {
    {{0, -1, 1, 0}, {0, 1, 0, 0}, 0, 24},    // litDir
    {{-1, 0, 0, -1}, {0, 0, 0, 1}, 24, 16},  // litPos (filler: the default vector)
    {{1, 1, 2, 1}, {0, 0, 0, 0}, 40, 32},    // litCol
    {{-1, 2, 3, 2}, {0, 0, 0, 0}, 72, 24},   // litAmb
    {{-1, 3, 4, -1}, {1, 0, 0, 0}, 96, 16},  // litAtt
    {{-1, -1, 5, -1}, {0, 0, 0, 0}, 112, 8}, // litCos
};

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Float4 vectors per light of each kind, which is the stride through the source arrays. The vector
// numbers in LIGHT_PACKING must stay below the value for their kind.
constexpr uint32_t LIGHT_VECTORS[SHADER_LIGHT_KIND_COUNT] = {2, 4, 6, 3};
constexpr uint32_t LIGHT_COUNT_PARAMS[SHADER_LIGHT_KIND_COUNT] = {SHARED_nDirLit, SHARED_nPtLit, SHARED_nSpotLit,
                                                                  SHARED_nHemiLit};

// Input is read while output is written, so out and m must be different arrays.
void Transpose(float* out, const float* m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = m[4 * c + r];
}

// A zero vector is left as it is, which avoids a division by zero; callers then carry on with
// zeros.
void Normalize3(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

// Each component is written before the later ones are computed, so out must not be a or b.
void Cross3(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

bool VersionAtLeast(uint32_t version, uint32_t major, uint32_t minor) {
    return (version & 0xFFFF) >= (major << 8 | minor);
}

// Packs RGBA floats as 0xAARRGGBB. Values are clamped before the conversion, so they cannot spill
// into a neighbouring channel, and fractions are cut off: {1, 0.5, 0, 1} gives 0xFFFF7F00, since
// 127.5 becomes 127.
uint32_t ByteColour(const float* colour) {
    auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f) & 0xFF; };
    return channel(colour[3]) << 24 | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

}  // namespace

// ---- matrix operations --------------------------------------------------------------------------------

void MultiplyMatrix(float* out, const float* a, const float* b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * r + k] * b[4 * k + c];
            out[4 * r + c] = sum;
        }
}

// Divides the cofactors by the determinant and fills the rest of the 4x4 from the identity,
// dropping any translation. A singular matrix leaves out untouched, so the caller keeps its former
// contents. For diag(2, 4, 1) the determinant is 8 and the first element is 4 / 8 = 0.5. The
// result is built apart, so out may be m.
void InvertUpper3x3(float* out, const float* m) {
    const float a = m[0], b = m[1], c = m[2];
    const float d = m[4], e = m[5], f = m[6];
    const float g = m[8], h = m[9], i = m[10];
    const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const float determinant = a * c00 + b * c01 + c * c02;
    if (determinant == 0.0f)
        return;
    const float s = 1.0f / determinant;
    const float result[16] = {c00 * s, (c * h - b * i) * s, (b * f - c * e) * s, 0,
                              c01 * s, (a * i - c * g) * s, (c * d - a * f) * s, 0,
                              c02 * s, (b * g - a * h) * s, (a * e - b * d) * s, 0,
                              0,       0,                   0,                   1};
    std::memcpy(out, result, sizeof(result));
}

// The fov is the full vertical angle in radians. zoom multiplies its tangent, so a larger zoom
// widens the view: 2 halves both scale factors. n and f must differ and aspect must not be 0,
// because both are divided by.
void CreatePerspectiveMatrixRH(float* out, float fov, float aspect, float n, float f, uint32_t flags, float zoom) {
    std::memset(out, 0, 16 * sizeof(float));
    const float y = 1.0f / (std::tan(fov / 2.0f) * zoom);
    out[0] = y / aspect;
    out[5] = y;
    // Puts -z into w, since a right-handed view looks along negative z.
    out[11] = -1.0f;
    // Flag 2 selects depth 0 to 1, otherwise depth runs from -1 to 1. With n = 0.01 and f = 1 the
    // flagged terms are about -1.0101 and -0.0101: a point at z = -0.01 gets depth 0, and one at z
    // = -1 gets 1.
    if ((flags & 2) != 0) {
        out[10] = f / (n - f);
        out[14] = n * f / (n - f);
    } else {
        out[10] = (n + f) / (n - f);
        out[14] = 2.0f * n * f / (n - f);
    }
}

// The z axis points from the target back to the eye, as a right-handed view needs. y needs no
// normalizing because z and x are already perpendicular unit vectors. If eye equals at, or up is
// parallel to the view direction, the cross product is zero and the matrix loses its axes, so
// callers must avoid both.
void CreateLookAtMatrixRH(float* out, const float* eye, const float* at, const float* up) {
    float z[3] = {eye[0] - at[0], eye[1] - at[1], eye[2] - at[2]};
    Normalize3(z);
    float x[3];
    Cross3(x, up, z);
    Normalize3(x);
    float y[3];
    Cross3(y, z, x);
    // The axes stand in the columns, which inverts the camera's rotation, and the last row moves
    // the eye to the origin.
    const float result[16] = {x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0,
                              -Dot3(x, eye), -Dot3(y, eye), -Dot3(z, eye), 1};
    std::memcpy(out, result, sizeof(result));
}

// ---- creation -----------------------------------------------------------------------------------------

CShaderStateManager::CShaderStateManager(IShaderConstantTarget* device, IMemoryAllocator* allocator)
    : m_device(device), m_allocator(allocator) {}

CShaderStateManager* CShaderStateManager::GetInstance() { return g_stateManager; }

// Returns the existing manager with one more reference, in which case device and allocator are
// ignored, or builds the first one. The result is null when there is no system or the allocation
// fails.
CShaderStateManager* CShaderStateManager::Create(IShaderConstantTarget* device, IMemoryAllocator* allocator) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return nullptr;
    system->GlobalLock(false);
    CShaderStateManager* manager = g_stateManager;
    if (manager != nullptr) {
        manager->AddRef();
    } else {
        if (allocator == nullptr)
            allocator = system->GetAllocator();
        const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
        // The object is built in raw aligned memory, so Destroy has to run the destructor by hand
        // and give the memory back to the same allocator.
        void* memory = allocator->AllocateAligned(sizeof(CShaderStateManager), 16, &attr);
        if (memory != nullptr) {
            manager = new (memory) CShaderStateManager(device, allocator);
            manager->Initialize();
            // Published only once Initialize has filled the groups, because GetInstance does not
            // take the lock.
            g_stateManager = manager;
        }
    }
    system->GlobalLock(true);
    return manager;
}

// Attaches a graphics device to the shared manager, creating it if needed. Only the first device
// is taken; a later call with another device returns the manager still tied to the first. Create
// makes its own pair of GlobalLock calls inside this one, so the lock has to allow nesting.
CShaderStateManager* CShaderStateManager::CreateForDevice(CDX9GraphicsDevice* device, IMemoryAllocator* allocator) {
    if (device == nullptr)
        return nullptr;
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return nullptr;
    system->GlobalLock(false);
    CShaderStateManager* manager = Create(nullptr, allocator);
    if (manager != nullptr && manager->m_graphicsDevice == nullptr) {
        // This reference belongs to the manager and is released in Destroy.
        device->AddRef();
        manager->m_graphicsDevice = device;
        manager->m_deviceTarget.SetDevice(device);
        manager->m_device = &manager->m_deviceTarget;
        platform::gfx::Caps caps;
        // If there is no D3D device or the query fails, the capabilities keep their earlier
        // values.
        if (device->GetD3DDevice() != nullptr && device->GetD3DDevice()->GetDeviceCaps(&caps) == platform::gfx::D3D_OK) {
            manager->m_caps.vertexShaderVersion = caps.vertexShaderVersion;
            manager->m_caps.pixelShaderVersion = caps.pixelShaderVersion;
            // The extended flags follow from version 3.0 support alone; a device that reports 2.0
            // gets false, and CheckShaderProfiles then refuses the profiles that ask for them.
            manager->m_caps.vertexShader2Extended = (caps.vertexShaderVersion & 0xFFFF) >= 0x300;
            manager->m_caps.pixelShader2Extended = (caps.pixelShaderVersion & 0xFFFF) >= 0x300;
        }
        // Initialize applied the fog before this target was set, so the fog states are sent again
        // now that the device can receive them.
        manager->SetFog(manager->m_fog);
    }
    system->GlobalLock(true);
    return manager;
}

// Installs the shader's tables and forces the next pass to rebind its constants. Setting the same
// shader again returns at once, without a rebind. With null only the current tables are dropped,
// and the rebind flag stays as it was.
void CShaderStateManager::SetCurrentShader(CShader* shader) {
    if (shader == m_currentShader)
        return;
    m_currentShader = shader;
    if (shader == nullptr) {
        ClearCurrentTables();
        return;
    }
    SetCurrentTables(shader->OwnTable(), shader->SharedTables(), shader->File()->GetSharedMask());
    m_forceRebind = 1;
    // A shader with lights: the counts it would use; the light arrays are rebuilt when they change.
    if (shader->File()->GetSelectorCount(SHADER_SELECTOR_A) != 0) {
        for (uint32_t k = 0; k < SHADER_LIGHT_KIND_COUNT; ++k) {
            const uint32_t available = (m_viewContext->lights[k] != nullptr ? m_viewContext->lightCounts[k] : 0) +
                                       m_extraLights[k];
            // A shader never gets more lights than the scene offers: if it selects 4 point lights
            // while the context has 2 and 1 is extra, it uses 3.
            const uint32_t used = std::min(shader->SelectedA().counts[k], available);
            if (used != m_shaderLightCounts[k]) {
                m_shaderLightCounts[k] = used;
                m_lightsChanged = 1;
            }
        }
    }
}

// Binds the constants and the program of a pass, or unbinds them for a null pass. The tables are
// bound again when the binding changed, when a rebind is forced, or when the device holds another
// program than expected.
void CShaderStateManager::BindPassVertexShader(CShaderPassProgram* pass) {
    const CShaderConstantBinding* binding = pass != nullptr ? pass->Binding() : nullptr;
    CDX9ShaderConstTable* program = pass != nullptr ? pass->Program() : nullptr;
    // The 2-D drawing (Begin2D, End2D) may have set another vertex shader since.
    CDX9ShaderConstTable* onDevice =
        m_graphicsDevice != nullptr ? m_graphicsDevice->GetBoundVertexShader() : m_boundProgram[0];
    // The flag is read here but not cleared, because the pixel step after it must see it too.
    const bool force = m_forceRebind != 0;
    if (force || binding != m_lastBinding[0] || onDevice != program)
        BindTablesToVertexBinding(binding, force);
    m_lastBinding[0] = binding;
    if (m_graphicsDevice != nullptr && onDevice != program) {
        // Batched drawing has to go out under the shader it was queued with, so the flush comes
        // before the switch.
        m_graphicsDevice->FlushBatch();
        m_graphicsDevice->SetVertexShader(static_cast<CDX9HLVertexShader*>(program));
    }
    m_boundProgram[0] = program;
    m_deviceTarget.SetBoundPrograms(m_boundProgram[0], m_boundProgram[1]);
}

// Mirrors the vertex step and ends the pass setup. Calling it first would clear the forced rebind
// before the vertex tables had seen it.
void CShaderStateManager::BindPassPixelShader(CShaderPassProgram* pass) {
    const CShaderConstantBinding* binding = pass != nullptr ? pass->Binding() : nullptr;
    CDX9ShaderConstTable* program = pass != nullptr ? pass->Program() : nullptr;
    // The 2-D drawing may have set another pixel shader since.
    CDX9ShaderConstTable* onDevice =
        m_graphicsDevice != nullptr ? m_graphicsDevice->GetBoundPixelShader() : m_boundProgram[1];
    const bool force = m_forceRebind != 0;
    if (force || binding != m_lastBinding[1] || onDevice != program)
        BindTablesToPixelBinding(binding, force);
    m_lastBinding[1] = binding;
    if (m_graphicsDevice != nullptr && onDevice != program) {
        m_graphicsDevice->FlushBatch();
        m_graphicsDevice->SetPixelShader(static_cast<CDX9HLPixelShader*>(program));
    }
    m_boundProgram[1] = program;
    m_forceRebind = 0;
    m_deviceTarget.SetBoundPrograms(m_boundProgram[0], m_boundProgram[1]);
}

// Releases the device reference, withdraws the global pointer and frees the object's own memory.
// Nothing may use the manager afterwards.
void CShaderStateManager::Destroy() {
    // Copied first because the member is gone once the destructor has run.
    IMemoryAllocator* allocator = m_allocator;
    if (m_graphicsDevice != nullptr)
        m_graphicsDevice->Release();
    if (g_stateManager == this)
        g_stateManager = nullptr;
    this->~CShaderStateManager();
    allocator->Free(this);
}

// Builds the default camera, creates the group tables inside the manager's own storage, attaches
// the larger arrays and sets start values. The order matters: storage is attached before values
// are written, and the view context comes last because it writes into the groups and reads the
// default camera.
void CShaderStateManager::Initialize() {
    // The default camera and its matrices.
    S_CAMERA& camera = m_defaultCamera;
    const float eye[4] = {0, 0, 0, 1}, at[4] = {0, 0, 1, 0}, up[4] = {0, 1, 0, 0};
    std::memcpy(camera.eye, eye, sizeof(eye));
    std::memcpy(camera.lookAt, at, sizeof(at));
    std::memcpy(camera.up, up, sizeof(up));
    camera.nearPlane = 0.01f;
    camera.farPlane = 1.0f;
    camera.fieldOfView = 0.7853982f;
    camera.aspect = 1.0f;
    camera.zoom = 1.0f;
    camera.scale = 2.0f;
    CreateLookAtMatrixRH(camera.view, camera.eye, camera.lookAt, camera.up);
    std::memcpy(camera.viewWithRoll, camera.view, sizeof(camera.view));
    CreatePerspectiveMatrixRH(camera.projection, camera.fieldOfView, camera.aspect, camera.nearPlane, camera.farPlane,
                              2, camera.zoom);
    MultiplyMatrix(camera.viewProjection, camera.viewWithRoll, camera.projection);
    m_defaultContext.camera = &m_defaultCamera;

    m_groups[SHADER_GROUP_TRANSFORMS] = CShaderParameterTable::Create(m_transformStorage, &kTransformList);
    m_groups[SHADER_GROUP_MATERIAL] = CShaderParameterTable::Create(m_materialStorage, &kMaterialList);
    m_groups[SHADER_GROUP_LIGHTING] = CShaderParameterTable::Create(m_lightingStorage, &kLightingList);
    m_groups[SHADER_GROUP_CAMERA] = CShaderParameterTable::Create(m_cameraStorage, &kCameraList);
    m_groups[SHADER_GROUP_SHARED] = CShaderParameterTable::Create(m_sharedStorage, &kSharedList);
    m_groups[SHADER_GROUP_LIGHTS] = CShaderParameterTable::Create(m_lightTableStorage, &kLightTableList);
    // The 5 and 44 are the row counts of kTransforms and kShared and must be raised with them, or
    // the check no longer covers the table built in the storage.
    static_assert(sizeof(m_transformStorage) >= sizeof(CShaderParameterTable) + 5 * sizeof(S_SHADER_PARAMETER));
    static_assert(sizeof(m_sharedStorage) >= sizeof(CShaderParameterTable) + 44 * sizeof(S_SHADER_PARAMETER));

    CShaderParameterTable& transforms = *m_groups[SHADER_GROUP_TRANSFORMS];
    CShaderParameterTable& shared = Shared();
    std::memcpy(m_matrixBlock, IDENTITY, sizeof(IDENTITY));
    std::memcpy(m_worldToProjection, IDENTITY, sizeof(IDENTITY));
    std::memcpy(m_localToProjection, IDENTITY, sizeof(IDENTITY));
    std::memcpy(m_worldToView, IDENTITY, sizeof(IDENTITY));
    for (int i = 0; i < 4; ++i) {
        std::memcpy(m_worldToShadow[i], IDENTITY, sizeof(IDENTITY));
        std::memcpy(m_projectionToShadow[i], IDENTITY, sizeof(IDENTITY));
    }
    // Attached arrays are members that other methods fill directly. Such writes bypass the table,
    // so they need a MarkDirtyRange to be uploaded.
    transforms.AttachStorage(PARAM_mL2W, LocalToWorldStorage(), LOCAL_TO_WORLD_COUNT * 12 * sizeof(float));
    transforms.AttachStorage(PARAM_mW2P, m_worldToProjection, sizeof(m_worldToProjection));
    transforms.AttachStorage(PARAM_mW2S, m_worldToShadow, sizeof(m_worldToShadow));
    transforms.AttachStorage(PARAM_mP2S, m_projectionToShadow, sizeof(m_projectionToShadow));
    shared.AttachStorage(SHARED_mL2P, m_localToProjection, sizeof(m_localToProjection));
    shared.AttachStorage(SHARED_mL2WT, m_matrixBlock, 16 * sizeof(float));
    shared.AttachStorage(SHARED_mWV, m_worldToView, sizeof(m_worldToView));
    shared.AttachStorage(SHARED_texIdx, m_textureIndices, sizeof(m_textureIndices));
    shared.AttachStorage(SHARED_wmask, m_weightMask, sizeof(m_weightMask));
    shared.AttachStorage(SHARED_texBlend, m_textureBlend, sizeof(m_textureBlend));
    shared.AttachStorage(SHARED_Scat, m_scattering, sizeof(m_scattering));

    for (uint32_t p = 0; p < 6; ++p)
        m_groups[SHADER_GROUP_LIGHTING]->AttachStorage(PARAM_litDir + p, m_packedLights[LIGHT_PACKING[p].firstRow],
                                                       LIGHT_PACKING[p].rows * 16);

    CShaderParameterTable& material = *m_groups[SHADER_GROUP_MATERIAL];
    // The defaults are white diffuse and ambient colours, and black specular and emissive colours
    // with alpha 1.
    const float one[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1}, diffuseSource[4] = {0, 0, 1, 1};
    material.SetFloat4(PARAM_cDiff, one);
    material.SetFloat4(PARAM_cAmb, one);
    material.SetFloat4(PARAM_cSpec, black);
    material.SetFloat4(PARAM_cEmis, black);
    material.SetFloat4(PARAM_vDiffSrc, diffuseSource);
    material.SetIntOrBool(PARAM_bSpec, 0);
    const float timer[4] = {0, 0, 3600, 0};
    shared.SetFloat4(24, one);  // jitter
    shared.SetFloat4(30, timer);  // vTimer
    shared.SetIntOrBool(SHARED_nBLoop, 0);
    const int32_t noFlags[3] = {0, 0, 0};
    shared.SetIntArray(SHARED_bSkin, 0, 3, noFlags);
    shared.SetIntArray(10, 0, 3, noFlags);  // bSM
    // No null check is made, so each group before SHADER_GROUP_OWN must have been created by now.
    // Marking them dirty makes the first commit send the defaults as well.
    for (uint32_t g = 0; g < SHADER_GROUP_OWN; ++g)
        m_groups[g]->MarkAllDirty();

    SetViewContext(&m_defaultContext);
}

// ---- view context -------------------------------------------------------------------------------------

void CShaderStateManager::SetViewContext(S_SHADER_VIEW_CONTEXT* context) {
    m_viewContext = context != nullptr ? context : &m_defaultContext;
    ApplyViewContext();
}

void CShaderStateManager::SetLightCount(uint32_t sharedIndex, uint32_t value) {
    Shared().SetIntOrBool(sharedIndex, static_cast<int32_t>(value));
}

// Copies the context into the groups: light arrays and counts, ambient colour, camera values and
// fog. A kind with a null array counts as empty, whatever its count says.
void CShaderStateManager::ApplyViewContext() {
    const S_SHADER_VIEW_CONTEXT& v = *m_viewContext;
    CShaderParameterTable& lights = *m_groups[SHADER_GROUP_LIGHTS];
    for (uint32_t kind = 0; kind < SHADER_LIGHT_KIND_COUNT; ++kind) {
        const uint32_t count = v.lights[kind] != nullptr ? v.lightCounts[kind] : 0;
        if (count == 0) {
            lights.AttachStorage(kind, nullptr, 0);
        } else {
            // The size is in bytes and the dirty range in vectors: three point lights take 3 * 4 *
            // 16 = 192 bytes and 12 vectors.
            lights.AttachStorage(kind, const_cast<float*>(v.lights[kind]), count * LIGHT_VECTORS[kind] * 16);
            lights.MarkDirtyRange(kind, 0, count * LIGHT_VECTORS[kind]);
        }
        uint32_t sent = m_extraLights[kind] + count;
        // The main light travels apart: one light less of its kind.
        if (kind != SHADER_LIGHT_HEMISPHERE && m_mainLightKind == kind + 1 && sent > 0)
            --sent;
        SetLightCount(LIGHT_COUNT_PARAMS[kind], sent);
    }
    m_lightsChanged = 1;

    m_groups[SHADER_GROUP_LIGHTING]->SetFloat4(PARAM_ambLit, v.ambient);
    const S_CAMERA* camera = v.camera != nullptr ? v.camera : &m_defaultCamera;
    CShaderParameterTable& cameraGroup = *m_groups[SHADER_GROUP_CAMERA];
    cameraGroup.SetFloat4(PARAM_vEye, camera->eye);
    const float range = camera->farPlane - camera->nearPlane;
    // The first two values map a view distance to 0..1, the last two map it back. With near 1 and
    // far 101 they are {0.01, -0.01, 100, 1}: distance 51 gives 0.5, and 0.5 * 100 + 1 gives 51
    // again. The planes must differ, as their distance is a divisor.
    const float depth[4] = {1.0f / range, -camera->nearPlane / range, range, camera->nearPlane};
    cameraGroup.SetFloat4(PARAM_vCamD, depth);
    m_groups[SHADER_GROUP_TRANSFORMS]->SetMatrix(PARAM_mW2P, camera->viewProjection);
    // Stored by columns like mL2W; the fourth column of the view matrix is constant, so three
    // vectors are enough.
    Transpose(m_worldToView, camera->viewWithRoll);
    Shared().MarkDirtyRange(SHARED_mWV, 0, 3);
    SetFog(v.fog);
}

// Kinds are numbered from 1 here, with 0 for no main light and 4 treated as 0. The former kind
// gets its full light count back at once; the count of the new kind is lowered by the next
// ApplyViewContext.
void CShaderStateManager::SetMainLightKind(uint32_t kind) {
    if (kind == 4)
        kind = 0;
    if (kind == m_mainLightKind)
        return;
    const uint32_t previous = m_mainLightKind;
    if (previous >= 1 && previous <= 3) {
        const uint32_t index = previous - 1;
        const uint32_t count = m_viewContext->lights[index] != nullptr ? m_viewContext->lightCounts[index] : 0;
        SetLightCount(LIGHT_COUNT_PARAMS[index], count + m_extraLights[index]);
    }
    m_mainLightKind = kind;
}

// A newly placed table is marked wholly dirty, because the registers may still hold another
// table's values. Placing the same table again changes nothing, null empties the slot, and an
// index out of range is ignored.
void CShaderStateManager::SetParameterGroup(uint32_t index, CShaderParameterTable* table) {
    if (index >= SHADER_GROUP_COUNT)
        return;
    if (table != nullptr && table != m_groups[index])
        table->MarkAllDirty();
    m_groups[index] = table;
}

// Puts the shader's own table and its four shared tables in place; a null array empties those four
// slots. The built-in shared table is then renumbered for the parameters in the mask. Tables are
// held as plain pointers and must outlive their use.
void CShaderStateManager::SetCurrentTables(CShaderParameterTable* own, CShaderParameterTable* const* shared,
                                           uint64_t sharedMask) {
    SetParameterGroup(SHADER_GROUP_OWN, own);
    for (uint32_t i = 0; i < 4; ++i)
        SetParameterGroup(SHADER_GROUP_FIRST_SHARED + i, shared != nullptr ? shared[i] : nullptr);
    Shared().AssignSharedSlots(sharedMask);
}

void CShaderStateManager::ClearCurrentTables() {
    for (uint32_t i = SHADER_GROUP_OWN; i < SHADER_GROUP_COUNT; ++i)
        m_groups[i] = nullptr;
}

// ---- fog ----------------------------------------------------------------------------------------------

void CShaderStateManager::SetFogTechnique(uint32_t technique, uint32_t constantsOnly) {
    m_fogTechnique = technique;
    m_fogConstantsOnly = constantsOnly;
}

// Turns a fog record into shader constants and device fog states. For the distance techniques,
// fog[0] is a slope and fog[1] an offset, so the shader needs one multiply and one add. It works
// without a device, in which case only the constants are set.
void CShaderStateManager::SetFog(const S_SHADER_FOG& record) {
    m_fog = record;
    // The base-2 logarithm of 0.05, about -4.32: an exponential fog written as a power of 2 has 5
    // percent visibility left at the end distance.
    static const float a = std::log(0.05f) / std::log(2.0f);
    CShaderParameterTable& lighting = *m_groups[SHADER_GROUP_LIGHTING];
    const bool on = m_fogAllowed != 0 && record.type != 0 && m_fogTechnique != 0;
    if (on && m_fogTechnique == 4) {
        if (m_device != nullptr)
            m_device->SetFogStates(false, 0);
        // The scattering constants are computed in CommitConstants, so several fog changes before
        // a commit cost one calculation.
        m_scatteringPending = 1;
    } else if (on && m_fogConstantsOnly == 0) {
        if (m_device != nullptr)
            m_device->SetFogStates(true, ByteColour(record.colour));
    } else if (m_device != nullptr) {
        m_device->SetFogStates(false, 0);
    }
    lighting.SetFloat4(PARAM_cFog, record.colour);

    const float s = record.start, e = record.end;
    // An empty or reversed range gives the largest float instead of a division by zero or a
    // negative slope.
    const float g = s < e ? 1.0f / (e - s) : FLT_MAX;
    uint32_t technique = m_fogTechnique;
    // Technique 5 picks its formula from the record's type and falls back to 6 for other types. A
    // local copy is changed because the later tests still need the stored value.
    if (technique == 5)
        technique = record.type == 1 || record.type == 2 || record.type == 3 ? record.type : 6;
    float fog[4] = {0, 0, 0, 0};
    switch (technique) {
    // Linear, 1 at the start and 0 at the end. With start 10 and end 110, g is 0.01 and fog is
    // {-0.01, 1.1}, so distance 60 gives 0.5.
    case 1:
        fog[0] = -g;
        fog[1] = e * g;
        break;
    // An exponent that is 0 at the start distance and a at the end.
    case 2:
        fog[0] = a * g;
        fog[1] = -s * a * g;
        break;
    // The same exponent taken over the squared distance, hence the squares of start and end in the
    // divisor.
    case 3: {
        const float f = s < e ? a / (e * e - s * s) : -FLT_MAX;
        fog[0] = f;
        fog[1] = -s * s * f;
        break;
    }
    case 4:
        fog[0] = g;
        fog[1] = -s * g;
        break;
    // Fog split at a height level. With start 0, level 20, end 100 and density 0.25, p1 is {-0.05,
    // -0.0125, 0.25, 0.75}. A level outside the range gives the largest float for the side that
    // has no extent.
    case 6: {
        fog[0] = record.heightLevel;
        fog[1] = e;
        const float h = record.heightLevel;
        const float d = std::clamp(record.heightDensity, 0.0f, 1.0f);
        const float p1[4] = {s < h ? -1.0f / (h - s) : FLT_MAX, h < e ? -1.0f / (e - h) : FLT_MAX, d, 1.0f - d};
        float p2[4];
        for (int i = 0; i < 4; ++i)
            p2[i] = record.colour[i] - record.heightColour[i];
        Shared().SetFloat4(SHARED_fogParam1For3PL, p1);
        Shared().SetFloat4(SHARED_fogParam2For3PL, p2);
        break;
    }
    default:
        break;
    }
    // Replaces the slope and offset chosen above with a ramp that is 0 at the start and t at the
    // end. For type 3, t is the square root of -a, about 2.08, so that squaring the ramp gives
    // 4.32 at the end, the value type 2 reaches directly.
    if (m_fogConstantsOnly != 0) {
        float t = 1.0f;
        if (record.type == 2)
            t = -a;
        else if (record.type == 3)
            t = std::sqrt(-a);
        fog[0] = t * g;
        fog[1] = -s * t * g;
    }
    if (!on) {
        if (m_fogTechnique == 1 || (m_fogTechnique == 5 && record.type == 1))
            fog[1] = 1.0f;
        // Without fog the scattering rows are zero except for a 1 in the last component, where
        // SetScatteringConstants writes 0. Clearing the pending flag keeps CommitConstants from
        // overwriting these rows.
        if (m_fogTechnique == 4) {
            std::memset(m_scattering, 0, sizeof(m_scattering));
            m_scattering[3][3] = 1.0f;
            Shared().MarkDirtyRange(SHARED_Scat, 0, 4);
            m_scatteringPending = 0;
        }
    }
    if (m_fogTechnique == 5)
        fog[3] = static_cast<float>(record.type);
    lighting.SetFloat4(PARAM_fog, fog);
}

// Scales the Rayleigh and Mie coefficients by their phase constants and divides by their sum,
// channel by channel. CommitConstants calls it when a scattering fog is pending.
void CShaderStateManager::SetScatteringConstants() {
    m_scatteringPending = 0;
    const S_SCATTERING& in = m_scatteringInput;
    const float g = in.g;
    const float rayleighScale = 0.059683103f;                                  // 3 / (16 pi)
    const float mieScale = (1.0f - g) * (1.0f - g) * 0.07957747f;             // (1 - g)^2 / (4 pi)
    for (int c = 0; c < 3; ++c) {
        const float extinction = in.rayleigh[c] + in.mie[c];
        // A sum close to zero is replaced by 1, which avoids dividing by it.
        const float divisor = std::fabs(extinction) <= 0.0000119f ? 1.0f : extinction;
        m_scattering[0][c] = in.rayleigh[c] * rayleighScale / divisor;
        m_scattering[1][c] = in.mie[c] * mieScale / divisor;
        // The factor turns a natural exponential into a power of 2, since exp(-x) equals 2 to the
        // power -x / ln 2.
        m_scattering[3][c] = in.sunDirection[c] * (-1.0f / 0.6931472f);     // -1 / ln 2
    }
    m_scattering[0][3] = 0;
    m_scattering[1][3] = 0;
    // Parts of the Henyey-Greenstein denominator 1 + g * g - 2 * g * cos, leaving the cosine to be
    // supplied. For g = 0.5 they are 1.25 and -1.
    m_scattering[2][0] = 1.0f + g * g;
    m_scattering[2][1] = -2.0f * g;
    m_scattering[2][2] = 0;
    m_scattering[2][3] = 0;
    m_scattering[3][3] = 0;
    Shared().MarkDirtyRange(SHARED_Scat, 0, 4);
}

// Writes three rows per layer from layer 1 on: the unit rows of its two codes, then the codes as
// numbers. Layer 0 has nothing below it to blend with and gets no rows. Seven layers fill the 21
// rows, and further layers are ignored. With fewer than two layers, the earlier rows stay as they
// were.
void CShaderStateManager::SetTextureBlend(const uint16_t (*pairs)[2], uint32_t layerCount) {
    // Our blend table: code 0 modulate, 1 add, 2 blend by the layer's alpha, 3 replace; each a unit row.
    static const float TABLE[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static const float NONE[4] = {0, 0, 0, 0};
    uint32_t rows = 0;
    for (uint32_t layer = 1; layer < layerCount && layer < 8 && rows + 3 <= 21; ++layer) {
        const uint16_t first = pairs[layer][0], second = pairs[layer][1];
        blendPairs[layer][0] = first;
        blendPairs[layer][1] = second;
        // A code of 4 or more selects the zero row instead of reading past the table.
        std::memcpy(m_textureBlend[rows++], first < 4 ? TABLE[first] : NONE, 16);
        std::memcpy(m_textureBlend[rows++], second < 4 ? TABLE[second] : NONE, 16);
        const float codes[4] = {static_cast<float>(first), static_cast<float>(second), 0, 0};
        std::memcpy(m_textureBlend[rows++], codes, 16);
    }
    if (rows != 0)
        Shared().MarkDirtyRange(SHARED_texBlend, 0, rows);
}

// ---- matrices -----------------------------------------------------------------------------------------

void CShaderStateManager::SetLocalToWorld(uint32_t index, const float* m) {
    if (index >= LOCAL_TO_WORLD_COUNT)
        return;
    float* out = LocalToWorldStorage() + 12 * index;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            out[4 * column + row] = m[4 * row + column];
}

// Recomputes the matrices that depend on matrix 0 of mL2W, and only those the current shader
// selects and whose inputs changed.
void CShaderStateManager::UpdateObjectMatrices() {
    CShaderParameterTable& transforms = *m_groups[SHADER_GROUP_TRANSFORMS];
    CShaderParameterTable& shared = Shared();
    const uint64_t changed = transforms.DirtyMask();
    // L: the local-to-world matrix whose first three columns mL2W element 0 holds.
    const float* columns = LocalToWorldStorage();
    float local[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            local[4 * row + column] = columns[4 * column + row];
        local[4 * row + 3] = row == 3 ? 1.0f : 0.0f;
    }
    // Bits 0 and 1 are mL2W and mW2P, the two factors of the product.
    if ((shared.ActiveMask() & (1u << SHARED_mL2P)) != 0 && (changed & 3) != 0) {
        float product[16];
        MultiplyMatrix(product, local, m_worldToProjection);
        shared.SetMatrix(SHARED_mL2P, product);
    }
    if ((shared.ActiveMask() & (1u << SHARED_mL2WT)) != 0 && (changed & 1) != 0) {
        // mL2W is stored by columns but the inverse is written by rows, so read the same way it is
        // the inverse transpose, which keeps normals perpendicular under uneven scaling. A
        // singular matrix keeps the previous inverse.
        InvertUpper3x3(m_matrixBlock, local);
        shared.MarkDirtyRange(SHARED_mL2WT, 0, 3);
    }
}

// ---- profiles and bindings ----------------------------------------------------------------------------

bool CShaderStateManager::CheckShaderProfiles(const S_SHADER_CAPS& caps, uint32_t vertexProfile,
                                              uint32_t pixelProfile) {
    bool vertexOk = false;
    if (vertexProfile == 0)
        vertexOk = true;
    else if (vertexProfile == 1)
        vertexOk = VersionAtLeast(caps.vertexShaderVersion, 1, 1);
    else if (vertexProfile == 16)
        vertexOk = VersionAtLeast(caps.vertexShaderVersion, 2, 0);
    else if (vertexProfile >= 17 && vertexProfile <= 19)
        vertexOk = VersionAtLeast(caps.vertexShaderVersion, 2, 0) && caps.vertexShader2Extended;
    else if (vertexProfile == 32 || vertexProfile == 47)
        vertexOk = VersionAtLeast(caps.vertexShaderVersion, 3, 0);
    bool pixelOk = false;
    if (pixelProfile == 0)
        pixelOk = true;
    else if (pixelProfile >= 65537 && pixelProfile <= 65539)
        pixelOk = VersionAtLeast(caps.pixelShaderVersion, 1, 1);
    else if (pixelProfile == 65541)
        pixelOk = VersionAtLeast(caps.pixelShaderVersion, 1, 4);
    else if (pixelProfile == 65552)
        pixelOk = VersionAtLeast(caps.pixelShaderVersion, 2, 0);
    else if (pixelProfile >= 65553 && pixelProfile <= 65556)
        pixelOk = VersionAtLeast(caps.pixelShaderVersion, 2, 0) && caps.pixelShader2Extended;
    else if (pixelProfile == 65568 || pixelProfile == 65583)
        pixelOk = VersionAtLeast(caps.pixelShaderVersion, 3, 0);
    return vertexOk && pixelOk;
}

// Adds up the slots in the same groups that BindGroups numbers, so a change to one must be made in
// the other.
uint32_t CShaderStateManager::CountRegisters(const CShaderFile& file, bool pixel) const {
    uint32_t count = 0;
    for (uint32_t g = SHADER_GROUP_TRANSFORMS; g <= SHADER_GROUP_CAMERA; ++g)
        count += pixel ? m_groups[g]->PixelSlotCount() : m_groups[g]->VertexSlotCount();
    return count + CountSharedSlots(file, pixel);
}

uint32_t CShaderStateManager::CountSharedSlots(const CShaderFile& file, bool pixel) const {
    const uint32_t use = pixel ? SHADER_PARAM_USE_PIXEL : SHADER_PARAM_USE_VERTEX;
    const uint64_t mask = file.GetSharedMask();
    uint32_t count = 0;
    // Counts a parameter when the file selects it and the stage uses it. The 64-bit shift is
    // needed for rows past 31.
    for (uint32_t i = 0; i < SHARED_COUNT; ++i)
        if ((mask & (1ull << i)) != 0 && (kShared[i].use & use) != 0)
            ++count;
    return count;
}

uint32_t CShaderStateManager::CountVertexRegisters(const CShaderFile& file) const { return CountRegisters(file, false); }

uint32_t CShaderStateManager::CountPixelRegisters(const CShaderFile& file) const { return CountRegisters(file, true); }

// Fills a binding group by group with consecutive slot numbers and returns the first free slot. If
// the four groups took 5, 7, 9 and 2 slots, the shared parameters would start at 23. A group that
// fills another number of slots than it declares gives -1, and the binding is then only partly
// filled.
int32_t CShaderStateManager::BindGroups(CShaderConstantBinding* binding, const CShaderFile& file, bool pixel) {
    auto fill = [&](const CShaderParameterTable& table, uint32_t first, uint64_t mask) {
        return pixel ? binding->FillPixelEntries(table, first, mask) : binding->FillVertexEntries(table, first, mask);
    };
    uint32_t next = 0;
    for (uint32_t g = SHADER_GROUP_TRANSFORMS; g <= SHADER_GROUP_CAMERA; ++g) {
        const uint32_t expected = next + (pixel ? m_groups[g]->PixelSlotCount() : m_groups[g]->VertexSlotCount());
        next = fill(*m_groups[g], next, ~0ull);
        if (next != expected)
            return -1;
    }
    // The shared table numbered by the file's mask (its slots as the file selects them).
    if (Shared().AllowedMask() != file.GetSharedMask())
        Shared().AssignSharedSlots(file.GetSharedMask());
    const uint32_t end = fill(*m_groups[SHADER_GROUP_SHARED], next, file.GetSharedMask());
    return end == next + CountSharedSlots(file, pixel) ? static_cast<int32_t>(end) : -1;
}

int32_t CShaderStateManager::BindGroupsToVertexBinding(CShaderConstantBinding* binding, const CShaderFile& file) {
    return BindGroups(binding, file, false);
}

int32_t CShaderStateManager::BindGroupsToPixelBinding(CShaderConstantBinding* binding, const CShaderFile& file) {
    return BindGroups(binding, file, true);
}

// Adds up slot counts in group order to find where each table starts in the binding. Empty groups
// take no slots, and the light table is skipped because BindGroups gives it no entries; counting
// it would shift the tables behind it.
void CShaderStateManager::BindTables(const CShaderConstantBinding* binding, bool pixel, bool force) {
    uint32_t first = 0;
    for (uint32_t g = 0; g < SHADER_GROUP_COUNT; ++g) {
        if (g == SHADER_GROUP_LIGHTS || m_groups[g] == nullptr)
            continue;
        CShaderParameterTable& table = *m_groups[g];
        if (pixel)
            table.BindPixelConstants(binding, first, force);
        else
            table.BindVertexConstants(binding, first, force);
        first += pixel ? table.PixelSlotCount() : table.VertexSlotCount();
    }
}

void CShaderStateManager::BindTablesToVertexBinding(const CShaderConstantBinding* binding, bool force) {
    BindTables(binding, false, force);
}

void CShaderStateManager::BindTablesToPixelBinding(const CShaderConstantBinding* binding, bool force) {
    BindTables(binding, true, force);
}

// Sends vectors straight from the caller's data, without the table's storage or dirty bits. Each
// stage gets at most the vectors it uses: 10 vectors with 8 used by the vertex shader and none by
// the pixel shader send 8, to the vertex stage only.
void CShaderStateManager::UploadVectorArray(CShaderParameterTable& table, uint32_t index, uint32_t count,
                                            const float* data) {
    if (m_device == nullptr || data == nullptr || index >= table.ParameterCount())
        return;
    const S_SHADER_PARAMETER& p = table.Parameter(index);
    for (const bool pixel : {false, true}) {
        const uint32_t handle = pixel ? p.pixelHandle : p.vertexHandle;
        const uint16_t reg = pixel ? p.pixelRegister : p.vertexRegister;
        const uint32_t n = std::min<uint32_t>(count, pixel ? p.pixelUsed : p.vertexUsed);
        if (n == 0)
            continue;
        // A handle is preferred to a register. For a register only the low 12 bits are the number.
        if (handle != 0)
            m_device->SetVectorArray(pixel, handle, data, n);
        else if (reg != SHADER_NO_REGISTER)
            m_device->SetConstantF(pixel, reg & 0x0FFF, data, n);
    }
}

// ---- lights -------------------------------------------------------------------------------------------

void CShaderStateManager::SetSecondaryLights(uint32_t kind, const float* lights, uint32_t count) {
    if (kind >= SHADER_LIGHT_KIND_COUNT)
        return;
    m_secondaryLights[kind] = lights;
    m_secondaryCounts[kind] = lights != nullptr ? count : 0;
    m_lightsChanged = 1;
}

// Points into the live packed storage, which the next PackLightArrays may rewrite. Parameters
// outside the six packed arrays give null.
const float* CShaderStateManager::PackedLights(uint32_t parameter) const {
    return parameter >= PARAM_litDir && parameter < PARAM_litDir + 6
               ? m_packedLights[LIGHT_PACKING[parameter - PARAM_litDir].firstRow]
               : nullptr;
}

// Spreads whole lights into one array per property. Each kind fills counts[k] rows: first lights
// of the view context, then secondary lights, then filler, so the rows of the next kind start
// where the shader expects them whatever the scene offers.
void CShaderStateManager::PackLightArrays(const uint32_t counts[SHADER_LIGHT_KIND_COUNT]) {
    uint32_t primary[SHADER_LIGHT_KIND_COUNT], used[SHADER_LIGHT_KIND_COUNT], total[SHADER_LIGHT_KIND_COUNT];
    for (uint32_t k = 0; k < SHADER_LIGHT_KIND_COUNT; ++k) {
        primary[k] = m_viewContext->lights[k] != nullptr ? m_viewContext->lightCounts[k] : 0;
        used[k] = std::min(primary[k], counts[k]);
        // Added in 64 bits so that a large secondary count cannot wrap around before the limit is
        // applied.
        total[k] = std::min<uint64_t>(counts[k], uint64_t{used[k]} + m_secondaryCounts[k]);
        m_packedCounts[k] = static_cast<uint8_t>(std::min<uint32_t>(total[k], 0xFF));
    }
    CShaderParameterTable& lighting = *m_groups[SHADER_GROUP_LIGHTING];
    for (uint32_t p = 0; p < 6; ++p) {
        const uint32_t index = PARAM_litDir + p;
        const uint64_t bit = 1ull << index;
        // Arrays the shader does not use are skipped, as are clean ones while the lights are
        // unchanged.
        if ((lighting.ActiveMask() & bit) == 0 || ((lighting.DirtyMask() & bit) == 0 && m_lightsChanged == 0))
            continue;
        const S_LIGHT_PACKING& packing = LIGHT_PACKING[p];
        float(*out)[4] = &m_packedLights[packing.firstRow];
        uint32_t row = 0;
        for (uint32_t k = 0; k < SHADER_LIGHT_KIND_COUNT && row < packing.rows; ++k) {
            if (packing.vector[k] < 0)
                continue;
            const uint32_t vectors = LIGHT_VECTORS[k];
            const auto vector = static_cast<uint32_t>(packing.vector[k]);
            // With counts {2, 1, 0, 0}, one context and one secondary directional light, litCol
            // row 0 comes from the context, row 1 from vector (1 - 1) * 2 + 1 of the secondary
            // array, and row 2 from the point light. The row limit stops an oversized count at the
            // end of this array, before it reaches the next one.
            for (uint32_t entry = 0; entry < counts[k] && row < packing.rows; ++entry, ++row) {
                const float* source = packing.filler;
                if (entry < used[k])
                    source = m_viewContext->lights[k] + 4 * (entry * vectors + vector);
                else if (entry < total[k])
                    source = m_secondaryLights[k] + 4 * ((entry - used[k]) * vectors + vector);
                std::memcpy(out[row], source, 16);
            }
        }
        lighting.MarkDirtyRange(index, 0, row);
    }
    m_lightsChanged = 0;
}

// ---- upload -------------------------------------------------------------------------------------------

void CShaderStateManager::CommitConstants() {
    CShaderParameterTable& shared = Shared();
    CShaderParameterTable& transforms = *m_groups[SHADER_GROUP_TRANSFORMS];
    // Bits 0 and 1 of the shared table are mL2P and mL2WT, the two matrices derived from the
    // transforms.
    if ((shared.ActiveMask() & 3) != 0 && (transforms.DirtyMask() & 7) != 0)
        UpdateObjectMatrices();
    if (m_scatteringPending != 0 && m_fogTechnique == 4)
        SetScatteringConstants();
    if (m_device == nullptr)
        return;
    for (uint32_t g = SHADER_GROUP_TRANSFORMS; g <= SHADER_GROUP_CAMERA; ++g)
        m_groups[g]->UploadDirty(m_device, m_groups[g]->DirtyMask());
    // Only parameters the current shader file selects are sent. The clearing that follows covers
    // the whole table, including dirty bits of parameters that were not selected.
    shared.UploadDirty(m_device, shared.DirtyMask() & shared.ActiveMask());
    shared.ClearDirty(~0ull);
    for (uint32_t g = SHADER_GROUP_OWN; g < SHADER_GROUP_COUNT; ++g)
        if (m_groups[g] != nullptr)
            m_groups[g]->UploadDirty(m_device, m_groups[g]->DirtyMask());
}

}  // namespace plume
