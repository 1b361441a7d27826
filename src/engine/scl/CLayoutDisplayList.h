#pragma once
#include "engine/scl/CPerformReliablyJobQueueManager.h"
#include "engine/scl/PerformReliablyJob.h"
#include "engine/scl/SclContainers.h"
#include "engine/system/CResource.h"

#include <cstdint>

namespace plume {
class CDX9CriticalSection;
class CDX9GraphicsDevice;
}  // namespace plume

namespace plume::scl {

class CLayoutDisplayListMaster;
class ITextConverter;

// What a display list is made with.
struct S_DISPLAY_LIST_DESC {
    uint32_t bufferCount;
    uint32_t vertexBytes;
    uint32_t indexBytes;
    uint32_t drawInfoCapacity;
    uint32_t workBytes;     // used only with 2 or more buffers
    uint32_t textureSlots;
};

// The hand-over point of one layout slot between the main thread, which fills a frame buffer, and the
// drawing side, which draws the one committed before it: a ring of buffers with a write head. The main
// thread fills the buffer at the head and moves the head on when the next buffer is free; the drawing
// side takes the buffer just behind the head. The lock guards the head, both held pointers and every
// in-use flag change; a flag that cannot be taken means the other side has that buffer, and nobody waits.
// Its count changes under the engine's reference lock, so both threads may hold it.
class CLayoutDisplayList final : public CSafeResource {
public:
    // Null when memory or a graphics resource cannot be had. The list holds references on queue.
    static CLayoutDisplayList* Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                      const S_DISPLAY_LIST_DESC& desc, prvt::CPerformReliablyJobQueueManager* queue,
                                      const prvt::S_JOB_CREATION_CONTEXT* creation, ITextConverter* converter,
                                      bool gammaColors);
    CLayoutDisplayList(IMemoryAllocator* allocator, prvt::CPerformReliablyJobQueueManager* queue,
                       const prvt::S_JOB_CREATION_CONTEXT* creation, ITextConverter* converter, bool gammaColors);
    ~CLayoutDisplayList() override;
    void Destroy() override;

    // Main thread: the buffer at the write head, or null when the update side holds one already or the
    // drawing side has it.
    CLayoutDisplayListMaster* AcquireUpdateBuffer();
    // Main thread, after the frame was built in the held buffer: the head moves to the next buffer when it is
    // free (the frame is handed over); when the drawing side holds it, the frame is dropped and the head
    // stays. A one-buffer ring keeps its frame. Then the job queue moves pending jobs on. The buffer is free
    // again afterwards.
    void CommitUpdateBuffer();
    // Drawing side: the buffer behind the write head, or null when the drawing side holds one already or the
    // update side has it.
    CLayoutDisplayListMaster* AcquireRenderBuffer();
    void ReleaseRenderBuffer();

    // Main thread (inside the commit): moves pending jobs to the active queue.
    void ProcessJobs();
    // The job queue's busy-flag steps, each inside the lock: the queue, or null when the other side has it.
    prvt::JobQueue* TakeActiveQueue();
    void ReturnActiveQueue();
    prvt::JobQueue* TakeFinishedQueue();
    void ReturnFinishedQueue();

    prvt::CPerformReliablyJobQueueManager* GetJobQueue() const { return m_queue; }
    const prvt::S_JOB_CREATION_CONTEXT* GetJobCreationContext() const { return m_creation; }
    uint32_t GetBufferCount() const { return m_buffers.GetCount(); }
    CLayoutDisplayListMaster* GetBuffer(uint32_t index) const { return m_buffers[index]; }
    // Read under the lock (tests and diagnostics).
    CLayoutDisplayListMaster* GetWriteHead() const;
    CLayoutDisplayListMaster* GetUpdateHeld() const;
    CLayoutDisplayListMaster* GetRenderHeld() const;

private:
    bool Initialize(CDX9GraphicsDevice* device, const S_DISPLAY_LIST_DESC& desc);

    S_SCL_ARRAY_EX<CLayoutDisplayListMaster*> m_buffers;
    IMemoryAllocator* m_allocator;
    CDX9CriticalSection* m_lock = nullptr;
    prvt::CPerformReliablyJobQueueManager* m_queue;
    CLayoutDisplayListMaster* m_writeHead = nullptr;
    CLayoutDisplayListMaster* m_renderHeld = nullptr;
    CLayoutDisplayListMaster* m_updateHeld = nullptr;
    ITextConverter* m_converter;
    const prvt::S_JOB_CREATION_CONTEXT* m_creation;
    uint8_t m_gammaColors;
};

}  // namespace plume::scl
