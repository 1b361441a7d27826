// The graphics device's 2-D sections and quad batch, and the performance overlay drawn through the
// debug console.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/system/CDX9System.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/gfx/CDebugTextConsole.h"

#include <cstring>

namespace plume {

namespace gfx = platform::gfx;

namespace {

// Collects textured, coloured quads in a pair of locked ring buffers and draws each batch with one
// device call. Begin2D switches the device to 2-D states, the quad methods reduce their input to
// four corners for QueueQuad, and FlushBatch unlocks, binds and draws what is queued. The texture
// mode and the fixed-function transform are only recorded when set and reach the device at a
// flush, so their setters first flush the quads queued under the old value. End2D flushes the rest
// and sends the 3-D states back. The overlay uses the same path between a save and a restore of
// the states it changes.
constexpr uint32_t kTriangleListType = 3 + 1;  // engine primitive index + 1
constexpr uint32_t kBatchFlushLimit = 1018;    // the last buffer index a batch may start a quad below
// A lock at this vertex or beyond goes back to the start of both buffers. Below it there is room
// for at least 16 quads: from vertex 956 they may start at 956, 960 and so on up to 1016.
constexpr uint32_t kRingRestart = 960;

struct TextureModeOps {
    uint32_t colourOp;
    uint32_t alphaOp;
};
// Indexed by texture modes 0 to 4. Mode 5 has no row because it draws with a pixel shader, so
// ApplyTextureMode must return before it reads the table.
constexpr TextureModeOps kTextureModes[5] = {
    {gfx::TOP_DISABLE, gfx::TOP_DISABLE},
    {gfx::TOP_MODULATE, gfx::TOP_DISABLE},
    {gfx::TOP_MODULATE2X, gfx::TOP_DISABLE},
    {gfx::TOP_MODULATE, gfx::TOP_MODULATE},
    {gfx::TOP_MODULATE2X, gfx::TOP_MODULATE2X},
};

}  // namespace

// Opens a 2-D section, and fails when there is no valid render target or device, or when a section
// is already open: sections do not nest. The cache keeps the caller's 3-D values while other
// values go to the device, which is how End2D knows what to put back.
bool CDX9GraphicsDevice::Begin2D() {
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    if (!top.valid || m_in2D != 0 || m_d3dDevice == nullptr)
        return false;
    Flush();
    m_in2D = 1;
    m_batchBuffersUnbound = 1;
    // Position 0 makes the first lock of the section a discarding one, so the section starts with
    // fresh buffers.
    m_batchVertexPos = 0;
    m_batchIndexPos = 0;
    if (m_boundPixelShader != nullptr)
        SetPixelShader(nullptr);
    m_mode5ShaderSet = nullptr;
    // The m_sent values tell what the device has, the cache what the caller asked for. The restore
    // flag is set even when nothing had to be sent, because End2D compares the two again.
    if (top.depth != nullptr) {
        if (m_cache.depthTest != 0) {
            if (m_sentDepthTest != 0) {
                SendRenderState(gfx::RS_ZENABLE, 0);
                m_sentDepthTest = 0;
            }
            m_restoreDepthTest = 1;
        }
        if (m_cache.depthWrite != 0) {
            if (m_sentDepthWrite != 0) {
                SendRenderState(gfx::RS_ZWRITEENABLE, 0);
                m_sentDepthWrite = 0;
            }
            m_restoreDepthWrite = 1;
        }
    }
    // Sent past the cache, which still holds the 3-D cull mode for End2D.
    if (m_cache.cull != gfx::CULL_NONE)
        SendRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    // Both operations of stage 0 take the texture and the vertex colour as arguments; the texture
    // mode later chooses only how they are combined.
    m_d3dDevice->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    m_d3dDevice->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    m_d3dDevice->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    m_d3dDevice->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    SetVertexShader(m_2DVertexShader);
    // With a shader the declaration is known now. Without one the choice depends on the viewport,
    // so it waits for the first flush.
    if (m_2DVertexShader != nullptr)
        m_d3dDevice->SetVertexDeclaration(m_declUntransformed);
    else
        m_2DTransformPending = 1;
    // Only a device created with mixed vertex processing can switch between software and hardware
    // at run time; the batch is drawn in hardware.
    if ((m_desc.behaviourFlags & gfx::CREATE_MIXED_VERTEXPROCESSING) != 0 && m_softwareProcessing != 0) {
        m_d3dDevice->SetSoftwareVertexProcessing(false);
        m_softwareProcessing = 0;
    }
    return true;
}

// Closes the section and does nothing when none is open. Shaders bound before Begin2D are not
// brought back: both end up null, so 3-D drawing that needs shaders must set them again.
void CDX9GraphicsDevice::End2D() {
    if (m_in2D == 0)
        return;
    // This has to come first: the queued quads must be drawn while the 2-D states, buffers and
    // declaration are still on the device.
    Flush();
    const CDX9RenderTargetStack::Record top = m_targetStack.Top();
    const bool hasDepth = top.valid && top.depth != nullptr;
    if (m_restoreDepthTest != 0) {
        m_restoreDepthTest = 0;
        // The cached value is sent only when the current target has a depth surface and the device
        // has a different value.
        if (hasDepth && m_sentDepthTest != m_cache.depthTest) {
            SendRenderState(gfx::RS_ZENABLE, m_cache.depthTest);
            m_sentDepthTest = m_cache.depthTest;
        }
    }
    if (m_restoreDepthWrite != 0) {
        m_restoreDepthWrite = 0;
        if (hasDepth && m_sentDepthWrite != m_cache.depthWrite) {
            SendRenderState(gfx::RS_ZWRITEENABLE, m_cache.depthWrite);
            m_sentDepthWrite = m_cache.depthWrite;
        }
    }
    if (m_cache.cull != gfx::CULL_NONE)
        SendRenderState(gfx::RS_CULLMODE, m_cache.cull);
    // The batch put its own declaration, vertex buffer and index buffer straight on the device,
    // leaving the members that record the 3-D bindings alone. Those members are sent again here,
    // with null and zeros where nothing was bound.
    m_d3dDevice->SetVertexDeclaration(m_boundDeclaration != nullptr ? m_boundDeclaration->GetD3DDeclaration() : nullptr);
    const StreamBinding& s0 = m_streams[0];
    gfx::IVertexBuffer* buffer = s0.stream != nullptr ? s0.stream->GetBuffer() : nullptr;
    m_d3dDevice->SetStreamSource(0, buffer, buffer != nullptr ? s0.offset : 0, buffer != nullptr ? s0.stride : 0);
    m_d3dDevice->SetIndices(m_boundIndexStream != nullptr ? m_boundIndexStream->GetBuffer() : nullptr);
    m_in2D = 0;
    SetVertexShader(nullptr);
    SetPixelShader(nullptr);
}

// Records the mode for the next flush and binds the shader at once. Modes 0 to 4 are
// fixed-function, 5 uses the shader, and larger values are ignored.
void CDX9GraphicsDevice::SetTextureMode(uint32_t mode, CDX9HLPixelShader* shader) {
    if (mode > 5)
        return;
    if (mode != m_textureMode) {
        // ApplyTextureMode reads m_textureMode while a batch is drawn, so quads already queued
        // must go out before it changes.
        Flush();
        m_textureMode = mode;
    }
    if (shader != m_mode5Shader) {
        if (m_textureMode == 5)
            Flush();
        // The new shader gets its reference before the old one loses its own, and either may be
        // null.
        if (shader != nullptr)
            shader->AddRef();
        if (m_mode5Shader != nullptr)
            m_mode5Shader->Release();
        m_mode5Shader = shader;
    }
    SetPixelShader(shader);
}

// Brings the device in line with the recorded mode, called by FlushBatch just before the draw. The
// batch still counts as queued at this point, so a setter that flushes would enter FlushBatch
// again; the device is therefore called directly and m_boundPixelShader and its reference are kept
// up by hand.
void CDX9GraphicsDevice::ApplyTextureMode() {
    if (m_textureMode == 5) {
        if (m_mode5Shader != m_mode5ShaderSet && m_mode5Shader == m_boundPixelShader) {
            m_mode5ShaderSet = m_mode5Shader;  // SetTextureMode bound it already
        } else if (m_mode5Shader != m_mode5ShaderSet) {
            // The batch is being drawn: bind without the flush that SetPixelShader would start.
            if (m_boundPixelShader != nullptr)
                m_boundPixelShader->Release();
            m_boundPixelShader = nullptr;
            if (gfx::Succeeded(m_d3dDevice->SetPixelShader(m_mode5Shader != nullptr ? m_mode5Shader->GetD3DShader() : nullptr)) &&
                m_mode5Shader != nullptr) {
                m_mode5Shader->AddRef();
                m_boundPixelShader = m_mode5Shader;
            }
            m_mode5ShaderSet = m_mode5Shader;
        }
        return;
    }
    // On leaving mode 5 its shader must come off, since a bound pixel shader replaces the texture
    // stage operations. A different shader bound in the meantime is left in place.
    if (m_mode5ShaderSet != nullptr) {
        if (m_boundPixelShader == m_mode5ShaderSet) {
            m_boundPixelShader->Release();
            m_boundPixelShader = nullptr;
            m_d3dDevice->SetPixelShader(nullptr);
        }
        m_mode5ShaderSet = nullptr;
    }
    const TextureModeOps& ops = kTextureModes[m_textureMode];
    if (m_sentColourOp != ops.colourOp) {
        m_d3dDevice->SetTextureStageState(0, gfx::TSS_COLOROP, ops.colourOp);
        m_sentColourOp = ops.colourOp;
    }
    if (m_sentAlphaOp != ops.alphaOp) {
        m_d3dDevice->SetTextureStageState(0, gfx::TSS_ALPHAOP, ops.alphaOp);
        m_sentAlphaOp = ops.alphaOp;
    }
}

// Sets the vertex shader for 2-D drawing and keeps a reference to it; null selects the
// fixed-function path. Inside a section the change is bound at once, otherwise Begin2D binds it.
void CDX9GraphicsDevice::Set2DVertexShader(CDX9HLVertexShader* shader) {
    if (shader == m_2DVertexShader)
        return;
    Flush();
    if (shader != nullptr)
        shader->AddRef();
    if (m_2DVertexShader != nullptr)
        m_2DVertexShader->Release();
    m_2DVertexShader = shader;
    if (m_in2D != 0 && shader != nullptr) {
        SetVertexShader(shader);
        m_d3dDevice->SetVertexDeclaration(m_declUntransformed);
    } else {
        if (m_in2D != 0)
            SetVertexShader(nullptr);
        m_2DTransformPending = 1;
    }
}

// Chooses how quad positions reach the screen. A 2-D shader does its own transform. With the
// viewport at 0,0 the pixel positions can go through as pretransformed vertices. Those ignore the
// viewport's origin, so for a viewport placed elsewhere the positions go through a world matrix
// instead.
void CDX9GraphicsDevice::Apply2DTransform() {
    m_2DTransformPending = 0;
    if (m_2DVertexShader != nullptr) {
        m_d3dDevice->SetVertexDeclaration(m_declUntransformed);
        return;
    }
    CDX9Surface* surface = m_currentSurface;
    if (surface == nullptr || (surface->ViewportX() == 0 && surface->ViewportY() == 0)) {
        m_d3dDevice->SetVertexDeclaration(m_declPretransformed);
        return;
    }
    m_d3dDevice->SetVertexDeclaration(m_declUntransformed);
    const gfx::Matrix identity;
    m_d3dDevice->SetTransform(gfx::TS_VIEW, &identity);
    m_d3dDevice->SetTransform(gfx::TS_PROJECTION, &identity);
    // A size of zero becomes 1 to keep the divisions below valid.
    const float w = surface->ViewportWidth() > 0 ? static_cast<float>(surface->ViewportWidth()) : 1.0f;
    const float h = surface->ViewportHeight() > 0 ? static_cast<float>(surface->ViewportHeight()) : 1.0f;
    gfx::Matrix world;
    // Maps pixels counted from the viewport's top-left to clip space, with y turned upwards. In a
    // 200 by 100 viewport, x 50 gives 50 * 2 / 200 - 1 = -0.5 and y 25 gives 25 * -2 / 100 + 1 =
    // 0.5.
    world.m[0][0] = 2.0f / w;
    world.m[1][1] = -2.0f / h;
    world.m[3][0] = -1.0f;
    world.m[3][1] = 1.0f;
    m_d3dDevice->SetTransform(gfx::TS_WORLD, &world);
    SendRenderState(gfx::RS_VERTEXBLEND, 0);
    // With lighting off, the vertex colour is used as it stands.
    SendRenderState(gfx::RS_LIGHTING, 0);
    SendRenderState(gfx::RS_COLORVERTEX, 1);
}

// Makes both buffers writable from the current ring positions, and returns at once while they are
// still locked. Either both locks are held afterwards or neither.
bool CDX9GraphicsDevice::LockBatch() {
    if (m_lockedVertices != nullptr)
        return true;
    if (m_batchVertexBuffer == nullptr || m_batchIndexBuffer == nullptr)
        return false;
    void* vertices = nullptr;
    void* indices = nullptr;
    gfx::HResult vertexResult;
    gfx::HResult indexResult;
    // Discarding gives fresh memory, so the processor need not wait for draws that still read the
    // old contents. The other branch promises not to touch vertices already drawn, which holds
    // because it locks only from the current position onwards.
    if (m_batchVertexPos == 0 || m_batchVertexPos >= kRingRestart) {
        m_batchVertexPos = 0;
        m_batchIndexPos = 0;
        vertexResult = m_batchVertexBuffer->Lock(0, kBatchVertices * kVertexSize, &vertices, gfx::LOCK_DISCARD);
        indexResult = gfx::Succeeded(vertexResult)
                          ? m_batchIndexBuffer->Lock(0, kBatchIndices * 2, &indices, gfx::LOCK_DISCARD)
                          : gfx::E_FAIL;
    } else {
        vertexResult = m_batchVertexBuffer->Lock(m_batchVertexPos * kVertexSize,
                                                 (kBatchVertices - m_batchVertexPos) * kVertexSize, &vertices,
                                                 gfx::LOCK_NOOVERWRITE);
        indexResult = gfx::Succeeded(vertexResult)
                          ? m_batchIndexBuffer->Lock(m_batchIndexPos * 2, (kBatchIndices - m_batchIndexPos) * 2, &indices,
                                                     gfx::LOCK_NOOVERWRITE)
                          : gfx::E_FAIL;
    }
    if (gfx::Failed(vertexResult) || gfx::Failed(indexResult)) {
        if (gfx::Succeeded(vertexResult))
            m_batchVertexBuffer->Unlock();
        return false;
    }
    m_lockedVertices = static_cast<uint8_t*>(vertices);
    m_lockedIndices = static_cast<uint16_t*>(indices);
    return true;
}

// Adds one quad, with corners in the order top-left, top-right, bottom-left, bottom-right. The
// quad is dropped outside a section or when the buffers cannot be locked.
void CDX9GraphicsDevice::QueueQuad(const float x[4], const float y[4], const float u[4], const float v[4],
                                   const uint32_t colours[4], float z) {
    if (m_in2D == 0)
        return;
    // A quad may start at vertex 1016 and fill 1016 to 1019; at 1020 the batch is drawn first, and
    // the next lock starts again at 0.
    if (m_batchVertexPos + m_batchVertices > kBatchFlushLimit || m_batchType != kTriangleListType) {
        Flush();
        m_batchType = kTriangleListType;
    }
    // The index ring holds 1.5 indices per vertex; a quad that would not fit starts the rings afresh.
    if (m_batchIndexPos + m_batchIndices + 6 > kBatchIndices)
        Flush();
    if (!LockBatch())
        return;
    // Each field is stored straight into the locked buffer: building a vertex on the stack and copying
    // it makes the loads wait for the narrower stores before them.
    constexpr float kRhw = 1.0f;
    for (uint32_t i = 0; i < 4; ++i) {
        // The locked pointer already stands at the start of the batch, so only the quads queued
        // since then count in the offset.
        uint8_t* out = m_lockedVertices + (m_batchVertices + i) * kVertexSize;
        // Direct3D 9 has pixel centres at whole coordinates. Moved by half a pixel, a quad from 0
        // to 16 spans -0.5 to 15.5 and covers pixels 0 to 15 exactly.
        const float px = x[i] - 0.5f;
        const float py = y[i] - 0.5f;
        const uint32_t colour = dx9tables::ToD3DColour(colours[i]);
        std::memcpy(out + 0, &px, 4);
        std::memcpy(out + 4, &py, 4);
        std::memcpy(out + 8, &z, 4);
        std::memcpy(out + 12, &kRhw, 4);
        std::memcpy(out + 16, &colour, 4);
        std::memcpy(out + 20, &u[i], 4);
        std::memcpy(out + 24, &v[i], 4);
    }
    // Index values count from the start of the vertex buffer, because the draw uses base vertex 0.
    // For the second quad of a batch that began at vertex 8, b is 12 and the triangles are 12, 14,
    // 15 and 12, 15, 13.
    const auto b = static_cast<uint16_t>(m_batchVertexPos + m_batchVertices);
    const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3),
                              b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 1)};
    std::memcpy(m_lockedIndices + m_batchIndices, quad, sizeof(quad));
    m_batchVertices += 4;
    m_batchIndices += 6;
    m_batchPrimitives += 2;
}

// Spreads the two opposite corners over four: a rectangle of 10, 20, 30, 40 gives x 10, 30, 10, 30
// and y 20, 20, 40, 40.
void CDX9GraphicsDevice::DrawQuad2D(const float rect[4], const float uv[4], uint32_t colour, float z) {
    const float x[4] = {rect[0], rect[2], rect[0], rect[2]};
    const float y[4] = {rect[1], rect[1], rect[3], rect[3]};
    const float u[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float v[4] = {uv[1], uv[1], uv[3], uv[3]};
    const uint32_t colours[4] = {colour, colour, colour, colour};
    QueueQuad(x, y, u, v, colours, z);
}

void CDX9GraphicsDevice::DrawQuad2DInt(const int32_t rect[4], const float uv[4], uint32_t colour, float z) {
    const float r[4] = {static_cast<float>(rect[0]), static_cast<float>(rect[1]), static_cast<float>(rect[2]),
                        static_cast<float>(rect[3])};
    DrawQuad2D(r, uv, colour, z);
}

// Takes x, y pairs and one colour for each corner, in QueueQuad's order. Corners given in order
// around the outline would make the two triangles overlap instead of filling the shape.
void CDX9GraphicsDevice::DrawQuad2DCorners(const float positions[8], const float uvs[8], const uint32_t colours[4],
                                           float z) {
    const float x[4] = {positions[0], positions[2], positions[4], positions[6]};
    const float y[4] = {positions[1], positions[3], positions[5], positions[7]};
    const float u[4] = {uvs[0], uvs[2], uvs[4], uvs[6]};
    const float v[4] = {uvs[1], uvs[3], uvs[5], uvs[7]};
    QueueQuad(x, y, u, v, colours, z);
}

// Draws the queued quads and returns the number of vertices, not quads: three quads give 12. With
// nothing queued or locked it returns 0 and leaves pending changes for a later flush.
uint32_t CDX9GraphicsDevice::FlushBatch() {
    if (m_batchPrimitives == 0 || m_lockedVertices == nullptr)
        return 0;
    if (m_targetsDirty != 0)
        ApplyRenderTargets();
    ApplyTextureMode();
    // Direct3D needs the buffers unlocked before it draws from them.
    m_batchVertexBuffer->Unlock();
    m_batchIndexBuffer->Unlock();
    m_lockedVertices = nullptr;
    m_lockedIndices = nullptr;
    if (m_2DTransformPending != 0)
        Apply2DTransform();
    // The buffers are bound at the first flush of a section, so a section without quads never
    // binds them.
    if (m_batchBuffersUnbound != 0) {
        m_d3dDevice->SetIndices(m_batchIndexBuffer);
        m_d3dDevice->SetStreamSource(0, m_batchVertexBuffer, 0, kVertexSize);
        m_batchBuffersUnbound = 0;
    }
    const uint32_t drawn = m_batchVertices;
    m_d3dDevice->DrawIndexedPrimitive(gfx::PT_TRIANGLELIST, 0, m_batchVertexPos, m_batchVertices, m_batchIndexPos,
                                      m_batchPrimitives);
    // Moving past the drawn range lets the next lock append behind it without disturbing data the
    // draw may still read.
    m_batchIndexPos += m_batchIndices;
    m_batchVertexPos += m_batchVertices;
    ++m_drawCalls2D;
    m_batchVertices = 0;
    m_batchIndices = 0;
    m_batchPrimitives = 0;
    return drawn;
}

// Performance overlay.

void CDX9GraphicsDevice::OverlayEndSceneCallback(CDX9GraphicsDevice* device) { device->DrawDebugOverlay(); }

// A null console turns the overlay off. The console is not referenced, so it must stay alive until
// another one or null is set. Mode 0 prints only the title line, 1 and above add the figures.
void CDX9GraphicsDevice::SetDebugOverlay(CDebugTextConsole* console, uint32_t mode) {
    m_console = console;
    m_overlayMode = mode;
    m_endSceneCallback = console != nullptr ? &CDX9GraphicsDevice::OverlayEndSceneCallback : nullptr;
}

void CDX9GraphicsDevice::DrawDebugOverlay() {
    const int64_t now = GetPerformanceCounter();
    int64_t frame = now - m_lastOverlayCounter;
    m_lastOverlayCounter = now;
    int64_t wait = m_presentWait;
    // Keeps the divisions below valid when the counter has not moved on.
    if (frame <= 0) {
        frame = 1;
        wait = 0;
    }

    // Save and take over the states the overlay needs.
    CDX9HLVertexShader* saved2DShader = m_2DVertexShader;
    if (saved2DShader != nullptr)
        saved2DShader->AddRef();
    // A copy is needed because the setters write their new values into the cache.
    const StateCache saved = m_cache;
    const uint32_t savedMode = m_textureMode;
    CDX9HLPixelShader* savedMode5 = m_mode5Shader;
    if (savedMode5 != nullptr)
        savedMode5->AddRef();

    Set2DVertexShader(nullptr);
    SetStencilEnable(false);
    SetAlphaTestEnable(true);
    SetAlphaTest(4, 100);
    SetAlphaBlendEnable(true);
    SetBlendState(DX9_BLEND_ALPHA);
    SetColourWriteMask(0, true, true);
    SetScissorTest(false);
    SetDepthBiasEnable(false);

    // When no section can be opened the text is left out, but the states are still put back.
    if (m_console != nullptr && Begin2D()) {
        SetTextureMode(4, nullptr);
        SetPixelShader(nullptr);
        CDebugTextConsole& c = *m_console;
        const char* space = m_config.colourSpace == 1 ? "sRGB" : "Linear";
        c.SetColour(0xAF2FAF2F).Print("-- PLUME For DX9[");
        c.SetColour(0xAF5FAFAF).Printf("R%s", "2.3.3");
        c.SetColour(0xAF2FAF2F).Print(":");
        c.SetColour(0xAF5FAFAF).Printf("%s", "RTL");
        c.SetColour(0xAF2FAF2F).Print("] CS[");
        c.SetColour(0xAF5FAFAF).Printf("%s", space);
        c.SetColour(0xAF2FAF2F).PrintLine("] --");
        if (m_overlayMode >= 1) {
            // Times are in counter ticks. At 10,000,000 ticks a second, a frame of 200,000 with a
            // wait of 150,000 prints 50.00 and, in brackets, 200.00 for the rate without the wait.
            const int64_t busy = frame - wait > 0 ? frame - wait : 1;
            const double frequency = static_cast<double>(CDX9System::GetInstance()->GetCounterFrequency());
            c.SetColour(0xAFFFFFFF);
            c.Printf("PU CLCK %6d(%6d)\n", static_cast<int>(frame - wait), static_cast<int>(frame));
            c.Printf("V  WAIT %6d\n", static_cast<int>(wait));
            c.Printf("FPS     %2.2f(%4.2f)\n", frequency / static_cast<double>(frame), frequency / static_cast<double>(busy));
            c.Printf("DRAW CALL 2D[%u] 3D[%u]\n", m_lastDrawCalls2D, m_lastDrawCalls3D);
        }
        // Draws the text that is still queued, which must happen before the saved states return.
        End2D();
    }

    SetStencilEnable(saved.stencilEnable != 0);
    SetAlphaTestEnable(saved.alphaTestEnable != 0);
    SetAlphaTest(saved.alphaFunc, saved.alphaRef);
    SetAlphaBlendEnable(saved.alphaBlendEnable != 0);
    SetBlendState(saved.blendWord);
    SetColourWriteMask(0, (saved.colourWrite[0] & 1) != 0, (saved.colourWrite[0] & 2) != 0);
    SetScissorTest(saved.scissorTest != 0);
    SetDepthBiasEnable(saved.depthBiasEnable != 0);
    Set2DVertexShader(saved2DShader);
    if (saved2DShader != nullptr)
        saved2DShader->Release();
    // Besides the mode, this binds the saved shader as the current pixel shader.
    SetTextureMode(savedMode, savedMode5);
    if (savedMode5 != nullptr)
        savedMode5->Release();
}

}  // namespace plume
