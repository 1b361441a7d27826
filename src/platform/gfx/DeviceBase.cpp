/*
 * Implements a Direct3D 9 style device on top of an IRenderBackend: calls are checked here,
 * bindings are remembered with a reference on the bound object, and accepted work goes on to the
 * backend under numeric ids. One mutex guards the bindings, the call log, the lost flag and the
 * default-pool count. SetupSwapChain, run by Initialise and again by Reset, builds the back
 * buffers and puts bindings and states at their defaults, so it has to succeed before anything is
 * drawn or presented. Objects created here share a HostLink to the device, and the methods at the
 * end take their counts, uploads and destruction requests.
 */
#include "platform/gfx/DeviceBase.h"

#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/ShaderCode.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureLevelSurface.h"
#include "platform/gfx/VertexDeclaration.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform::gfx {
namespace {

// Render state values are 32-bit words, so a float state such as RS_POINTSIZE carries the bit
// pattern of the float: 1.0f becomes 0x3F800000, not 1. Copying the bytes avoids the undefined
// behaviour of reading a float through an integer pointer.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Puts a new object in a binding slot and moves the device's reference from the old one to it;
// null empties the slot.
template <class T>
void Replace(T*& slot, T* value) {
    // AddRef comes before Release so that rebinding the same object is harmless. If the slot holds
    // its last reference, the count goes 1, 2, 1; in the other order it would reach 0 and the
    // object would be gone before being stored again.
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

// Besides refusing unknown states, this list guards the m_renderStates array, which SetRenderState
// and GetRenderState index directly with the state number. A state added here must therefore also
// fit in that array.
bool IsKnownRenderState(uint32_t state) {
    switch (state) {
    case RS_ZENABLE: case RS_FILLMODE: case RS_SHADEMODE: case RS_ZWRITEENABLE: case RS_ALPHATESTENABLE:
    case RS_SRCBLEND: case RS_DESTBLEND: case RS_CULLMODE: case RS_ZFUNC: case RS_ALPHAREF: case RS_ALPHAFUNC:
    case RS_ALPHABLENDENABLE: case RS_FOGENABLE: case RS_FOGCOLOR: case RS_FOGTABLEMODE: case RS_FOGSTART:
    case RS_FOGEND: case RS_FOGDENSITY: case RS_RANGEFOGENABLE: case RS_FOGVERTEXMODE: case RS_STENCILENABLE:
    case RS_STENCILFAIL: case RS_STENCILZFAIL: case RS_STENCILPASS: case RS_STENCILFUNC: case RS_STENCILREF:
    case RS_STENCILMASK: case RS_STENCILWRITEMASK: case RS_LIGHTING: case RS_COLORVERTEX: case RS_VERTEXBLEND:
    case RS_CLIPPLANEENABLE: case RS_POINTSIZE: case RS_POINTSIZE_MIN: case RS_MULTISAMPLEANTIALIAS:
    case RS_COLORWRITEENABLE: case RS_BLENDOP: case RS_SCISSORTESTENABLE: case RS_SLOPESCALEDEPTHBIAS:
    case RS_COLORWRITEENABLE1: case RS_COLORWRITEENABLE2: case RS_COLORWRITEENABLE3: case RS_SRGBWRITEENABLE:
    case RS_DEPTHBIAS: case RS_SEPARATEALPHABLENDENABLE: case RS_SRCBLENDALPHA: case RS_DESTBLENDALPHA:
    case RS_BLENDOPALPHA: return true;
    default: return false;
    }
}

// Values of the enumerated states must be ones the device knows; an unknown one is refused rather
// than drawn with an undefined meaning.
bool IsValidRenderStateValue(RenderState state, uint32_t value) {
    // The range checks rely on the enumerators between the two named ends being consecutive.
    // States without a case, such as flags, masks and float bit patterns, accept any 32-bit value.
    switch (state) {
    case RS_SRCBLEND: case RS_DESTBLEND: case RS_SRCBLENDALPHA: case RS_DESTBLENDALPHA:
        return value >= BLEND_ZERO && value <= BLEND_SRCALPHASAT;
    case RS_BLENDOP: case RS_BLENDOPALPHA: return value >= BLENDOP_ADD && value <= BLENDOP_MAX;
    case RS_ZFUNC: case RS_ALPHAFUNC: case RS_STENCILFUNC: return value >= CMP_NEVER && value <= CMP_ALWAYS;
    case RS_STENCILFAIL: case RS_STENCILZFAIL: case RS_STENCILPASS:
        return value >= STENCILOP_KEEP && value <= STENCILOP_DECR;
    case RS_CULLMODE: return value >= CULL_NONE && value <= CULL_CCW;
    case RS_FILLMODE: return value >= FILL_POINT && value <= FILL_SOLID;
    // The alpha reference is limited to eight bits: 255 is accepted and 256 is refused.
    case RS_ALPHAREF: return value <= 0xFF;
    default: return true;
    }
}

}  // namespace

// Only stores what it is given. There are no back buffers or bound targets until Initialise has
// succeeded; the window size is kept as the fallback for a swap chain requested with zero width or
// height.
DeviceBase::DeviceBase(std::unique_ptr<IRenderBackend> backend, ModeSwitch modeSwitch, uint32_t windowWidth,
                       uint32_t windowHeight)
    : m_link(std::make_shared<HostLink>(this)),
      m_backend(std::move(backend)),
      m_modeSwitch(std::move(modeSwitch)),
      m_windowWidth(windowWidth),
      m_windowHeight(windowHeight) {}

// Drops the device's own references while the link is still set, because objects destroyed on the
// way may report back through it. The link is cleared afterwards, since the caller can hold
// objects that share it for longer than the device lives, and the backend is finished last.
DeviceBase::~DeviceBase() {
    std::lock_guard lock(m_mutex);
    ReleaseBindings();
    for (Surface* surface : m_backBuffers) surface->Release();
    m_backBuffers.clear();
    ReleaseAutoDepth();
    m_link->Clear();
    m_backend->Finish();
}

// Appends one line to the call log. It takes no lock itself, so the caller must hold m_mutex. Text
// beyond 255 characters is cut off. Most methods log before checking their arguments, which means
// that refused calls show up in the log too.
void DeviceBase::Log(const char* format, ...) {
    if (!m_logging) return;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_log.emplace_back(text);
}

void DeviceBase::SetLogging(bool on) {
    std::lock_guard lock(m_mutex);
    m_logging = on;
}

// Swapping with an empty vector hands over the lines and clears the log in one step under the
// lock, so a line is returned once and none is lost between reading and clearing.
std::vector<std::string> DeviceBase::TakeLog() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> log;
    log.swap(m_log);
    return log;
}

HResult DeviceBase::Initialise(PresentParameters* parameters) {
    std::lock_guard lock(m_mutex);
    return SetupSwapChain(parameters);
}

// Shared by Initialise and Reset; the caller holds the lock. Checks and defaults are worked out
// first, then the old buffers are replaced, and finally bindings and states start afresh.
HResult DeviceBase::SetupSwapChain(PresentParameters* parameters) {
    if (!parameters) return D3DERR_INVALIDCALL;
    // Defaults are filled into a copy, so a refused call leaves the caller's structure as it was.
    // Only on success are the values really used written back: a request for 0 x 0 with a 1280 x
    // 720 window returns 1280 x 720.
    PresentParameters p = *parameters;
    if (p.backBufferWidth == 0) p.backBufferWidth = m_windowWidth;
    if (p.backBufferHeight == 0) p.backBufferHeight = m_windowHeight;
    if (p.backBufferFormat == FMT_UNKNOWN) p.backBufferFormat = FMT_A8R8G8B8;
    if (p.backBufferFormat != FMT_A8R8G8B8 && p.backBufferFormat != FMT_X8R8G8B8) return D3DERR_INVALIDCALL;
    if (p.backBufferCount == 0) p.backBufferCount = 1;
    // The zero test on the size still matters after the defaults, because the window size itself
    // may be zero.
    if (p.backBufferCount > 3 || p.backBufferWidth == 0 || p.backBufferHeight == 0 || p.backBufferWidth > 8192 ||
        p.backBufferHeight > 8192 || p.multiSampleType != MULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    if (p.swapEffect < SWAPEFFECT_DISCARD || p.swapEffect > SWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
    if (p.enableAutoDepthStencil && !FormatInfo::Of(p.autoDepthStencilFormat).depthStencil) return D3DERR_INVALIDCALL;
    // The mode switch is optional and receives true for full screen. It runs after the other
    // checks because it acts outside this object; past this point the function has no failing
    // return, so the display mode and the new swap chain go together.
    if (m_modeSwitch && !m_modeSwitch(!p.windowed)) return D3DERR_INVALIDCALL;

    // An old back buffer that is still bound survives this release through the reference in its
    // target slot, until ReleaseBindings below drops that one as well.
    for (Surface* surface : m_backBuffers) surface->Release();
    m_backBuffers.clear();
    for (uint32_t i = 0; i < p.backBufferCount; ++i) {
        const uint32_t id = NewId();
        m_backend->CreateSurface(id, SurfaceSpec{SurfaceSpec::Kind::BackBuffer, p.backBufferWidth, p.backBufferHeight,
                                                 p.backBufferFormat});
        // The reference a surface is created with belongs to m_backBuffers. Reset relies on this
        // when it works out how many references the device itself accounts for.
        m_backBuffers.push_back(new Surface(m_link, SurfaceBase::Kind::BackBuffer, id, p.backBufferWidth,
                                            p.backBufferHeight, p.backBufferFormat));
    }
    // The old depth surface goes before a new one is considered, so a reset without
    // enableAutoDepthStencil leaves m_autoDepth null, and ResetStates then switches depth testing
    // off.
    ReleaseAutoDepth();
    if (p.enableAutoDepthStencil) {
        const uint32_t id = NewId();
        m_backend->CreateSurface(id, SurfaceSpec{SurfaceSpec::Kind::DepthStencil, p.backBufferWidth, p.backBufferHeight,
                                                 p.autoDepthStencilFormat});
        m_autoDepth = new Surface(m_link, SurfaceBase::Kind::DepthStencil, id, p.backBufferWidth, p.backBufferHeight,
                                  p.autoDepthStencilFormat);
        --m_defaultPoolObjects;  // the device's own, not the caller's to release
    }
    m_backend->SetPresentInterval(p.presentationInterval);
    m_parameters = p;
    *parameters = p;
    // Old bindings are cleared before the new ones are made. BindTarget then also sets the
    // viewport and scissor rectangle to the size of the new back buffer.
    ReleaseBindings();
    BindTarget(0, m_backBuffers[0]);
    if (m_autoDepth) {
        Replace<SurfaceBase>(m_depth, m_autoDepth);
        m_backend->SetDepthStencil(m_autoDepth->Target());
    }
    // Must follow the creation of the automatic depth surface, because the default for RS_ZENABLE
    // depends on m_autoDepth.
    ResetStates();
    // A completed setup is what ends the lost state. The scene flag is cleared too, so a scene
    // that was open before a reset has to be begun again.
    m_lost = false;
    m_inScene = false;
    return D3D_OK;
}

// Undoes the count adjustment made in SetupSwapChain before letting go. Starting from 0, creation
// gives 1 and the adjustment 0; here the count goes back to 1 and the surface's own uncounting
// brings it to 0. Without the increment it would end at -1 and could hide an object the caller
// still holds.
void DeviceBase::ReleaseAutoDepth() {
    if (!m_autoDepth) return;
    ++m_defaultPoolObjects;  // it counted itself on creation and will uncount itself now
    Replace<Surface>(m_autoDepth, nullptr);
}

// Drops the device's reference on whatever is bound and tells the backend to unbind it, using id 0
// or an empty TargetRef for nothing. Empty slots are skipped, so a second call does nothing.
// Render states, samplers and transforms are left to ResetStates.
void DeviceBase::ReleaseBindings() {
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        if (!m_targets[i]) continue;
        Replace<SurfaceBase>(m_targets[i], nullptr);
        // For slot 0 only the reference is dropped here; the backend gets its next first target
        // when SetupSwapChain binds the new back buffer.
        if (i > 0) m_backend->SetRenderTarget(i, TargetRef{}, 0, 0);
    }
    if (m_depth) {
        Replace<SurfaceBase>(m_depth, nullptr);
        m_backend->SetDepthStencil(TargetRef{});
    }
    for (uint32_t i = 0; i < kSamplerCount; ++i) {
        if (!m_textures[i]) continue;
        Replace<Texture>(m_textures[i], nullptr);
        m_backend->SetTexture(i, 0);
    }
    for (uint32_t i = 0; i < kMaxStreams; ++i) {
        if (!m_streams[i].buffer) continue;
        // The reference is released before the whole entry is overwritten, as assigning Stream{}
        // alone would lose the pointer without releasing it. The assignment then clears offset and
        // stride.
        Replace<VertexBuffer>(m_streams[i].buffer, nullptr);
        m_streams[i] = Stream{};
        m_backend->SetStreamSource(i, 0, 0, 0);
    }
    if (m_indices) {
        Replace<IndexBuffer>(m_indices, nullptr);
        m_backend->SetIndices(0, FMT_UNKNOWN);
    }
    if (m_declaration) {
        Replace<VertexDeclaration>(m_declaration, nullptr);
        m_backend->SetVertexDeclaration(nullptr);
    }
    if (m_vertexShader) {
        Replace<VertexShader>(m_vertexShader, nullptr);
        m_backend->SetVertexShader(0);
    }
    if (m_pixelShader) {
        Replace<PixelShader>(m_pixelShader, nullptr);
        m_backend->SetPixelShader(0);
    }
}

// Brings the states to the defaults of a fresh device. A known state that is not set below, such
// as RS_FOGCOLOR, reads back as 0 through GetRenderState until the caller sets it.
void DeviceBase::ResetStates() {
    m_renderStates.fill(0);
    // Writes the local copy and the backend together, so that GetRenderState agrees with what is
    // drawn. A default added here should go through this lambda for the same reason.
    auto set = [this](RenderState state, uint32_t value) {
        m_renderStates[state] = value;
        m_backend->SetRenderState(state, value);
    };
    set(RS_ZENABLE, m_autoDepth ? 1 : 0);
    set(RS_FILLMODE, FILL_SOLID);
    set(RS_SHADEMODE, SHADE_GOURAUD);
    set(RS_ZWRITEENABLE, 1);
    set(RS_ALPHATESTENABLE, 0);
    set(RS_SRCBLEND, BLEND_ONE);
    set(RS_DESTBLEND, BLEND_ZERO);
    set(RS_CULLMODE, CULL_CCW);
    set(RS_ZFUNC, CMP_LESSEQUAL);
    set(RS_ALPHAREF, 0);
    set(RS_ALPHAFUNC, CMP_ALWAYS);
    set(RS_ALPHABLENDENABLE, 0);
    set(RS_FOGENABLE, 0);
    set(RS_STENCILENABLE, 0);
    set(RS_STENCILFAIL, STENCILOP_KEEP);
    set(RS_STENCILZFAIL, STENCILOP_KEEP);
    set(RS_STENCILPASS, STENCILOP_KEEP);
    set(RS_STENCILFUNC, CMP_ALWAYS);
    set(RS_STENCILREF, 0);
    set(RS_STENCILMASK, 0xFFFFFFFF);
    set(RS_STENCILWRITEMASK, 0xFFFFFFFF);
    set(RS_LIGHTING, 1);
    set(RS_COLORVERTEX, 1);
    set(RS_POINTSIZE, FloatBits(1.0f));
    set(RS_POINTSIZE_MIN, FloatBits(1.0f));
    set(RS_MULTISAMPLEANTIALIAS, 1);
    set(RS_COLORWRITEENABLE, 0xF);
    set(RS_COLORWRITEENABLE1, 0xF);
    set(RS_COLORWRITEENABLE2, 0xF);
    set(RS_COLORWRITEENABLE3, 0xF);
    set(RS_BLENDOP, BLENDOP_ADD);
    set(RS_SCISSORTESTENABLE, 0);
    set(RS_SEPARATEALPHABLENDENABLE, 0);
    set(RS_SRCBLENDALPHA, BLEND_ONE);
    set(RS_DESTBLENDALPHA, BLEND_ZERO);
    set(RS_BLENDOPALPHA, BLENDOP_ADD);
    // Sampler states, and the texture stage states after them, go straight to the backend and are
    // not mirrored in this class.
    for (uint32_t s = 0; s < kSamplerCount; ++s) {
        m_backend->SetSamplerState(s, SAMP_ADDRESSU, TADDRESS_WRAP);
        m_backend->SetSamplerState(s, SAMP_ADDRESSV, TADDRESS_WRAP);
        m_backend->SetSamplerState(s, SAMP_ADDRESSW, TADDRESS_WRAP);
        m_backend->SetSamplerState(s, SAMP_BORDERCOLOR, 0);
        m_backend->SetSamplerState(s, SAMP_MAGFILTER, TEXF_POINT);
        m_backend->SetSamplerState(s, SAMP_MINFILTER, TEXF_POINT);
        m_backend->SetSamplerState(s, SAMP_MIPFILTER, TEXF_NONE);
        m_backend->SetSamplerState(s, SAMP_MIPMAPLODBIAS, 0);
        m_backend->SetSamplerState(s, SAMP_MAXMIPLEVEL, 0);
        m_backend->SetSamplerState(s, SAMP_MAXANISOTROPY, 1);
        m_backend->SetSamplerState(s, SAMP_SRGBTEXTURE, 0);
    }
    // Stage 0 multiplies the texture with the current colour and takes alpha from the texture
    // alone; stages 1 to 7 are off. The count of 8 matches the limit in SetTextureStageState.
    for (uint32_t stage = 0; stage < 8; ++stage) {
        m_backend->SetTextureStageState(stage, TSS_COLOROP, stage == 0 ? TOP_MODULATE : TOP_DISABLE);
        m_backend->SetTextureStageState(stage, TSS_COLORARG1, TA_TEXTURE);
        m_backend->SetTextureStageState(stage, TSS_COLORARG2, TA_CURRENT);
        m_backend->SetTextureStageState(stage, TSS_ALPHAOP, stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE);
        m_backend->SetTextureStageState(stage, TSS_ALPHAARG1, TA_TEXTURE);
        m_backend->SetTextureStageState(stage, TSS_ALPHAARG2, TA_CURRENT);
    }
    // Relies on a default-constructed Matrix being the identity.
    const Matrix identity;
    m_backend->SetTransform(TS_WORLD, identity);
    m_backend->SetTransform(TS_VIEW, identity);
    m_backend->SetTransform(TS_PROJECTION, identity);
}

// Binds a target that the caller has already checked for index and kind. Binding slot 0 overwrites
// the viewport and scissor rectangle, even when the same surface is bound again, so a caller
// wanting a smaller viewport must set it after the target.
void DeviceBase::BindTarget(uint32_t index, SurfaceBase* surface) {
    Replace<SurfaceBase>(m_targets[index], surface);
    if (!surface) {
        m_backend->SetRenderTarget(index, TargetRef{}, 0, 0);
        return;
    }
    m_backend->SetRenderTarget(index, surface->Target(), surface->Width(), surface->Height());
    if (index == 0) {
        // A new first target takes a viewport and scissor rectangle of its full size.
        m_viewport = Viewport{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
        m_scissor = Rect{0, 0, static_cast<int32_t>(surface->Width()), static_cast<int32_t>(surface->Height())};
        m_backend->SetViewport(m_viewport);
        m_backend->SetScissorRect(m_scissor);
    }
}

// A lost device reports that it is ready to be reset, not that it is still lost, so a caller
// polling here can go straight on to Reset.
HResult DeviceBase::TestCooperativeLevel() {
    std::lock_guard lock(m_mutex);
    Log("TestCooperativeLevel()");
    return m_lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

// Only raises the flag. Until a reset succeeds, Clear and draw calls with valid arguments report
// success without reaching the backend, while Present, GetRenderTargetData and StretchRect return
// D3DERR_DEVICELOST.
void DeviceBase::SimulateDeviceLoss() {
    std::lock_guard lock(m_mutex);
    Log("SimulateDeviceLoss()");
    m_lost = true;
}

// Rebuilds the swap chain once the caller has given up its default-pool objects and back buffer
// references. It works on a device that is not lost too, for example to change the size.
HResult DeviceBase::Reset(PresentParameters* parameters) {
    std::lock_guard lock(m_mutex);
    Log("Reset(%ux%u,windowed=%d)", parameters ? parameters->backBufferWidth : 0,
        parameters ? parameters->backBufferHeight : 0, parameters ? parameters->windowed : 0);
    if (!parameters) return D3DERR_INVALIDCALL;
    // Every default-pool object must have been released first, the back buffers included.
    for (Surface* surface : m_backBuffers) {
        // The device accounts for one reference in m_backBuffers and one more if the buffer is the
        // first target. A bound buffer with a count of 2 passes; a count of 3 means someone else,
        // such as a GetBackBuffer caller, still holds it.
        const uint32_t bound = (m_targets[0] == surface) ? 1 : 0;
        if (surface->References() > 1 + bound) return D3DERR_INVALIDCALL;
    }
    // Has to come before the count is tested. An object the caller has released may live on only
    // because it is bound; unbinding destroys it, and it then no longer counts against the reset.
    ReleaseBindings();
    if (m_defaultPoolObjects > 0) return D3DERR_INVALIDCALL;
    return SetupSwapChain(parameters);
}

// Shows the whole of back buffer 0, whatever the number of buffers. The destination rectangle and
// window arguments are ignored, and the source rectangle matters only when it is empty.
HResult DeviceBase::Present(const Rect* source, const Rect*, void*) {
    std::lock_guard lock(m_mutex);
    Log("Present()");
    if (m_lost) return D3DERR_DEVICELOST;
    // An empty source rectangle leaves nothing to show, so the call succeeds without presenting.
    if (source && (source->left >= source->right || source->top >= source->bottom)) return D3D_OK;
    Surface* back = m_backBuffers[0];
    if (!m_backend->Present(back->Target().id, back->Width(), back->Height())) return D3DERR_DEVICELOST;
    return D3D_OK;
}

// The caller receives a reference of its own and must release it before Reset, which otherwise
// refuses.
HResult DeviceBase::GetBackBuffer(uint32_t swapChain, uint32_t index, ISurface** surface) {
    std::lock_guard lock(m_mutex);
    if (!surface || swapChain != 0 || index >= m_backBuffers.size()) return D3DERR_INVALIDCALL;
    m_backBuffers[index]->AddRef();
    *surface = m_backBuffers[index];
    return D3D_OK;
}

// In a window the mode is reported with the window size given at construction; in full screen it
// is the back buffer size. The refresh rate of 60 and the format are fixed answers, not read from
// the display.
HResult DeviceBase::GetDisplayMode(uint32_t swapChain, DisplayMode* mode) {
    if (!mode || swapChain != 0) return D3DERR_INVALIDCALL;
    std::lock_guard lock(m_mutex);
    *mode = DisplayMode{m_parameters.windowed ? m_windowWidth : m_parameters.backBufferWidth,
                        m_parameters.windowed ? m_windowHeight : m_parameters.backBufferHeight, 60, FMT_X8R8G8B8};
    return D3D_OK;
}

// Runs without the lock, so the backend's GetCaps must tolerate being called alongside other
// backend calls.
HResult DeviceBase::GetDeviceCaps(Caps* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_backend->GetCaps();
    return D3D_OK;
}

HResult DeviceBase::SetDialogBoxMode(bool enable) {
    std::lock_guard lock(m_mutex);
    Log("SetDialogBoxMode(%d)", enable ? 1 : 0);
    return D3D_OK;  // system dialogs show over our window in both modes
}

// The scene is only a flag kept here, and the backend is not told. It must be strictly paired with
// EndScene, cannot be nested, and DrawIndexedPrimitive refuses to work outside it.
HResult DeviceBase::BeginScene() {
    std::lock_guard lock(m_mutex);
    Log("BeginScene()");
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HResult DeviceBase::EndScene() {
    std::lock_guard lock(m_mutex);
    Log("EndScene()");
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HResult DeviceBase::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    std::lock_guard lock(m_mutex);
    Log("Clear(%u,%u,0x%08X,%g,%u)", rectCount, flags, colour, static_cast<double>(z), stencil);
    if (rectCount != 0 || rects) return D3DERR_INVALIDCALL;  // whole-viewport clears only
    // At least one known flag is needed, and a single unknown bit refuses the whole call, even
    // when valid flags are set beside it.
    if (flags == 0 || (flags & ~uint32_t{CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL}) != 0) return D3DERR_INVALIDCALL;
    // Depth and stencil clears need a bound depth surface. The call is refused as a whole, so the
    // colour target is not cleared either.
    if ((flags & (CLEAR_ZBUFFER | CLEAR_STENCIL)) && !m_depth) return D3DERR_INVALIDCALL;
    if (z < 0.0f || z > 1.0f) return D3DERR_INVALIDCALL;
    // The lost test follows the argument checks, so a wrong call fails in the same way whether or
    // not the device is lost.
    if (m_lost) return D3D_OK;
    m_backend->Clear(flags, colour, z, stencil);
    return D3D_OK;
}

// Checks the request, creates the backend texture and wraps its id in a Texture for the caller.
// The result pointer is set to null early, so a later refusal leaves no stale pointer behind.
// D3DERR_NOTAVAILABLE marks a well-formed request whose format the backend cannot provide.
HResult DeviceBase::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                  Pool pool, ITexture** texture) {
    std::lock_guard lock(m_mutex);
    Log("CreateTexture(%u,%u,%u,0x%X,%u,%u)", width, height, levels, usage, static_cast<uint32_t>(format),
        static_cast<uint32_t>(pool));
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    const FormatInfo info = FormatInfo::Of(format);
    const bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return D3DERR_INVALIDCALL;
    // Depth formats are kept out of textures; a depth surface comes from CreateDepthStencilSurface
    // or the swap chain.
    if (!info.known || info.depthStencil || (usage & USAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
    if (renderTarget && pool != POOL_DEFAULT) return D3DERR_INVALIDCALL;
    if (pool != POOL_DEFAULT && pool != POOL_MANAGED && pool != POOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // Block-compressed formats store 4 x 4 texel blocks, so both sides of the top level must be
    // multiples of 4: 256 x 64 is accepted, 250 x 64 is not. They cannot be rendered to.
    if (info.compressed && (renderTarget || (width % 4) != 0 || (height % 4) != 0)) return D3DERR_INVALIDCALL;
    if (!m_backend->SupportsTextureFormat(format, renderTarget)) return D3DERR_NOTAVAILABLE;
    const uint32_t maxLevels = FullLevelCount(width, height);
    // Zero levels asks for the full mip chain, except for a render target, which gets one level.
    // An explicit count beyond the full chain is refused.
    if (levels == 0) levels = renderTarget ? 1 : maxLevels;
    if (levels > maxLevels) return D3DERR_INVALIDCALL;
    // The id is taken only after the last check, so a refused call leaves nothing behind in the
    // backend.
    const uint32_t id = NewId();
    m_backend->CreateTexture(id, TextureSpec{width, height, levels, format, renderTarget});
    *texture = new Texture(m_link, id, width, height, levels, usage, format, pool);
    return D3D_OK;
}

// The backend learns only the id and length; usage, pool and fvf stay with the buffer object in
// its BufferDesc.
HResult DeviceBase::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool, IVertexBuffer** buffer) {
    std::lock_guard lock(m_mutex);
    Log("CreateVertexBuffer(%u,0x%X,%u)", length, usage, static_cast<uint32_t>(pool));
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The upper limit is 256 x 1,048,576 = 268,435,456 bytes, and a buffer of exactly that size is
    // still accepted.
    if (length == 0 || length > (256u << 20) || pool > POOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    const uint32_t id = NewId();
    m_backend->CreateBuffer(id, length);
    *buffer = new VertexBuffer(m_link, id, BufferDesc{FMT_UNKNOWN, usage, pool, length, fvf});
    return D3D_OK;
}

HResult DeviceBase::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool, IIndexBuffer** buffer) {
    std::lock_guard lock(m_mutex);
    Log("CreateIndexBuffer(%u,0x%X,%u,%u)", length, usage, static_cast<uint32_t>(format), static_cast<uint32_t>(pool));
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || length > (256u << 20) || pool > POOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // The format fixes the size of an index, 2 or 4 bytes, which DrawIndexedPrimitive uses to
    // check its range against the buffer.
    if (format != FMT_INDEX16 && format != FMT_INDEX32) return D3DERR_INVALIDCALL;
    const uint32_t id = NewId();
    m_backend->CreateBuffer(id, length);
    *buffer = new IndexBuffer(m_link, id, BufferDesc{format, usage, pool, length, 0});
    return D3D_OK;
}

// Render targets made here are never lockable or multisampled. Their pixels are read by copying to
// a system memory surface with GetRenderTargetData. The multisample quality argument is ignored.
HResult DeviceBase::CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                                       uint32_t, bool lockable, ISurface** surface) {
    std::lock_guard lock(m_mutex);
    Log("CreateRenderTarget(%u,%u,%u)", width, height, static_cast<uint32_t>(format));
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || multisample != MULTISAMPLE_NONE || lockable)
        return D3DERR_INVALIDCALL;
    if (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    const uint32_t id = NewId();
    m_backend->CreateSurface(id, SurfaceSpec{SurfaceSpec::Kind::RenderTarget, width, height, format});
    *surface = new Surface(m_link, SurfaceBase::Kind::RenderTarget, id, width, height, format);
    return D3D_OK;
}

// The quality and discard arguments are ignored. A format that is not a depth-stencil one gives
// D3DERR_NOTAVAILABLE, not D3DERR_INVALIDCALL.
HResult DeviceBase::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                                              uint32_t, bool, ISurface** surface) {
    std::lock_guard lock(m_mutex);
    Log("CreateDepthStencilSurface(%u,%u,%u)", width, height, static_cast<uint32_t>(format));
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || multisample != MULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    if (!FormatInfo::Of(format).depthStencil) return D3DERR_NOTAVAILABLE;
    const uint32_t id = NewId();
    m_backend->CreateSurface(id, SurfaceSpec{SurfaceSpec::Kind::DepthStencil, width, height, format});
    *surface = new Surface(m_link, SurfaceBase::Kind::DepthStencil, id, width, height, format);
    return D3D_OK;
}

// Creates a surface in system memory only: it gets id 0 and no backend object. This is the one
// kind that GetRenderTargetData accepts as its destination, and it cannot be bound as a target.
HResult DeviceBase::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                                ISurface** surface) {
    std::lock_guard lock(m_mutex);
    Log("CreateOffscreenPlainSurface(%u,%u,%u)", width, height, static_cast<uint32_t>(format));
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (width == 0 || height == 0 || width > 8192 || height > 8192) return D3DERR_INVALIDCALL;
    if (pool != POOL_SYSTEMMEM && pool != POOL_SCRATCH) return D3DERR_INVALIDCALL;
    if (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    *surface = new Surface(m_link, SurfaceBase::Kind::SystemMemory, 0, width, height, format);
    return D3D_OK;
}

// Copies a target's pixels into a system memory surface of the same size; there is no scaling.
HResult DeviceBase::GetRenderTargetData(ISurface* renderTarget, ISurface* destination) {
    std::lock_guard lock(m_mutex);
    Log("GetRenderTargetData()");
    // The downcasts need surfaces made by this implementation, since an ISurface of another origin
    // would be read as the wrong type. A null pointer stays null through the cast and is caught
    // just below.
    auto* source = static_cast<SurfaceBase*>(renderTarget);
    auto* dest = static_cast<SurfaceBase*>(destination);
    if (!source || !dest || dest->GetKind() != SurfaceBase::Kind::SystemMemory) return D3DERR_INVALIDCALL;
    // A texture level qualifies only if its texture was created as a render target. The kind is
    // tested first, which is what makes the cast to TextureLevelSurface valid.
    const bool drawable = source->GetKind() == SurfaceBase::Kind::BackBuffer ||
                          source->GetKind() == SurfaceBase::Kind::RenderTarget ||
                          (source->GetKind() == SurfaceBase::Kind::TextureLevel &&
                           static_cast<TextureLevelSurface*>(source)->IsRenderTarget());
    if (!drawable || source->Width() != dest->Width() || source->Height() != dest->Height()) return D3DERR_INVALIDCALL;
    if (m_lost) return D3DERR_DEVICELOST;
    // Read straight into the copy's pixels: a frame read every frame costs no new buffer.
    std::vector<uint8_t>& pixels = *dest->Pixels();
    if (!m_backend->ReadPixels(source->Target(), source->Width(), source->Height(), &pixels)) return D3DERR_INVALIDCALL;
    // The X8 format has no meaningful alpha, so the fourth byte of each pixel, at offsets 3, 7, 11
    // and so on, is set to opaque. Either side counts: an X8 source copied into an A8 surface must
    // not bring undefined alpha with it.
    if (dest->GetFormat() == FMT_X8R8G8B8 || source->GetFormat() == FMT_X8R8G8B8)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
    return D3D_OK;
}

// Copies between two drawable surfaces, scaling when the rectangles differ in size. A null
// rectangle stands for the whole surface. Depth surfaces, system memory and a copy onto the same
// surface are refused.
HResult DeviceBase::StretchRect(ISurface* source, const Rect* sourceRect, ISurface* destination, const Rect* destRect,
                                TextureFilter filter) {
    std::lock_guard lock(m_mutex);
    Log("StretchRect()");
    auto* from = static_cast<SurfaceBase*>(source);
    auto* to = static_cast<SurfaceBase*>(destination);
    auto drawable = [](SurfaceBase* surface) {
        return surface && (surface->GetKind() == SurfaceBase::Kind::BackBuffer ||
                           surface->GetKind() == SurfaceBase::Kind::RenderTarget ||
                           (surface->GetKind() == SurfaceBase::Kind::TextureLevel &&
                            static_cast<TextureLevelSurface*>(surface)->IsRenderTarget()));
    };
    if (!drawable(from) || !drawable(to) || from == to) return D3DERR_INVALIDCALL;
    auto whole = [](SurfaceBase* surface) {
        return Rect{0, 0, static_cast<int32_t>(surface->Width()), static_cast<int32_t>(surface->Height())};
    };
    // Rectangles must be non-empty and lie fully inside; they are not clipped. Right and bottom
    // are exclusive, so 0 to 640 fits a surface 640 wide and 0 to 641 does not. Widening to 64
    // bits keeps the comparison signed.
    auto inside = [](const Rect& rect, SurfaceBase* surface) {
        return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
               rect.right <= static_cast<int64_t>(surface->Width()) && rect.bottom <= static_cast<int64_t>(surface->Height());
    };
    const Rect fromRect = sourceRect ? *sourceRect : whole(from);
    const Rect toRect = destRect ? *destRect : whole(to);
    if (!inside(fromRect, from) || !inside(toRect, to)) return D3DERR_INVALIDCALL;
    if (m_lost) return D3DERR_DEVICELOST;
    // The filter is reduced to one choice for the backend: linear and anything above it smooths,
    // lower values do not.
    m_backend->CopyTarget(from->Target(), fromRect, to->Target(), toRect, filter >= TEXF_LINEAR);
    return D3D_OK;
}

HResult DeviceBase::CreateVertexDeclaration(const VertexElement* elements, IVertexDeclaration** declaration) {
    std::lock_guard lock(m_mutex);
    Log("CreateVertexDeclaration()");
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = VertexDeclaration::Create(m_link, elements);
    // A null result from Create means the elements were refused; the caller then sees null in its
    // pointer along with the error.
    return *declaration ? D3D_OK : D3DERR_INVALIDCALL;
}

// Bytecode is parsed at once, so broken code fails here and not at the first draw. The third Parse
// argument selects the kind of program expected: false for a vertex shader, true in
// CreatePixelShader.
HResult DeviceBase::CreateVertexShader(const void* bytecode, size_t size, IVertexShader** shader) {
    std::lock_guard lock(m_mutex);
    Log("CreateVertexShader(%zu)", size);
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    auto code = ShaderCode::Parse(bytecode, size, false, nullptr);
    if (!code) return D3DERR_INVALIDCALL;
    const uint32_t id = NewId();
    // The backend must be given the code before the next statement moves it into the shader
    // object.
    m_backend->CreateShader(id, code);
    *shader = new VertexShader(m_link, id, std::move(code));
    return D3D_OK;
}

HResult DeviceBase::CreatePixelShader(const void* bytecode, size_t size, IPixelShader** shader) {
    std::lock_guard lock(m_mutex);
    Log("CreatePixelShader(%zu)", size);
    if (!shader) return D3DERR_INVALIDCALL;
    *shader = nullptr;
    auto code = ShaderCode::Parse(bytecode, size, true, nullptr);
    if (!code) return D3DERR_INVALIDCALL;
    const uint32_t id = NewId();
    m_backend->CreateShader(id, code);
    *shader = new PixelShader(m_link, id, std::move(code));
    return D3D_OK;
}

HResult DeviceBase::SetRenderTarget(uint32_t index, ISurface* surface) {
    std::lock_guard lock(m_mutex);
    Log("SetRenderTarget(%u,%s)", index, surface ? "surface" : "null");
    // The first target can be replaced but not removed, whereas null in a higher slot unbinds it.
    if (index >= kMaxRenderTargets || (index == 0 && !surface)) return D3DERR_INVALIDCALL;
    auto* target = static_cast<SurfaceBase*>(surface);
    if (target) {
        const auto kind = target->GetKind();
        const bool ok = kind == SurfaceBase::Kind::BackBuffer || kind == SurfaceBase::Kind::RenderTarget ||
                        (kind == SurfaceBase::Kind::TextureLevel && static_cast<TextureLevelSurface*>(target)->IsRenderTarget());
        if (!ok) return D3DERR_INVALIDCALL;
    }
    BindTarget(index, target);
    return D3D_OK;
}

// Hands out a new reference that the caller must release. An empty slot gives D3DERR_NOTAVAILABLE
// and a null pointer.
HResult DeviceBase::GetRenderTarget(uint32_t index, ISurface** surface) {
    std::lock_guard lock(m_mutex);
    if (!surface || index >= kMaxRenderTargets) return D3DERR_INVALIDCALL;
    *surface = m_targets[index];
    if (!*surface) return D3DERR_NOTAVAILABLE;
    (*surface)->AddRef();
    return D3D_OK;
}

// Null unbinds the depth surface, after which Clear refuses the depth and stencil flags.
// RS_ZENABLE is not touched by this call.
HResult DeviceBase::SetDepthStencilSurface(ISurface* surface) {
    std::lock_guard lock(m_mutex);
    Log("SetDepthStencilSurface(%s)", surface ? "surface" : "null");
    auto* depth = static_cast<SurfaceBase*>(surface);
    if (depth && depth->GetKind() != SurfaceBase::Kind::DepthStencil) return D3DERR_INVALIDCALL;
    Replace<SurfaceBase>(m_depth, depth);
    m_backend->SetDepthStencil(depth ? depth->Target() : TargetRef{});
    return D3D_OK;
}

HResult DeviceBase::SetViewport(const Viewport* viewport) {
    std::lock_guard lock(m_mutex);
    if (!viewport) return D3DERR_INVALIDCALL;
    // Logged after the null check, unlike most methods, because the message reads the caller's
    // structure.
    Log("SetViewport(%u,%u,%u,%u,%g,%g)", viewport->x, viewport->y, viewport->width, viewport->height,
        static_cast<double>(viewport->minZ), static_cast<double>(viewport->maxZ));
    const SurfaceBase* target = m_targets[0];
    if (viewport->width == 0 || viewport->height == 0 || viewport->minZ < 0.0f || viewport->maxZ > 1.0f ||
        viewport->minZ > viewport->maxZ)
        return D3DERR_INVALIDCALL;
    // The sums are made in 64 bits. In 32 bits, x = 4294967295 with width 1 would wrap to 0 and
    // pass as lying inside the target.
    if (target && (uint64_t{viewport->x} + viewport->width > target->Width() ||
                   uint64_t{viewport->y} + viewport->height > target->Height()))
        return D3DERR_INVALIDCALL;
    m_viewport = *viewport;
    m_backend->SetViewport(m_viewport);
    return D3D_OK;
}

HResult DeviceBase::GetViewport(Viewport* viewport) {
    std::lock_guard lock(m_mutex);
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return D3D_OK;
}

// An empty rectangle, with left equal to right, is accepted; only reversed edges are refused.
// Binding a new first target replaces the rectangle set here.
HResult DeviceBase::SetScissorRect(const Rect* rect) {
    std::lock_guard lock(m_mutex);
    if (!rect) return D3DERR_INVALIDCALL;
    Log("SetScissorRect(%d,%d,%d,%d)", rect->left, rect->top, rect->right, rect->bottom);
    if (rect->left > rect->right || rect->top > rect->bottom) return D3DERR_INVALIDCALL;
    m_scissor = *rect;
    m_backend->SetScissorRect(m_scissor);
    return D3D_OK;
}

HResult DeviceBase::SetRenderState(RenderState state, uint32_t value) {
    std::lock_guard lock(m_mutex);
    Log("SetRenderState(%u,%u)", static_cast<uint32_t>(state), value);
    // The known-state test protects the array access on the next line and so must stay ahead of
    // it.
    if (!IsKnownRenderState(state) || !IsValidRenderStateValue(state, value)) return D3DERR_INVALIDCALL;
    m_renderStates[state] = value;
    m_backend->SetRenderState(state, value);
    return D3D_OK;
}

// Answers from the device's own copy, without asking the backend.
HResult DeviceBase::GetRenderState(RenderState state, uint32_t* value) {
    std::lock_guard lock(m_mutex);
    if (!value || !IsKnownRenderState(state)) return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

HResult DeviceBase::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value) {
    std::lock_guard lock(m_mutex);
    Log("SetSamplerState(%u,%u,%u)", sampler, static_cast<uint32_t>(state), value);
    if (sampler >= kSamplerCount || state < SAMP_ADDRESSU || state > SAMP_SRGBTEXTURE) return D3DERR_INVALIDCALL;
    // Only address modes and filters have their values checked; other sampler states, such as
    // border colour and LOD bias, go to the backend as given.
    if ((state == SAMP_ADDRESSU || state == SAMP_ADDRESSV || state == SAMP_ADDRESSW) &&
        (value < TADDRESS_WRAP || value > TADDRESS_MIRRORONCE))
        return D3DERR_INVALIDCALL;
    if ((state == SAMP_MAGFILTER || state == SAMP_MINFILTER || state == SAMP_MIPFILTER) && value > TEXF_ANISOTROPIC)
        return D3DERR_INVALIDCALL;
    m_backend->SetSamplerState(sampler, state, value);
    return D3D_OK;
}

HResult DeviceBase::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    std::lock_guard lock(m_mutex);
    Log("SetTextureStageState(%u,%u,%u)", stage, static_cast<uint32_t>(state), value);
    if (stage >= 8 || state < TSS_COLOROP || state > TSS_ALPHAARG2) return D3DERR_INVALIDCALL;
    if ((state == TSS_COLOROP || state == TSS_ALPHAOP) && (value < TOP_DISABLE || value > TOP_ADD)) return D3DERR_INVALIDCALL;
    // The low four bits of an argument name its source, and the bits above are modifiers. A value
    // of 0x12 is therefore judged by its low part, 2, and passed on with the modifier intact.
    if (state != TSS_COLOROP && state != TSS_ALPHAOP && (value & 0xF) > TA_TFACTOR) return D3DERR_INVALIDCALL;
    m_backend->SetTextureStageState(stage, state, value);
    return D3D_OK;
}

// The slot keeps its own reference, so the caller may release a texture while it is bound. Null
// unbinds and is passed on as id 0.
HResult DeviceBase::SetTexture(uint32_t stage, ITexture* texture) {
    std::lock_guard lock(m_mutex);
    Log("SetTexture(%u,%s)", stage, texture ? "texture" : "null");
    if (stage >= kSamplerCount) return D3DERR_INVALIDCALL;
    auto* t = static_cast<Texture*>(texture);
    Replace<Texture>(m_textures[stage], t);
    m_backend->SetTexture(stage, t ? t->Id() : 0);
    return D3D_OK;
}

HResult DeviceBase::SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    std::lock_guard lock(m_mutex);
    Log("SetStreamSource(%u,%s,%u,%u)", stream, buffer ? "buffer" : "null", offset, stride);
    if (stream >= kMaxStreams || stride > 512) return D3DERR_INVALIDCALL;
    auto* b = static_cast<VertexBuffer*>(buffer);
    // The offset must fall inside the buffer: for 1000 bytes, 999 is the last one accepted.
    if (b && offset >= b->Size()) return D3DERR_INVALIDCALL;
    Replace<VertexBuffer>(m_streams[stream].buffer, b);
    // Without a buffer, offset and stride are forced to 0. ReleaseBindings counts on this when it
    // skips streams that have no buffer.
    m_streams[stream].offset = b ? offset : 0;
    m_streams[stream].stride = b ? stride : 0;
    m_backend->SetStreamSource(stream, b ? b->Id() : 0, m_streams[stream].offset, m_streams[stream].stride);
    return D3D_OK;
}

HResult DeviceBase::SetIndices(IIndexBuffer* buffer) {
    std::lock_guard lock(m_mutex);
    Log("SetIndices(%s)", buffer ? "buffer" : "null");
    auto* b = static_cast<IndexBuffer*>(buffer);
    Replace<IndexBuffer>(m_indices, b);
    // The index format travels with the id, because the backend needs to know whether indices are
    // 16 or 32 bits wide.
    m_backend->SetIndices(b ? b->Id() : 0, b ? b->IndexFormat() : FMT_UNKNOWN);
    return D3D_OK;
}

// Drawing requires a declaration, so after null is set here DrawIndexedPrimitive refuses until
// another is bound.
HResult DeviceBase::SetVertexDeclaration(IVertexDeclaration* declaration) {
    std::lock_guard lock(m_mutex);
    Log("SetVertexDeclaration(%s)", declaration ? "declaration" : "null");
    auto* d = static_cast<VertexDeclaration*>(declaration);
    Replace<VertexDeclaration>(m_declaration, d);
    m_backend->SetVertexDeclaration(d ? d->Elements() : nullptr);
    return D3D_OK;
}

// Null is passed on as id 0. DrawIndexedPrimitive does not require a shader, so drawing with none
// bound is allowed.
HResult DeviceBase::SetVertexShader(IVertexShader* shader) {
    std::lock_guard lock(m_mutex);
    Log("SetVertexShader(%s)", shader ? "shader" : "null");
    auto* s = static_cast<VertexShader*>(shader);
    Replace<VertexShader>(m_vertexShader, s);
    m_backend->SetVertexShader(s ? s->Id() : 0);
    return D3D_OK;
}

HResult DeviceBase::SetPixelShader(IPixelShader* shader) {
    std::lock_guard lock(m_mutex);
    Log("SetPixelShader(%s)", shader ? "shader" : "null");
    auto* s = static_cast<PixelShader*>(shader);
    Replace<PixelShader>(m_pixelShader, s);
    m_backend->SetPixelShader(s ? s->Id() : 0);
    return D3D_OK;
}

// Common path of the six constant setters, which hold the lock. Start and count are in registers,
// not in numbers, and the limit depends on the kind and, for floats, on the shader stage.
HResult DeviceBase::SetConstants(bool pixel, IRenderBackend::ConstantKind kind, uint32_t start, const void* data,
                                 uint32_t count) {
    const uint32_t limit = kind == IRenderBackend::ConstantKind::Float
                               ? (pixel ? kPixelShaderFloatRegisters : kVertexShaderFloatRegisters)
                               : (kind == IRenderBackend::ConstantKind::Int ? kIntRegisters : kBoolRegisters);
    // Written as a subtraction because start + count could wrap around. Testing start first keeps
    // limit - start from going below zero. With a limit of 16, start 14 takes a count of 2 but not
    // 3.
    if (!data || count == 0 || start >= limit || count > limit - start) return D3DERR_INVALIDCALL;
    // A bool register is one 32-bit word; float and int registers are four. Three float registers
    // make 12 words, or 48 bytes.
    const uint32_t words = kind == IRenderBackend::ConstantKind::Bool ? count : count * 4;
    // The values are copied, so the caller may reuse its memory as soon as the call returns.
    // Floats travel as raw bits, and the copy is then moved into the backend call.
    std::vector<uint32_t> copy(words);
    std::memcpy(copy.data(), data, words * 4);
    m_backend->SetShaderConstants(pixel, kind, start, std::move(copy));
    return D3D_OK;
}

namespace {

// The first values of a float constant upload, for the call log.
std::string FirstFloats(const float* data, uint32_t count) {
    std::string values;
    // Stops after 16 numbers, the size of one 4 x 4 matrix, to keep a large upload from flooding
    // the log line.
    for (uint32_t i = 0; i < count && i < 16; ++i) {
        char v[32];
        std::snprintf(v, sizeof(v), "%s%g", i ? "," : "", static_cast<double>(data[i]));
        values += v;
    }
    return values;
}

}  // namespace

HResult DeviceBase::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    // Logging is tested here as well as in Log, because the argument string would otherwise be
    // built on every upload. Data and count are tested too, as the text is made before
    // SetConstants checks them.
    if (m_logging && data && count)
        Log("SetVertexShaderConstantF(%u,%u:%s)", start, count, FirstFloats(data, count * 4).c_str());
    return SetConstants(false, IRenderBackend::ConstantKind::Float, start, data, count);
}

HResult DeviceBase::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    Log("SetVertexShaderConstantI(%u,%u)", start, count);
    return SetConstants(false, IRenderBackend::ConstantKind::Int, start, data, count);
}

// Takes one 32-bit integer for each bool register, where the float and int setters read four
// values per register.
HResult DeviceBase::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    Log("SetVertexShaderConstantB(%u,%u)", start, count);
    return SetConstants(false, IRenderBackend::ConstantKind::Bool, start, data, count);
}

HResult DeviceBase::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    if (m_logging && data && count)
        Log("SetPixelShaderConstantF(%u,%u:%s)", start, count, FirstFloats(data, count * 4).c_str());
    return SetConstants(true, IRenderBackend::ConstantKind::Float, start, data, count);
}

HResult DeviceBase::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    Log("SetPixelShaderConstantI(%u,%u)", start, count);
    return SetConstants(true, IRenderBackend::ConstantKind::Int, start, data, count);
}

HResult DeviceBase::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count) {
    std::lock_guard lock(m_mutex);
    Log("SetPixelShaderConstantB(%u,%u)", start, count);
    return SetConstants(true, IRenderBackend::ConstantKind::Bool, start, data, count);
}

// Accepts only the three transforms that ResetStates sets to identity: world, view and projection.
HResult DeviceBase::SetTransform(TransformState state, const Matrix* matrix) {
    std::lock_guard lock(m_mutex);
    Log("SetTransform(%u)", static_cast<uint32_t>(state));
    if (!matrix || (state != TS_WORLD && state != TS_VIEW && state != TS_PROJECTION)) return D3DERR_INVALIDCALL;
    m_backend->SetTransform(state, *matrix);
    return D3D_OK;
}

HResult DeviceBase::SetClipPlane(uint32_t index, const float* plane) {
    std::lock_guard lock(m_mutex);
    Log("SetClipPlane(%u)", index);
    if (index >= 6 || !plane) return D3DERR_INVALIDCALL;
    return D3D_OK;  // clip planes are never enabled by the engine; the plane is accepted and kept off
}

// Accepted and logged, with no effect on drawing.
HResult DeviceBase::SetSoftwareVertexProcessing(bool software) {
    std::lock_guard lock(m_mutex);
    Log("SetSoftwareVertexProcessing(%d)", software ? 1 : 0);
    return D3D_OK;
}

// Checks that a draw has what it needs and stays inside the index buffer, then hands it to the
// backend. An open scene, a vertex declaration, an index buffer and a vertex buffer in stream 0
// are required.
HResult DeviceBase::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                         uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) {
    std::lock_guard lock(m_mutex);
    Log("DrawIndexedPrimitive(%u,%d,%u,%u,%u,%u)", static_cast<uint32_t>(type), baseVertex, minIndex, vertexCount,
        startIndex, primitiveCount);
    if (type < PT_POINTLIST || type > PT_TRIANGLEFAN || primitiveCount == 0) return D3DERR_INVALIDCALL;
    if (!m_inScene || !m_declaration || !m_indices || !m_streams[0].buffer) return D3DERR_INVALIDCALL;
    // Ten primitives need 10 indices as points, 20 as a line list, 11 as a line strip, 30 as a
    // triangle list and 12 as a strip or fan. The count is kept in 64 bits so that a huge
    // primitive count cannot wrap to a small one.
    uint64_t indexCount = 0;
    switch (type) {
    case PT_POINTLIST: indexCount = primitiveCount; break;
    case PT_LINELIST: indexCount = uint64_t{primitiveCount} * 2; break;
    case PT_LINESTRIP: indexCount = uint64_t{primitiveCount} + 1; break;
    case PT_TRIANGLELIST: indexCount = uint64_t{primitiveCount} * 3; break;
    // Only triangle strips and fans get here, since the type range was checked above.
    default: indexCount = uint64_t{primitiveCount} + 2; break;
    }
    const uint32_t indexSize = m_indices->IndexFormat() == FMT_INDEX32 ? 4 : 2;
    // Compares bytes: ten listed triangles from index 6 end at index 36, which takes 72 bytes with
    // 16-bit indices.
    if ((uint64_t{startIndex} + indexCount) * indexSize > m_indices->Size()) return D3DERR_INVALIDCALL;
    if (m_lost) return D3D_OK;
    m_backend->DrawIndexed(type, baseVertex, minIndex, vertexCount, startIndex, primitiveCount);
    return D3D_OK;
}

// Keeps the number of default-pool objects that Reset requires to be down to zero. When an object
// reports from inside another device method, the thread already holds the lock, so m_mutex must be
// of a kind that the same thread can take again.
void DeviceBase::TrackDefaultPool(int delta) {
    std::lock_guard lock(m_mutex);
    m_defaultPoolObjects += delta;
}

// Frees the backend's side of an object by the id it was created with; the id must not be used for
// drawing afterwards.
void DeviceBase::DestroyBackendObject(uint32_t id) {
    std::lock_guard lock(m_mutex);
    m_backend->DestroyObject(id);
}

// Takes the new contents of one texture level by value and moves them on to the backend. The
// upload is logged with its level only, so the log does not tell which texture it was.
void DeviceBase::TextureLevelWritten(uint32_t id, uint32_t level, std::vector<uint8_t> data) {
    std::lock_guard lock(m_mutex);
    Log("UploadTexture(%u)", level);
    m_backend->UploadTextureLevel(id, level, std::move(data));
}

// Reads a target's pixels for a surface object. Unlike GetRenderTargetData it leaves the alpha
// bytes as the backend delivers them and reports failure as false.
bool DeviceBase::ReadTarget(TargetRef target, uint32_t width, uint32_t height, std::vector<uint8_t>* out) {
    std::lock_guard lock(m_mutex);
    return m_backend->ReadPixels(target, width, height, out);
}

// Forwards changed bytes, starting at the given offset, to the backend buffer together with the
// discard flag. These uploads are not logged.
void DeviceBase::BufferWritten(uint32_t id, uint32_t offset, std::vector<uint8_t> data, bool discard) {
    std::lock_guard lock(m_mutex);
    m_backend->UploadBuffer(id, offset, std::move(data), discard);
}

}  // namespace platform::gfx
