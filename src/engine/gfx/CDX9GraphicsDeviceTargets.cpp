// The graphics device's render-target stack: pushes, pops, lazy binding and clears.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/IDX9Direct3D.h"

namespace plume {

namespace gfx = platform::gfx;

// Pushes a record and makes its first surface current without binding anything: the targets are
// only marked dirty, and ApplyRenderTargets binds them later. Refused outside a scene, inside a
// 2-D section and when count exceeds m_simultaneousTargets. A false return leaves the current
// surface and the dirty flags as they were.
bool CDX9GraphicsDevice::PushRecord(CDX9Surface* const* colours, uint32_t count, CDX9Surface* depth, bool resetViewport) {
    if (m_inScene == 0 || m_in2D != 0 || count > m_simultaneousTargets)
        return false;
    const CDX9RenderTargetStack::Record previous = m_targetStack.Top();
    CDX9Surface* const previousFirst = previous.valid ? previous.First() : nullptr;
    if (!m_targetStack.Push(depth, colours, count))
        return false;
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    m_currentSurface = top.First();
    m_targetsDirty = 1;
    if (resetViewport && m_currentSurface != nullptr)
        m_currentSurface->ResetViewport();
    // The viewport is kept per surface, so a push that keeps the same first surface and resets
    // nothing has no new viewport to send.
    if (resetViewport || m_currentSurface != previousFirst)
        m_viewportDirty = 1;
    return true;
}

bool CDX9GraphicsDevice::PushRenderTargetsAndClear(CDX9Surface* const* colours, uint32_t count, bool resetViewport,
                                                   uint32_t clearFlags, uint32_t colour) {
    const CDX9RenderTargetStack::Record current = m_targetStack.Top();
    if (colours == nullptr) {
        // This pointer leads into the stack's own block. It stays good during the push because
        // Push writes only past the used words, leaving the source record intact.
        colours = current.colours;
        count = current.count;
    }
    if (!PushRecord(colours, count, current.depth, resetViewport))
        return false;
    // The mask 0x0F keeps the colour bit 0x08 and drops depth (0x10) and stencil (0x20). The 0.0
    // is never written as a depth: when the record has a depth surface, Clear widens a colour-only
    // clear and uses 1.0 instead.
    ClearDeviceTargets(clearFlags & 0x0F, this, colour, 0.0f, 0);
    return true;
}

// The new record has no colour targets, so First() yields the depth surface and its viewport
// becomes the current one. A null depth reuses the depth surface of the current record.
bool CDX9GraphicsDevice::PushDepthTargetAndClear(CDX9Surface* depth, bool resetViewport, uint32_t clearFlags,
                                                 float depthValue, uint32_t stencil) {
    const CDX9RenderTargetStack::Record current = m_targetStack.Top();
    if (depth == nullptr)
        depth = current.depth;
    if (!PushRecord(nullptr, 0, depth, resetViewport))
        return false;
    // 0x30 lets only the depth (0x10) and stencil (0x20) bits through.
    ClearDeviceTargets(clearFlags & 0x30, this, 0, depthValue, stencil);
    return true;
}

// A null argument inherits that part from the current record; with null colours the passed count
// is replaced too. If there is nothing to inherit, the call becomes a depth-only or colour-only
// push, whose own mask then drops the clear bits of the absent part.
bool CDX9GraphicsDevice::PushRenderTargetSetAndClear(CDX9Surface* const* colours, CDX9Surface* depth, uint32_t count,
                                                     bool resetViewport, uint32_t clearFlags, uint32_t colour,
                                                     float depthValue, uint32_t stencil) {
    const CDX9RenderTargetStack::Record current = m_targetStack.Top();
    if (colours == nullptr) {
        if (current.count == 0)
            return PushDepthTargetAndClear(depth, resetViewport, clearFlags, depthValue, stencil);
        colours = current.colours;
        count = current.count;
    }
    if (depth == nullptr) {
        if (current.depth == nullptr)
            return PushRenderTargetsAndClear(colours, count, resetViewport, clearFlags, colour);
        depth = current.depth;
    }
    if (!PushRecord(colours, count, depth, resetViewport))
        return false;
    ClearDeviceTargets(clearFlags, this, colour, depthValue, stencil);
    return true;
}

// Returns the surface that is current afterwards: null once the last record is gone, or the
// unchanged current surface when there was nothing to pop.
CDX9Surface* CDX9GraphicsDevice::PopRenderTargets() {
    if (m_targetStack.Depth() == 0)
        return m_currentSurface;
    // The flush has to come while the old record is still on top, before the current surface
    // changes and the pop releases its references.
    Flush();
    m_targetStack.Pop();
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    m_currentSurface = top.valid ? top.First() : nullptr;
    m_targetsDirty = 1;
    m_viewportDirty = 1;
    return m_currentSurface;
}

void CDX9GraphicsDevice::SendColourWrite(uint32_t target, uint32_t value) {
    // Bit 0 stands for red, green and blue together (7) and bit 1 for alpha (8), so 1 gives 7, 2
    // gives 8 and 3 gives 15.
    const uint32_t d3dValue = ((value & 1) != 0 ? 7u : 0u) | ((value & 2) != 0 ? 8u : 0u);
    // Without independent write masks every target goes through the state of target 0, while the
    // value sent is still noted under the target's own index.
    const uint32_t stateTarget = m_independentWriteMasks != 0 ? target : 0;
    SendRenderState(dx9tables::ColourWriteStateOf(stateTarget), d3dValue);
    m_sentColourWrite[target] = static_cast<uint8_t>(value);
}

// Brings depth test, depth write and colour write in line with the top record. Only the m_sent
// copies follow the device; m_cache keeps the requested values, so they come back when a record
// with a depth surface is on top again.
void CDX9GraphicsDevice::ApplyDepthDependentStates() {
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    if (top.depth == nullptr) {
        if (m_sentDepthTest != 0) {
            SendRenderState(gfx::RS_ZENABLE, 0);
            m_sentDepthTest = 0;
        }
        if (m_sentDepthWrite != 0) {
            SendRenderState(gfx::RS_ZWRITEENABLE, 0);
            m_sentDepthWrite = 0;
        }
    } else {
        // A 2-D section holds depth test and depth write off until End2D.
        const uint8_t test = m_restoreDepthTest != 0 ? 0 : m_cache.depthTest;
        const uint8_t write = m_restoreDepthWrite != 0 ? 0 : m_cache.depthWrite;
        if (m_sentDepthTest != test) {
            SendRenderState(gfx::RS_ZENABLE, test);
            m_sentDepthTest = test;
        }
        if (m_sentDepthWrite != write) {
            SendRenderState(gfx::RS_ZWRITEENABLE, write);
            m_sentDepthWrite = write;
        }
    }
    // A depth-only record still leaves a colour target bound in slot 0 (see ApplyRenderTargets),
    // so colour writes are switched off to keep drawing from changing it.
    if (top.count == 0) {
        if (m_sentColourWrite[0] != 0) {
            SendRenderState(gfx::RS_COLORWRITEENABLE, 0);
            m_sentColourWrite[0] = 0;
        }
        return;
    }
    for (uint32_t t = 0; t < top.count; ++t) {
        if (m_sentColourWrite[t] != m_cache.colourWrite[t])
            SendColourWrite(t, m_cache.colourWrite[t]);
    }
}

// Makes the device match the top record, sending only what differs from m_boundTargets and the
// m_sent values. With an empty stack it returns early, so the old bindings stay and m_targetsDirty
// remains set.
void CDX9GraphicsDevice::ApplyRenderTargets() {
    if (m_d3dDevice == nullptr)
        return;
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    if (!top.valid)
        return;
    ApplyDepthDependentStates();

    gfx::ISurface* wantedDepth = top.depth != nullptr ? top.depth->GetD3DSurface() : nullptr;
    if (wantedDepth != m_boundTargets.depth) {
        m_d3dDevice->SetDepthStencilSurface(wantedDepth);
        m_boundTargets.depth = wantedDepth;
    }
    bool firstRebound = false;
    for (uint32_t i = 0; i < top.count; ++i) {
        gfx::ISurface* wanted = top.colours[i]->GetD3DSurface();
        if (wanted == nullptr || (i < m_boundTargets.count && m_boundTargets.colours[i] == wanted))
            continue;
        // A surface may be bound to one slot only: when it still sits in a later slot, the slots from the
        // last bound one down to that slot are unbound first.
        for (uint32_t j = i + 1; j < m_boundTargets.count; ++j) {
            if (m_boundTargets.colours[j] != wanted)
                continue;
            // For example, with A, B, C bound and B wanted in slot 0, j is 1: slots 2 and 1 are
            // unbound, the bound count drops to 1, and B then replaces A in slot 0.
            for (uint32_t k = m_boundTargets.count; k-- > j;) {
                m_d3dDevice->SetRenderTarget(k, nullptr);
                m_boundTargets.colours[k] = nullptr;
            }
            m_boundTargets.count = j;
            break;
        }
        m_d3dDevice->SetRenderTarget(i, wanted);
        m_boundTargets.colours[i] = wanted;
        firstRebound = firstRebound || i == 0;
        if (i >= m_boundTargets.count)
            m_boundTargets.count = i + 1;
    }
    // Direct3D 9 does not accept a null target in slot 0, so one colour target stays bound even
    // for a depth-only record.
    const uint32_t keep = top.count > 0 ? top.count : 1;
    while (m_boundTargets.count > keep) {
        --m_boundTargets.count;
        m_d3dDevice->SetRenderTarget(m_boundTargets.count, nullptr);
        m_boundTargets.colours[m_boundTargets.count] = nullptr;
    }
    if (firstRebound) {
        // Binding a first target resets the graphics layer's viewport and scissor rectangle.
        m_viewportDirty = 1;
        // Forgetting whose scissor rectangle is in place makes ApplyViewport send it again, even
        // if the current surface's rectangle has not changed.
        m_scissorSurface = nullptr;
    }
    if (top.count > 0) {
        // The sRGB write state is one setting for all targets, so the first colour target decides
        // it. The cached value is overwritten as well.
        const uint8_t srgb = top.colours[0]->GetColourSpace() == 1 ? 1 : 0;
        if (srgb != m_sentSrgbWrite) {
            SendRenderState(gfx::RS_SRGBWRITEENABLE, srgb);
            m_sentSrgbWrite = srgb;
            m_cache.srgbWrite = srgb;
        }
    }
    if (m_viewportDirty != 0) {
        ApplyViewport();
        m_viewportDirty = 0;
        if (m_2DVertexShader == nullptr)
            m_2DTransformPending = 1;
    }
    m_targetsDirty = 0;
}

// Sends the current surface's viewport with the depth range from the cache, then its scissor
// rectangle if needed.
void CDX9GraphicsDevice::ApplyViewport() {
    CDX9Surface* surface = m_currentSurface;
    if (surface == nullptr || m_d3dDevice == nullptr)
        return;
    gfx::Viewport viewport;
    viewport.x = static_cast<uint32_t>(surface->m_viewport[0]);
    viewport.y = static_cast<uint32_t>(surface->m_viewport[1]);
    viewport.width = static_cast<uint32_t>(surface->m_viewport[2]);
    viewport.height = static_cast<uint32_t>(surface->m_viewport[3]);
    viewport.minZ = m_cache.viewportMinZ;
    viewport.maxZ = m_cache.viewportMaxZ;
    m_d3dDevice->SetViewport(&viewport);
    // The scissor rectangle is the graphics layer's, not the surface's: send it also when another
    // surface's rectangle is the one in place.
    if (surface->m_scissorChanged != 0 || m_scissorSurface != surface) {
        // The surface stores x, y, width, height, but the device takes left, top, right, bottom:
        // {10, 20, 100, 50} becomes {10, 20, 110, 70}.
        const gfx::Rect rect{surface->m_scissor[0], surface->m_scissor[1], surface->m_scissor[0] + surface->m_scissor[2],
                             surface->m_scissor[1] + surface->m_scissor[3]};
        m_d3dDevice->SetScissorRect(&rect);
        surface->m_scissorChanged = 0;
        m_scissorSurface = surface;
    }
}

// Clears the targets of the top record after fitting the flags to what that record holds. If no
// flag is left, the device is not called.
void CDX9GraphicsDevice::Clear(uint32_t clearFlags, uint32_t colour, float depth, uint32_t stencil) {
    if (clearFlags == 0 || m_d3dDevice == nullptr)
        return;
    // A push only marks the targets dirty; without this step the clear would hit the targets bound
    // before it.
    if (m_targetsDirty != 0)
        ApplyRenderTargets();
    Flush();
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    // Shifting by 3 turns the engine bits 0x08, 0x10 and 0x20 into Direct3D's 1 (target), 2
    // (depth) and 4 (stencil), so 0x38 becomes 7.
    uint32_t d3dFlags = (clearFlags >> 3) & (gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL);
    CDX9Surface* depthSurface = top.valid ? top.depth : nullptr;
    float depthValue = depth;
    if (depthSurface == nullptr) {
        d3dFlags &= gfx::CLEAR_TARGET;
    } else if ((d3dFlags & gfx::CLEAR_TARGET) != 0 && (d3dFlags & gfx::CLEAR_ZBUFFER) == 0) {
        // A colour clear starts the picture afresh; depth left from earlier drawing would hide the new
        // drawing under the depth test, so the depth (and stencil) of the record are cleared with it, to
        // the far plane.
        d3dFlags |= gfx::CLEAR_ZBUFFER;
        if (dx9tables::HasStencil(depthSurface->GetFormat()))
            d3dFlags |= gfx::CLEAR_STENCIL;
        depthValue = 1.0f;
        stencil = 0;
    }
    // Direct3D fails a clear that asks for stencil when the depth format has none, so the bit is
    // removed rather than losing the whole clear.
    if (depthSurface != nullptr && !dx9tables::HasStencil(depthSurface->GetFormat()))
        d3dFlags &= ~gfx::CLEAR_STENCIL;
    // Slot 0 may still hold a colour target from an earlier record, which a depth-only record must
    // not wipe.
    if (top.count == 0)
        d3dFlags &= ~gfx::CLEAR_TARGET;
    if (d3dFlags == 0)
        return;
    // With no rectangles given, Direct3D clears the area of the current viewport. The colour is
    // reordered on the way: opaque red 0xFF0000FF becomes 0xFFFF0000.
    m_d3dDevice->Clear(0, nullptr, d3dFlags, dx9tables::ToD3DColour(colour), depthValue, stencil);
}

void ClearDeviceTargets(uint32_t clearFlags, CDX9GraphicsDevice* device, uint32_t colour, float depth,
                        uint32_t stencil) {
    if (device != nullptr)
        device->Clear(clearFlags, colour, depth, stencil);
}

// True only when the adapter accepts both the sample count and the use as a render target or
// depth-stencil surface. An index without a Direct3D format is refused before any query.
bool CDX9GraphicsDevice::CheckRenderTargetFormat(uint32_t formatIndex, uint32_t multisample, uint32_t colourSpace) {
    const gfx::Format format = dx9tables::FormatOf(formatIndex);
    if (format == gfx::FMT_UNKNOWN || m_direct3D == nullptr)
        return false;
    const bool windowed = m_currentWindow.windowed != 0;
    if (gfx::Failed(m_direct3D->CheckDeviceMultiSampleType(m_adapterInUse, m_desc.deviceType, format, windowed,
                                                           dx9tables::MultisampleOf(multisample))))
        return false;
    // The format check depends on the adapter's display format, so the current mode has to be read
    // first.
    gfx::DisplayMode mode;
    const gfx::HResult modeResult = m_direct3D->GetAdapterDisplayMode(m_adapterInUse, &mode);
    if (gfx::Failed(modeResult))
        return false;
    uint32_t usage = dx9tables::IsDepthStencilFormat(formatIndex) ? gfx::USAGE_DEPTHSTENCIL : gfx::USAGE_RENDERTARGET;
    if (colourSpace == 1)
        usage |= gfx::USAGE_QUERY_SRGBWRITE;
    return gfx::Succeeded(
        m_direct3D->CheckDeviceFormat(m_adapterInUse, m_desc.deviceType, mode.format, usage, gfx::RTYPE_SURFACE, format));
}

}  // namespace plume
