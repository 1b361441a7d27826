// The graphics device's state cache: every setter compares with the cache, sends nothing when the value
// is unchanged and flushes queued quads before a change.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/system/ByteMath.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"

#include <algorithm>
#include <cstring>

namespace plume {

namespace gfx = platform::gfx;

namespace {

// Field 0 is the lowest four bits, so Nibble(0x050400, 2) is 4 and Nibble(0x050400, 4) is 5.
uint32_t Nibble(uint32_t word, uint32_t index) { return (word >> (4 * index)) & 0xF; }

}  // namespace

// Compares the two words field by field and sends just the fields that differ. Even fields 0, 2
// and 4 hold the colour operation, source factor and destination factor; odd fields 1, 3 and 5
// hold the same for alpha. Going from 0x010400 to 0x050400 changes field 4 alone, so the one state
// sent is RS_DESTBLEND with BLEND_INVSRCALPHA. The caller flushes, validates and stores the word.
void CDX9GraphicsDevice::SendBlendWord(uint32_t word, uint32_t previous) {
    if (Nibble(word, 0) != Nibble(previous, 0))
        SendRenderState(gfx::RS_BLENDOP, dx9tables::BlendOpOf(Nibble(word, 0)));
    if (Nibble(word, 2) != Nibble(previous, 2))
        SendRenderState(gfx::RS_SRCBLEND, dx9tables::BlendFactorOf(Nibble(word, 2)));
    if (Nibble(word, 4) != Nibble(previous, 4))
        SendRenderState(gfx::RS_DESTBLEND, dx9tables::BlendFactorOf(Nibble(word, 4)));
    // Without separate alpha the three alpha fields stay in the cached word but are not sent.
    if (m_separateAlpha == 0)
        return;
    if (Nibble(word, 1) != Nibble(previous, 1))
        SendRenderState(gfx::RS_BLENDOPALPHA, dx9tables::BlendOpOf(Nibble(word, 1)));
    if (Nibble(word, 3) != Nibble(previous, 3))
        SendRenderState(gfx::RS_SRCBLENDALPHA, dx9tables::BlendFactorOf(Nibble(word, 3)));
    if (Nibble(word, 5) != Nibble(previous, 5))
        SendRenderState(gfx::RS_DESTBLENDALPHA, dx9tables::BlendFactorOf(Nibble(word, 5)));
}

void CDX9GraphicsDevice::SetBlendState(uint32_t blendWord) {
    // The six fields fill 24 bits; dropping the rest keeps stray high bits from looking like a
    // change.
    blendWord &= 0xFFFFFF;
    if (blendWord == m_cache.blendWord)
        return;
    // Indices beyond the tables would send no valid value; such a word is refused as a whole.
    for (uint32_t i = 0; i < 6; ++i) {
        // Zero from the tables can mean "no such index" because Direct3D numbers blend operations
        // and factors from 1. Operations accept 0 to 4 and factors 0 to 10, and the alpha fields
        // are checked even when separate alpha is off.
        const uint32_t n = Nibble(blendWord, i);
        if ((i < 2 && dx9tables::BlendOpOf(n) == 0) || (i >= 2 && dx9tables::BlendFactorOf(n) == 0))
            return;
    }
    Flush();
    SendBlendWord(blendWord, m_cache.blendWord);
    // Stored after the send, since SendBlendWord needs the old word to find the differences.
    m_cache.blendWord = blendWord;
}

void CDX9GraphicsDevice::SetAlphaBlendEnable(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    if (value == m_cache.alphaBlendEnable)
        return;
    Flush();
    SendRenderState(gfx::RS_ALPHABLENDENABLE, value);
    m_cache.alphaBlendEnable = value;
}

// An unknown comparison refuses the whole call, the reference included. Otherwise function and
// reference are cached apart, so a change to one does not send the other again.
void CDX9GraphicsDevice::SetAlphaTest(uint32_t comparison, uint32_t reference) {
    if (dx9tables::ComparisonOf(comparison) == 0)
        return;
    // Direct3D takes an 8-bit alpha reference; masking before the comparison makes 0x164 and 0x64
    // count as the same value.
    reference &= 0xFF;
    if (comparison != m_cache.alphaFunc) {
        Flush();
        SendRenderState(gfx::RS_ALPHAFUNC, dx9tables::ComparisonOf(comparison));
        m_cache.alphaFunc = comparison;
    }
    if (reference != m_cache.alphaRef) {
        Flush();
        SendRenderState(gfx::RS_ALPHAREF, reference);
        m_cache.alphaRef = reference;
    }
}

void CDX9GraphicsDevice::SetAlphaTestEnable(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    if (value == m_cache.alphaTestEnable)
        return;
    Flush();
    SendRenderState(gfx::RS_ALPHATESTENABLE, value);
    m_cache.alphaTestEnable = value;
}

void CDX9GraphicsDevice::SetStencilEnable(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    if (value == m_cache.stencilEnable)
        return;
    Flush();
    SendRenderState(gfx::RS_STENCILENABLE, value);
    m_cache.stencilEnable = value;
}

void CDX9GraphicsDevice::SetScissorTest(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    if (value == m_cache.scissorTest)
        return;
    Flush();
    SendRenderState(gfx::RS_SCISSORTESTENABLE, value);
    m_cache.scissorTest = value;
}

// Limits drawing to a part of the current viewport, given relative to the viewport's top left
// corner; null goes back to the surface's own scissor rectangle. The surface is read after pending
// targets are applied, so the rectangle fits the one in use after that step.
void CDX9GraphicsDevice::SetViewportScissor(const gfx::Rect* part) {
    if (m_targetsDirty != 0)
        ApplyRenderTargets();
    CDX9Surface* surface = m_currentSurface;
    if (surface == nullptr || m_d3dDevice == nullptr)
        return;
    // The rectangle is not compared with a cached one and SetScissorTest may return early, so
    // queued quads have to be flushed here.
    Flush();
    if (part == nullptr) {
        SetScissorTest(false);
        // The surface stores x, y, width and height, while Direct3D wants edges: {10, 20, 100, 50}
        // becomes left 10, top 20, right 110, bottom 70.
        const gfx::Rect own{surface->m_scissor[0], surface->m_scissor[1], surface->m_scissor[0] + surface->m_scissor[2],
                            surface->m_scissor[1] + surface->m_scissor[3]};
        m_d3dDevice->SetScissorRect(&own);
        // Notes that the device now holds this surface's own rectangle.
        m_scissorSurface = surface;
        return;
    }
    const int32_t x = surface->m_viewport[0], y = surface->m_viewport[1];
    // Shifts the part into target coordinates and clips it to the viewport. With x 100 and width
    // 200, a part from -10 to 250 becomes 90 to 350 and is cut to 100 to 300.
    gfx::Rect rect{std::max(x, x + part->left), std::max(y, y + part->top),
                   std::min(x + surface->m_viewport[2], x + part->right),
                   std::min(y + surface->m_viewport[3], y + part->bottom)};
    // A part outside the viewport comes out inverted and is collapsed to zero size. In the same
    // viewport a part from 250 to 260 gives left 350 and right 300, so right becomes 350 and
    // nothing is drawn.
    if (rect.right < rect.left)
        rect.right = rect.left;
    if (rect.bottom < rect.top)
        rect.bottom = rect.top;
    m_d3dDevice->SetScissorRect(&rect);
    // The surface's own rectangle is sent again when it next becomes current.
    m_scissorSurface = nullptr;
    SetScissorTest(true);
}

// Takes Direct3D's own cull numbers, not a table index, and ignores values outside CULL_NONE to
// CULL_CCW. The cache holds the wish, which can differ from the device's state during a 2-D
// section.
void CDX9GraphicsDevice::SetCullMode(uint32_t cull) {
    if (cull < gfx::CULL_NONE || cull > gfx::CULL_CCW || cull == m_cache.cull)
        return;
    Flush();
    m_cache.cull = cull;
    // Inside a 2-D section culling stays off; End2D sends the wish.
    if (m_in2D == 0)
        SendRenderState(gfx::RS_CULLMODE, cull);
}

// The cache keeps the engine's index, not the Direct3D number, so compare it with indices 0 to 7.
void CDX9GraphicsDevice::SetDepthFunc(uint32_t comparison) {
    if (dx9tables::ComparisonOf(comparison) == 0 || comparison == m_cache.depthFunc)
        return;
    Flush();
    SendRenderState(gfx::RS_ZFUNC, dx9tables::ComparisonOf(comparison));
    m_cache.depthFunc = comparison;
}

// Keeps two values per target: the wish in m_cache.colourWrite and what the device has in
// m_sentColourWrite. The wish is stored before the checks, so it is not lost while no target is
// bound.
void CDX9GraphicsDevice::SetColourWriteMask(uint32_t target, bool colour, bool alpha) {
    if (target >= 4)
        return;
    // Bit 0 stands for colour and bit 1 for alpha, so colour without alpha is 1 and both are 3.
    // This is not Direct3D's four-channel mask.
    const uint8_t value = static_cast<uint8_t>((colour ? 1 : 0) | (alpha ? 2 : 0));
    m_cache.colourWrite[target] = value;
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    // Nothing is sent for a target when no colour target is bound or the index reaches
    // m_simultaneousTargets.
    if (!top.valid || top.count == 0 || target >= m_simultaneousTargets)
        return;
    if (m_sentColourWrite[target] == value)
        return;
    Flush();
    SendColourWrite(target, value);
}

// Records the wish first and sends it only when no 2-D section holds the state and the top target
// record has a depth surface. The comparison is with m_sentDepthWrite, because the cached wish may
// never have reached the device.
void CDX9GraphicsDevice::SetDepthWrite(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    m_cache.depthWrite = value;
    if (m_restoreDepthWrite != 0)
        return;  // a 2-D section holds depth writes off; End2D sends the wish
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    if (!top.valid || top.depth == nullptr || m_sentDepthWrite == value)
        return;
    Flush();
    SendRenderState(gfx::RS_ZWRITEENABLE, value);
    m_sentDepthWrite = value;
}

// Follows the same wish and sent scheme as SetDepthWrite, with a hold flag of its own so that the
// two states can be held independently.
void CDX9GraphicsDevice::SetDepthTest(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    m_cache.depthTest = value;
    if (m_restoreDepthTest != 0)
        return;
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    if (!top.valid || top.depth == nullptr || m_sentDepthTest == value)
        return;
    Flush();
    SendRenderState(gfx::RS_ZENABLE, value);
    m_sentDepthTest = value;
}

// Direct3D 9 has no switch for depth bias, so off means sending zero for both values. The
// configured biases stay in the cache and are sent again when the bias is turned back on.
void CDX9GraphicsDevice::SetDepthBiasEnable(bool enable) {
    const uint8_t value = enable ? 1 : 0;
    if (value == m_cache.depthBiasEnable)
        return;
    Flush();
    m_cache.depthBiasEnable = value;
    // Render states are 32-bit integers; Direct3D expects the float's bit pattern here, not a
    // converted number.
    SendRenderState(gfx::RS_SLOPESCALEDEPTHBIAS, FloatBits(enable ? m_cache.slopeScaleDepthBias : 0.0f));
    SendRenderState(gfx::RS_DEPTHBIAS, FloatBits(enable ? m_cache.depthBias : 0.0f));
}

// Sends nothing itself. Queued quads are flushed under the old range, then both flags are raised;
// m_targetsDirty makes the next DrawIndexed or SetViewportScissor call ApplyRenderTargets.
void CDX9GraphicsDevice::SetViewportDepthRange(float minimum, float maximum) {
    if (minimum == m_cache.viewportMinZ && maximum == m_cache.viewportMaxZ)
        return;
    Flush();
    m_cache.viewportMinZ = minimum;
    m_cache.viewportMaxZ = maximum;
    m_viewportDirty = 1;
    m_targetsDirty = 1;
}

// Goes through the setters, so a state that already has its default costs no device call. Scissor
// test, depth bias and viewport depth range are not set here.
void CDX9GraphicsDevice::SetDefaultRenderStates() {
    SetAlphaBlendEnable(true);
    SetBlendState(DX9_BLEND_ALPHA);
    SetAlphaTestEnable(false);
    // Set although the test is off: enabling it later then passes alpha above 100 out of 255.
    SetAlphaTest(4, 100);  // GREATER
    SetDepthTest(true);
    SetDepthFunc(3);       // LESSEQUAL
    SetStencilEnable(false);
    // Fill and shade mode get the same compare, flush and send steps in place.
    if (m_cache.fill != gfx::FILL_SOLID) {
        Flush();
        m_cache.fill = gfx::FILL_SOLID;
        SendRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    }
    SetCullMode(gfx::CULL_NONE);
    if (m_cache.shade != gfx::SHADE_GOURAUD) {
        Flush();
        m_cache.shade = gfx::SHADE_GOURAUD;
        SendRenderState(gfx::RS_SHADEMODE, gfx::SHADE_GOURAUD);
    }
    SetColourWriteMask(0, true, true);
    SetDepthWrite(true);
    // Texture mode 3 (MODULATE colour and alpha): a white quad shows its picture unchanged. Mode 4 would
    // double the brightness of pictures drawn with white, as the root picture is.
    SetTextureMode(3, nullptr);
    // A null shader puts Direct3D 9 back on its fixed-function stages, which the texture mode
    // depends on.
    SetPixelShader(nullptr);
}

// Sends the sampler states of one stage that differ from previous, or the full set when previous
// is null. It neither flushes nor updates the stage's copy; SetTexture does both around the call.
void CDX9GraphicsDevice::SendSampler(uint32_t stage, const S_DX9_TEX_BINDING& b, const S_DX9_TEX_BINDING* previous) {
    gfx::IDevice* d = m_d3dDevice;
    if (previous == nullptr || previous->address != b.address) {
        // Address modes are packed four bits each from the lowest up as U, V, W: 0x210 means WRAP
        // for U, CLAMP for V and MIRROR for W.
        d->SetSamplerState(stage, gfx::SAMP_ADDRESSU, dx9tables::TextureAddressOf(b.address & 0xF));
        d->SetSamplerState(stage, gfx::SAMP_ADDRESSV, dx9tables::TextureAddressOf((b.address >> 4) & 0xF));
        if (previous == nullptr || b.Kind() == 2)
            d->SetSamplerState(stage, gfx::SAMP_ADDRESSW, dx9tables::TextureAddressOf((b.address >> 8) & 0xF));
    }
    if (previous == nullptr || previous->filters != b.filters) {
        // Filters are packed as magnification, minification and mip. The mip field has its own
        // table, because index 0 there means no mipmapping: 0x211 is linear in all three.
        d->SetSamplerState(stage, gfx::SAMP_MAGFILTER, dx9tables::TextureFilterOf(b.filters & 0xF));
        d->SetSamplerState(stage, gfx::SAMP_MINFILTER, dx9tables::TextureFilterOf((b.filters >> 4) & 0xF));
        d->SetSamplerState(stage, gfx::SAMP_MIPFILTER, dx9tables::MipFilterOf((b.filters >> 8) & 0xF));
    }
    if (previous == nullptr || previous->maxMipLevel != b.maxMipLevel)
        d->SetSamplerState(stage, gfx::SAMP_MAXMIPLEVEL, b.maxMipLevel);
    // The field is an index, so 3 means 6 samples; an index beyond the table falls back to 1, the
    // lowest value Direct3D accepts.
    if (previous == nullptr || previous->anisotropy != b.anisotropy)
        d->SetSamplerState(stage, gfx::SAMP_MAXANISOTROPY, dx9tables::MaxAnisotropyOf(b.anisotropy) != 0
                                                               ? dx9tables::MaxAnisotropyOf(b.anisotropy)
                                                               : 1);
    if (previous == nullptr || previous->lodBias != b.lodBias)
        d->SetSamplerState(stage, gfx::SAMP_MIPMAPLODBIAS, FloatBits(b.lodBias));
    if (previous == nullptr || previous->sRGB != b.sRGB)
        d->SetSamplerState(stage, gfx::SAMP_SRGBTEXTURE, b.sRGB);
}

// Gives back the reference SetTexture took. The caller must pass a stage below kStages, as it is
// not checked here.
void CDX9GraphicsDevice::UnbindStage(uint32_t stage) {
    Stage& s = m_stages[stage];
    if (s.texture == nullptr)
        return;
    Flush();
    m_d3dDevice->SetTexture(stage, nullptr);
    s.texture->Release();
    s.texture = nullptr;
    // Only the texture is cleared in the copy. The sampler fields stay because the device still
    // has those states, and the next SetTexture compares with them.
    s.copy.texture = nullptr;
    s.binding = nullptr;
}

// The stage keeps a counted reference to the texture, a copy of the binding for comparison and the
// caller's pointer. A null binding or one without a texture unbinds the stage.
void CDX9GraphicsDevice::SetTexture(uint32_t stage, const S_DX9_TEX_BINDING* binding) {
    if (stage >= kStages || m_d3dDevice == nullptr)
        return;
    Stage& s = m_stages[stage];
    if (binding == nullptr || binding->texture == nullptr) {
        UnbindStage(stage);
        return;
    }
    // Compared with the copy, not through the old pointer, so a binding the caller has edited in
    // place is still seen as changed.
    const bool samplerSame = binding->SamplerEquals(s.copy);
    if (binding->texture == s.texture && samplerSame) {
        // Nothing to send, but an equal binding may be a different object, so the pointer still
        // moves.
        s.binding = binding;
        return;
    }
    Flush();
    if (binding->texture != s.texture) {
        m_d3dDevice->SetTexture(stage, binding->texture);
        binding->texture->AddRef();
        if (s.texture != nullptr)
            s.texture->Release();
        s.texture = binding->texture;
    }
    if (!samplerSame)
        SendSampler(stage, *binding, &s.copy);
    // Must follow SendSampler, which reads the old copy to find what changed.
    s.copy = *binding;
    s.binding = binding;
}

// Any difference in stream, stride or offset counts as a change, and the slot holds a reference to
// its stream.
void CDX9GraphicsDevice::SetVertexStream(uint32_t stream, CDX9VertexStream* vertexStream, uint32_t stride,
                                         uint32_t offset) {
    if (stream >= kStreams)
        return;
    StreamBinding& s = m_streams[stream];
    if (s.stream == vertexStream && s.stride == stride && s.offset == offset)
        return;
    Flush();
    // The new reference is taken before the old one is dropped: the same stream may return with
    // another stride or offset, and releasing first could destroy it.
    if (vertexStream != nullptr)
        vertexStream->AddRef();
    if (s.stream != nullptr)
        s.stream->Release();
    // The slot's bit is cleared first and set again below only for a stream that needs software
    // processing; slot 2 uses bit value 4.
    m_softwareStreamMask = static_cast<uint16_t>(m_softwareStreamMask & ~(1u << stream));
    s.stream = vertexStream;
    s.stride = stride;
    s.offset = offset;
    if (vertexStream == nullptr)
        return;
    m_d3dDevice->SetStreamSource(stream, vertexStream->GetBuffer(), offset, stride);
    vertexStream->m_stride = static_cast<uint16_t>(stride);
    if (dx9stream::NeedsSoftware(vertexStream->GetFlags()))
        m_softwareStreamMask = static_cast<uint16_t>(m_softwareStreamMask | (1u << stream));
}

// Holds one reference to the bound stream; null drops it and clears the device's index buffer.
void CDX9GraphicsDevice::SetIndexStream(CDX9IndexStream* indexStream) {
    if (indexStream == m_boundIndexStream)
        return;
    Flush();
    if (indexStream != nullptr)
        indexStream->AddRef();
    if (m_boundIndexStream != nullptr)
        m_boundIndexStream->Release();
    m_boundIndexStream = indexStream;
    m_d3dDevice->SetIndices(indexStream != nullptr ? indexStream->GetBuffer() : nullptr);
}

// Besides the device's layout, the declaration kept here supplies the mask for
// UpdateSoftwareProcessing, and DrawIndexed draws nothing without one.
void CDX9GraphicsDevice::SetVertexDeclaration(CDX9VertexDeclaration* declaration) {
    if (declaration == m_boundDeclaration)
        return;
    Flush();
    if (declaration != nullptr)
        declaration->AddRef();
    if (m_boundDeclaration != nullptr)
        m_boundDeclaration->Release();
    m_boundDeclaration = declaration;
    m_d3dDevice->SetVertexDeclaration(declaration != nullptr ? declaration->GetD3DDeclaration() : nullptr);
}

// The member is cleared first and set only after the device accepts the shader. After a failure it
// stays null, so asking for the same shader again retries instead of being taken as unchanged.
void CDX9GraphicsDevice::SetVertexShader(CDX9HLVertexShader* shader) {
    if (shader == m_boundVertexShader || m_d3dDevice == nullptr)
        return;
    Flush();
    if (m_boundVertexShader != nullptr)
        m_boundVertexShader->Release();
    m_boundVertexShader = nullptr;
    if (gfx::Succeeded(m_d3dDevice->SetVertexShader(shader != nullptr ? shader->GetD3DShader() : nullptr)) &&
        shader != nullptr) {
        shader->AddRef();
        m_boundVertexShader = shader;
    }
}

// Works like SetVertexShader but hands back the device's result. D3D_OK also comes back when the
// shader is unchanged or there is no device, where no call was made.
gfx::HResult CDX9GraphicsDevice::SetPixelShader(CDX9HLPixelShader* shader) {
    if (shader == m_boundPixelShader || m_d3dDevice == nullptr)
        return gfx::D3D_OK;
    Flush();
    if (m_boundPixelShader != nullptr)
        m_boundPixelShader->Release();
    m_boundPixelShader = nullptr;
    const gfx::HResult result = m_d3dDevice->SetPixelShader(shader != nullptr ? shader->GetD3DShader() : nullptr);
    if (gfx::Succeeded(result) && shader != nullptr) {
        shader->AddRef();
        m_boundPixelShader = shader;
    }
    return result;
}

// Direct3D 9 allows switching between hardware and software vertex processing only on a device
// created with mixed processing, so other devices leave at once.
void CDX9GraphicsDevice::UpdateSoftwareProcessing() {
    if ((m_desc.behaviourFlags & gfx::CREATE_MIXED_VERTEXPROCESSING) == 0)
        return;
    const uint32_t declarationMask = m_boundDeclaration != nullptr ? m_boundDeclaration->GetSoftwareStreamMask() : 0;
    // Software is wanted when the two masks share a stream. Declaration mask 3 with stream mask 2
    // gives 2 and selects software; with stream mask 4 it gives 0 and stays in hardware. A 2-D
    // section always uses hardware.
    const uint8_t wanted = (m_in2D == 0 && (declarationMask & m_softwareStreamMask) != 0) ? 1 : 0;
    if (wanted != m_softwareProcessing) {
        m_d3dDevice->SetSoftwareVertexProcessing(wanted != 0);
        m_softwareProcessing = wanted;
    }
}

// Settles the state that was put off, then turns the index count into a primitive count and draws.
// Streams, indices and shaders must already be set.
void CDX9GraphicsDevice::DrawIndexed(uint32_t primitiveType, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t indexCount) {
    if (m_boundDeclaration == nullptr || m_d3dDevice == nullptr)
        return;
    if (m_targetsDirty != 0)
        ApplyRenderTargets();
    // Decided at the draw because it depends on declaration and streams together, which may be set
    // in any order.
    UpdateSoftwareProcessing();
    uint32_t primitives = 0;
    // Twelve indices make 6 lines, 11 strip segments, 4 triangles, or 10 triangles in a strip or
    // fan. Division drops leftover indices, and the guards stop the unsigned subtraction from
    // wrapping to a huge count.
    switch (primitiveType) {
    case 0: primitives = indexCount; break;
    case 1: primitives = indexCount / 2; break;
    case 2: primitives = indexCount >= 1 ? indexCount - 1 : 0; break;
    case 3: primitives = indexCount / 3; break;
    case 4:
    case 5: primitives = indexCount >= 2 ? indexCount - 2 : 0; break;
    default: return;
    }
    if (primitives == 0)
        return;
    // The zero is the base vertex, so indices are used as they stand in the buffer.
    m_d3dDevice->DrawIndexedPrimitive(static_cast<gfx::PrimitiveType>(dx9tables::PrimitiveTypeOf(primitiveType)), 0,
                                      minIndex, vertexCount, startIndex, primitives);
    ++m_drawCalls3D;
}

}  // namespace plume
