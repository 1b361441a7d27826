#pragma once
#include "engine/scl/CSclResource.h"
#include "engine/scl/DrawInterfaces.h"
#include "engine/scl/SclContainers.h"

#include <atomic>
#include <cstdint>

namespace plume {
class CDX9GraphicsDevice;
class CDX9IndexStream;
class CDX9TexContext;
class CDX9VertexStream;
}  // namespace plume

namespace plume::scl {

class CLayout;
class CLayoutDisplayList;
class ITextConverter;

// One frame buffer of a display list: the frame's draw records (drawing data and draw info in draw order,
// copied into the buffer's work block when it has one, so the frame stays valid while panes change), the
// textures they use, the vertex and index streams the geometry is uploaded to, and the frame's text work.
// The main thread fills it (BeginFrame, AddLayout, CreateDrawTextJobs) while it holds it; the drawing side
// uploads and draws it (UploadGeometry, FindTextureSlot) while it holds it; the display list hands it over.
//
// A pair of drawing data and draw info is recorded whole or not at all: a refusal at any step (record
// array, work block, texture table) takes back whatever that pair had already placed, so a frame never
// holds a draw info without its geometry.
class CLayoutDisplayListMaster final : public CSclResource, public IQuadSink {
public:
    // Null when memory or a graphics resource cannot be had. list may be null (a buffer of its own: no jobs).
    static CLayoutDisplayListMaster* Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                            CLayoutDisplayList* list, ITextConverter* converter,
                                            uint32_t vertexBytes, uint32_t indexBytes, uint32_t drawInfoCapacity,
                                            uint32_t workBytes, uint32_t textureSlots, bool gammaColors);
    CLayoutDisplayListMaster(IMemoryAllocator* allocator, CLayoutDisplayList* list, ITextConverter* converter);
    ~CLayoutDisplayListMaster() override;
    void Destroy() override;

    // Main thread, on the buffer it holds.
    // Opens a frame: the last frame's records go, finished jobs are deleted. False when a frame is open.
    bool BeginFrame();
    // Adds every pane of the layout in list order; false at the first pane that fails (the panes added
    // before stay). Nothing (true) when no frame is open.
    bool AddLayout(const CLayout& layout);
    bool AddDrawInfo(const IDrawingData* drawingData, const IDrawInfo* drawInfo, bool copyDrawingData);
    // Queues a draw-text job for every text element of the frame whose text changed, then closes the frame
    // and marks its geometry for upload. Nothing when no frame is open.
    void CreateDrawTextJobs();

    // Drawing side, on the buffer it holds.
    // Writes the frame's geometry into the streams when it is not there yet. False when a stream cannot be
    // locked or a drawing data cannot write (the upload is tried again next time).
    bool UploadGeometry();
    // Index of a binding in the frame's texture table, -1 when absent.
    int32_t FindTextureSlot(const S_DX9_TEX_BINDING* binding) const;

    // The quad writer: copies 4 vertices (vertex colours gamma-corrected when the buffer says so) and 4
    // indices to the locked streams. False when they do not fit.
    bool AddQuad(const S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&indices)[4]) override;
    // Lets every drawing data of the frame write its quad to sink, in order; false at the first refusal.
    bool BuildGeometry(IQuadSink* sink) const;

    // Drops the frame's records (a commit that could not hand the frame over).
    void ClearRecords();

    uint32_t GetRecordCount() const { return m_drawInfos.GetCount(); }
    const IDrawInfo* GetDrawInfo(uint32_t index) const { return m_drawInfos[index]; }
    const IDrawingData* GetDrawingData(uint32_t index) const { return m_drawingData[index]; }
    uint32_t GetTextureCount() const { return m_texturesUsed; }
    const S_DX9_TEX_BINDING* GetTexture(uint32_t index) const;
    CDX9TexContext* GetTextureTable() const { return m_textureTable; }
    uint32_t GetWorkBytesUsed() const { return m_workUsed; }
    CDX9VertexStream* GetVertexStream() const { return m_vertexStream; }
    CDX9IndexStream* GetIndexStream() const { return m_indexStream; }
    uint32_t GetVertexBytesWritten() const { return m_vertexWritten; }
    uint32_t GetIndexBytesWritten() const { return m_indexWritten; }
    bool IsFrameOpen() const { return m_frameOpen != 0; }
    bool IsUploadPending() const { return m_uploadPending != 0; }
    bool HasWorkBlock() const { return m_work != nullptr; }
    CLayoutDisplayList* GetList() const { return m_list; }

    // The ring (changed by the display list only).
    CLayoutDisplayListMaster* GetNext() const { return m_next; }
    CLayoutDisplayListMaster* GetPrevious() const { return m_previous; }
    void LinkAfter(CLayoutDisplayListMaster* previous);
    // The in-use flag: 0 free, 1 held by one side. Changed only by compare-exchange.
    bool TryTake() {
        int32_t expected = 0;
        return m_inUse.compare_exchange_strong(expected, 1);
    }
    void Give() {
        int32_t expected = 1;
        m_inUse.compare_exchange_strong(expected, 0);
    }
    int32_t GetInUse() const { return m_inUse.load(); }

private:
    bool Initialize(CDX9GraphicsDevice* device, uint32_t vertexBytes, uint32_t indexBytes, uint32_t drawInfoCapacity,
                    uint32_t workBytes, uint32_t textureSlots, bool gammaColors);
    void* TakeWork(uint32_t size);
    bool RegisterTexture(const S_DX9_TEX_BINDING* binding);
    bool RegisterTextures(const IDrawInfo& drawInfo);
    void ResetTextureTable(uint32_t from);
    void DropCopies();

    S_SCL_ARRAY_EX<const IDrawInfo*> m_drawInfos;
    S_SCL_ARRAY_EX<const IDrawingData*> m_drawingData;
    S_SCL_ARRAY_EX<uint8_t> m_copiedDrawingData;  // 1 where the drawing data is a copy in the work block
    uint8_t* m_work = nullptr;
    uint32_t m_workUsed = 0;
    uint32_t m_workBytes = 0;
    IMemoryAllocator* m_allocator;
    CLayoutDisplayList* m_list;
    ITextConverter* m_converter;
    uint8_t* m_vertexWrite = nullptr;  // valid while the streams are locked
    uint8_t* m_indexWrite = nullptr;
    CDX9TexContext* m_textureContext = nullptr;
    CDX9TexContext* m_textureTable = nullptr;  // the working copy: the frame's textures in first-use order
    CDX9VertexStream* m_vertexStream = nullptr;
    CDX9IndexStream* m_indexStream = nullptr;
    std::atomic<int32_t> m_inUse{0};
    uint32_t m_vertexCapacity = 0;
    uint32_t m_indexCapacity = 0;
    uint32_t m_vertexWritten = 0;
    uint32_t m_indexWritten = 0;
    uint32_t m_texturesUsed = 0;
    uint32_t m_drawInfoCapacity = 0;
    uint8_t m_frameOpen = 0;
    uint8_t m_uploadPending = 1;
    uint8_t m_gammaColors = 0;
    CLayoutDisplayListMaster* m_next = this;
    CLayoutDisplayListMaster* m_previous = this;
};

}  // namespace plume::scl
