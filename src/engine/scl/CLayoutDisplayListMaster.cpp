/*
 * Collects the draw records of one frame and later turns them into vertex and index data.
 * BeginFrame clears the old records, AddLayout lets each pane call back into AddDrawInfo, and
 * CreateDrawTextJobs closes the frame and marks it for upload. UploadGeometry then locks both
 * streams and has the recorded drawing data write quads back through AddQuad. The three record
 * arrays run in parallel, so one index names the same pair in each, and the work block and texture
 * table are filled in step with them.
 */
#include "engine/scl/CLayoutDisplayListMaster.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CPerformReliablyJobQueueManager.h"
#include "engine/scl/PaneQuad.h"

#include <cstring>

namespace plume::scl {

CLayoutDisplayListMaster::CLayoutDisplayListMaster(IMemoryAllocator* allocator, CLayoutDisplayList* list,
                                                   ITextConverter* converter)
    : m_allocator(allocator), m_list(list), m_converter(converter) {
    m_drawInfos.SetAllocator(allocator);
    m_drawingData.SetAllocator(allocator);
    m_copiedDrawingData.SetAllocator(allocator);
}

// The copies live inside the work block, so their destructors have to run before the block is
// freed. The null checks matter because Create also destroys a buffer whose Initialize stopped
// half way.
CLayoutDisplayListMaster::~CLayoutDisplayListMaster() {
    DropCopies();
    if (m_vertexStream != nullptr)
        m_vertexStream->Release();
    if (m_indexStream != nullptr)
        m_indexStream->Release();
    if (m_textureTable != nullptr)
        m_textureTable->Release();
    if (m_textureContext != nullptr)
        m_textureContext->Release();
    if (m_work != nullptr)
        m_allocator->Free(m_work);
}

void CLayoutDisplayListMaster::Destroy() { DestroyInto(m_allocator, this); }

CLayoutDisplayListMaster* CLayoutDisplayListMaster::Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                                           CLayoutDisplayList* list, ITextConverter* converter,
                                                           uint32_t vertexBytes, uint32_t indexBytes,
                                                           uint32_t drawInfoCapacity, uint32_t workBytes,
                                                           uint32_t textureSlots, bool gammaColors) {
    if (allocator == nullptr || device == nullptr)
        return nullptr;
    auto* buffer = NewEngineObject<CLayoutDisplayListMaster>(allocator, USAGE_TAG_LAYOUT, allocator, list, converter);
    if (buffer == nullptr)
        return nullptr;
    if (!buffer->Initialize(device, vertexBytes, indexBytes, drawInfoCapacity, workBytes, textureSlots, gammaColors)) {
        buffer->Destroy();
        return nullptr;
    }
    return buffer;
}

bool CLayoutDisplayListMaster::Initialize(CDX9GraphicsDevice* device, uint32_t vertexBytes, uint32_t indexBytes,
                                          uint32_t drawInfoCapacity, uint32_t workBytes, uint32_t textureSlots,
                                          bool gammaColors) {
    // All record room is taken here, once. AddDrawInfo pushes without checking, which holds only
    // while the three arrays have at least drawInfoCapacity places.
    if (!m_drawInfos.Reserve(drawInfoCapacity) || !m_drawingData.Reserve(drawInfoCapacity) ||
        !m_copiedDrawingData.Reserve(drawInfoCapacity))
        return false;
    // With 0 bytes there is no block, and the frame then records the panes' own objects instead of
    // copies.
    if (workBytes != 0) {
        m_work = static_cast<uint8_t*>(m_allocator->AllocateAligned(workBytes, 16, LayoutAllocAttr()));
        if (m_work == nullptr)
            return false;
    }
    // A layout without panes has no geometry: its buffer has no streams.
    if (vertexBytes != 0) {
        m_vertexStream = device->CreateVertexStream({nullptr, vertexBytes, dx9stream::kKindDynamic});
        if (m_vertexStream == nullptr)
            return false;
    }
    if (indexBytes != 0) {
        m_indexStream = device->CreateIndexStream({nullptr, indexBytes, 2, dx9stream::kKindDynamic});
        if (m_indexStream == nullptr)
            return false;
    }
    // Two tables of equal size are kept: this one stays untouched as the source, and its clone is
    // overwritten with the frame's textures and later restored from it.
    m_textureContext = device->CreateTexContext(textureSlots, textureSlots, 0);
    if (m_textureContext == nullptr)
        return false;
    m_textureTable = m_textureContext->Clone();
    if (m_textureTable == nullptr)
        return false;
    m_workBytes = workBytes;
    m_vertexCapacity = vertexBytes;
    m_indexCapacity = indexBytes;
    m_drawInfoCapacity = drawInfoCapacity;
    m_gammaColors = gammaColors ? 1 : 0;
    return true;
}

// Inserts this buffer between previous and its follower. The follower has to be read before
// previous->m_next is overwritten. With a lone buffer A, linking B after A makes both links of A
// point to B and both links of B point to A.
void CLayoutDisplayListMaster::LinkAfter(CLayoutDisplayListMaster* previous) {
    m_next = previous->m_next;
    m_previous = previous;
    previous->m_next = this;
    m_next->m_previous = this;
}

// Without a work block the records are objects owned by the panes and must not be destroyed here.
// With one, the draw infos are copies, but a drawing data is a copy only where its mark says so.
// Only destructors run; the memory comes back when m_workUsed is reset.
void CLayoutDisplayListMaster::DropCopies() {
    if (m_work == nullptr)
        return;
    for (uint32_t i = 0; i < m_drawInfos.GetCount(); ++i) {
        m_drawInfos[i]->~IDrawInfo();
        if (m_copiedDrawingData[i])
            m_drawingData[i]->~IDrawingData();
    }
}

// The order counts: the copies are found through the arrays, so they are dropped before the arrays
// are cleared. The texture table is restored up to m_texturesUsed, so that count goes to zero
// last.
void CLayoutDisplayListMaster::ClearRecords() {
    DropCopies();
    m_drawInfos.Clear();
    m_drawingData.Clear();
    m_copiedDrawingData.Clear();
    m_workUsed = 0;
    ResetTextureTable(0);
    m_texturesUsed = 0;
}

// The records of the last frame stay readable until this call or a dropped commit, so the drawing
// side can use them after the frame was closed.
bool CLayoutDisplayListMaster::BeginFrame() {
    if (m_frameOpen)
        return false;
    ClearRecords();
    // Jobs the drawing side has finished are deleted here, on the main thread that made them. When the
    // drawing side is moving jobs in just now, they wait for the next frame.
    if (m_list != nullptr) {
        if (prvt::JobQueue* finished = m_list->TakeFinishedQueue()) {
            prvt::IPerformReliablyJob* job = nullptr;
            while (finished->PopFront(&job))
                prvt::DeleteJob(job);
            // Has to follow each successful take, or the drawing side could not get the finished
            // queue again.
            m_list->ReturnFinishedQueue();
        }
    }
    m_frameOpen = 1;
    return true;
}

// The pane lock is held for the whole walk, so the list cannot change under it by code that takes
// the same lock. Being recursive, it can be taken again by a pane on this thread.
bool CLayoutDisplayListMaster::AddLayout(const CLayout& layout) {
    if (!m_frameOpen)
        return true;
    std::lock_guard<std::recursive_mutex> lock(layout.GetPaneLock());
    const auto& panes = layout.GetPanes();
    for (auto* node = panes.First(); node != nullptr; node = panes.Next(node))
        if (!node->element->AddToDisplayList(this))
            return false;
    return true;
}

// Hands out the next piece of the work block, or null when there is no block or too little room.
// Pieces are not freed singly; the caller puts m_workUsed back to an earlier mark.
void* CLayoutDisplayListMaster::TakeWork(uint32_t size) {
    if (m_work == nullptr)
        return nullptr;
    // Rounds the start up to a multiple of 16. With 20 bytes used, a piece of 40 starts at 32 and
    // leaves 72 used.
    const uint32_t start = (m_workUsed + 15u) & ~15u;
    // The size is compared with the room left, not added to start, so a very large size cannot
    // wrap round and pass.
    if (start > m_workBytes || size > m_workBytes - start)
        return nullptr;
    m_workUsed = start + size;
    return m_work + start;
}

const S_DX9_TEX_BINDING* CLayoutDisplayListMaster::GetTexture(uint32_t index) const {
    return index < m_texturesUsed ? m_textureTable->GetSlot(index) : nullptr;
}

// Works on the entries from the given index up to m_texturesUsed, so callers lower that count only
// afterwards.
void CLayoutDisplayListMaster::ResetTextureTable(uint32_t from) {
    // Entry i of the working copy points at binding record i again.
    for (uint32_t i = from; i < m_texturesUsed; ++i)
        m_textureTable->SetSlot(i, m_textureContext->GetSlot(i));
}

// Bindings are told apart by address, and each takes one entry however many records use it. A null
// binding needs no entry and counts as success; false means the table is full.
bool CLayoutDisplayListMaster::RegisterTexture(const S_DX9_TEX_BINDING* binding) {
    if (binding == nullptr || FindTextureSlot(binding) >= 0)
        return true;
    if (m_texturesUsed >= m_textureTable->GetSlotCount())
        return false;
    m_textureTable->SetSlot(m_texturesUsed++, binding);
    return true;
}

// A draw info with a nonzero code brings no textures. A text one brings up to three targets,
// others up to three layers, and layers or targets that are absent are passed over. Entries made
// before a refusal stay; AddDrawInfo takes them back.
bool CLayoutDisplayListMaster::RegisterTextures(const IDrawInfo& drawInfo) {
    if (drawInfo.GetCode() != 0)
        return true;
    if (drawInfo.GetDrawType() == DRAW_TYPE_TEXT) {
        for (uint32_t i = 0; i < 3; ++i) {
            const CDX9Texture* target = drawInfo.GetTextTarget(i);
            if (target != nullptr && !RegisterTexture(&target->Binding()))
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

int32_t CLayoutDisplayListMaster::FindTextureSlot(const S_DX9_TEX_BINDING* binding) const {
    for (uint32_t i = 0; i < m_texturesUsed; ++i)
        if (m_textureTable->GetSlot(i) == binding)
            return static_cast<int32_t>(i);
    return -1;
}

// Records one pair, called by the panes during AddLayout. It first places the copies and textures
// and pushes to the arrays only when all of that worked.
bool CLayoutDisplayListMaster::AddDrawInfo(const IDrawingData* drawingData, const IDrawInfo* drawInfo,
                                           bool copyDrawingData) {
    if (drawingData == nullptr || drawInfo == nullptr || m_drawInfos.GetCount() >= m_drawInfoCapacity)
        return false;
    // The state to return to on a refusal: work bytes and texture entries beyond these marks
    // belong to this pair.
    const uint32_t workMark = m_workUsed;
    const uint32_t textureMark = m_texturesUsed;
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
    // Textures are taken from the recorded object, so with a work block they match the copy that
    // will be drawn even if the pane changes later.
    ok = ok && RegisterTextures(*recordedInfo);
    // Copies of the drawing data need a work block; without one the pane's own object is recorded.
    if (ok && copyDrawingData && m_work != nullptr) {
        // Drawing data that is not ready yields no memory, so the whole pair is refused just as if
        // the block were full.
        void* memory = drawingData->IsReady() ? TakeWork(drawingData->GetSnapshotSize()) : nullptr;
        ok = memory != nullptr;
        if (ok) {
            recordedData = drawingData->CreateSnapshot(memory);
            dataCopied = true;
        }
    }
    // Undoes the pair in full: destructors for the copies that were built, then the work mark,
    // then the table entries while m_texturesUsed still covers them.
    if (!ok) {
        if (infoCopied)
            recordedInfo->~IDrawInfo();
        if (dataCopied)
            recordedData->~IDrawingData();
        m_workUsed = workMark;
        ResetTextureTable(textureMark);
        m_texturesUsed = textureMark;
        return false;
    }
    // Room for all three was reserved up to the record capacity.
    m_drawInfos.Push(recordedInfo);
    m_drawingData.Push(recordedData);
    m_copiedDrawingData.Push(dataCopied ? 1 : 0);
    return true;
}

// The frame is closed and marked for upload even when there is no queue, creation is disabled or a
// job is refused; only the text jobs are missing then.
void CLayoutDisplayListMaster::CreateDrawTextJobs() {
    if (!m_frameOpen)
        return;
    prvt::CPerformReliablyJobQueueManager* queue = m_list != nullptr ? m_list->GetJobQueue() : nullptr;
    const prvt::S_JOB_CREATION_CONTEXT* creation = m_list != nullptr ? m_list->GetJobCreationContext() : nullptr;
    if (queue != nullptr && creation != nullptr && creation->enabled) {
        for (const IDrawInfo* drawInfo : m_drawInfos) {
            if (drawInfo->GetCode() != 0 || drawInfo->GetDrawType() != DRAW_TYPE_TEXT)
                continue;
            // The element and the context are locals of this turn of the loop, so their addresses
            // are good only until the turn ends.
            S_TEXT_ELEMENT element{};
            // Text that has no characters pointer or no first target gives no job; the record
            // itself stays in the frame.
            if (!drawInfo->GetTextElement(&element) || element.text == nullptr || drawInfo->GetTextTarget(0) == nullptr)
                continue;
            prvt::S_DRAW_TEXT_JOB_CREATE_CTX context;
            context.ownerId = -1;
            context.converter = m_converter;
            for (uint32_t i = 0; i < 3; ++i)
                context.targets[i] = drawInfo->GetTextTarget(i);
            context.element = &element;
            prvt::IPerformReliablyJob* job = creation->Create(prvt::JOB_CREATOR_DRAW_TEXT, context);
            // A job the queue refuses has no other owner, so it is deleted here.
            if (job != nullptr && !queue->QueueJob(job))
                job->Delete();
        }
    }
    m_frameOpen = 0;
    m_uploadPending = 1;
}

// Usable only during UploadGeometry, which sets both write pointers after locking and clears them
// before unlocking. Outside that time it returns false.
bool CLayoutDisplayListMaster::AddQuad(const S_LAYOUT_VERTEX (&vertices)[4], const uint32_t (&indices)[4]) {
    // The written counts never pass the capacities, so the subtractions cannot wrap. Both streams
    // are checked before either is written, which keeps vertices and indices in step.
    if (m_vertexWrite == nullptr || m_indexWrite == nullptr || m_vertexCapacity - m_vertexWritten < kQuadVertexBytes ||
        m_indexCapacity - m_indexWritten < kQuadIndexBytes)
        return false;
    // The colours are changed in a local copy because the caller's vertices are const.
    S_LAYOUT_VERTEX copy[4];
    std::memcpy(copy, vertices, sizeof(copy));
    if (m_gammaColors)
        for (S_LAYOUT_VERTEX& vertex : copy)
            vertex.color = GammaCorrectColor(vertex.color);
    std::memcpy(m_vertexWrite, copy, kQuadVertexBytes);
    std::memcpy(m_indexWrite, indices, kQuadIndexBytes);
    m_vertexWrite += kQuadVertexBytes;
    m_indexWrite += kQuadIndexBytes;
    m_vertexWritten += kQuadVertexBytes;
    m_indexWritten += kQuadIndexBytes;
    return true;
}

// The sink need not be this buffer: another sink can be given to receive the same quads without
// locked streams.
bool CLayoutDisplayListMaster::BuildGeometry(IQuadSink* sink) const {
    for (const IDrawingData* data : m_drawingData)
        if (!data->BuildVertices(sink))
            return false;
    return true;
}

// The counts are set to zero before the pending check, so a call that finds nothing to upload also
// leaves them at 0.
bool CLayoutDisplayListMaster::UploadGeometry() {
    m_vertexWritten = 0;
    m_indexWritten = 0;
    if (!m_uploadPending)
        return true;
    // A frame without records needs no lock, which also lets a buffer made without streams finish
    // its upload.
    if (m_drawingData.IsEmpty()) {
        m_uploadPending = 0;
        return true;
    }
    platform::gfx::IVertexBuffer* vertices = m_vertexStream != nullptr ? m_vertexStream->GetBuffer() : nullptr;
    platform::gfx::IIndexBuffer* indices = m_indexStream != nullptr ? m_indexStream->GetBuffer() : nullptr;
    void* vertexBits = nullptr;
    void* indexBits = nullptr;
    // Both locks are tried and remembered separately, so that if one fails the other is still
    // unlocked below.
    const bool vertexLocked = vertices != nullptr && platform::gfx::Succeeded(vertices->Lock(0, 0, &vertexBits, 0));
    const bool indexLocked = indices != nullptr && platform::gfx::Succeeded(indices->Lock(0, 0, &indexBits, 0));
    bool ok = vertexLocked && indexLocked;
    if (ok) {
        m_vertexWrite = static_cast<uint8_t*>(vertexBits);
        m_indexWrite = static_cast<uint8_t*>(indexBits);
        ok = BuildGeometry(this);
        m_vertexWrite = nullptr;
        m_indexWrite = nullptr;
    }
    // Also reached when a drawing data refused to write, since a locked stream must be unlocked on
    // each path.
    if (vertexLocked)
        vertices->Unlock();
    if (indexLocked)
        indices->Unlock();
    // After a failure the mark stays set, and the next call writes the frame again from the first
    // quad.
    if (ok)
        m_uploadPending = 0;
    return ok;
}

}  // namespace plume::scl
