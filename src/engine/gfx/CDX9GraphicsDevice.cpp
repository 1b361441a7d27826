/*
 * Manages the single current graphics device, the resources that depend on it and the frame loop
 * around it. Create builds the engine object only; the first Reset makes the graphics-layer device
 * and later ones reset it. A reset releases default-pool objects, resets, recreates them and then
 * resends the cached state, in that order. A frame runs BeginScene, drawing, EndScene and Present,
 * and Present also notices a lost device and retries the reset. The system's reference lock guards
 * creation and destruction, while the device's own lock guards walks over the resource lists.
 */
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/ReleaseInterface.h"
#include "engine/system/ByteMath.h"

#include "engine/system/CDX9CriticalSection.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/system/CDX9System.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/system/DebugPrintf.h"
#include "engine/system/EngineObject.h"
#include "engine/gfx/IDX9Direct3D.h"
#include "platform/base/CriticalSection.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {

namespace gfx = platform::gfx;

namespace {

// Set by Create and cleared by Destroy under the system's reference lock. GetInstance returns it
// without taking that lock or adding a reference.
CDX9GraphicsDevice* g_device = nullptr;

}  // namespace

// Holds the resource lock until the end of the scope, so an early return can't leave it locked.
// The device must outlive this object.
CDX9GraphicsDevice::ScopedResourceLock::ScopedResourceLock(CDX9GraphicsDevice* device) : m_device(device) {
    m_device->LockResources();
}

CDX9GraphicsDevice::ScopedResourceLock::~ScopedResourceLock() { m_device->UnlockResources(); }

void CDX9GraphicsDevice::LockResources() {
    // Tolerates a null m_lock, its state before Create sets it and after Destroy frees it, by
    // doing nothing.
    if (m_lock != nullptr)
        m_lock->Enter();
}

void CDX9GraphicsDevice::UnlockResources() {
    if (m_lock != nullptr)
        m_lock->Leave();
}

CDX9GraphicsDevice::CDX9GraphicsDevice(IMemoryAllocator* allocator) : m_allocator(allocator) {}

CDX9GraphicsDevice::~CDX9GraphicsDevice() = default;

CDX9GraphicsDevice* CDX9GraphicsDevice::GetInstance() { return g_device; }

// Returns the current device with one more reference, or builds a new one. A new device can't draw
// until Reset has made its graphics-layer device. Null comes back when the system, a thread-safe
// allocator, the memory, the critical section or the Direct3D object can't be had.
CDX9GraphicsDevice* CDX9GraphicsDevice::Create(const S_DX9_DEVICE_CREATE* create) {
    CDX9System* system = CDX9System::GetInstance();
    if (system == nullptr)
        return nullptr;
    // Held from the test of g_device to its assignment, so two threads can't both build a device.
    platform::ScopedCriticalSection lock(system->ReferenceLock());
    const S_DX9_DEVICE_DESC defaults;
    const S_DX9_DEVICE_DESC& desc = (create != nullptr && create->desc != nullptr) ? *create->desc : defaults;

    // A device named in the description takes precedence over the current one and becomes the
    // instance.
    if (desc.existingDevice != nullptr) {
        g_device = desc.existingDevice;
        ++g_device->m_refCount;
        return g_device;
    }
    if (g_device != nullptr) {
        ++g_device->m_refCount;
        return g_device;
    }

    IMemoryAllocator* allocator =
        (create != nullptr && create->allocator != nullptr) ? create->allocator : system->GetAllocator();
    if (allocator == nullptr || !allocator->IsThreadSafe())
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_DEVICE);
    void* memory = allocator->AllocateZeroed(sizeof(CDX9GraphicsDevice), &attr);
    if (memory == nullptr)
        return nullptr;
    // The memory comes from the engine's allocator, so the object is built with placement new and
    // must end with an explicit destructor call and a Free on the same allocator, as Destroy does.
    auto* device = new (memory) CDX9GraphicsDevice(allocator);
    device->m_desc = desc;
    device->m_currentWindow = desc.window;
    device->m_lock = system->CreateCriticalSection();

    // A Direct3D object supplied by the caller gains a reference here, while CreateDefaultDirect3D
    // returns one whose first reference is ours. Either way the device owns one reference, which
    // Destroy releases.
    if (desc.direct3D != nullptr) {
        desc.direct3D->AddRef();
        device->m_direct3D = desc.direct3D;
        device->m_exMode = desc.direct3D->IsEx() ? 1 : 0;
    } else {
        device->m_direct3D = CreateDefaultDirect3D();
    }
    // Undoes whatever was acquired, with either of the two possibly missing. The system's AddRef
    // has not run yet, so there is no system reference to give back.
    if (device->m_direct3D == nullptr || device->m_lock == nullptr) {
        if (device->m_direct3D != nullptr)
            device->m_direct3D->Release();
        if (device->m_lock != nullptr)
            system->DestroyCriticalSection(device->m_lock);
        device->~CDX9GraphicsDevice();
        allocator->Free(memory);
        return nullptr;
    }
    // Keeps the system alive for as long as the device exists; Destroy gives this reference back
    // as its last step.
    system->AddRef();
    InstallDX9CreateCallbacks(device, device->m_exMode != 0);
    g_device = device;
    return device;
}

// Takes the device apart from the outside in: its own objects and the default-pool resources go
// while the lock and the graphics-layer device still exist, then the interfaces, then the object's
// memory.
void CDX9GraphicsDevice::Destroy() {
    CDX9System* system = CDX9System::GetInstance();
    {
        // The inner scope gives this lock back before system->Release below, which could otherwise
        // end the system while its lock is still held.
        platform::ScopedCriticalSection lock(system->ReferenceLock());
        m_in2D = 0;
        m_inScene = 0;
        // This must come before the critical section is destroyed, since ReleaseDefaultPoolObjects
        // locks it.
        ReleaseDeviceObjects(true);
        ReleaseDefaultPoolObjects(true);
        m_targetStack.Free();
        system->DestroyCriticalSection(m_lock);
        m_lock = nullptr;
        ReleaseInterface(m_d3dDevice);
        ReleaseInterface(m_direct3D);
        // Copied out because m_allocator can't be read once the destructor has run.
        IMemoryAllocator* allocator = m_allocator;
        if (g_device == this)
            g_device = nullptr;
        this->~CDX9GraphicsDevice();
        allocator->Free(this);
    }
    system->Release();
}

// Releases what the device itself owns; fullRebuild also drops every binding and the default targets.
void CDX9GraphicsDevice::ReleaseDeviceObjects(bool fullRebuild) {
    // The mapped pointers double as the sign that a batch buffer is locked. They are cleared along
    // with the counts because they point into buffers released just below.
    if (m_lockedVertices != nullptr && m_batchVertexBuffer != nullptr)
        m_batchVertexBuffer->Unlock();
    if (m_lockedIndices != nullptr && m_batchIndexBuffer != nullptr)
        m_batchIndexBuffer->Unlock();
    m_lockedVertices = nullptr;
    m_lockedIndices = nullptr;
    m_batchPrimitives = m_batchVertices = m_batchIndices = 0;
    ReleaseInterface(m_declPretransformed);
    ReleaseInterface(m_declUntransformed);
    ReleaseInterface(m_batchVertexBuffer);
    ReleaseInterface(m_batchIndexBuffer);
    m_targetStack.Free();
    m_currentSurface = nullptr;
    m_scissorSurface = nullptr;
    m_inScene = 0;
    m_in2D = 0;
    // Stage textures hold graphics-layer references, which would keep render-target textures alive
    // through the reset; the stages are bound afresh afterwards.
    for (Stage& stage : m_stages) {
        ReleaseInterface(stage.texture);
        stage.copy.texture = nullptr;
        stage.binding = nullptr;
    }
    // In Ex mode this buffer is in the default pool and has to go before a reset. Otherwise it is
    // managed and survives, so here only a full rebuild frees it.
    if (m_exMode != 0)
        ReleaseInterface(m_quadIndexBuffer);
    // A partial release keeps the bound streams, declaration and shaders, so that RestoreStates
    // can bind the same ones again.
    if (!fullRebuild)
        return;
    if (m_boundIndexStream != nullptr) {
        m_boundIndexStream->Release();
        m_boundIndexStream = nullptr;
    }
    for (StreamBinding& binding : m_streams) {
        if (binding.stream != nullptr)
            binding.stream->Release();
        binding = StreamBinding{};
    }
    m_softwareStreamMask = 0;
    if (m_boundDeclaration != nullptr) {
        m_boundDeclaration->Release();
        m_boundDeclaration = nullptr;
    }
    // Each slot owns its own reference, so a shader that sits in both is released twice, once for
    // each.
    for (CDX9HLVertexShader** slot : {&m_boundVertexShader, &m_2DVertexShader}) {
        if (*slot != nullptr)
            (*slot)->Release();
        *slot = nullptr;
    }
    for (CDX9HLPixelShader** slot : {&m_boundPixelShader, &m_mode5Shader}) {
        if (*slot != nullptr)
            (*slot)->Release();
        *slot = nullptr;
    }
    m_mode5ShaderSet = nullptr;
    if (m_hasDefaultTargets) {
        m_hasDefaultTargets = false;
        // Copied and cleared before the releases, so that nothing reached from a surface's Release
        // can find it through m_defaultTargets while it is being destroyed.
        TargetSet targets = m_defaultTargets;
        m_defaultTargets = TargetSet{};
        if (targets.depth != nullptr)
            targets.depth->Release();
        for (uint32_t i = 0; i < targets.count; ++i)
            targets.colours[i]->Release();
    }
    ReleaseInterface(m_quadIndexBuffer);
}

// Releases the graphics-layer objects (not the engine objects) of every default-pool resource.
void CDX9GraphicsDevice::ReleaseDefaultPoolObjects(bool fullRebuild) {
    // The lists are linked through the resources themselves, so the lock is held to keep them from
    // changing during the walk.
    ScopedResourceLock lock(this);
    for (CDX9Surface* surface = m_listedSurfaces; surface != nullptr; surface = surface->m_next)
        ReleaseInterface(surface->m_surface);
    for (CDX9Texture* texture = m_renderTargetTextures; texture != nullptr; texture = texture->m_next) {
        // A level surface also keeps its texture in use, so one left behind would make Direct3D
        // refuse the reset.
        for (uint32_t i = 0; texture->m_levels != nullptr && i < texture->GetLevelCount(); ++i)
            ReleaseInterface(texture->m_levels[i].m_surface);
        ReleaseInterface(texture->m_binding.texture);
    }
    for (CDX9VertexStream* stream = m_dynamicVertexStreams; stream != nullptr; stream = stream->m_next)
        ReleaseInterface(stream->m_buffer);
    for (CDX9IndexStream* stream = m_dynamicIndexStreams; stream != nullptr; stream = stream->m_next)
        ReleaseInterface(stream->m_buffer);
    // After a full rebuild's ReleaseDeviceObjects the default targets are already gone. On a
    // partial reset the engine surfaces stay and lose only their graphics-layer surface, which
    // RecreateDefaultPoolObjects fills in again.
    if (!fullRebuild && m_hasDefaultTargets) {
        if (m_defaultTargets.depth != nullptr)
            ReleaseInterface(m_defaultTargets.depth->m_surface);
        for (uint32_t i = 0; i < m_defaultTargets.count; ++i)
            ReleaseInterface(m_defaultTargets.colours[i]->m_surface);
    }
}

// Asks the Direct3D object rather than the device, so it can run before the device exists.
bool CDX9GraphicsDevice::QueryCaps() {
    gfx::Caps caps;
    if (gfx::Failed(m_direct3D->GetDeviceCaps(m_adapterInUse, m_desc.deviceType, &caps)))
        return false;
    // Kept within 1 to 4: a report of 8 targets is used as 4, and a report of 0 still counts as 1.
    m_simultaneousTargets = std::clamp<uint32_t>(caps.numSimultaneousRTs, 1, 4);
    m_independentWriteMasks = (caps.primitiveMiscCaps & gfx::PMISCCAPS_INDEPENDENTWRITEMASKS) != 0 ? 1 : 0;
    m_separateAlpha = (caps.primitiveMiscCaps & gfx::PMISCCAPS_SEPARATEALPHABLEND) != 0 ? 1 : 0;
    // Hardware vertex processing counts as level 4 whatever the caps say, and RestoreStates then
    // leaves out its software-processing switch.
    m_blendMatrixLevel =
        (m_desc.behaviourFlags & gfx::CREATE_HARDWARE_VERTEXPROCESSING) != 0 ? 4 : caps.maxVertexBlendMatrices;
    return true;
}

void CDX9GraphicsDevice::FillPresentParameters(const S_DX9_PRESENT_CONFIG& config, gfx::PresentParameters* p) const {
    p->backBufferWidth = static_cast<uint32_t>(config.width);
    p->backBufferHeight = static_cast<uint32_t>(config.height);
    p->backBufferFormat = dx9tables::FormatOf(static_cast<uint32_t>(config.backBufferFormat));
    p->backBufferCount = static_cast<uint32_t>(config.backBufferCount);
    p->multiSampleType = static_cast<gfx::MultisampleType>(dx9tables::MultisampleOf(static_cast<uint32_t>(config.multisample)));
    p->multiSampleQuality = 0;
    p->swapEffect = static_cast<gfx::SwapEffect>(m_currentWindow.swapEffect);
    p->windowed = m_currentWindow.windowed != 0;
    // CreateDefaultTargets makes the depth surface itself, so no automatic one is requested and
    // its format stays unknown.
    p->enableAutoDepthStencil = false;
    p->autoDepthStencilFormat = gfx::FMT_UNKNOWN;
    p->flags = m_currentWindow.presentFlags;
    // Direct3D accepts only 0 as the refresh rate of a windowed device.
    p->fullScreenRefreshRate = m_currentWindow.windowed != 0 ? 0 : m_currentWindow.refreshRate;
    p->presentationInterval = PresentationIntervalOf(config.presentInterval);
}

bool CDX9GraphicsDevice::Reset(const S_DX9_PRESENT_CONFIG* config, bool fullRebuild) {
    // Leaves m_deviceLost as it was, because nothing has been released yet.
    if (config == nullptr || m_direct3D == nullptr)
        return false;
    // A device whose reset failed has lost objects it draws with: it counts as lost, so that no scene
    // begins on it and Present tries again.
    const bool reset = ResetDevice(*config, fullRebuild);
    m_deviceLost = reset ? 0 : 1;
    return reset;
}

// Releases, creates or resets the graphics-layer device, recreates what was released and restores
// the state. A false return can leave some objects missing; the next attempt begins by releasing
// again, so it doesn't depend on how far this one got.
bool CDX9GraphicsDevice::ResetDevice(const S_DX9_PRESENT_CONFIG& requested, bool fullRebuild) {
    const S_DX9_PRESENT_CONFIG* config = &requested;
    const S_DX9_PRESENT_CONFIG normalised = NormalisePresentConfig(*config, m_currentWindow.swapEffect);

    ReleaseDeviceObjects(fullRebuild);
    ReleaseDefaultPoolObjects(fullRebuild);

    if (m_d3dDevice == nullptr) {
        const uint32_t adapters = m_direct3D->GetAdapterCount();
        if (adapters == 0)
            return false;
        // A negative number picks the last adapter: with 2 adapters, -1 gives index 1. The choice
        // is made only while there is no device, as a reset can't move one to another adapter.
        m_adapterInUse = m_desc.adapter < 0 ? adapters - 1 : static_cast<uint32_t>(m_desc.adapter);
    }
    if (!QueryCaps())
        return false;
    // ReleaseDeviceObjects freed the stack, so each reset has to allocate it again.
    if (!m_targetStack.Allocate(m_allocator))
        return false;
    m_boundTargets = BoundTargets{};

    gfx::PresentParameters parameters;
    FillPresentParameters(normalised, &parameters);
    // Direct3D refuses a reset while default-pool resources are still held, which is why both
    // release calls come before this.
    if (m_d3dDevice == nullptr) {
        gfx::IDevice* made = nullptr;
        if (gfx::Failed(m_direct3D->CreateDevice(m_adapterInUse, m_desc.deviceType, m_desc.focusWindow,
                                                 m_desc.behaviourFlags, &parameters, &made)) ||
            made == nullptr) {
            DebugPrintf("graphics device: device creation failed\n");
            return false;
        }
        m_d3dDevice = made;
        // Only a newly made device starts from default state. After a reset the cache is kept, so
        // RestoreStates can send back what was in force before.
        InitialiseStateCache();
    } else if (gfx::Failed(m_d3dDevice->Reset(&parameters))) {
        DebugPrintf("graphics device: reset failed\n");
        return false;
    }

    // m_separateAlpha is 0 or 1 from QueryCaps, so the state is turned on just where the adapter
    // supports it.
    SendRenderState(gfx::RS_SEPARATEALPHABLENDENABLE, m_separateAlpha);
    if (!Create2DObjects() || !CreateQuadIndexBuffer())
        return false;
    // After a partial reset the targets still exist as engine objects, and
    // RecreateDefaultPoolObjects refills them instead.
    if (!m_hasDefaultTargets && !CreateDefaultTargets(normalised))
        return false;

    // Stored only once the device and its default targets exist, so a retry from Present uses the
    // last configuration that got this far.
    m_config = normalised;
    m_config.reserved0 = 9;
    // The batch buffers were just created and hold nothing, so the write positions and counts
    // start again from zero.
    m_batchPrimitives = m_batchVertexPos = m_batchVertices = m_batchIndexPos = m_batchIndices = 0;
    m_batchType = 0;
    gfx::DisplayMode mode;
    if (gfx::Succeeded(m_d3dDevice->GetDisplayMode(0, &mode)))
        m_refreshRate = static_cast<float>(mode.refreshRate);

    if (!RecreateDefaultPoolObjects(fullRebuild))
        return false;
    // Has to follow the recreation, since it binds the graphics-layer buffers that were just made
    // again.
    RestoreStates();
    // A Direct3D reset puts the render target and viewport back to their defaults, so both are
    // marked as needing to be set again.
    m_targetsDirty = 1;
    m_viewportDirty = 1;
    return true;
}

bool CDX9GraphicsDevice::Create2DObjects() {
    using gfx::VertexElement;
    // Both layouts put the colour at byte 16 and the texture coordinates at byte 20, and end at
    // byte 28, so one vertex size fits both. They differ in the first 16 bytes: four floats of
    // already transformed position, or a three-float position followed by one float passed as a
    // blend weight.
    const VertexElement pretransformed[] = {
        {0, 0, gfx::DECLTYPE_FLOAT4, 0, gfx::DECLUSAGE_POSITIONT, 0},
        {0, 16, gfx::DECLTYPE_D3DCOLOR, 0, gfx::DECLUSAGE_COLOR, 0},
        {0, 20, gfx::DECLTYPE_FLOAT2, 0, gfx::DECLUSAGE_TEXCOORD, 0},
        gfx::DeclEnd()};
    const VertexElement untransformed[] = {
        {0, 0, gfx::DECLTYPE_FLOAT3, 0, gfx::DECLUSAGE_POSITION, 0},
        {0, 12, gfx::DECLTYPE_FLOAT1, 0, gfx::DECLUSAGE_BLENDWEIGHT, 0},
        {0, 16, gfx::DECLTYPE_D3DCOLOR, 0, gfx::DECLUSAGE_COLOR, 0},
        {0, 20, gfx::DECLTYPE_FLOAT2, 0, gfx::DECLUSAGE_TEXCOORD, 0},
        gfx::DeclEnd()};
    // If a later creation fails, what was made so far stays in the members, and the next
    // ReleaseDeviceObjects frees it.
    if (gfx::Failed(m_d3dDevice->CreateVertexDeclaration(pretransformed, &m_declPretransformed)) ||
        gfx::Failed(m_d3dDevice->CreateVertexDeclaration(untransformed, &m_declUntransformed)))
        return false;
    // Dynamic buffers can't be in the managed pool. These two use the default pool, so they must
    // be made again for every reset.
    constexpr uint32_t kUsage = gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY;
    if (gfx::Failed(m_d3dDevice->CreateVertexBuffer(kBatchVertices * kVertexSize, kUsage, 0, gfx::POOL_DEFAULT,
                                                    &m_batchVertexBuffer)))
        return false;
    if (gfx::Failed(m_d3dDevice->CreateIndexBuffer(kBatchIndices * 2, kUsage, gfx::FMT_INDEX16, gfx::POOL_DEFAULT,
                                                   &m_batchIndexBuffer)))
        return false;
    return true;
}

bool CDX9GraphicsDevice::CreateQuadIndexBuffer() {
    // 16384 quads is the most that 16-bit indices can address: 4 x 16384 = 65536 vertices, the
    // last with index 65535.
    const uint32_t quads = std::clamp<uint32_t>(m_currentWindow.quadCount, 1, 16384);
    // A managed buffer that survived the reset is reused while the quad count is unchanged. In Ex
    // mode ReleaseDeviceObjects has already released it, so it is built anew.
    if (m_quadIndexBuffer != nullptr && m_quadIndexCount == quads * 6)
        return true;
    ReleaseInterface(m_quadIndexBuffer);
    const bool ex = m_exMode != 0;
    // Twelve bytes a quad: six indices of two bytes each. Ex devices have no managed pool, hence
    // the dynamic default-pool buffer there.
    if (gfx::Failed(m_d3dDevice->CreateIndexBuffer(quads * 12, ex ? gfx::USAGE_DYNAMIC | gfx::USAGE_WRITEONLY : 0,
                                                   gfx::FMT_INDEX16, ex ? gfx::POOL_DEFAULT : gfx::POOL_MANAGED,
                                                   &m_quadIndexBuffer)))
        return false;
    void* data = nullptr;
    if (gfx::Failed(m_quadIndexBuffer->Lock(0, 0, &data, 0))) {
        // An unfilled buffer must not stay in the member, or the reuse test above could accept it
        // on the next call.
        ReleaseInterface(m_quadIndexBuffer);
        return false;
    }
    auto* indices = static_cast<uint16_t*>(data);
    for (uint32_t q = 0; q < quads; ++q) {
        // Each quad is two triangles that share the edge from its first to its third vertex. For q
        // = 2 the base is 8 and the indices are 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<uint16_t>(4 * q);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::memcpy(indices + 6 * q, quad, sizeof(quad));
    }
    m_quadIndexBuffer->Unlock();
    m_quadIndexCount = quads * 6;
    return true;
}

bool CDX9GraphicsDevice::CreateDefaultTargets(const S_DX9_PRESENT_CONFIG& c) {
    // The set is built in a local and stored only when complete, so a failure never leaves a
    // partial set in m_defaultTargets.
    TargetSet targets;
    targets.depth = CreateSurface(static_cast<uint32_t>(c.depthWidth), static_cast<uint32_t>(c.depthHeight),
                                  static_cast<uint32_t>(c.depthFormat), static_cast<uint32_t>(c.multisample), 0, false);
    bool ok = targets.depth != nullptr;
    // At most four back buffers are wrapped, the same ceiling that QueryCaps puts on simultaneous
    // targets.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(c.backBufferCount), 4);
    for (uint32_t i = 0; ok && i < count; ++i) {
        gfx::ISurface* back = nullptr;
        if (gfx::Failed(m_d3dDevice->GetBackBuffer(0, i, &back))) {
            ok = false;
            break;
        }
        CDX9Surface* wrapped = WrapSurface(static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height),
                                           static_cast<uint32_t>(c.backBufferFormat), static_cast<uint32_t>(c.multisample),
                                           static_cast<uint32_t>(c.colourSpace), back, nullptr, false);
        if (wrapped == nullptr) {
            ok = false;
            break;
        }
        targets.colours[targets.count++] = wrapped;
    }
    // targets.count rises only after a successful wrap, so the loop releases just the surfaces
    // that were made.
    if (!ok) {
        if (targets.depth != nullptr)
            targets.depth->Release();
        for (uint32_t i = 0; i < targets.count; ++i)
            targets.colours[i]->Release();
        return false;
    }
    m_defaultTargets = targets;
    m_hasDefaultTargets = true;
    return true;
}

bool CDX9GraphicsDevice::RecreateVertexBuffer(CDX9VertexStream* stream) {
    // Bit 0 of the options sends creation through the create callbacks; without it the
    // graphics-layer device is called directly.
    if ((m_desc.options & 1) != 0) {
        const S_DX9_CB_VERTEX_BUFFER args{m_d3dDevice, stream->m_size, stream->m_flags};
        return gfx::Succeeded(CallCreate(DX9_CREATE_VERTEX_BUFFER, &stream->m_buffer, &args));
    }
    // The two usage values differ only in bit 0x10, which is set when the stream needs software
    // processing. The upper 16 bits of m_flags go in as the vertex format code.
    const uint32_t usage = dx9stream::NeedsSoftware(stream->m_flags) ? 0x218 : 0x208;
    return gfx::Succeeded(
        m_d3dDevice->CreateVertexBuffer(stream->m_size, usage, stream->m_flags >> 16, gfx::POOL_DEFAULT, &stream->m_buffer));
}

bool CDX9GraphicsDevice::RecreateIndexBuffer(CDX9IndexStream* stream) {
    if ((m_desc.options & 1) != 0) {
        // The callback is told the index kind, 2 for four-byte indices and 1 for anything else,
        // while the direct call below passes the stored format.
        const uint32_t kind = stream->m_indexSize == 4 ? 2 : 1;
        const S_DX9_CB_INDEX_BUFFER args{m_d3dDevice, stream->m_size, kind, stream->m_flags};
        return gfx::Succeeded(CallCreate(DX9_CREATE_INDEX_BUFFER, &stream->m_buffer, &args));
    }
    const uint32_t usage = dx9stream::NeedsSoftware(stream->m_flags) ? 0x258 : 0x248;
    return gfx::Succeeded(m_d3dDevice->CreateIndexBuffer(stream->m_size, usage, static_cast<gfx::Format>(stream->m_format),
                                                         gfx::POOL_DEFAULT, &stream->m_buffer));
}

bool CDX9GraphicsDevice::RecreateRenderTargetTexture(CDX9Texture* texture) {
    // The binding keeps its size, level count and format after its texture is released, so the new
    // texture matches the old one. The old contents are not brought back.
    const S_DX9_TEX_BINDING& b = texture->m_binding;
    const uint32_t levels = b.LevelCount();
    const uint32_t format = b.FormatIndex();
    // Level 0 speaks for the whole texture, and 0 is used when there are no level records. Only
    // the callback path uses this value.
    const uint32_t multisample = texture->m_levels != nullptr ? texture->m_levels[0].m_multisample : 0;
    gfx::ITexture* made = nullptr;
    if ((m_desc.options & 1) != 0) {
        const S_DX9_CB_RENDER_TARGET_TEXTURE args{m_d3dDevice, b.width, b.height, levels, format, multisample, b.sRGB};
        if (gfx::Failed(CallCreate(DX9_CREATE_RENDER_TARGET_TEXTURE, &made, &args)))
            return false;
    } else {
        const uint32_t usage = dx9tables::IsDepthStencilFormat(format) ? gfx::USAGE_DEPTHSTENCIL : gfx::USAGE_RENDERTARGET;
        if (gfx::Failed(m_d3dDevice->CreateTexture(b.width, b.height, levels, usage, dx9tables::FormatOf(format),
                                                   gfx::POOL_DEFAULT, &made)))
            return false;
    }
    texture->m_binding.texture = made;
    for (uint32_t i = 0; texture->m_levels != nullptr && i < levels; ++i) {
        // A level that can't be fetched is left null without failing the texture as a whole.
        if (gfx::Failed(made->GetSurfaceLevel(i, &texture->m_levels[i].m_surface)))
            texture->m_levels[i].m_surface = nullptr;
    }
    return true;
}

// Walks the same lists as ReleaseDefaultPoolObjects. A listed surface or render-target texture
// that can't be made is left null and the walk goes on, but a failure in the default targets or a
// dynamic buffer fails the whole reset.
bool CDX9GraphicsDevice::RecreateDefaultPoolObjects(bool fullRebuild) {
    ScopedResourceLock lock(this);
    for (CDX9Surface* surface = m_listedSurfaces; surface != nullptr; surface = surface->m_next) {
        const S_DX9_CB_SURFACE args{m_d3dDevice, surface->m_width, surface->m_height, surface->m_format,
                                    surface->m_multisample, surface->m_colourSpace};
        if (gfx::Failed(CallCreate(DX9_CREATE_SURFACE, &surface->m_surface, &args)))
            surface->m_surface = nullptr;
    }
    for (CDX9Texture* texture = m_renderTargetTextures; texture != nullptr; texture = texture->m_next) {
        if (!RecreateRenderTargetTexture(texture))
            texture->m_binding.texture = nullptr;
    }
    // Only a partial reset has default targets whose graphics-layer surfaces were dropped; after a
    // full rebuild CreateDefaultTargets has just made complete ones.
    if (!fullRebuild && m_hasDefaultTargets) {
        if (CDX9Surface* depth = m_defaultTargets.depth) {
            const S_DX9_CB_SURFACE args{m_d3dDevice, depth->m_width, depth->m_height, depth->m_format,
                                        depth->m_multisample, depth->m_colourSpace};
            if (gfx::Failed(CallCreate(DX9_CREATE_SURFACE, &depth->m_surface, &args)) || depth->m_surface == nullptr)
                return false;
        }
        for (uint32_t i = 0; i < m_defaultTargets.count; ++i) {
            // Back buffers belong to the swap chain, so they are fetched by index and not created.
            if (gfx::Failed(m_d3dDevice->GetBackBuffer(0, i, &m_defaultTargets.colours[i]->m_surface)))
                return false;
        }
    }
    for (CDX9VertexStream* stream = m_dynamicVertexStreams; stream != nullptr; stream = stream->m_next) {
        if (!RecreateVertexBuffer(stream))
            return false;
    }
    for (CDX9IndexStream* stream = m_dynamicIndexStreams; stream != nullptr; stream = stream->m_next) {
        if (!RecreateIndexBuffer(stream))
            return false;
    }
    return true;
}

bool CDX9GraphicsDevice::RefetchBackBuffers() {
    for (uint32_t i = 0; i < m_defaultTargets.count; ++i) {
        CDX9Surface* surface = m_defaultTargets.colours[i];
        // Fetched into a local first, so a failed call leaves the surface's old pointer in place.
        // Each fetch adds a reference, which the release of the old pointer balances.
        gfx::ISurface* fresh = nullptr;
        if (gfx::Failed(m_d3dDevice->GetBackBuffer(0, i, &fresh)))
            return false;
        ReleaseInterface(surface->m_surface);
        surface->m_surface = fresh;
    }
    return true;
}

void CDX9GraphicsDevice::InitialiseStateCache() {
    // Changes only the engine's own record and sends nothing; in ResetDevice the later
    // RestoreStates brings the device into line with it.
    m_cache = StateCache{};
    m_softwareProcessing = 0;
    m_sentColourOp = 0;
    m_sentAlphaOp = 0;
}

void CDX9GraphicsDevice::SendRenderState(gfx::RenderState state, uint32_t value) {
    if (m_d3dDevice != nullptr)
        m_d3dDevice->SetRenderState(state, value);
}

// Sends the cached values without testing whether they changed, because a reset returns Direct3D's
// states to their defaults. It needs a graphics-layer device, as most calls here go straight
// through the pointer.
void CDX9GraphicsDevice::RestoreStates() {
    gfx::IDevice* d = m_d3dDevice;
    const StateCache& c = m_cache;
    SendRenderState(gfx::RS_MULTISAMPLEANTIALIAS, c.multisampleAA);
    SendRenderState(gfx::RS_SRGBWRITEENABLE, c.srgbWrite);
    // Records the value the device last received, so it has to change together with the send
    // above.
    m_sentSrgbWrite = c.srgbWrite;
    d->SetVertexDeclaration(m_boundDeclaration != nullptr ? m_boundDeclaration->GetD3DDeclaration() : nullptr);
    d->SetIndices(m_boundIndexStream != nullptr ? m_boundIndexStream->GetBuffer() : nullptr);
    for (uint32_t i = 0; i < kStreams; ++i) {
        const StreamBinding& s = m_streams[i];
        // A slot without a stream or buffer is bound as null with offset and stride 0, which
        // clears it on the device.
        gfx::IVertexBuffer* buffer = s.stream != nullptr ? s.stream->GetBuffer() : nullptr;
        d->SetStreamSource(i, buffer, buffer != nullptr ? s.offset : 0, buffer != nullptr ? s.stride : 0);
    }
    // Direct3D allows this switch only on a device created with mixed vertex processing.
    if (m_blendMatrixLevel < 4 && (m_desc.behaviourFlags & gfx::CREATE_MIXED_VERTEXPROCESSING) != 0)
        d->SetSoftwareVertexProcessing(m_softwareProcessing != 0);
    for (uint32_t i = 0; i < kStages; ++i) {
        const S_DX9_TEX_BINDING& b = m_stages[i].copy;
        // During a reset the stage textures have already been released, so this unbinds the
        // stages; their sampler settings are sent all the same.
        d->SetTexture(i, m_stages[i].texture);
        SendSampler(i, b, nullptr);
        d->SetSamplerState(i, gfx::SAMP_BORDERCOLOR, 0);
    }
    d->SetVertexShader(m_boundVertexShader != nullptr ? m_boundVertexShader->GetD3DShader() : nullptr);
    d->SetPixelShader(m_boundPixelShader != nullptr ? m_boundPixelShader->GetD3DShader() : nullptr);
    SendRenderState(gfx::RS_CULLMODE, c.cull);
    SendRenderState(gfx::RS_FILLMODE, c.fill);
    SendRenderState(gfx::RS_SHADEMODE, c.shade);
    SendRenderState(gfx::RS_SCISSORTESTENABLE, c.scissorTest);
    SendRenderState(gfx::RS_STENCILFUNC, dx9tables::ComparisonOf(c.stencilFunc));
    SendRenderState(gfx::RS_STENCILREF, c.stencilRef);
    SendRenderState(gfx::RS_STENCILMASK, c.stencilMask);
    SendRenderState(gfx::RS_STENCILFAIL, dx9tables::StencilOpOf(c.stencilFail));
    SendRenderState(gfx::RS_STENCILZFAIL, dx9tables::StencilOpOf(c.stencilDepthFail));
    SendRenderState(gfx::RS_STENCILPASS, dx9tables::StencilOpOf(c.stencilPass));
    SendRenderState(gfx::RS_STENCILWRITEMASK, c.stencilWriteMask);
    SendRenderState(gfx::RS_STENCILENABLE, c.stencilEnable);
    SendRenderState(gfx::RS_ALPHAFUNC, dx9tables::ComparisonOf(c.alphaFunc));
    SendRenderState(gfx::RS_ALPHAREF, c.alphaRef);
    SendRenderState(gfx::RS_ALPHATESTENABLE, c.alphaTestEnable);
    SendRenderState(gfx::RS_ZFUNC, dx9tables::ComparisonOf(c.depthFunc));
    SendRenderState(gfx::RS_ZENABLE, c.depthTest);
    m_sentDepthTest = c.depthTest;
    SendRenderState(gfx::RS_ALPHABLENDENABLE, c.alphaBlendEnable);
    // The complement differs from the blend word in every bit, so no part of the word can pass for
    // unchanged if the two are compared.
    SendBlendWord(c.blendWord, ~c.blendWord);
    SendRenderState(gfx::RS_ZWRITEENABLE, c.depthWrite);
    m_sentDepthWrite = c.depthWrite;
    // Stops at the count QueryCaps allowed, so no write mask is sent for a target the adapter
    // lacks.
    for (uint32_t t = 0; t < m_simultaneousTargets; ++t)
        SendColourWrite(t, c.colourWrite[t]);
    // Render states are 32-bit integers, so floats travel as their bit patterns: 1.0f goes out as
    // 0x3F800000. Direct3D 9 has no switch for depth bias, so turning it off means sending 0.0f.
    SendRenderState(gfx::RS_SLOPESCALEDEPTHBIAS, FloatBits(c.depthBiasEnable ? c.slopeScaleDepthBias : 0.0f));
    SendRenderState(gfx::RS_DEPTHBIAS, FloatBits(c.depthBiasEnable ? c.depthBias : 0.0f));
    SendRenderState(gfx::RS_CLIPPLANEENABLE, c.clipPlaneEnable);
    for (uint32_t i = 0; i < 6; ++i)
        d->SetClipPlane(i, c.clipPlanes[i]);
    SendRenderState(gfx::RS_POINTSIZE, FloatBits(c.pointSize));
    SendRenderState(gfx::RS_POINTSIZE_MIN, FloatBits(c.pointSizeMin));
    m_sentColourOp = 0;
    m_sentAlphaOp = 0;
}

// Shows the frame, then deals with device loss: it marks the loss, tells the listener, tries a
// partial reset if the device allows one, and fetches the back buffers again when the device is
// usable.
void CDX9GraphicsDevice::Present(const S_DX9_PRESENT_ARGS* args) {
    const int64_t start = GetPerformanceCounter();
    if (m_d3dDevice == nullptr)
        return;
    S_DX9_PRESENT_ARGS a;
    if (args != nullptr) {
        a = *args;
    } else {
        a.source = m_desc.presentSource;
        a.dest = m_desc.presentDest;
        a.windowOverride = m_desc.presentWindowOverride;
    }
    bool lostNow = false;
    // A source rectangle of zero width presents nothing; the call then only checks whether the
    // device is waiting for a reset.
    if (a.source != nullptr && a.source->left == a.source->right) {
        lostNow = m_d3dDevice->TestCooperativeLevel() == gfx::D3DERR_DEVICENOTRESET;
    } else {
        lostNow = m_d3dDevice->Present(a.source, a.dest, a.windowOverride) == gfx::D3DERR_DEVICELOST;
    }
    // The listener hears of a loss once: a lost device keeps answering Present with the loss until a
    // reset succeeds, and a retry is not a new loss.
    const bool newLoss = lostNow && m_deviceLost == 0;
    if (lostNow)
        m_deviceLost = 1;
    IDX9DeviceListener* listener = m_currentWindow.listener;
    if (newLoss && listener != nullptr)
        listener->OnDeviceLost(this);
    // A reset is tried when the device can be reset: after a loss (NOTRESET) or after a reset of its own
    // that failed on a device the graphics layer still counts as usable.
    const gfx::HResult level = m_deviceLost != 0 ? m_d3dDevice->TestCooperativeLevel() : gfx::D3D_OK;
    if (m_deviceLost != 0 && (level == gfx::D3DERR_DEVICENOTRESET || level == gfx::D3D_OK)) {
        // A copy, because ResetDevice assigns m_config while it still holds a reference to the
        // configuration it was given.
        const S_DX9_PRESENT_CONFIG config = m_config;
        const bool reset = Reset(&config, false);
        // Failed tries are silent, so a listener may wait through several presents before this
        // call. It can also come without an earlier OnDeviceLost, when the flag was set by a
        // failed direct call to Reset.
        if (reset && listener != nullptr)
            listener->OnDeviceReset(this);
    }
    if (m_deviceLost == 0)
        RefetchBackBuffers();
    // The time covers the whole call, including the listener's work and any reset tried above.
    m_presentWait = GetPerformanceCounter() - start;
}

bool CDX9GraphicsDevice::BeginScene(uint32_t clearFlags, uint32_t colour, float depth, uint32_t stencil) {
    // Refuses without a usable device or default targets, and while a scene is already open, so
    // scenes can't nest.
    if (m_d3dDevice == nullptr || m_deviceLost != 0 || m_inScene != 0 || !m_hasDefaultTargets)
        return false;
    if (gfx::Failed(m_d3dDevice->BeginScene()))
        return false;
    m_drawCalls3D = 0;
    m_drawCalls2D = 0;
    m_in2D = 0;
    m_inScene = 1;
    CDX9Surface* back = m_defaultTargets.colours[0];
    // Binds the first back buffer alone with the default depth surface. This record stays at the
    // bottom of the target stack for the scene, until EndScene pops it.
    PushRenderTargetSetAndClear(&back, m_defaultTargets.depth, 1, true, clearFlags, colour, depth, stencil);
    return true;
}

void CDX9GraphicsDevice::EndScene() {
    if (m_inScene == 0)
        return;
    // 2D mode is closed before the callback runs, and Flush comes after it, so work the callback
    // leaves in the batch can still go out before the graphics-layer scene ends.
    End2D();
    if (m_endSceneCallback != nullptr)
        m_endSceneCallback(this);
    Flush();
    m_d3dDevice->EndScene();
    // Saved here because the next BeginScene sets the running counts back to zero.
    m_lastDrawCalls3D = m_drawCalls3D;
    m_lastDrawCalls2D = m_drawCalls2D;
    // The scene's record and anything a caller left pushed go with the scene.
    while (m_targetStack.Depth() > 0)
        PopRenderTargets();
    m_inScene = 0;
    m_presentWait = 0;
    // Stages hold counted texture references, so a texture left bound would be kept alive beyond
    // the scene.
    for (uint32_t i = 0; i < kStages; ++i) {
        if (m_stages[i].texture != nullptr)
            UnbindStage(i);
    }
}

}  // namespace plume
