#pragma once
#include "engine/memory/CMemoryAllocator.h"
#include "engine/scl/CFontsetMetrics.h"
#include "engine/scl/CSclResource.h"
#include "engine/scl/CTextConverter.h"
#include "engine/scl/ILayoutTextServices.h"
#include "engine/scl/PerformReliablyJob.h"
#include "engine/scl/SclContainers.h"
#include "engine/shader/S_SHADER_VIEW_CONTEXT.h"

#include <cstdint>

namespace plume {
class CDX9GraphicsDevice;
class CDX9VertexDeclaration;
class CFontset;
class CFontsetCacheMapper;
class CFontsetWriter;
class IInputStream;
}  // namespace plume

namespace plume::scl {

class CLayout;
class CLayoutCreator;
class CLayoutDisplayList;
class CLayoutRenderer;
class CLayoutShader;
class ITextConverter;
namespace prvt {
class CPerformReliablyJobQueueManager;
}  // namespace prvt

// The layout system's one root object, made once at graphics start-up: bound to the graphics device, it owns
// the two memory pools (pool 1 for jobs, pool 2 for text work once a font set is attached), the shared job
// queue and the job-creator table, holds the font set, glyph cache and glyph writer, and makes the display
// lists and layouts the rest of the program uses. Text boxes of its layouts hand their old render targets to
// it (delete jobs). Main thread only; its own count is plain. Jobs live in pool 1, so the display lists and
// job runners that callers hold go before the system does.
class CLayoutSystem final : public CSclResource, public ITextTargetJobs {
public:
    static constexpr uint32_t kDefaultPoolBytes = 2u << 20;
    // Flag bits: 0 and 1 are the renderers' gamma options, 2 gamma-corrects display-list vertex colours.
    static constexpr uint32_t kFlagGammaColors = 0x4;
    static constexpr uint32_t kAnimationAttributeCount = 57;

    // CreateWithPools with flags 0 and two pools of 2 MiB.
    static CLayoutSystem* Create(CDX9GraphicsDevice* device, CLayoutShader* layoutShader, IMemoryAllocator* allocator,
                                 uint32_t creatorOption);
    // The same without a layout shader (systems that make no renderer: tools and tests).
    static CLayoutSystem* Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, uint32_t creatorOption);
    // The system with one reference; null allocator means the engine system's. Null when the object, the
    // vertex declaration, the creator or the job queue cannot be made (a pool that cannot be had instead
    // refuses every later allocation).
    static CLayoutSystem* CreateWithPools(CDX9GraphicsDevice* device, CLayoutShader* layoutShader,
                                          IMemoryAllocator* allocator, uint32_t creatorOption, uint32_t flags,
                                          uint32_t pool1Bytes, uint32_t pool2Bytes);
    static CLayoutSystem* CreateWithPools(CDX9GraphicsDevice* device, IMemoryAllocator* allocator,
                                          uint32_t creatorOption, uint32_t flags, uint32_t pool1Bytes,
                                          uint32_t pool2Bytes) {
        return CreateWithPools(device, nullptr, allocator, creatorOption, flags, pool1Bytes, pool2Bytes);
    }
    CLayoutSystem(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, uint32_t creatorOption, uint32_t flags,
                  uint32_t pool1Bytes, uint32_t pool2Bytes);
    ~CLayoutSystem() override;
    void Destroy() override;

    // Holds the font set, glyph cache and glyph writer (a reference each) and makes pool 2. Called once.
    bool SetFontset(CFontset* fontset, CFontsetCacheMapper* cacheMapper, CFontsetWriter* writer);
    // The converter draw-text jobs lay texts out with: the system's own (laying out with the attached font
    // set; without one no draw-text job can be made) unless another is handed in here before the display
    // lists are made (the caller keeps it alive while the system lives).
    void SetTextConverter(ITextConverter* converter) { m_converter = converter; }
    // The system's own converter, where the application installs its tag interpreter.
    CTextConverter* GetOwnTextConverter() { return &m_textConverter; }

    // A renderer registered with the system (mode 1 screen, 0 perspective), drawing at the back buffer's size
    // with the next renderer id and, once a font set is attached, a font renderer of its own; it comes with 2
    // references (the registry's and the caller's). Null without a layout shader or when it cannot be made.
    // At release the system deletes the jobs its renderers still hold (they live in pool 1) and drops the
    // registry's references.
    CLayoutRenderer* CreateRenderer(uint32_t mode);
    uint32_t GetRendererCount() const { return m_renderers.GetCount(); }
    CLayoutShader* GetLayoutShader() const { return m_layoutShader; }

    // A display list registered with the system; it comes with 2 references (the registry's and the
    // caller's). Null when it cannot be made.
    CLayoutDisplayList* CreateDisplayList(uint32_t bufferCount, uint32_t vertexBytes, uint32_t indexBytes,
                                          uint32_t drawInfoCapacity, uint32_t workBytes, uint32_t textureSlots);
    // Reads a layout file from stream; the hints are minimum capacities (textures, panes, groups, sections).
    // Null when the stream holds no layout of a known version or is damaged; nothing remains allocated then.
    CLayout* LoadLayout(IInputStream* stream, uint32_t hint1 = 0, uint32_t hint2 = 0, uint32_t hint3 = 0,
                        uint32_t hint4 = 0);

    // ITextTargetJobs: pending draw-text jobs aimed at a target go; an old target goes to a delete job.
    void WithdrawDrawTextJobs(const CDX9Texture* target) override;
    bool QueueTextureRelease(CDX9Texture* target) override;

    // The group (0-6) of each pane animation attribute's value; 7 for an id out of range.
    static uint32_t GetAnimationAttributeGroup(uint32_t attribute);

    CDX9GraphicsDevice* GetDevice() const { return m_device; }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }
    IMemoryAllocator* GetJobPool() { return &m_pool1; }
    IMemoryAllocator* GetTextPool() { return &m_pool2; }
    prvt::CPerformReliablyJobQueueManager* GetJobQueue() const { return m_jobQueue; }
    const prvt::S_JOB_CREATION_CONTEXT& GetJobCreationContext() const { return m_jobCreation; }
    CLayoutCreator* GetCreator() const { return m_creator; }
    ITextConverter* GetTextConverter() const { return m_converter; }
    CDX9VertexDeclaration* GetVertexDeclaration() const { return m_vertexDeclaration; }
    S_SHADER_VIEW_CONTEXT* GetViewContext() { return &m_viewContext; }
    CFontset* GetFontset() const { return m_fontset; }
    CFontsetCacheMapper* GetCacheMapper() const { return m_cacheMapper; }
    CFontsetWriter* GetWriter() const { return m_writer; }
    bool HasFontset() const { return m_fontsetAttached != 0; }
    uint32_t GetCreatorOption() const { return m_creatorOption; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetDisplayListCount() const { return m_displayLists.GetCount(); }
    // The id the next renderer gets (renderers count from 0 in creation order), and the step to it.
    uint32_t GetRendererSerial() const { return m_rendererSerial; }
    uint32_t TakeRendererId() { return m_rendererSerial++; }

private:
    bool Initialize();
    bool MakePool(CMemoryAllocator* pool, uint32_t bytes, void** block);

    S_SHADER_VIEW_CONTEXT m_viewContext{};
    CFontset* m_fontset = nullptr;
    CFontsetCacheMapper* m_cacheMapper = nullptr;
    CFontsetWriter* m_writer = nullptr;
    uint8_t m_fontsetAttached = 0;
    S_SCL_LIST<CLayoutDisplayList*> m_displayLists;
    S_SCL_LIST<CLayoutRenderer*> m_renderers;
    CLayoutShader* m_layoutShader = nullptr;
    CFontsetMetrics m_textMetrics{nullptr};
    CTextConverter m_textConverter;
    ITextConverter* m_converter = &m_textConverter;
    prvt::CPerformReliablyJobQueueManager* m_jobQueue = nullptr;
    prvt::S_JOB_CREATION_CONTEXT m_jobCreation;
    CDX9GraphicsDevice* m_device;
    IMemoryAllocator* m_allocator;
    CMemoryAllocator m_pool1;
    CMemoryAllocator m_pool2;
    void* m_pool1Block = nullptr;
    void* m_pool2Block = nullptr;
    CDX9VertexDeclaration* m_vertexDeclaration = nullptr;
    CLayoutCreator* m_creator = nullptr;
    uint32_t m_creatorOption;
    uint32_t m_flags;
    uint32_t m_rendererSerial = 0;
    uint32_t m_pool1Bytes;
    uint32_t m_pool2Bytes;
};

}  // namespace plume::scl
