#pragma once
#include <atomic>
#include "engine/gfx/CDX9GraphicsDeviceCallbacks.h"
#include "engine/gfx/CDX9GraphicsDeviceConfig.h"
#include "engine/gfx/CDX9RenderTargetStack.h"
#include "engine/system/CResource.h"
#include "engine/gfx/S_DX9_TEX_BINDING.h"
#include "platform/gfx/IDevice.h"

#include <cstdint>

namespace plume {

class CDX9CriticalSection;
class CDX9HLPixelShader;
class CDX9HLVertexShader;
class CDX9IndexStream;
class CDX9Surface;
class CDX9TexContext;
class CDX9Texture;
class CDX9VertexDeclaration;
class CDX9VertexStream;
class CDebugTextConsole;
class IDX9Direct3D;
class IMemoryAllocator;
class S_DX9_GD_TEX_CTX_LIST;
struct S_DX9_INDEX_STREAM_DESC;
struct S_DX9_VERTEX_ELEMENT;
struct S_DX9_VERTEX_STREAM_DESC;

// Engine clear flags.
inline constexpr uint32_t DX9_CLEAR_COLOUR = 0x08;
inline constexpr uint32_t DX9_CLEAR_DEPTH = 0x10;
inline constexpr uint32_t DX9_CLEAR_STENCIL = 0x20;

// Blend word ADD with SRCALPHA and INVSRCALPHA for colour and alpha.
inline constexpr uint32_t DX9_BLEND_ALPHA = 0x554400;

// The engine's one graphics device: the graphics-layer device, the presentation configuration, the
// render-target stack, a cache of every state the engine sets (nothing is sent when a value does not
// change), the 2-D quad batch, the lists of default-pool resources that a reset rebuilds, the nine
// creation callbacks and the per-frame draw counters. A process-wide singleton.
//
// Drawing, state changes, Present and Reset run on one thread at a time (the callers see to it); the
// device lock guards the resource lists and the declaration cache, which creators on other threads reach.
class CDX9GraphicsDevice final : public CSafeResource {
public:
    static constexpr uint32_t kStages = 16;
    static constexpr uint32_t kStreams = 16;
    static constexpr uint32_t kBatchVertices = 1024;
    static constexpr uint32_t kBatchIndices = 1536;
    static constexpr uint32_t kVertexSize = 28;

    // Holds the device lock for a scope.
    class ScopedResourceLock {
    public:
        explicit ScopedResourceLock(CDX9GraphicsDevice* device);
        ~ScopedResourceLock();
        ScopedResourceLock(const ScopedResourceLock&) = delete;
        ScopedResourceLock& operator=(const ScopedResourceLock&) = delete;

    private:
        CDX9GraphicsDevice* m_device;
    };

    // The device (one more reference when it exists already), or null.
    static CDX9GraphicsDevice* Create(const S_DX9_DEVICE_CREATE* create);
    static CDX9GraphicsDevice* GetInstance();

    void Destroy() override;

    // Device life.
    bool Reset(const S_DX9_PRESENT_CONFIG* config, bool fullRebuild);
    void Present(const S_DX9_PRESENT_ARGS* args);
    bool BeginScene(uint32_t clearFlags, uint32_t colour, float depth, uint32_t stencil);
    void EndScene();

    // Render targets.
    bool PushRenderTargetsAndClear(CDX9Surface* const* colours, uint32_t count, bool resetViewport, uint32_t clearFlags,
                                   uint32_t colour);
    bool PushRenderTargetSetAndClear(CDX9Surface* const* colours, CDX9Surface* depth, uint32_t count, bool resetViewport,
                                     uint32_t clearFlags, uint32_t colour, float depthValue, uint32_t stencil);
    bool PushDepthTargetAndClear(CDX9Surface* depth, bool resetViewport, uint32_t clearFlags, float depthValue,
                                 uint32_t stencil);
    CDX9Surface* PopRenderTargets();
    void ApplyRenderTargets();
    void ApplyViewport();
    // Clears whose scissor rectangle is in place when it is the surface being destroyed.
    void ForgetScissorSurface(CDX9Surface* surface);
    bool CheckRenderTargetFormat(uint32_t formatIndex, uint32_t multisample, uint32_t colourSpace);

    // States.
    void SetDefaultRenderStates();
    void SetBlendState(uint32_t blendWord);
    void SetAlphaBlendEnable(bool enable);
    void SetAlphaTest(uint32_t comparison, uint32_t reference);
    void SetAlphaTestEnable(bool enable);
    void SetStencilEnable(bool enable);
    void SetScissorTest(bool enable);
    // Scissors the drawing that follows to a rectangle given from the current viewport's top-left (cut to
    // the viewport); null ends it: the test goes off and the current surface's own rectangle returns.
    void SetViewportScissor(const platform::gfx::Rect* part);
    void SetCullMode(uint32_t cull);       // graphics-layer cull value
    void SetDepthFunc(uint32_t comparison);  // comparison index
    void SetColourWriteMask(uint32_t target, bool colour, bool alpha);
    void SetDepthWrite(bool enable);
    void SetDepthTest(bool enable);
    void SetDepthBiasEnable(bool enable);
    // The viewport's depth range; sent with the next viewport.
    void SetViewportDepthRange(float minimum, float maximum);
    void SetTexture(uint32_t stage, const S_DX9_TEX_BINDING* binding);
    void SetVertexStream(uint32_t stream, CDX9VertexStream* vertexStream, uint32_t stride, uint32_t offset);
    void SetIndexStream(CDX9IndexStream* indexStream);
    void SetVertexDeclaration(CDX9VertexDeclaration* declaration);
    void SetVertexShader(CDX9HLVertexShader* shader);
    platform::gfx::HResult SetPixelShader(CDX9HLPixelShader* shader);
    void SetTextureMode(uint32_t mode, CDX9HLPixelShader* shader);
    void Set2DVertexShader(CDX9HLVertexShader* shader);
    void DrawIndexed(uint32_t primitiveType, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                     uint32_t indexCount);

    // Two-dimensional drawing. Quads are queued inside a 2-D section (elsewhere they are dropped) and drawn
    // by FlushBatch, which every state change, pop and End2D starts; rectangles are left, top, right,
    // bottom in pixels, colours engine colours.
    bool Begin2D();
    void End2D();
    void DrawQuad2D(const float rect[4], const float uv[4], uint32_t colour, float z);
    void DrawQuad2DInt(const int32_t rect[4], const float uv[4], uint32_t colour, float z);
    void DrawQuad2DCorners(const float positions[8], const float uvs[8], const uint32_t colours[4], float z);
    uint32_t FlushBatch();

    // Diagnostics.
    void SetDebugOverlay(CDebugTextConsole* console, uint32_t mode);
    void DrawDebugOverlay();

    // Creators: each returns a new object with one reference, or null.
    CDX9Texture* CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uintptr_t callerValue);
    CDX9Texture* CreateRenderTargetTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                           uint32_t multisample, uint32_t colourSpace);
    CDX9Surface* CreateSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                               uint32_t colourSpace, bool linkIntoList);
    CDX9Surface* WrapSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                             uint32_t colourSpace, platform::gfx::ISurface* surface, CDX9Surface* listHead,
                             bool linkIntoList);
    CDX9VertexStream* CreateVertexStream(const S_DX9_VERTEX_STREAM_DESC& desc);
    CDX9IndexStream* CreateIndexStream(const S_DX9_INDEX_STREAM_DESC& desc);
    CDX9VertexDeclaration* CreateVertexDeclaration(const S_DX9_VERTEX_ELEMENT* elements, uint32_t count);
    CDX9HLVertexShader* CreateVertexShader(const void* bytecode, uint32_t size);
    CDX9HLPixelShader* CreatePixelShader(const void* bytecode, uint32_t size);
    CDX9TexContext* CreateTexContext(uint32_t slots, uint32_t storageRecords, uint32_t extraBytes);
    CDX9TexContext* DuplicateTexContext(CDX9TexContext* context);

    void SetCreateCallback(uint32_t index, FN_DX9_CREATE callback, uintptr_t userData);

    // Given back by the resources' Destroy.
    void DestroySurface(CDX9Surface* surface);
    void DestroyTexture(CDX9Texture* texture);
    void DestroyVertexStream(CDX9VertexStream* stream);
    void DestroyIndexStream(CDX9IndexStream* stream);
    void DestroyVertexDeclaration(CDX9VertexDeclaration* declaration);
    void DestroyShader(CDX9HLVertexShader* shader);
    void DestroyShader(CDX9HLPixelShader* shader);
    void DestroyTexContext(CDX9TexContext* context);
    void DestroyTexContextStorage(S_DX9_GD_TEX_CTX_LIST* storage);

    // Queries.
    platform::gfx::IDevice* GetD3DDevice() const { return m_d3dDevice; }
    IDX9Direct3D* GetDirect3D() const { return m_direct3D; }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }
    const S_DX9_PRESENT_CONFIG& GetPresentConfig() const { return m_config; }
    S_DX9_WINDOW_SETTINGS& CurrentWindowSettings() { return m_currentWindow; }
    uint32_t GetAdapter() const { return m_adapterInUse; }
    bool IsLost() const { return m_deviceLost != 0; }
    // Marks the device lost, so that its next Present tries a reset.
    void MarkLost() { m_deviceLost = 1; }
    bool IsInScene() const { return m_inScene != 0; }
    bool IsIn2D() const { return m_in2D != 0; }
    bool IsExMode() const { return m_exMode != 0; }
    uint32_t GetRenderTargetDepth() const { return m_targetStack.Depth(); }
    CDX9Surface* GetCurrentSurface() const { return m_currentSurface; }
    CDX9Surface* GetDefaultDepthSurface() const { return m_defaultTargets.depth; }
    CDX9Surface* GetBackBuffer(uint32_t index) const {
        return index < m_defaultTargets.count ? m_defaultTargets.colours[index] : nullptr;
    }
    platform::gfx::IIndexBuffer* GetQuadIndexBuffer() const { return m_quadIndexBuffer; }
    platform::gfx::IVertexBuffer* GetBatchVertexBuffer() const { return m_batchVertexBuffer; }
    uint32_t GetDrawCalls3D() const { return m_drawCalls3D; }
    uint32_t GetDrawCalls2D() const { return m_drawCalls2D; }
    uint32_t GetLastFrameDrawCalls3D() const { return m_lastDrawCalls3D; }
    uint32_t GetLastFrameDrawCalls2D() const { return m_lastDrawCalls2D; }
    int64_t GetPresentWaitTime() const { return m_presentWait; }
    float GetDisplayRefreshRate() const { return m_refreshRate; }
    uint32_t GetTextureMode() const { return m_textureMode; }
    uint32_t GetHardwareBlendLevel() const { return m_blendMatrixLevel; }
    uint32_t GetSimultaneousTargets() const { return m_simultaneousTargets; }
    bool HasSeparateAlphaBlend() const { return m_separateAlpha != 0; }
    uint32_t GetBatchVertexPosition() const { return m_batchVertexPos; }
    uint32_t GetQueuedQuadVertices() const { return m_batchVertices; }
    bool GetCachedDepthTest() const { return m_cache.depthTest != 0; }
    bool GetCachedDepthWrite() const { return m_cache.depthWrite != 0; }
    uint32_t GetCachedBlendWord() const { return m_cache.blendWord; }
    bool GetCachedAlphaBlendEnable() const { return m_cache.alphaBlendEnable != 0; }
    bool GetCachedAlphaTestEnable() const { return m_cache.alphaTestEnable != 0; }
    uint32_t GetCachedAlphaFunc() const { return m_cache.alphaFunc; }
    uint32_t GetCachedAlphaRef() const { return m_cache.alphaRef; }
    float GetViewportMinDepth() const { return m_cache.viewportMinZ; }
    CDX9VertexDeclaration* GetBoundDeclaration() const { return m_boundDeclaration; }
    CDX9HLPixelShader* GetBoundPixelShader() const { return m_boundPixelShader; }
    CDX9HLVertexShader* GetBoundVertexShader() const { return m_boundVertexShader; }

private:
    // Makes a high-level shader object around the program that `make` creates on the layer, with the
    // program's constant table. Null when either cannot be had.
    template <class Shader, class Make>
    Shader* CreateHLShader(const void* bytecode, uint32_t size, Make make);

    struct TargetSet {
        CDX9Surface* depth = nullptr;
        uint32_t count = 0;
        CDX9Surface* colours[4] = {};
    };
    struct BoundTargets {
        platform::gfx::ISurface* depth = nullptr;
        uint32_t count = 0;
        platform::gfx::ISurface* colours[4] = {};
    };
    struct StreamBinding {
        CDX9VertexStream* stream = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };
    struct Stage {
        S_DX9_TEX_BINDING copy{};
        platform::gfx::ITexture* texture = nullptr;  // holds a graphics-layer reference while bound
        const S_DX9_TEX_BINDING* binding = nullptr;
    };
    struct StateCache {
        uint8_t multisampleAA = 1;
        uint8_t stencilEnable = 0;
        uint8_t alphaTestEnable = 0;
        uint8_t depthTest = 0;
        uint8_t alphaBlendEnable = 0;
        uint32_t blendWord = DX9_BLEND_ALPHA;
        uint32_t cull = 1, fill = 3, shade = 2;
        uint32_t stencilFunc = 7, stencilRef = 0, stencilMask = 0xFFFFFFFF;
        uint32_t stencilFail = 0, stencilDepthFail = 0, stencilPass = 0, stencilWriteMask = 0xFFFFFFFF;
        uint32_t alphaFunc = 7, alphaRef = 0, depthFunc = 7;
        float viewportMinZ = 0.0f, viewportMaxZ = 1.0f;
        uint8_t colourWrite[4] = {3, 0, 0, 0};  // bit 0 colour, bit 1 alpha
        uint8_t depthWrite = 1;
        uint8_t scissorTest = 0;
        uint8_t depthBiasEnable = 0;
        float depthBias = 0.0f, slopeScaleDepthBias = 0.0f;
        uint32_t clipPlaneEnable = 0;
        float clipPlanes[6][4] = {};
        float pointSize = 1.0f, pointSizeMin = 0.0f;
        uint8_t srgbWrite = 0;
    };

    explicit CDX9GraphicsDevice(IMemoryAllocator* allocator);
    ~CDX9GraphicsDevice() override;

    friend class ScopedResourceLock;
    void LockResources();
    void UnlockResources();

    // Reset parts.
    bool ResetDevice(const S_DX9_PRESENT_CONFIG& config, bool fullRebuild);
    void ReleaseDeviceObjects(bool fullRebuild);
    void ReleaseDefaultPoolObjects(bool fullRebuild);
    bool QueryCaps();
    bool Create2DObjects();
    bool CreateQuadIndexBuffer();
    bool CreateDefaultTargets(const S_DX9_PRESENT_CONFIG& config);
    bool RecreateDefaultPoolObjects(bool fullRebuild);
    bool RecreateVertexBuffer(CDX9VertexStream* stream);
    bool RecreateIndexBuffer(CDX9IndexStream* stream);
    bool RecreateRenderTargetTexture(CDX9Texture* texture);
    void InitialiseStateCache();
    void RestoreStates();
    void FillPresentParameters(const S_DX9_PRESENT_CONFIG& config, platform::gfx::PresentParameters* parameters) const;
    bool RefetchBackBuffers();

    // Targets.
    bool PushRecord(CDX9Surface* const* colours, uint32_t count, CDX9Surface* depth, bool resetViewport);
    void ApplyDepthDependentStates();
    void SendColourWrite(uint32_t target, uint32_t value);
    void Clear(uint32_t clearFlags, uint32_t colour, float depth, uint32_t stencil);
    friend void ClearDeviceTargets(uint32_t clearFlags, CDX9GraphicsDevice* device, uint32_t colour, float depth,
                                   uint32_t stencil);

    // States.
    void Flush() {
        if (m_batchPrimitives != 0)
            FlushBatch();
    }
    void SendRenderState(platform::gfx::RenderState state, uint32_t value);
    void SendBlendWord(uint32_t word, uint32_t previous);
    void SendSampler(uint32_t stage, const S_DX9_TEX_BINDING& binding, const S_DX9_TEX_BINDING* previous);
    void UnbindStage(uint32_t stage);
    void UpdateSoftwareProcessing();
    void ApplyTextureMode();
    void Apply2DTransform();
    bool LockBatch();
    void QueueQuad(const float x[4], const float y[4], const float u[4], const float v[4], const uint32_t colours[4],
                   float z);
    platform::gfx::HResult CallCreate(uint32_t index, void* result, const void* args);
    CDX9Surface* MakeLevelSurfaces(CDX9Texture* texture, uint32_t levels, uint32_t format, uint32_t multisample,
                                   uint32_t colourSpace);

    static void OverlayEndSceneCallback(CDX9GraphicsDevice* device);

    CDX9Surface* m_currentSurface = nullptr;
    IMemoryAllocator* m_allocator;
    platform::gfx::IIndexBuffer* m_quadIndexBuffer = nullptr;
    uint32_t m_quadIndexCount = 0;
    platform::gfx::IIndexBuffer* m_batchIndexBuffer = nullptr;
    platform::gfx::IVertexBuffer* m_batchVertexBuffer = nullptr;
    platform::gfx::IVertexDeclaration* m_declPretransformed = nullptr;
    platform::gfx::IVertexDeclaration* m_declUntransformed = nullptr;
    S_DX9_GD_TEX_CTX_LIST* m_texContextStorage = nullptr;
    CDX9VertexStream* m_dynamicVertexStreams = nullptr;
    CDX9IndexStream* m_dynamicIndexStreams = nullptr;
    CDX9Texture* m_renderTargetTextures = nullptr;
    CDX9Surface* m_listedSurfaces = nullptr;
    CDX9VertexDeclaration* m_declarationCache = nullptr;
    CDX9CriticalSection* m_lock = nullptr;

    TargetSet m_defaultTargets;
    bool m_hasDefaultTargets = false;
    BoundTargets m_boundTargets;
    CDX9RenderTargetStack m_targetStack;
    // Whose scissor rectangle the graphics layer has. Atomic: the render thread sets it while a texture
    // destroyed on the main thread (a released layout's text box) clears it when it was that texture's.
    std::atomic<CDX9Surface*> m_scissorSurface{nullptr};

    uint8_t m_viewportDirty = 0;
    uint8_t m_targetsDirty = 0;
    uint8_t m_inScene = 0;
    // Atomic: the main thread resets a lost device while the render thread's frames ask whether it is lost.
    std::atomic<uint8_t> m_deviceLost{0};
    float m_refreshRate = 0.0f;

    // 2-D batch.
    uint32_t m_batchPrimitives = 0;
    uint32_t m_batchVertexPos = 0;
    uint32_t m_batchVertices = 0;
    uint32_t m_batchIndexPos = 0;
    uint32_t m_batchIndices = 0;
    uint32_t m_batchType = 0;  // engine primitive index + 1; 0 none yet
    uint8_t m_in2D = 0;
    uint8_t m_batchBuffersUnbound = 0;
    uint8_t m_2DTransformPending = 0;
    uint8_t m_separateAlpha = 0;
    uint8_t m_restoreDepthTest = 0;
    uint8_t m_restoreDepthWrite = 0;
    CDX9HLPixelShader* m_mode5ShaderSet = nullptr;  // not referenced: only compared
    uint8_t* m_lockedVertices = nullptr;
    uint16_t* m_lockedIndices = nullptr;
    uint32_t m_textureMode = 3;
    CDX9HLPixelShader* m_mode5Shader = nullptr;
    uint32_t m_sentColourOp = 0;
    uint32_t m_sentAlphaOp = 0;

    S_DX9_PRESENT_CONFIG m_config;
    platform::gfx::IDevice* m_d3dDevice = nullptr;
    IDX9Direct3D* m_direct3D = nullptr;

    uint32_t m_drawCalls3D = 0, m_drawCalls2D = 0, m_lastDrawCalls3D = 0, m_lastDrawCalls2D = 0;
    int64_t m_lastOverlayCounter = 0;
    int64_t m_presentWait = 0;

    S_DX9_DEVICE_DESC m_desc;
    S_DX9_WINDOW_SETTINGS m_currentWindow;

    CDX9IndexStream* m_boundIndexStream = nullptr;
    CDX9VertexDeclaration* m_boundDeclaration = nullptr;
    CDX9HLVertexShader* m_boundVertexShader = nullptr;
    CDX9HLVertexShader* m_2DVertexShader = nullptr;
    CDX9HLPixelShader* m_boundPixelShader = nullptr;

    StateCache m_cache;
    StreamBinding m_streams[kStreams];
    Stage m_stages[kStages];

    uint32_t m_simultaneousTargets = 1;
    uint8_t m_independentWriteMasks = 0;
    uint8_t m_sentSrgbWrite = 0;
    uint8_t m_sentDepthTest = 0;
    uint8_t m_sentDepthWrite = 0;
    uint8_t m_sentColourWrite[4] = {};
    uint8_t m_exMode = 0;

    FN_DX9_CREATE m_createCallbacks[DX9_CREATE_CALLBACK_COUNT] = {};
    uintptr_t m_createUserData[DX9_CREATE_CALLBACK_COUNT] = {};

    uint32_t m_adapterInUse = 0;
    void (*m_endSceneCallback)(CDX9GraphicsDevice*) = nullptr;
    CDebugTextConsole* m_console = nullptr;
    uint32_t m_overlayMode = 0;

    uint8_t m_softwareProcessing = 0;
    uint16_t m_softwareStreamMask = 0;
    uint32_t m_blendMatrixLevel = 4;
};

// Clears the current targets with engine clear flags (0x08 colour, 0x10 depth, 0x20 stencil).
void ClearDeviceTargets(uint32_t clearFlags, CDX9GraphicsDevice* device, uint32_t colour, float depth,
                        uint32_t stencil);

}  // namespace plume
