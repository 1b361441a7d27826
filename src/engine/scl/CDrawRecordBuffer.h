#pragma once
#include "engine/scl/DrawInterfaces.h"
#include "engine/scl/SclContainers.h"

#include <cstdint>

namespace plume::scl {

// The draw records of one frame: pairs of drawing data and draw info in draw order, the textures they use,
// and (when a work block is given) snapshot copies of both so the frame stays valid while panes change.
// A pair is recorded whole or not at all: a refusal at any step (record array, work block, texture table)
// takes back whatever that pair had already placed, so a later frame never finds a draw info without its
// geometry.
class CDrawRecordBuffer final : public IDisplayListSink {
public:
    CDrawRecordBuffer() = default;
    CDrawRecordBuffer(const CDrawRecordBuffer&) = delete;
    CDrawRecordBuffer& operator=(const CDrawRecordBuffer&) = delete;
    ~CDrawRecordBuffer();

    // workBytes 0 records the panes' own objects instead of copies. False when memory fails.
    bool Initialize(IMemoryAllocator* allocator, uint32_t recordCapacity, uint32_t workBytes, uint32_t textureSlots);
    // Starts a new frame: every record and copy of the last one is dropped.
    void BeginFrame();

    bool AddDrawInfo(const IDrawingData* drawingData, const IDrawInfo* drawInfo, bool copyDrawingData) override;

    uint32_t GetRecordCount() const { return m_drawInfos.GetCount(); }
    const IDrawInfo* GetDrawInfo(uint32_t index) const { return m_drawInfos[index]; }
    const IDrawingData* GetDrawingData(uint32_t index) const { return m_drawingData[index]; }
    uint32_t GetTextureCount() const { return m_textures.GetCount(); }
    const S_DX9_TEX_BINDING* GetTexture(uint32_t index) const { return m_textures[index]; }
    // Index of a binding in this frame's texture table, -1 when absent.
    int32_t FindTexture(const S_DX9_TEX_BINDING* binding) const;
    uint32_t GetWorkBytesUsed() const { return m_workUsed; }
    // Lets every drawing data of the frame write its quad, in order; false at the first refusal.
    bool BuildGeometry(IQuadSink* sink) const;

private:
    void* TakeWork(uint32_t size);
    bool RegisterTexture(const S_DX9_TEX_BINDING* binding);
    bool RegisterTextures(const IDrawInfo& drawInfo);
    void DropCopies();

    IMemoryAllocator* m_allocator = nullptr;
    S_SCL_ARRAY_EX<const IDrawInfo*> m_drawInfos;
    S_SCL_ARRAY_EX<const IDrawingData*> m_drawingData;
    S_SCL_ARRAY_EX<const S_DX9_TEX_BINDING*> m_textures;
    S_SCL_ARRAY_EX<uint8_t> m_copiedDrawingData;  // 1 where the drawing data is a copy in the work block
    uint8_t* m_work = nullptr;
    uint32_t m_workBytes = 0;
    uint32_t m_workUsed = 0;
    uint32_t m_recordCapacity = 0;
    uint32_t m_textureSlots = 0;
};

}  // namespace plume::scl
