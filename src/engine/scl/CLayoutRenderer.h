#pragma once
#include "engine/scl/CDrawnRegion.h"
#include "engine/scl/CRenderJobRunner.h"
#include "engine/scl/CSclResource.h"
#include "engine/scl/DrawInterfaces.h"
#include "engine/scl/PerformReliablyJob.h"
#include "engine/scl/SclContainers.h"
#include "engine/shader/CCamera.h"
#include "engine/shader/CShader.h"
#include "engine/shader/S_SHADER_VIEW_CONTEXT.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace plume {
class CDX9GraphicsDevice;
class CDX9VertexDeclaration;
class CFontset;
class CFontsetCacheMapper;
}  // namespace plume

namespace plume::scl {

class CLayoutDisplayListMaster;
class CLayoutShader;

// Which part of a texture holds a picture, for textures drawn into as render targets: outside the part
// every texel is one that, shown plainly (one layer, colour pair black to white, opaque vertex colours,
// full alpha), leaves what it is drawn over unchanged. Rectangles in texels from the texture's top-left.
class ITextureParts {
public:
    // Null when the texture's part is not known (it is drawn whole).
    virtual const CDrawnRegion* FindDrawnPart(const S_DX9_TEX_BINDING* texture) const = 0;
    // Texels that, shown plainly, replace what they are drawn over; null when none are known.
    virtual const CCoveredRegion* FindOpaquePart(const S_DX9_TEX_BINDING* /*texture*/) const { return nullptr; }

protected:
    ~ITextureParts() = default;
};
// Which texels of a texture changed since a frame was last drawn from it.
class ITextureChanges {
public:
    // The bounding box of the changed texels (from the texture's top-left); false when none changed.
    virtual bool FindChangedTexels(const S_DX9_TEX_BINDING* texture, S_PIXEL_RECT* texels) const = 0;

protected:
    ~ITextureChanges() = default;
};
namespace prvt {
class CFontRenderer;
}  // namespace prvt

// Draws the frame buffers of display lists on the render thread: uploads a frame's geometry, runs the
// layout jobs addressed to it once per newly uploaded frame, draws the texts the jobs hand it into the text
// boxes' render targets, then draws every draw info of the frame in order, one textured quad each through
// the layout shader, projected by its camera. In screen mode (1) one layout unit is one pixel, the origin is
// the centre of the target and y grows upwards. It never clears the target it draws into, and leaves the
// device's blend and alpha-test states as it found them.
//
// Created and initialised on the main thread before the render thread starts; everything else runs on the
// render thread.
class CLayoutRenderer final : public CSclResource, public prvt::IJobRenderer {
public:
    static constexpr uint32_t kModePerspective = 0;
    static constexpr uint32_t kModeScreen = 1;
    // Option bits: the draw alpha and the constant colours are gamma-corrected (exponent 1 / 2.2).
    static constexpr uint32_t kOptionGammaAlpha = 0x1;
    static constexpr uint32_t kOptionGammaColors = 0x2;
    static constexpr uint32_t kRequestCapacity = 1024;
    static constexpr uint32_t kVertexStride = 40;
    static constexpr uint32_t kBlendWord = 0x554400;
    static constexpr uint32_t kCombineWord = 0x3313;

    // Render state word.
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kRendering = 2;

    // The renderer with one reference, or null.
    static CLayoutRenderer* Create(IMemoryAllocator* allocator);
    void Destroy() override;

    // Main thread. viewContext is the layout system's; it gets this renderer's camera. False when memory
    // for the queues cannot be had.
    bool Initialize(CDX9GraphicsDevice* device, CLayoutShader* layoutShader, S_SHADER_VIEW_CONTEXT* viewContext,
                    CDX9VertexDeclaration* vertexDeclaration, uint32_t width, uint32_t height, uint32_t mode,
                    uint32_t options, int32_t id);
    // Holds the font renderer with a reference (null drops it).
    void SetFontRenderer(prvt::CFontRenderer* fontRenderer);
    // The size of the target the next frames are drawn into; the view is rebuilt by the next UpdateView.
    void SetTargetSize(uint32_t width, uint32_t height);
    void UpdateView();
    // Draws one frame buffer (held by the caller as its render buffer). False when the geometry could not be
    // uploaded or a draw info could not be drawn (the rest of the frame is skipped); true, doing nothing,
    // while another Render runs.
    bool Render(CLayoutDisplayListMaster* buffer);

    // What a frame buffer draws, record by record, as bytes: each quad's corners, transform, states, colours
    // and textures (the bindings and the graphics textures they name). Two frames described alike draw the
    // same pixels wherever their textures' texels are the same. False (and *out empty) for a frame that is
    // not only plain quads (a text, a record of another kind).
    bool DescribeFrame(const CLayoutDisplayListMaster& buffer, std::vector<uint8_t>* out);
    // The target pixels, at the target size and view last set, that may change when the frame is drawn again
    // after only the texels `changes` names changed: their bounding box, with a pixel to spare for filtering
    // (*any false when no quad shows a changed texel). False when a quad cannot be placed on the target.
    bool FindChangedPixels(const CLayoutDisplayListMaster& buffer, const ITextureChanges& changes, S_PIXEL_RECT* box,
                           bool* any);

    // prvt::IJobRenderer, for running jobs.
    int32_t GetRendererId() const override { return m_id; }
    prvt::E_DRAW_TEXT_ANSWER AddDrawTextRequest(const prvt::S_DRAW_TEXT_REQUEST& request) override;
    bool ResetFontSystem(CFontset* fontset, CFontsetCacheMapper* cacheMapper) override;

    CCamera& GetCamera() { return m_camera; }
    const CCamera& GetCamera() const { return m_camera; }
    uint32_t GetMode() const { return m_mode; }
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    bool IsViewDirty() const { return m_viewDirty != 0; }
    uint32_t GetOptions() const { return m_options; }
    int32_t GetRenderState() const { return m_renderState.load(); }
    float GetZoomRatio() const { return m_tracker.zoomRatio; }
    uint32_t GetPendingRequestCount() const { return m_requests.GetCount(); }
    uint32_t GetWaitingJobCount() const { return m_jobs.GetWaitingCount(); }
    // Main thread, when nothing draws any more: deletes the finished jobs not yet handed back.
    void DeleteWaitingJobs() { m_jobs.DeleteWaitingJobs(); }
    // Draw calls of the last Render (one per quad pass).
    uint32_t GetLastDrawCount() const { return m_drawCount; }
    // The pixels the last Render drew to, from the top-left of the target size (more, never fewer).
    const CDrawnRegion& GetLastDrawnRegion() const { return m_drawn; }
    // The pixels the last Render left opaque (fewer, never more), and whether it kept every pixel that was
    // opaque before it so (false after a quad whose blending can make an opaque pixel transparent again).
    const CCoveredRegion& GetLastOpaqueRegion() const { return m_opaque; }
    bool LastRenderKeptOpacity() const { return m_keptOpacity; }
    // While set (null: none), a quad that shows a texture plainly is drawn only over the texture's part:
    // one draw per rectangle, scissored, and none for an empty part. Only where the caller knows that the
    // texels outside the part change nothing as they blend (the parts' promise). A part's rectangle that a
    // later quad of the frame covers with opaque texels is not drawn at all.
    void SetTextureParts(const ITextureParts* parts) { m_textureParts = parts; }
    // While set (null: none), the target is drawn again inside the rectangle (target pixels) alone: quads that
    // lie wholly outside it are not drawn (their pixels and opacity are not noted), and the others are drawn
    // under a scissor to it. The scissor is set here, after the frame's texts were drawn into their own
    // targets: binding a target resets the device's scissor rectangle, so one set by the caller before Render
    // would let the quads cover the whole target.
    void SetClipRect(const S_PIXEL_RECT* clip) {
        m_clipped = clip != nullptr;
        if (clip != nullptr)
            m_clip = *clip;
    }

    // Through Create and Destroy only.
    explicit CLayoutRenderer(IMemoryAllocator* allocator);
    ~CLayoutRenderer() override;

private:
    // A shadow or outline pass of a text element: the element's quad moved by an offset, drawn from
    // another render target.
    struct S_PASS {
        Matrix4 world;
        const CDX9Texture* target;
    };
    // Follows the camera's eye distance as a zoom ratio.
    struct S_VIEW_TRACKER {
        const S_CAMERA* camera = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        float eyeToLookAt[4] = {};
        float zoomRatio = 1.0f;
        uint8_t orthographic = 0;
        uint8_t firstUpdate = 1;
        S_CAMERA copy{};
    };

    void ResetFields();
    void UpdateTracker();
    bool DrawRecord(const CLayoutDisplayListMaster& buffer, uint32_t index, const IDrawInfo& drawInfo);
    // The texture the current quad shows plainly (one layer, colour pair black to white, opaque vertex
    // colours, full alpha), or null.
    const S_DX9_TEX_BINDING* FindPlainTexture(const IDrawInfo& drawInfo, const S_DRAW_STATE& state,
                                              const S_COLOR_PAIR& pair) const;
    // The target pixels that show a rectangle of texels of the current quad's texture; false unless the quad
    // shows it upright, texel for texel.
    bool MapTexels(const S_DX9_TEX_BINDING& texture, const Matrix4& world, const S_PIXEL_RECT& texels,
                   S_PIXEL_RECT* out) const;
    // The current quad's part of its plain texture, in target pixels; false when it is drawn whole.
    bool MapTexturePart(const IDrawInfo& drawInfo, const S_DRAW_STATE& state, const S_COLOR_PAIR& pair,
                        CDrawnRegion* out) const;
    // Before drawing a frame with texture parts: the target pixels each record covers with opaque texels.
    void FindOpaqueRecords(const CLayoutDisplayListMaster& buffer);
    // Whether a record after `index` covers all of rect with opaque texels.
    bool CoveredLater(uint32_t index, const S_PIXEL_RECT& rect) const;
    // The captured quad's (m_quad) bounds in target pixels; false when a corner cannot be placed.
    bool QuadBounds(const Matrix4& world, float* left, float* top, float* right, float* bottom) const;
    // The device's scissor to the clip rectangle while one is set, else none.
    void ApplyClipScissor();
    // Whether the captured quad (m_quad) lies wholly outside the clip rectangle.
    bool QuadOutsideClip(const Matrix4& world) const;
    // After the current quad was drawn with world: what it left opaque, or what it may have made transparent.
    void NoteOpacity(const IDrawInfo& drawInfo, const S_DRAW_STATE& state, const S_COLOR_PAIR& pair,
                     const Matrix4& world);
    // Where a local point of the current quad lands, in target pixels (D3D placement: pixel centres on
    // whole numbers); false behind the eye.
    bool ToTarget(const Matrix4& world, const S_LAYOUT_VERTEX& vertex, float* x, float* y) const;
    // Adds the pixels the current quad covers when drawn with world.
    void NoteDrawn(const Matrix4& world);
    bool DrawQuad(const CLayoutDisplayListMaster& buffer, const IDrawInfo& drawInfo, const Matrix4& world,
                  const S_SHADER_TEXTURE_LAYERS& layers, const float* colors, const float* params, float alpha,
                  bool sprite);
    void ApplyRenderState(const S_DRAW_STATE& state);
    void DrawTextRequests();
    void ConvertColor(uint32_t color, float* out) const;

    IMemoryAllocator* m_allocator;
    CLayoutShader* m_shader = nullptr;
    CDX9GraphicsDevice* m_device = nullptr;
    S_SHADER_VIEW_CONTEXT* m_viewContext = nullptr;
    CDX9VertexDeclaration* m_declaration = nullptr;
    uint32_t m_vertexOffset = 0;
    uint32_t m_indexOffset = 0;
    prvt::CFontRenderer* m_fontRenderer = nullptr;
    uint8_t m_hasFontRenderer = 0;
    // Device state taken at the start of Render.
    uint8_t m_savedAlphaBlend = 0;
    uint8_t m_savedAlphaTest = 0;
    uint32_t m_savedBlendWord = 0;
    uint32_t m_savedAlphaFunc = 0;
    uint32_t m_savedAlphaRef = 0;
    CCamera m_camera;
    S_VIEW_TRACKER m_tracker;
    uint32_t m_mode = kModeScreen;
    uint32_t m_width = 640;
    uint32_t m_height = 480;
    uint8_t m_viewDirty = 1;
    S_SCL_QUEUE<prvt::S_DRAW_TEXT_REQUEST> m_requests;
    prvt::CRenderJobRunner m_jobs;
    uint8_t m_glyphCacheLocked = 0;
    uint32_t m_options = 0;
    int32_t m_id = -1;
    std::atomic<int32_t> m_renderState{kIdle};
    uint32_t m_drawCount = 0;
    // The vertices of the record being drawn (valid when m_quadKnown), and what the frame drew.
    S_LAYOUT_VERTEX m_quad[4] = {};
    bool m_quadKnown = false;
    bool m_clipped = false;
    S_PIXEL_RECT m_clip;
    CDrawnRegion m_drawn;
    CCoveredRegion m_opaque;
    bool m_keptOpacity = true;
    const ITextureParts* m_textureParts = nullptr;
    // Per record of the frame being drawn with texture parts: the target pixels it covers opaquely.
    std::vector<CCoveredRegion> m_opaqueRecords;
};

}  // namespace plume::scl
