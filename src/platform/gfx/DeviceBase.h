/*
 * Declares one device class that faces two ways: callers drive it through IDevice, and resources
 * report back through IResourceHost, naming backend objects by number. Construction takes the
 * backend and the window size, while presentation parameters arrive separately through Initialise
 * and, later, Reset. Bindings, render states, viewport and scissor are members kept beside the
 * owned backend, which derived classes reach through Backend(). The mutex, id counter and log
 * belong to each device, so ids from two devices can coincide.
 */
#pragma once
#include "platform/gfx/Buffer.h"
#include "platform/gfx/IDevice.h"
#include "platform/gfx/IIndexBuffer.h"
#include "platform/gfx/IRenderBackend.h"
#include "platform/gfx/HostLink.h"
#include "platform/gfx/IVertexBuffer.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Shader.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gfx {

class Surface;
class SurfaceBase;
class Texture;
class VertexDeclaration;

using VertexBuffer = Buffer<IVertexBuffer>;
using IndexBuffer = Buffer<IIndexBuffer>;
using VertexShader = Shader<IVertexShader>;
using PixelShader = Shader<IPixelShader>;

// The device's rules, shared by the OpenGL device and the recording fake: argument checks, the
// objects and their references, the state that can be read back, scenes, loss and reset. What needs
// the GPU goes to the backend. Every call can be logged as text ("SetRenderState(27,1)") for tests.
class DeviceBase : public RefCounted<IDevice>, public IResourceHost {
public:
    // Switches the window for a reset into or out of full screen; may be empty (no window).
    using ModeSwitch = std::function<bool(bool fullScreen)>;

    // Ownership of the backend moves in, so the caller's pointer is null afterwards. The window
    // size is kept in const members and can't follow a later resize.
    DeviceBase(std::unique_ptr<IRenderBackend> backend, ModeSwitch modeSwitch, uint32_t windowWidth,
               uint32_t windowHeight);

    // First set-up, with the creation's presentation parameters (like Reset).
    HResult Initialise(PresentParameters* parameters);

    HResult TestCooperativeLevel() override;
    HResult Reset(PresentParameters* parameters) override;
    HResult Present(const Rect* source, const Rect* dest, void* windowOverride) override;
    HResult GetBackBuffer(uint32_t swapChain, uint32_t index, ISurface** surface) override;
    HResult GetDisplayMode(uint32_t swapChain, DisplayMode* mode) override;
    HResult GetDeviceCaps(Caps* caps) override;
    HResult SetDialogBoxMode(bool enable) override;
    HResult BeginScene() override;
    HResult EndScene() override;
    HResult Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                          ITexture** texture) override;
    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, IVertexBuffer** buffer) override;
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IIndexBuffer** buffer) override;
    HResult CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                               uint32_t quality, bool lockable, ISurface** surface) override;
    HResult CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                                      uint32_t quality, bool discard, ISurface** surface) override;
    HResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                        ISurface** surface) override;
    HResult GetRenderTargetData(ISurface* renderTarget, ISurface* destination) override;
    HResult StretchRect(ISurface* source, const Rect* sourceRect, ISurface* destination, const Rect* destRect,
                        TextureFilter filter) override;
    HResult CreateVertexDeclaration(const VertexElement* elements, IVertexDeclaration** declaration) override;
    HResult CreateVertexShader(const void* bytecode, size_t size, IVertexShader** shader) override;
    HResult CreatePixelShader(const void* bytecode, size_t size, IPixelShader** shader) override;
    HResult SetRenderTarget(uint32_t index, ISurface* surface) override;
    HResult GetRenderTarget(uint32_t index, ISurface** surface) override;
    HResult SetDepthStencilSurface(ISurface* surface) override;
    HResult SetViewport(const Viewport* viewport) override;
    HResult GetViewport(Viewport* viewport) override;
    HResult SetScissorRect(const Rect* rect) override;
    HResult SetRenderState(RenderState state, uint32_t value) override;
    HResult GetRenderState(RenderState state, uint32_t* value) override;
    HResult SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) override;
    HResult SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
    HResult SetTexture(uint32_t stage, ITexture* texture) override;
    HResult SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    HResult SetIndices(IIndexBuffer* buffer) override;
    HResult SetVertexDeclaration(IVertexDeclaration* declaration) override;
    HResult SetVertexShader(IVertexShader* shader) override;
    HResult SetPixelShader(IPixelShader* shader) override;
    HResult SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) override;
    HResult SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) override;
    // Booleans share the int32_t pointer type of the integer setter, so the compiler can't catch a
    // mix-up between the two.
    HResult SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;
    HResult SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) override;
    HResult SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) override;
    HResult SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) override;
    HResult SetTransform(TransformState state, const Matrix* matrix) override;
    HResult SetClipPlane(uint32_t index, const float* plane) override;
    HResult SetSoftwareVertexProcessing(bool software) override;
    HResult DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;
    void SimulateDeviceLoss() override;

    // The call log (empty unless logging is on).
    void SetLogging(bool on);
    std::vector<std::string> TakeLog();

    // IResourceHost
    void TrackDefaultPool(int delta) override;
    void DestroyBackendObject(uint32_t id) override;
    void TextureLevelWritten(uint32_t id, uint32_t level, std::vector<uint8_t> data) override;
    bool ReadTarget(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) override;
    void BufferWritten(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) override;

protected:
    // Protected, so outside code can't delete a device directly; its lifetime goes through the
    // reference count.
    ~DeviceBase() override;
    // Dereferences without a test, so the constructor must have been given a non-null backend. The
    // reference is good only while the device lives.
    IRenderBackend& Backend() { return *m_backend; }

private:
    struct Stream {
        VertexBuffer* buffer = nullptr;
        uint32_t offset = 0;
        uint32_t stride = 0;
    };

    // The attribute counts the hidden this pointer as argument 1, which makes the format string 2
    // and the first variadic value 3. It lets the compiler check each call's values against its
    // format.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Hands out 1, then 2, and so on; 0 can't appear until the 32-bit counter wraps. The increment
    // isn't atomic, so calls from different threads must be serialised.
    uint32_t NewId() { return m_nextId++; }
    HResult SetupSwapChain(PresentParameters* parameters);
    void ReleaseBindings();
    void ReleaseAutoDepth();
    void ResetStates();
    void BindTarget(uint32_t index, SurfaceBase* surface);
    // The void pointer lets float and int32_t data share one signature, so kind must match the
    // real element type; the compiler can't check it.
    HResult SetConstants(bool pixel, IRenderBackend::ConstantKind kind, uint32_t start, const void* data, uint32_t count);

    // Recursive, so a thread already holding it can lock it again, as when one locking method
    // calls another. A plain std::mutex must not be locked twice by its owner.
    std::recursive_mutex m_mutex;
    std::shared_ptr<HostLink> m_link;
    // Members are destroyed in reverse order of declaration, so the backend goes before m_link but
    // after everything declared below it. The raw pointers below release nothing by themselves;
    // any references they hold must be given up explicitly while the backend still exists.
    std::unique_ptr<IRenderBackend> m_backend;
    // Calling an empty std::function throws std::bad_function_call, so test it before use.
    ModeSwitch m_modeSwitch;
    const uint32_t m_windowWidth;
    const uint32_t m_windowHeight;
    uint32_t m_nextId = 1;

    PresentParameters m_parameters;
    bool m_lost = false;
    bool m_inScene = false;
    int m_defaultPoolObjects = 0;
    // Raw pointers: clearing or shrinking this vector drops the addresses without releasing any
    // surface.
    std::vector<Surface*> m_backBuffers;
    Surface* m_autoDepth = nullptr;

    // The braces set each slot to null; without them the array would start with indeterminate
    // pointers.
    std::array<SurfaceBase*, kMaxRenderTargets> m_targets{};
    SurfaceBase* m_depth = nullptr;
    std::array<Texture*, kSamplerCount> m_textures{};
    std::array<Stream, kMaxStreams> m_streams{};
    IndexBuffer* m_indices = nullptr;
    VertexDeclaration* m_declaration = nullptr;
    VertexShader* m_vertexShader = nullptr;
    PixelShader* m_pixelShader = nullptr;
    // Indexed by state number, and operator[] makes no range check, so a state of
    // kRenderStateCount or more must be refused before it gets here.
    std::array<uint32_t, kRenderStateCount> m_renderStates{};
    Viewport m_viewport;
    Rect m_scissor;

    bool m_logging = false;
    std::vector<std::string> m_log;
};

}  // namespace platform::gfx
