/*
 * Records a frame's draws into parallel arrays, where one index names a draw info, its drawing
 * data and the flag telling whether that data is a copy. Initialize reserves all storage, then
 * each frame runs BeginFrame, a series of AddDrawInfo calls and finally BuildGeometry. Copies are
 * constructed one after another in a single work block, which is rewound rather than freed between
 * frames.
 */
#include "engine/scl/CDrawRecordBuffer.h"

namespace plume::scl {

// Copies live inside the work block, so their destructors must run before it is freed.
CDrawRecordBuffer::~CDrawRecordBuffer() {
    DropCopies();
    if (m_work != nullptr)
        m_allocator->Free(m_work);
}

bool CDrawRecordBuffer::Initialize(IMemoryAllocator* allocator, uint32_t recordCapacity, uint32_t workBytes,
                                   uint32_t textureSlots) {
    m_allocator = allocator;
    m_drawInfos.SetAllocator(allocator);
    m_drawingData.SetAllocator(allocator);
    m_textures.SetAllocator(allocator);
    m_copiedDrawingData.SetAllocator(allocator);
    if (!m_drawInfos.Reserve(recordCapacity) || !m_drawingData.Reserve(recordCapacity) ||
        !m_copiedDrawingData.Reserve(recordCapacity) || !m_textures.Reserve(textureSlots))
        return false;
    if (workBytes != 0) {
        m_work = static_cast<uint8_t*>(allocator->AllocateAligned(workBytes, 16, LayoutAllocAttr()));
        if (m_work == nullptr)
            return false;
    }
    // The limits are stored last: if a first call fails earlier, the record capacity is still 0
    // and AddDrawInfo refuses every record.
    m_workBytes = workBytes;
    m_recordCapacity = recordCapacity;
    m_textureSlots = textureSlots;
    return true;
}

// Copies are built in place, so they need explicit destructor calls. Without a work block the
// records point at the panes' own objects, which must not be destroyed here. With one, every draw
// info is a copy, but drawing data only where its flag is set.
void CDrawRecordBuffer::DropCopies() {
    if (m_work == nullptr)
        return;
    for (uint32_t i = 0; i < m_drawInfos.GetCount(); ++i) {
        m_drawInfos[i]->~IDrawInfo();
        if (m_copiedDrawingData[i])
            m_drawingData[i]->~IDrawingData();
    }
}

// DropCopies walks the arrays, so it has to run before they are cleared.
void CDrawRecordBuffer::BeginFrame() {
    DropCopies();
    m_drawInfos.Clear();
    m_drawingData.Clear();
    m_copiedDrawingData.Clear();
    m_textures.Clear();
    m_workUsed = 0;
}

void* CDrawRecordBuffer::TakeWork(uint32_t size) {
    if (m_work == nullptr)
        return nullptr;
    // Rounds up to 16 to match the block's own alignment: with 20 bytes used, a request for 40
    // starts at 32 and leaves 72 used. Testing start first keeps the subtraction below from
    // wrapping.
    const uint32_t start = (m_workUsed + 15u) & ~15u;
    if (start > m_workBytes || size > m_workBytes - start)
        return nullptr;
    m_workUsed = start + size;
    return m_work + start;
}

// A null binding or one already listed counts as success and takes no slot; false means the table
// is full.
bool CDrawRecordBuffer::RegisterTexture(const S_DX9_TEX_BINDING* binding) {
    if (binding == nullptr || FindTexture(binding) >= 0)
        return true;
    if (m_textures.GetCount() >= m_textureSlots)
        return false;
    return m_textures.Push(binding);
}

bool CDrawRecordBuffer::RegisterTextures(const IDrawInfo& drawInfo) {
    if (drawInfo.GetDrawType() == DRAW_TYPE_TEXT) {
        for (uint32_t i = 0; i < 3; ++i) {
            const ILayoutTexture* target = drawInfo.GetTextTarget(i);
            if (target != nullptr && !RegisterTexture(target->GetTextureBinding()))
                return false;
        }
        return true;
    }
    const uint32_t layers = drawInfo.GetLayerCount();
    for (uint32_t layer = 0; layer < layers && layer < 3; ++layer) {
        S_LAYER_TEXTURE texture;
        if (drawInfo.GetLayerTexture(layer, &texture) && !RegisterTexture(texture.binding))
            return false;
    }
    return true;
}

int32_t CDrawRecordBuffer::FindTexture(const S_DX9_TEX_BINDING* binding) const {
    for (uint32_t i = 0; i < m_textures.GetCount(); ++i)
        if (m_textures[i] == binding)
            return static_cast<int32_t>(i);
    return -1;
}

bool CDrawRecordBuffer::AddDrawInfo(const IDrawingData* drawingData, const IDrawInfo* drawInfo,
                                    bool copyDrawingData) {
    if (drawingData == nullptr || drawInfo == nullptr || m_drawInfos.GetCount() >= m_recordCapacity)
        return false;
    // Marks the state before this pair, so that a refusal can be rolled back to it.
    const uint32_t workMark = m_workUsed;
    const uint32_t textureMark = m_textures.GetCount();
    const IDrawInfo* recordedInfo = drawInfo;
    const IDrawingData* recordedData = drawingData;
    bool infoCopied = false;
    bool dataCopied = false;
    bool ok = true;

    if (m_work != nullptr) {
        void* memory = TakeWork(drawInfo->GetSnapshotSize());
        ok = memory != nullptr;
        if (ok) {
            recordedInfo = drawInfo->CreateSnapshot(memory);
            infoCopied = true;
        }
    }
    ok = ok && RegisterTextures(*recordedInfo);
    // Copies of the drawing data need a work block; without one the pane's own object is recorded.
    if (ok && copyDrawingData && m_work != nullptr) {
        // Drawing data that is not ready yields no memory here, which refuses the whole pair just
        // as a full work block does.
        void* memory = drawingData->IsReady() ? TakeWork(drawingData->GetSnapshotSize()) : nullptr;
        ok = memory != nullptr;
        if (ok) {
            recordedData = drawingData->CreateSnapshot(memory);
            dataCopied = true;
        }
    }
    if (!ok) {
        if (infoCopied)
            recordedInfo->~IDrawInfo();
        if (dataCopied)
            recordedData->~IDrawingData();
        // Rewinds to the marks: work space taken by this pair is reused, and only textures it
        // added are popped, leaving those of earlier pairs in place.
        m_workUsed = workMark;
        while (m_textures.GetCount() > textureMark)
            m_textures.Pop();
        return false;
    }
    // Room for all three was reserved up to the record capacity.
    m_drawInfos.Push(recordedInfo);
    m_drawingData.Push(recordedData);
    m_copiedDrawingData.Push(dataCopied ? 1 : 0);
    return true;
}

bool CDrawRecordBuffer::BuildGeometry(IQuadSink* sink) const {
    for (const IDrawingData* data : m_drawingData)
        if (!data->BuildVertices(sink))
            return false;
    return true;
}

}  // namespace plume::scl
