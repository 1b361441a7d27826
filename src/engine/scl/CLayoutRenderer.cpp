/*
 * Draws the records of a display list master as textured quads through the layout shader, and
 * notes which target pixels a frame drew and which it left opaque. Initialize comes first, and
 * UpdateView must follow a size change before the next Render. Text requests queue up under a
 * glyph cache lock; Render then uploads pending geometry, runs jobs for a new frame, draws the
 * queued texts into their targets and walks the records in order through DrawRecord and DrawQuad.
 * The quad being worked on lies in m_quad, with m_quadKnown telling whether it holds, and both are
 * shared by drawing, DescribeFrame and FindChangedPixels, so these must not overlap in time.
 */
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/SclMath.h"

#include "engine/font/CFontsetCacheMapper.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/CFontRenderer.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/TextStyle.h"
#include "engine/shader/CShaderStateManager.h"
#include "engine/system/EngineObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plume::scl {
namespace {

// About 1 / 2.2. Raising to this power brightens values between the ends and leaves 0 and 1 alone:
// 0.5 becomes about 0.73.
constexpr float kGamma = 0.454545f;
constexpr uint32_t kTriangleStrip = 4;
// Marks a layer whose texture has no place in the texture table. Lookups answer with a negative
// number in that case, which is turned into this value before it is stored in 16 bits.
constexpr uint16_t kNoSlot = 0xFFFF;

// The eight outline offsets and their scales: the four neighbours at full distance, the diagonals at half.
constexpr float kOutlineOffsets[8][3] = {{-1, 0, 1.0f},  {1, 0, 1.0f},   {0, 1, 1.0f},  {0, -1, 1.0f},
                                         {-1, 1, 0.5f},  {-1, -1, 0.5f}, {1, 1, 0.5f},  {1, -1, 0.5f}};

float Length3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A quad's corner positions (and so the pixels it covers) are worked out in floats: an edge this close to
// where a pixel's coverage changes is taken to cover it.
constexpr float kEdgeSlack = 1.0f / 64.0f;

// Keeps the quad a drawing data builds.
class CQuadCapture final : public IQuadSink {
public:
    // Binds to the caller's array and does not own it, so the array must outlive the capture. The
    // renderer passes m_quad, which is therefore overwritten by the next BuildVertices.
    explicit CQuadCapture(S_LAYOUT_VERTEX (&quad)[4]) : m_quad(quad) {}
    // Answers true so that the drawing data carries on. If it adds more than one quad, the last
    // one stays; the four extra numbers are not kept.
    bool AddQuad(const S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&)[4]) override {
        // vertices is a reference to an array, not a pointer, so sizeof gives all four vertices (4
        // * 40 = 160 bytes).
        std::memcpy(m_quad, vertices, sizeof(vertices));
        return true;
    }

private:
    S_LAYOUT_VERTEX (&m_quad)[4];
};

// The edge between two pixels nearest to a position: positions are pixel centres on whole numbers, so
// the edges lie halfway between.
int32_t NearestPixelEdge(float x) { return static_cast<int32_t>(std::lround(x + 0.5f)); }

// A description of one layer per texture-table index.
S_SHADER_TEXTURE_LAYERS OneLayer(int32_t slot) {
    S_SHADER_TEXTURE_LAYERS layers{};
    layers.entryCount = layers.layerCount = 1;
    layers.indexLayer = -1;
    // A negative slot must not be cut to 16 bits as it stands; it becomes the no-texture mark.
    layers.entries[0].slot = slot >= 0 ? static_cast<uint16_t>(slot) : kNoSlot;
    return layers;
}

}  // namespace

// Null without an allocator. The object keeps the allocator it was made with, because Destroy
// hands its memory back there.
CLayoutRenderer* CLayoutRenderer::Create(IMemoryAllocator* allocator) {
    if (allocator == nullptr)
        return nullptr;
    return NewEngineObject<CLayoutRenderer>(allocator, USAGE_TAG_LAYOUT, allocator);
}

CLayoutRenderer::CLayoutRenderer(IMemoryAllocator* allocator) : m_allocator(allocator) {
    m_requests.SetAllocator(allocator);
}

CLayoutRenderer::~CLayoutRenderer() { ResetFields(); }

void CLayoutRenderer::Destroy() { DestroyInto(m_allocator, this); }

// Drops waiting jobs, queued requests and the font renderer reference, then sets fixed defaults.
// The device, shader and view context pointers are left alone; Initialize sets them anew.
void CLayoutRenderer::ResetFields() {
    m_jobs.DeleteWaitingJobs();
    m_requests.Release();
    SafeRelease(m_fontRenderer);
    m_hasFontRenderer = 0;
    m_mode = kModeScreen;
    m_width = 640;
    m_height = 480;
    m_viewDirty = 1;
    m_id = -1;
    // Render starts only from idle, so this value is what lets the next Render in.
    m_renderState.store(kIdle);
}

// False when the request queue or the job lists cannot be set up; the pointers and sizes are
// already stored by then, but the camera is not ready. On success the matrices are built for the
// given mode and size.
bool CLayoutRenderer::Initialize(CDX9GraphicsDevice* device, CLayoutShader* layoutShader,
                                 S_SHADER_VIEW_CONTEXT* viewContext, CDX9VertexDeclaration* vertexDeclaration,
                                 uint32_t width, uint32_t height, uint32_t mode, uint32_t options, int32_t id) {
    m_shader = layoutShader;
    m_declaration = vertexDeclaration;
    m_device = device;
    m_viewContext = viewContext;
    if (m_viewContext != nullptr) {
        // The context holds a bare pointer to this renderer's camera. Several renderers may share
        // one context, so the last one initialized wins here and Render sets the pointer again
        // before it draws.
        m_viewContext->camera = &m_camera;
        if (m_shader != nullptr)
            m_shader->StateManager()->SetViewContext(m_viewContext);
    }
    m_width = width;
    m_height = height;
    m_mode = mode;
    m_options = options;
    m_id = id;
    m_requests.SetAllocator(m_allocator);
    // Room for all requests is taken up front: AddDrawTextRequest refuses to go beyond
    // kRequestCapacity and does not look at the result of its Push.
    if (!m_requests.Reserve(kRequestCapacity) || !m_jobs.Initialize(m_allocator))
        return false;
    m_glyphCacheLocked = 0;

    const float eye[3] = {0, 0, 100}, lookAt[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    const float aspect = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // 0.7853982 is 45 degrees in radians. For the screen and perspective modes these values hold
    // only until the UpdateView below, which replaces eye, look-at point, field of view and
    // planes.
    m_camera.Setup(eye, lookAt, up, 0.0f, 0.7853982f, 0.0001f, 100000.0f, aspect, 1.0f);
    // UpdateView does not touch this flag, and UpdateTracker takes its branch from it, so it has
    // to be right before either runs.
    m_camera.SetOrthographic(mode == kModeScreen);
    m_camera.UpdateMatrices(false, false);
    m_tracker.camera = &m_camera;
    for (int i = 0; i < 3; ++i)
        m_tracker.eyeToLookAt[i] = m_camera.eye[i] - m_camera.lookAt[i];
    m_tracker.orthographic = m_camera.IsOrthographic() ? 1 : 0;
    m_tracker.copy = m_camera;
    m_tracker.width = width;
    m_tracker.height = height;
    // UpdateView returns at once while the flag is 0. Without this a second Initialize could keep
    // the matrices of the old size or mode.
    m_viewDirty = 1;
    UpdateView();
    return true;
}

void CLayoutRenderer::SetFontRenderer(prvt::CFontRenderer* fontRenderer) {
    // The new reference is taken before the old one is dropped: when the same font renderer is set
    // again, the release cannot be the one that destroys it.
    SafeAddRef(fontRenderer);
    SafeRelease(m_fontRenderer);
    m_fontRenderer = fontRenderer;
    m_hasFontRenderer = fontRenderer != nullptr ? 1 : 0;
}

// Stores the size and marks the view as out of date, but rebuilds no matrix. Render does not call
// UpdateView itself, so it has to be called between this and the next frame.
void CLayoutRenderer::SetTargetSize(uint32_t width, uint32_t height) {
    m_width = width;
    m_height = height;
    m_camera.SetAspect(height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    m_tracker.width = width;
    m_tracker.height = height;
    m_viewDirty = 1;
}

// Rebuilds the camera for the current size when it is marked dirty. Screen mode gives an
// orthographic view of one unit per pixel, perspective mode an eye placed by the target's height;
// in another mode the camera stays as it was.
void CLayoutRenderer::UpdateView() {
    if (m_viewDirty == 0)
        return;
    m_viewDirty = 0;
    const auto width = static_cast<float>(m_width);
    const auto height = static_cast<float>(m_height);
    if (m_mode == kModeScreen) {
        const float eye[3] = {0, 0, 1000}, lookAt[3] = {0, 0, 999.5f};
        m_camera.SetEye(eye);
        m_camera.SetLookAt(lookAt);
        // The look-at point is 0.5 in front of the eye. At that distance a field of view of 2 *
        // atan(height) spans 2 * 0.5 * height, so a 480-pixel target spans 480 units.
        m_camera.SetFieldOfView(2.0f * std::atan(height));
        m_camera.SetNearFar(0.001f, 10000.0f);
        m_camera.UpdateMatrices(false, false);
        // The tracker copies the camera here, before the projection is replaced and shifted below.
        // Its copy therefore holds the matrices as UpdateMatrices left them.
        UpdateTracker();
        // One unit per pixel, moved by half a pixel left and up so that pixel centres fall on texel centres.
        BuildOrthographicMatrixRH(m_camera.projection, width, height, m_camera.nearPlane, m_camera.farPlane,
                                  CCamera::PROJECTION_FLAGS, m_camera.zoom);
        // Clip space is 2 wide, so 1 / width is half a pixel: at 640 pixels, 0.0015625 out of
        // 0.003125 per pixel. Clip y points up, hence the opposite sign below. A zero size is
        // skipped to avoid the division.
        if (m_width != 0)
            m_camera.projection[12] -= 1.0f / width;
        if (m_height != 0)
            m_camera.projection[13] += 1.0f / height;
        // The projection was changed by hand after UpdateMatrices, so the product must be made
        // again. ToTarget reads this matrix, and its pixel positions would otherwise miss the
        // half-pixel shift.
        MultiplyMatrix(m_camera.viewProjection, m_camera.view, m_camera.projection);
    } else if (m_mode == kModePerspective) {
        const float aspect = m_height != 0 ? width / height : 1.0f;
        // Half the height over the tangent of half the 45-degree view. A 640 by 480 target gives
        // 240 / 0.4142, about 579. On a target taller than wide the half angle shrinks with the
        // aspect: 480 by 640 gives 320 / tan(16.875 degrees), about 1055, so the eye moves further
        // back.
        const float distance = aspect >= 1.0f ? (height / 2.0f) / std::tan(kPi / 8.0f)
                                              : (height / 2.0f) / std::tan(aspect * kPi / 8.0f);
        const float eye[3] = {0, 0, distance}, lookAt[3] = {0, 0, 0};
        m_camera.SetEye(eye);
        m_camera.SetLookAt(lookAt);
        m_camera.SetFieldOfView(kPi / 4.0f);
        m_camera.SetNearFar(0.0001f, 1000000.0f);
        m_camera.UpdateMatrices(false, false);
        UpdateTracker();
    }
}

// Follows how far the camera has zoomed. Orthographic cameras simply hand over their zoom and make
// the next perspective update start afresh. Perspective cameras start at 1 and multiply in each
// change of the eye's distance: going from 100 to 150 gives 1.5, then on to 75 gives 0.75.
void CLayoutRenderer::UpdateTracker() {
    if (m_camera.IsOrthographic()) {
        m_tracker.zoomRatio = m_camera.zoom;
        m_tracker.firstUpdate = 1;
    } else {
        float now[4] = {m_camera.eye[0] - m_camera.lookAt[0], m_camera.eye[1] - m_camera.lookAt[1],
                        m_camera.eye[2] - m_camera.lookAt[2], 0.0f};
        if (m_tracker.firstUpdate != 0) {
            m_tracker.zoomRatio = 1.0f;
            m_tracker.firstUpdate = 0;
        } else {
            const float before = Length3(m_tracker.eyeToLookAt);
            // With eye and look-at point in one place there is no distance to divide by, and the
            // ratio stays as it was.
            if (before > 0.0f)
                m_tracker.zoomRatio *= Length3(now) / before;
        }
        // Copies four floats, the last one 0, so the tracker's vector must have room for four
        // although its length uses three.
        std::memcpy(m_tracker.eyeToLookAt, now, sizeof(now));
    }
    m_tracker.orthographic = m_camera.IsOrthographic() ? 1 : 0;
    m_tracker.copy = m_camera;
}

// Queues a text to be drawn into its targets by the next Render. Later means the same request may
// be tried again, refused means it will not do in its present form. The queue holds pointers to
// the element and the commands, which must stay alive until DrawTextRequests has used them.
prvt::E_DRAW_TEXT_ANSWER CLayoutRenderer::AddDrawTextRequest(const prvt::S_DRAW_TEXT_REQUEST& request) {
    // The queue is emptied by DrawTextRequests, so a full one is a matter of waiting.
    if (m_requests.GetCount() >= kRequestCapacity)
        return prvt::DRAW_TEXT_LATER;
    const S_TEXT_ELEMENT* element = request.element;
    if (element == nullptr || element->text == nullptr || request.commands == nullptr ||
        request.targets[0] == nullptr || request.targets[1] == nullptr)
        return prvt::DRAW_TEXT_REFUSED;
    // Outlines of another mode than 0 are not drawn by this renderer.
    if (element->outlineSwitch != 0 && element->outlineMode != 0)
        return prvt::DRAW_TEXT_REFUSED;
    // The first text of a frame takes the glyph cache lock and the following ones work under it.
    // The lock lasts until DrawTextRequests.
    const bool firstOfFrame = m_glyphCacheLocked == 0;
    if (firstOfFrame) {
        if (m_hasFontRenderer == 0 || m_fontRenderer == nullptr || !m_fontRenderer->HasFontSystem())
            return prvt::DRAW_TEXT_REFUSED;
        // The lock is held although this renderer did not take it, so someone else is using the
        // cache; the request waits.
        if (m_fontRenderer->IsCacheLocked())
            return prvt::DRAW_TEXT_LATER;
        m_fontRenderer->SetCacheLocked(true);
        if (!m_fontRenderer->GetCacheMapper()->LockCache()) {
            // The font renderer's flag was set before the cache itself was locked, and has to be
            // taken back when that fails. Otherwise the check above would answer later from then
            // on.
            m_fontRenderer->SetCacheLocked(false);
            return prvt::DRAW_TEXT_LATER;
        }
        m_glyphCacheLocked = 1;
    }
    if (!m_fontRenderer->PrepareGlyphs(*element, *request.commands)) {
        // With the whole cache to itself a text that does not fit never will; otherwise the next frame's
        // cache may have room.
        return firstOfFrame && m_requests.GetCount() == 0 ? prvt::DRAW_TEXT_REFUSED : prvt::DRAW_TEXT_LATER;
    }
    m_requests.Push(request);  // room checked above
    return prvt::DRAW_TEXT_ACCEPTED;
}

bool CLayoutRenderer::ResetFontSystem(CFontset* fontset, CFontsetCacheMapper* cacheMapper) {
    if (m_fontRenderer == nullptr)
        return false;
    return m_fontRenderer->SetFontSystem(fontset, cacheMapper);
}

// Ends the frame's glyph cache lock, draws the queued texts in the order they came and empties the
// queue. Without a font renderer the requests are dropped undrawn.
void CLayoutRenderer::DrawTextRequests() {
    // The glyphs were added while the cache was locked; it is unlocked (even when no request was accepted,
    // so that a frame whose every text was refused leaves no lock behind) before the texts are drawn.
    if (m_glyphCacheLocked != 0 && m_fontRenderer != nullptr) {
        if (m_fontRenderer->IsCacheLocked() && m_fontRenderer->GetCacheMapper() != nullptr)
            m_fontRenderer->GetCacheMapper()->UnlockAndRotate();
        m_fontRenderer->SetCacheLocked(false);
    }
    // Cleared even without a font renderer, so that the next request counts as the first of its
    // frame and takes the lock again.
    m_glyphCacheLocked = 0;
    for (uint32_t i = 0; i < m_requests.GetCount() && m_fontRenderer != nullptr; ++i) {
        const prvt::S_DRAW_TEXT_REQUEST& r = m_requests[i];
        m_fontRenderer->DrawText(r.targets[0], r.targets[1], r.targets[2], *r.element, *r.commands);
    }
    m_requests.Clear();
}

// Draws one frame and puts the device's blend and alpha test states back afterwards, also when it
// fails. False means a missing buffer or shader, a failed upload or a record that could not be
// drawn. A call made while the renderer is not idle returns true without drawing, leaving the
// running frame's notes alone.
bool CLayoutRenderer::Render(CLayoutDisplayListMaster* buffer) {
    int32_t expected = kIdle;
    if (!m_renderState.compare_exchange_strong(expected, kRendering))
        return true;
    m_drawCount = 0;
    m_drawn.Clear();
    m_opaque.Clear();
    m_keptOpacity = true;
    // Render and ApplyRenderState change these five states. What was set before is kept here and
    // put back at the end on both the good and the failing path.
    m_savedAlphaBlend = m_device->GetCachedAlphaBlendEnable() ? 1 : 0;
    m_savedBlendWord = m_device->GetCachedBlendWord();
    m_savedAlphaTest = m_device->GetCachedAlphaTestEnable() ? 1 : 0;
    m_savedAlphaFunc = m_device->GetCachedAlphaFunc();
    m_savedAlphaRef = m_device->GetCachedAlphaRef();

    bool result = buffer != nullptr && m_shader != nullptr;
    bool newFrame = false;
    if (result && buffer->IsUploadPending()) {
        result = buffer->UploadGeometry();
        // Stays false when a frame already uploaded is drawn again, which keeps the jobs below
        // from running twice for it.
        newFrame = result;
    }
    if (result) {
        m_device->SetAlphaBlendEnable(true);
        m_device->SetBlendState(kBlendWord);
        CLayoutDisplayList* list = buffer->GetList();
        // Jobs run once per newly uploaded frame: a delete job counts runs as frames the drawing side has
        // moved past, and a frame drawn again may still use what it is about to destroy.
        if (list != nullptr && newFrame)
            m_jobs.RunJobs(list, this);
        // Has to come before the records are drawn, since text records sample the targets filled
        // here.
        DrawTextRequests();
        if (list != nullptr)
            m_jobs.MoveFinishedJobs(list);

        // The records share one vertex and one index stream, one quad after the other. DrawRecord
        // moves both offsets on by four entries, so record 3 begins at index 12.
        m_vertexOffset = 0;
        m_indexOffset = 0;
        // The context is shared by the renderers of the layout system: each draws with its own camera.
        if (m_viewContext != nullptr)
            m_viewContext->camera = &m_camera;
        m_shader->StateManager()->SetViewContext(m_viewContext);
        // Must run before the loop: while drawing record i, CoveredLater asks about the records
        // after it.
        FindOpaqueRecords(*buffer);
        if (m_clipped)
            ApplyClipScissor();
        for (uint32_t i = 0; i < buffer->GetRecordCount() && result; ++i) {
            const IDrawInfo* drawInfo = buffer->GetDrawInfo(i);
            // The first record that is missing, carries a code other than 0 or fails to draw ends
            // the loop. Those before it stay drawn.
            result = drawInfo != nullptr && drawInfo->GetCode() == 0 && DrawRecord(*buffer, i, *drawInfo);
        }
        if (m_clipped)
            m_device->SetViewportScissor(nullptr);
    }

    m_device->SetAlphaBlendEnable(m_savedAlphaBlend != 0);
    m_device->SetBlendState(m_savedBlendWord);
    m_device->SetAlphaTestEnable(m_savedAlphaTest != 0);
    m_device->SetAlphaTest(m_savedAlphaFunc, m_savedAlphaRef);
    // After the successful exchange at the start, expected still holds kIdle, so it must be set
    // again. If the state was changed in the meantime, the exchange fails and leaves it alone.
    expected = kRendering;
    m_renderState.compare_exchange_strong(expected, kIdle);
    return result;
}

// For an opaque record the blend word and the alpha test values are left as they were: with both
// switches off they have no effect.
void CLayoutRenderer::ApplyRenderState(const S_DRAW_STATE& state) {
    // The device sends a state only when it changes (flushing its 2-D batch first).
    if (state.opaque == 0) {
        m_device->SetAlphaBlendEnable(true);
        m_device->SetAlphaTestEnable(true);
        m_device->SetBlendState(state.blendState);
        // The function byte is widened with its sign: 7 stays 7, but 0xFF becomes 0xFFFFFFFF.
        m_device->SetAlphaTest(static_cast<uint32_t>(static_cast<int8_t>(state.alphaFunction)), state.alphaReference);
    } else {
        m_device->SetAlphaBlendEnable(false);
        m_device->SetAlphaTestEnable(false);
    }
}

// Splits the word from its lowest byte upwards: 0xFF804000 gives 0, 0.251, 0.502 and 1. The gamma
// option bends the first three values and leaves the fourth, alpha, linear; DrawRecord has a
// separate option for the draw's alpha.
void CLayoutRenderer::ConvertColor(uint32_t color, float* out) const {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>((color >> (8 * i)) & 0xFF) / 255.0f;
    if ((m_options & kOptionGammaColors) != 0)
        for (int i = 0; i < 3; ++i)
            out[i] = std::pow(out[i], kGamma);
}

// Takes a corner through the world and view-projection matrices to a pixel position, y counted
// downwards. In screen mode the half-pixel shift is included: on a 640-wide target world x 0 lands
// at 319.5, the edge between pixels 319 and 320. On false the outputs are not to be used.
bool CLayoutRenderer::ToTarget(const Matrix4& world, const S_LAYOUT_VERTEX& vertex, float* x, float* y) const {
    const float* const vp = m_camera.viewProjection;
    float p[4];
    // The world matrix's fourth column is ignored and w taken as 1, so the matrix must not contain
    // a projection.
    for (int c = 0; c < 3; ++c)
        p[c] = vertex.x * world.m[0][c] + vertex.y * world.m[1][c] + vertex.z * world.m[2][c] + world.m[3][c];
    p[3] = 1.0f;
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = p[0] * vp[c] + p[1] * vp[4 + c] + p[2] * vp[8 + c] + p[3] * vp[12 + c];
    // Written as a negated comparison so that NaN is refused as well. Points at or behind the eye
    // are refused too, as dividing by their w would mirror them or blow up.
    if (!(clip[3] > 1e-6f))
        return false;
    *x = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(m_width);
    *y = (1.0f - clip[1] / clip[3]) * 0.5f * static_cast<float>(m_height);
    return std::isfinite(*x) && std::isfinite(*y);
}

// The smallest upright rectangle around the four projected corners. One corner that cannot be
// projected fails the whole, and the outputs may then hold bounds of the earlier corners.
bool CLayoutRenderer::QuadBounds(const Matrix4& world, float* left, float* top, float* right, float* bottom) const {
    for (int i = 0; i < 4; ++i) {
        float x = 0, y = 0;
        if (!ToTarget(world, m_quad[i], &x, &y))
            return false;
        *left = i == 0 ? x : std::min(*left, x);
        *right = i == 0 ? x : std::max(*right, x);
        *top = i == 0 ? y : std::min(*top, y);
        *bottom = i == 0 ? y : std::max(*bottom, y);
    }
    return true;
}

void CLayoutRenderer::NoteDrawn(const Matrix4& world) {
    float left = 0, top = 0, right = 0, bottom = 0;
    // A quad that cannot be projected is marked unknown for what follows as well: NoteOpacity,
    // called next, then adds nothing to the opaque region.
    if (m_quadKnown && !QuadBounds(world, &left, &top, &right, &bottom))
        m_quadKnown = false;
    if (!m_quadKnown) {
        // Where the quad is unknown, the whole target counts as drawn, so that no touched pixel is
        // left out.
        m_drawn.Add(CDrawnRegion::kEverything);
        return;
    }
    // A pixel is covered when its centre lies inside; the slack keeps a centre on an edge inside.
    const auto clamp = [](float v) { return std::clamp(v, -1e8f, 1e8f); };
    // The right and bottom edges are exclusive. A quad from 9.5 to 19.5 gives 10 to 20, pixels 10
    // to 19; one from 10.0 to 20.0 gives 10 to 21, since both border centres count. The clamp
    // keeps the values within int32_t, outside of which the cast is undefined.
    m_drawn.Add(S_PIXEL_RECT{static_cast<int32_t>(std::ceil(clamp(left - kEdgeSlack))),
                             static_cast<int32_t>(std::ceil(clamp(top - kEdgeSlack))),
                             static_cast<int32_t>(std::ceil(clamp(right + kEdgeSlack))),
                             static_cast<int32_t>(std::ceil(clamp(bottom + kEdgeSlack)))});
}

// Gives the single texture of a sprite drawn at full alpha, with colour pair 0 and 0xFFFFFFFF and
// opaque vertex colours, else null. The callers then go by the texture's own drawn or opaque
// parts, which a second layer or a lower alpha would make wrong. It reads m_quad, so the quad must
// belong to this draw info.
const S_DX9_TEX_BINDING* CLayoutRenderer::FindPlainTexture(const IDrawInfo& drawInfo, const S_DRAW_STATE& state,
                                                           const S_COLOR_PAIR& pair) const {
    if (!m_quadKnown || drawInfo.GetDrawType() != DRAW_TYPE_SPRITE || drawInfo.GetLayerCount() != 1 ||
        state.alpha != 0xFF || pair.a != 0 || pair.b != 0xFFFFFFFFu)
        return nullptr;
    for (const S_LAYOUT_VERTEX& vertex : m_quad)
        if ((vertex.color >> 24) != 0xFF)
            return nullptr;
    S_LAYER_TEXTURE texture{};
    if (!drawInfo.GetLayerTexture(0, &texture) || texture.binding == nullptr || texture.binding->width == 0 ||
        texture.binding->height == 0)
        return nullptr;
    return texture.binding;
}

// Turns a rectangle of texels into the target pixels that show it, false when the quad is turned,
// scaled or smaller than a pixel. Example: a 256-wide texture on a quad from x 9.5 to 265.5 has a
// scale of 1, so texels 16 to 32 lie at 25.5 to 41.5 and give pixels 26 up to but not including
// 42.
bool CLayoutRenderer::MapTexels(const S_DX9_TEX_BINDING& texture, const Matrix4& world, const S_PIXEL_RECT& texels,
                                S_PIXEL_RECT* out) const {
    // Corners bottom-left, top-left, bottom-right (the order BuildQuadVertices writes).
    float x[3], y[3];
    for (int i = 0; i < 3; ++i)
        if (!ToTarget(world, m_quad[i], &x[i], &y[i]))
            return false;
    // Only a quad that shows the texture texel for texel, upright: then a texel's rectangle lands on whole
    // pixels, and rectangles that do not overlap land on pixels that do not overlap.
    const float texelsWide = static_cast<float>(texture.width);
    const float texelsHigh = static_cast<float>(texture.height);
    const float du = (m_quad[2].uv[0][0] - m_quad[0].uv[0][0]) * texelsWide;
    const float dv = (m_quad[1].uv[0][1] - m_quad[0].uv[0][1]) * texelsHigh;
    const float dx = x[2] - x[0], dy = y[1] - y[0];
    const auto near = [](float a, float b) { return std::fabs(a - b) < kEdgeSlack; };
    // Besides the upright and same-size tests, the minimum of one pixel keeps du and dv away from
    // 0, and they are divided by below.
    if (!near(m_quad[2].uv[0][1], m_quad[0].uv[0][1]) || !near(m_quad[1].uv[0][0], m_quad[0].uv[0][0]) ||
        !near(y[2], y[0]) || !near(x[1], x[0]) || !near(std::fabs(du), std::fabs(dx)) ||
        !near(std::fabs(dv), std::fabs(dy)) || std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f)
        return false;
    // Target position of a texel edge: the quad's corner 0 shows texture coordinate uv0.
    const float u0 = m_quad[0].uv[0][0] * texelsWide, v0 = m_quad[0].uv[0][1] * texelsHigh;
    // Either 1 or -1 within the slack. On a mirrored quad it is negative and left and right change
    // places, which the min and max below put in order.
    const float sx = dx / du, sy = dy / dv;
    const float xa = x[0] + (static_cast<float>(texels.left) - u0) * sx;
    const float xb = x[0] + (static_cast<float>(texels.right) - u0) * sx;
    const float ya = y[0] + (static_cast<float>(texels.top) - v0) * sy;
    const float yb = y[0] + (static_cast<float>(texels.bottom) - v0) * sy;
    *out = S_PIXEL_RECT{NearestPixelEdge(std::min(xa, xb)), NearestPixelEdge(std::min(ya, yb)),
                        NearestPixelEdge(std::max(xa, xb)), NearestPixelEdge(std::max(ya, yb))};
    return true;
}

// Works out which pixels are worth drawing from the parts of the texture that show something.
// False means the whole quad must be drawn. True with an empty region is a valid answer: the
// texture has nothing to show.
bool CLayoutRenderer::MapTexturePart(const IDrawInfo& drawInfo, const S_DRAW_STATE& state, const S_COLOR_PAIR& pair,
                                     CDrawnRegion* out) const {
    const S_DX9_TEX_BINDING* texture = m_textureParts != nullptr ? FindPlainTexture(drawInfo, state, pair) : nullptr;
    const CDrawnRegion* part = texture != nullptr ? m_textureParts->FindDrawnPart(texture) : nullptr;
    if (part == nullptr)
        return false;
    out->Clear();
    for (uint32_t i = 0; i < part->GetCount(); ++i) {
        S_PIXEL_RECT mapped;
        // One rectangle that cannot be placed spoils the answer, because drawing just the others
        // would leave pixels out.
        if (!MapTexels(*texture, drawInfo.GetWorldMatrix(), part->Get(i), &mapped))
            return false;
        out->Add(mapped);
    }
    return true;
}

namespace {

// Copies the value as it lies in memory, padding included, so it suits plain types without
// padding.
template <typename T>
void AppendBytes(std::vector<uint8_t>* out, const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out->insert(out->end(), bytes, bytes + sizeof(T));
}

}  // namespace

// Writes what the records would draw as a string of bytes in record order, without drawing. Only
// sprites with code 0 and primitive kind 0 can be described; a single other record, such as a
// text, makes the answer false and leaves out empty. The quads pass through m_quad.
bool CLayoutRenderer::DescribeFrame(const CLayoutDisplayListMaster& buffer, std::vector<uint8_t>* out) {
    out->clear();
    static_assert(sizeof(S_LAYOUT_VERTEX) == 40 && sizeof(Matrix4) == 64 && sizeof(S_COLOR_PAIR) == 8 &&
                      sizeof(S_SHADER_PARAMS) == 8,
                  "described as their bytes: no padding");
    bool described = true;
    for (uint32_t i = 0; i < buffer.GetRecordCount() && described; ++i) {
        const IDrawInfo* drawInfo = buffer.GetDrawInfo(i);
        const IDrawingData* drawingData = buffer.GetDrawingData(i);
        CQuadCapture capture(m_quad);
        described = drawInfo != nullptr && drawingData != nullptr && drawInfo->GetCode() == 0 &&
                    drawInfo->GetPrimitiveKind() == 0 && drawInfo->GetDrawType() == DRAW_TYPE_SPRITE &&
                    drawingData->BuildVertices(&capture);
        if (!described)
            break;
        for (const S_LAYOUT_VERTEX& vertex : m_quad)
            AppendBytes(out, vertex);
        AppendBytes(out, drawInfo->GetWorldMatrix());
        S_DRAW_STATE state{};
        drawInfo->GetDrawState(&state);
        // The fields are written one by one, each as 32 bits, so that no padding of the state
        // structure gets into the bytes.
        for (const uint32_t field : {state.blendState, uint32_t{state.alphaFunction}, uint32_t{state.alphaReference},
                                     uint32_t{state.inheritAlpha}, uint32_t{state.opaque}, uint32_t{state.alpha}})
            AppendBytes(out, field);
        S_COLOR_PAIR pair;
        drawInfo->GetColorPair(&pair);
        AppendBytes(out, pair);
        S_SHADER_PARAMS params;
        drawInfo->GetShaderParams(&params);
        AppendBytes(out, params);
        const uint32_t layers = drawInfo->GetLayerCount();
        AppendBytes(out, layers);
        for (uint32_t layer = 0; layer < layers && layer < 3; ++layer) {
            S_LAYER_TEXTURE texture{};
            const bool bound = drawInfo->GetLayerTexture(layer, &texture) && texture.binding != nullptr;
            // Both the binding's address and its contents go in, so a different binding with equal
            // contents changes the bytes too. The address makes the description meaningful only
            // while the bindings live.
            AppendBytes(out, bound ? texture.binding : nullptr);
            AppendBytes(out, uint32_t{texture.mode0} << 8 | texture.mode1);
            if (bound)
                AppendBytes(out, *texture.binding);
        }
    }
    // m_quad now holds the last record described and not the one being drawn, so it must not be
    // taken as known.
    m_quadKnown = false;
    if (!described)
        out->clear();
    return described;
}

// Finds one box around the pixels affected by changed textures. any tells whether there are some,
// and box is written only then. False means a change could not be placed or a record is no sprite;
// box may then cover just part of the changes.
bool CLayoutRenderer::FindChangedPixels(const CLayoutDisplayListMaster& buffer, const ITextureChanges& changes,
                                        S_PIXEL_RECT* box, bool* any) {
    *any = false;
    bool placed = true;
    // Grows the box by the new rectangle, the first one setting it: pixels 26 to 42 are entered as
    // 25 to 43.
    const auto add = [&](const S_PIXEL_RECT& rect) {
        // A pixel to spare on each side: filtering reaches a texel's neighbours.
        const S_PIXEL_RECT wider{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
        *box = *any ? S_PIXEL_RECT{std::min(box->left, wider.left), std::min(box->top, wider.top),
                                   std::max(box->right, wider.right), std::max(box->bottom, wider.bottom)}
                    : wider;
        *any = true;
    };
    for (uint32_t i = 0; i < buffer.GetRecordCount() && placed; ++i) {
        const IDrawInfo* drawInfo = buffer.GetDrawInfo(i);
        const IDrawingData* drawingData = buffer.GetDrawingData(i);
        if (drawInfo == nullptr || drawingData == nullptr || drawInfo->GetDrawType() != DRAW_TYPE_SPRITE) {
            placed = false;
            break;
        }
        const uint32_t layers = std::min(drawInfo->GetLayerCount(), 3u);
        for (uint32_t layer = 0; layer < layers && placed; ++layer) {
            S_LAYER_TEXTURE texture{};
            S_PIXEL_RECT texels{};
            // A layer without a texture or without changes adds nothing. The quad is built after
            // this test, so unchanged layers cost no vertex work.
            if (!drawInfo->GetLayerTexture(layer, &texture) || texture.binding == nullptr ||
                !changes.FindChangedTexels(texture.binding, &texels))
                continue;
            CQuadCapture capture(m_quad);
            if (!drawingData->BuildVertices(&capture)) {
                placed = false;
                break;
            }
            // Upright and texel for texel: the changed texels' own pixels; else all the quad covers.
            S_PIXEL_RECT mapped;
            float left = 0, top = 0, right = 0, bottom = 0;
            // MapTexels reads the first pair of texture coordinates only, so its answer is used
            // for sprites of one layer. With more layers the bounds of the whole quad are taken.
            // The limits of 1e8 keep the casts within int32_t.
            if (layers == 1 && MapTexels(*texture.binding, drawInfo->GetWorldMatrix(), texels, &mapped))
                add(mapped);
            else if (QuadBounds(drawInfo->GetWorldMatrix(), &left, &top, &right, &bottom) &&
                     std::isfinite(left) && std::isfinite(right) && std::fabs(left) < 1e8f && std::fabs(right) < 1e8f &&
                     std::fabs(top) < 1e8f && std::fabs(bottom) < 1e8f)
                add(S_PIXEL_RECT{static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
                                 static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))});
            else
                placed = false;
        }
    }
    m_quadKnown = false;
    return placed;
}

// Collects, for the frame's records, the pixels they fill from opaque parts of their texture, so
// that CoveredLater can spare drawing beneath them. Without m_textureParts the list stays empty
// and nothing is spared.
void CLayoutRenderer::FindOpaqueRecords(const CLayoutDisplayListMaster& buffer) {
    // Cleared before the resize, since resize alone would keep the regions of the previous frame
    // in the entries that stay.
    m_opaqueRecords.clear();
    if (m_textureParts == nullptr)
        return;
    m_opaqueRecords.resize(buffer.GetRecordCount());
    for (uint32_t i = 0; i < buffer.GetRecordCount(); ++i) {
        const IDrawInfo* drawInfo = buffer.GetDrawInfo(i);
        const IDrawingData* drawingData = buffer.GetDrawingData(i);
        CQuadCapture capture(m_quad);
        m_quadKnown = drawInfo != nullptr && drawingData != nullptr && drawingData->BuildVertices(&capture);
        // The entry stays in place with an empty region: the list is indexed by record number, and
        // an unknown quad covers nothing.
        if (!m_quadKnown)
            continue;
        S_DRAW_STATE state{};
        drawInfo->GetDrawState(&state);
        S_COLOR_PAIR pair;
        drawInfo->GetColorPair(&pair);
        const S_DX9_TEX_BINDING* texture = FindPlainTexture(*drawInfo, state, pair);
        const CCoveredRegion* opaque = texture != nullptr ? m_textureParts->FindOpaquePart(texture) : nullptr;
        for (uint32_t r = 0; opaque != nullptr && r < opaque->GetCount(); ++r) {
            S_PIXEL_RECT mapped;
            // A rectangle that cannot be placed is left out, unlike in MapTexturePart. Missing
            // cover merely means that something beneath is drawn without need.
            if (MapTexels(*texture, drawInfo->GetWorldMatrix(), opaque->Get(r), &mapped))
                m_opaqueRecords[i].Add(mapped);
        }
    }
    m_quadKnown = false;
}

// True when a single later record covers the whole rectangle. A rectangle covered by two records
// together does not count, and a record does not cover itself.
bool CLayoutRenderer::CoveredLater(uint32_t index, const S_PIXEL_RECT& rect) const {
    for (size_t later = index + 1; later < m_opaqueRecords.size(); ++later)
        if (m_opaqueRecords[later].Contains(rect))
            return true;
    return false;
}

// Keeps m_opaque up to date after a quad: it is emptied when the way of drawing could undo
// opacity, and grows by quads that are opaque throughout. In the target's alpha 0 stands for
// opaque here: source alpha 0.5 over 0.4 leaves 0.4 * (1 - 0.5) = 0.2, and source alpha 1 leaves
// 0.
void CLayoutRenderer::NoteOpacity(const IDrawInfo& drawInfo, const S_DRAW_STATE& state, const S_COLOR_PAIR& pair,
                                  const Matrix4& world) {
    // Drawn with blending and no source alpha in the target's alpha (source alpha factor zero, the
    // target's alpha scaled by one minus the source alpha), a quad leaves opaque pixels opaque and makes
    // the pixels where its alpha is 1 opaque. Any other way of drawing may make them transparent again.
    const uint32_t word = state.blendState;
    const bool keepsOpacity = state.opaque == 0 && m_device->HasSeparateAlphaBlend() && ((word >> 4) & 0xF) == 0 &&
                              ((word >> 12) & 0xF) == 0 && ((word >> 20) & 0xF) == 5;
    if (!keepsOpacity) {
        m_opaque.Clear();
        // Stays false until the next Render, even though later quads may add to the emptied region
        // again.
        m_keptOpacity = false;
        return;
    }
    // Alpha 1 everywhere: no texture layer, the colour pair's second colour and the vertex colours opaque, at
    // full alpha, and an alpha test that lets alpha 1 through.
    if (!m_quadKnown || drawInfo.GetDrawType() != DRAW_TYPE_SPRITE || drawInfo.GetLayerCount() != 0 ||
        state.alpha != 0xFF || (pair.b >> 24) != 0xFF)
        return;
    for (const S_LAYOUT_VERTEX& vertex : m_quad)
        if ((vertex.color >> 24) != 0xFF)
            return;
    const uint32_t reference = state.alphaReference;
    // Alpha is 255 at this point, so the question is whether 255 passes against the reference.
    // Greater passes with 254 and fails with 255, less cannot pass at all.
    switch (static_cast<int8_t>(state.alphaFunction)) {
    case 1: return;  // less
    case 2: if (reference != 0xFF) return; break;  // equal
    case 3: break;   // less or equal
    case 4: if (reference >= 0xFF) return; break;  // greater
    case 5: if (reference == 0xFF) return; break;  // not equal
    case 6: break;   // greater or equal
    case 7: break;   // always
    // A function byte outside 1 to 7 gives no proof that the quad is drawn, so nothing is added.
    default: return;
    }
    float x[4], y[4];
    for (int i = 0; i < 4; ++i)
        if (!ToTarget(world, m_quad[i], &x[i], &y[i]))
            return;
    // Upright only: corners bottom-left, top-left, bottom-right, top-right.
    if (std::fabs(x[0] - x[1]) > kEdgeSlack || std::fabs(x[2] - x[3]) > kEdgeSlack ||
        std::fabs(y[0] - y[2]) > kEdgeSlack || std::fabs(y[1] - y[3]) > kEdgeSlack)
        return;
    // The pixels whose centres lie well inside.
    const float left = std::min(x[0], x[2]), right = std::max(x[0], x[2]);
    const float top = std::min(y[0], y[1]), bottom = std::max(y[0], y[1]);
    // The slack points inwards here, opposite to NoteDrawn: edges at 10.0 and 20.0 give pixels 11
    // to 19, where NoteDrawn counts 10 to 20. In doubt a pixel counts as drawn but not as opaque.
    m_opaque.Add(S_PIXEL_RECT{static_cast<int32_t>(std::ceil(left + kEdgeSlack)),
                              static_cast<int32_t>(std::ceil(top + kEdgeSlack)),
                              static_cast<int32_t>(std::ceil(right - kEdgeSlack)),
                              static_cast<int32_t>(std::ceil(bottom - kEdgeSlack))});
}

// Sets the scissor to the clip rectangle or lifts it when there is none. DrawRecord also uses it
// to return from a part's scissor to the frame's.
void CLayoutRenderer::ApplyClipScissor() {
    if (!m_clipped) {
        m_device->SetViewportScissor(nullptr);
        return;
    }
    const platform::gfx::Rect scissor{m_clip.left, m_clip.top, m_clip.right, m_clip.bottom};
    m_device->SetViewportScissor(&scissor);
}

bool CLayoutRenderer::QuadOutsideClip(const Matrix4& world) const {
    // Text passes are drawn a few pixels off their quad (shadow, outline), and filtering reaches a pixel
    // further: the slack covers both.
    constexpr float kClipSlack = 8.0f;
    float left = 0, top = 0, right = 0, bottom = 0;
    // Without bounds the quad cannot be shown to lie outside, so it is drawn.
    if (!QuadBounds(world, &left, &top, &right, &bottom))
        return false;
    // With a clip rectangle starting at 100, a quad ending at 92 is skipped (92 + 8 <= 100) and
    // one ending at 92.5 is drawn.
    return right + kClipSlack <= static_cast<float>(m_clip.left) || left - kClipSlack >= static_cast<float>(m_clip.right) ||
           bottom + kClipSlack <= static_cast<float>(m_clip.top) || top - kClipSlack >= static_cast<float>(m_clip.bottom);
}

// Draws one record: a sprite as a whole or in parts, a text as shadow, outline and face. True also
// covers a record skipped because it lies outside the clip rectangle. False ends the frame, and
// the early returns leave the stream offsets where they were.
bool CLayoutRenderer::DrawRecord(const CLayoutDisplayListMaster& buffer, uint32_t index, const IDrawInfo& drawInfo) {
    const IDrawingData* drawingData = buffer.GetDrawingData(index);
    CQuadCapture capture(m_quad);
    m_quadKnown = drawingData != nullptr && drawingData->BuildVertices(&capture);
    if (m_clipped && m_quadKnown && QuadOutsideClip(drawInfo.GetWorldMatrix())) {
        // Its quad's place in the geometry is passed over all the same.
        m_vertexOffset += 4 * kVertexStride;
        m_indexOffset += 4;
        return true;
    }
    S_DRAW_STATE state{};
    drawInfo.GetDrawState(&state);
    // 128 gives about 0.502, and about 0.73 with the gamma option. It reaches the shader as the
    // fourth component of the blend vectors in DrawQuad.
    float alpha = static_cast<float>(state.alpha) / 255.0f;
    if ((m_options & kOptionGammaAlpha) != 0)
        alpha = std::pow(alpha, kGamma);

    const int32_t kind = drawInfo.GetDrawType();
    S_SHADER_TEXTURE_LAYERS layers{};
    S_TEXT_ELEMENT element{};
    if (kind == DRAW_TYPE_SPRITE) {
        // Three layers are drawn at most; further ones are ignored.
        const uint32_t count = drawInfo.GetLayerCount() < 3 ? drawInfo.GetLayerCount() : 3;
        layers.entryCount = layers.layerCount = static_cast<uint16_t>(count);
        layers.indexLayer = -1;
        for (uint32_t layer = 0; layer < count; ++layer) {
            S_LAYER_TEXTURE texture{};
            const int32_t slot =
                drawInfo.GetLayerTexture(layer, &texture) ? buffer.FindTextureSlot(texture.binding) : -1;
            layers.entries[layer].slot = slot >= 0 ? static_cast<uint16_t>(slot) : kNoSlot;
            layers.entries[layer].value = static_cast<uint16_t>(layer);
        }
    } else if (kind == DRAW_TYPE_TEXT) {
        if (!drawInfo.GetTextElement(&element))
            return false;
    } else {
        return false;
    }
    ApplyRenderState(state);

    S_COLOR_PAIR pair;
    drawInfo.GetColorPair(&pair);
    float colors[2][4];
    ConvertColor(pair.a, colors[0]);
    ConvertColor(pair.b, colors[1]);
    S_SHADER_PARAMS params;
    // Filled for sprites alone. For a text DrawQuad sends its own two values and does not read
    // these.
    if (kind == DRAW_TYPE_SPRITE)
        drawInfo.GetShaderParams(&params);

    bool drawn = true;
    CDrawnRegion part;
    if (kind == DRAW_TYPE_SPRITE && MapTexturePart(drawInfo, state, pair, &part)) {
        // The rectangles do not overlap: no pixel is blended twice.
        bool scissored = false;
        // The full quad is sent again for each rectangle and the scissor cuts it down, so
        // positions and texture coordinates stay exactly those of the undivided sprite.
        for (uint32_t i = 0; i < part.GetCount() && drawn; ++i) {
            S_PIXEL_RECT r = part.Get(i);
            if (m_clipped) {
                // Within the clip rectangle too.
                r = {std::max(r.left, m_clip.left), std::max(r.top, m_clip.top), std::min(r.right, m_clip.right),
                     std::min(r.bottom, m_clip.bottom)};
                if (r.right <= r.left || r.bottom <= r.top)
                    continue;
            }
            // A later record will paint these pixels opaquely, so drawing them now would not show.
            if (CoveredLater(index, r))
                continue;
            scissored = true;
            const platform::gfx::Rect scissor{r.left, r.top, r.right, r.bottom};
            m_device->SetViewportScissor(&scissor);
            drawn = DrawQuad(buffer, drawInfo, drawInfo.GetWorldMatrix(), layers, &colors[0][0], params.value, alpha,
                             true);
            m_drawn.Add(r);
        }
        // The scissor is put back only if a rectangle was really drawn; otherwise the frame's own
        // is still set.
        if (scissored)
            ApplyClipScissor();
        // A sprite drawn in parts has one texture layer, and NoteOpacity adds only quads without
        // layers. This call can therefore clear the opaque region but not enlarge it.
        NoteOpacity(drawInfo, state, pair, drawInfo.GetWorldMatrix());
    } else if (kind == DRAW_TYPE_SPRITE) {
        drawn = DrawQuad(buffer, drawInfo, drawInfo.GetWorldMatrix(), layers, &colors[0][0], params.value, alpha,
                         true);
        NoteDrawn(drawInfo.GetWorldMatrix());
        NoteOpacity(drawInfo, state, pair, drawInfo.GetWorldMatrix());
    } else {
        const Matrix4& world = drawInfo.GetWorldMatrix();
        auto slotOf = [&](uint32_t target) {
            const CDX9Texture* texture = drawInfo.GetTextTarget(target);
            return texture != nullptr ? buffer.FindTextureSlot(&texture->Binding()) : -1;
        };
        // Draws the text quad once, moved by an offset. The translation stands before the world
        // matrix, which with the row vectors of ToTarget applies it first: the offset is in the
        // text's own units and turns and scales with it.
        auto pass = [&](float dx, float dy, uint32_t target) {
            const Matrix4 moved = Multiply(Matrix4::Translation(dx, dy, 0.0f), world);
            NoteDrawn(moved);
            NoteOpacity(drawInfo, state, pair, moved);
            return DrawQuad(buffer, drawInfo, moved, OneLayer(slotOf(target)), &colors[0][0], params.value, alpha,
                            false);
        };
        const float glyphWidth = element.format.glyphWidth;
        const float glyphHeight = element.format.glyphHeight;
        // Shadow, outline and face follow in this order, so that the later ones lie on top. With y
        // pointing up the minus sign sends the shadow downwards: a glyph of 20 by 30 with factors
        // 0.1 moves it by 2 and -3.
        if (element.shadowSwitch != 0)
            drawn = pass(glyphWidth * element.shadowFactor[0], -(glyphHeight * element.shadowFactor[1]), 1);
        if (drawn && element.outlineSwitch != 0 && element.outlineMode == 0) {
            // Eight passes from target 2 make the outline. With a factor of 0.05 and glyphs 20
            // wide and high the four neighbours move by 1 unit and the diagonals by 0.5 along both
            // axes. With shadow and face such a text takes ten DrawQuad calls.
            for (const auto& offset : kOutlineOffsets) {
                const float s = offset[2] * element.outlineFactor;
                if (!(drawn = pass(s * glyphWidth * offset[0], s * glyphHeight * offset[1], 2)))
                    break;
            }
        }
        if (drawn) {
            NoteDrawn(world);
            NoteOpacity(drawInfo, state, pair, world);
            drawn = DrawQuad(buffer, drawInfo, world, OneLayer(slotOf(0)), &colors[0][0], params.value, alpha, false);
        }
    }
    // One quad per draw info, shared by all its passes.
    m_vertexOffset += 4 * kVertexStride;
    m_indexOffset += 4;
    return drawn;
}

// Draws the record's quad once for each pass of the shader that can be selected, from the current
// stream offsets. False comes from a primitive kind other than 0.
bool CLayoutRenderer::DrawQuad(const CLayoutDisplayListMaster& buffer, const IDrawInfo& drawInfo,
                               const Matrix4& world, const S_SHADER_TEXTURE_LAYERS& layers, const float* colors,
                               const float* params, float alpha, bool sprite) {
    CLayoutShader& shader = *m_shader;
    if (!shader.Begin())
        return true;  // nothing can be drawn through it: the quad counts as drawn
    CShaderStateManager& manager = *shader.StateManager();
    bool result = true;
    for (uint32_t p = 0; p < shader.GetPassCount() && result; ++p) {
        // A pass that cannot be selected is left out and gets no EndPass, since it was not begun.
        if (!shader.SelectPass(p))
            continue;
        m_device->SetVertexStream(0, buffer.GetVertexStream(), kVertexStride, m_vertexOffset);
        m_device->SetIndexStream(buffer.GetIndexStream());
        m_device->SetVertexDeclaration(m_declaration);

        shader.RequestSelectorC(0, 0, 0, 0);
        manager.SetLocalToWorld(0, &world.m[0][0]);
        manager.Group(SHADER_GROUP_TRANSFORMS)->MarkDirtyRange(PARAM_mL2W, 0, 3);
        const float vector[4] = {1.0f, 1.0f, 1.0f, alpha};
        const float* const vectors[4] = {vector, vector, vector, vector};
        shader.ApplyBlendMode(kCombineWord, vectors);
        // Partial: a sprite's four texture-coordinate records (parameters 0 to 3) are not sent. No draw info
        // operation hands such records out and the sprite snapshot copies none (only the colour pair, draw
        // state, layer textures, shader parameters, codes and world matrix), so what the four records hold
        // is not known here; the texture coordinates reach the shader in the vertices, and the layout
        // shader declares the four parameters without reading them.
        shader.SetParameter(5, SHADER_PARAM_FLOAT4, 1, colors, nullptr);
        // colors holds two colours of four floats. The first, pair.a, goes to parameter 5 above
        // and the second, pair.b, to parameter 4: the order is crossed.
        shader.SetParameter(4, SHADER_PARAM_FLOAT4, 1, colors + 4, nullptr);
        const float textParams[2] = {1.0f, 1.0f};
        shader.SetParameter(6, SHADER_PARAM_FLOAT2, 1, sprite ? params : textParams, nullptr);
        shader.SetTextureLayers(layers, buffer.GetTextureTable(), 0);
        // Stands after the last parameter and before the draw, so that the draw sees the values
        // just set.
        shader.CommitChanges();
        if (drawInfo.GetPrimitiveKind() != 0) {
            // Only the result is changed here: the pass and the shader are still ended below,
            // which keeps Begin and End paired.
            result = false;
        } else {
            // Four indices of a strip make the two triangles of the quad.
            m_device->DrawIndexed(kTriangleStrip, 0, 4, m_indexOffset, 4);
            ++m_drawCount;
        }
        shader.EndPass();
    }
    shader.End();
    return result;
}

}  // namespace plume::scl
