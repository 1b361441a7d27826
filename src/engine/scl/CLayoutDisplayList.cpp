/*
 * Passes frame buffers between an updating side and a drawing side through a ring, without either
 * side waiting for the other. AcquireUpdateBuffer takes the buffer at the write head,
 * CommitUpdateBuffer moves the head past it, and AcquireRenderBuffer then finds it just behind the
 * head. Each acquire has to be paired with its commit or release, since a second acquire on the
 * same side returns null until then. The head, the two held pointers and the job queue's take and
 * return steps share one lock, while the buffers carry their own in-use flags.
 */
#include "engine/scl/CLayoutDisplayList.h"

#include "engine/scl/CLayoutDisplayListMaster.h"
#include "engine/system/CDX9CriticalSection.h"
#include "engine/system/CDX9System.h"
#include "engine/system/EngineObject.h"

namespace plume::scl {

namespace {
// Holds a display list's lock for a scope.
class ScopedListLock {
public:
    // The lock pointer is used unchecked, so a list may only be used once Initialize has made the
    // critical section.
    explicit ScopedListLock(CDX9CriticalSection* lock) : m_lock(lock) { m_lock->Enter(); }
    ~ScopedListLock() { m_lock->Leave(); }
    ScopedListLock(const ScopedListLock&) = delete;
    ScopedListLock& operator=(const ScopedListLock&) = delete;

private:
    CDX9CriticalSection* m_lock;
};
}  // namespace

// Takes a reference on the queue, which may be null. The converter and the creation context are
// kept as plain pointers, so they must outlive the list.
CLayoutDisplayList::CLayoutDisplayList(IMemoryAllocator* allocator, prvt::CPerformReliablyJobQueueManager* queue,
                                       const prvt::S_JOB_CREATION_CONTEXT* creation, ITextConverter* converter,
                                       bool gammaColors)
    : m_allocator(allocator), m_queue(queue), m_converter(converter), m_creation(creation),
      m_gammaColors(gammaColors ? 1 : 0) {
    m_buffers.SetAllocator(allocator);
    SafeAddRef(m_queue);
}

// Also runs for a list whose Initialize failed part way: the array then holds only the buffers
// pushed so far, and the lock may still be null.
CLayoutDisplayList::~CLayoutDisplayList() {
    for (CLayoutDisplayListMaster* buffer : m_buffers)
        buffer->ReleaseRef();
    m_buffers.Release();
    if (m_lock != nullptr)
        m_lock->Release();
    SafeRelease(m_queue);
}

void CLayoutDisplayList::Destroy() { DeleteEngineObject(m_allocator, this); }

CLayoutDisplayList* CLayoutDisplayList::Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device,
                                               const S_DISPLAY_LIST_DESC& desc,
                                               prvt::CPerformReliablyJobQueueManager* queue,
                                               const prvt::S_JOB_CREATION_CONTEXT* creation,
                                               ITextConverter* converter, bool gammaColors) {
    // A list has 1 to 255 buffers; any other count gives null before memory is taken.
    if (allocator == nullptr || device == nullptr || desc.bufferCount == 0 || desc.bufferCount > 255)
        return nullptr;
    auto* list =
        NewEngineObject<CLayoutDisplayList>(allocator, USAGE_TAG_LAYOUT, allocator, queue, creation, converter, gammaColors);
    if (list == nullptr)
        return nullptr;
    if (!list->Initialize(device, desc)) {
        list->Destroy();
        return nullptr;
    }
    return list;
}

// Leaves whatever it has made in the members when a step fails; Create then calls Destroy, and the
// destructor gives it all back.
bool CLayoutDisplayList::Initialize(CDX9GraphicsDevice* device, const S_DISPLAY_LIST_DESC& desc) {
    if (!m_buffers.Reserve(desc.bufferCount))
        return false;
    // A single buffer records the panes' own draw records: it has no work block to copy them into.
    const uint32_t workBytes = desc.bufferCount >= 2 ? desc.workBytes : 0;
    for (uint32_t i = 0; i < desc.bufferCount; ++i) {
        CLayoutDisplayListMaster* buffer =
            CLayoutDisplayListMaster::Create(m_allocator, device, this, m_converter, desc.vertexBytes, desc.indexBytes,
                                             desc.drawInfoCapacity, workBytes, desc.textureSlots, m_gammaColors != 0);
        if (buffer == nullptr)
            return false;
        m_buffers.Push(buffer);  // reserved above
        // Each buffer goes behind the one before it, so the ring runs in index order: with 3
        // buffers, 0 to 1 to 2 and back to 0.
        if (i > 0)
            buffer->LinkAfter(m_buffers[i - 1]);
    }
    m_lock = CDX9System::GetInstance()->CreateCriticalSection();
    if (m_lock == nullptr)
        return false;
    m_writeHead = m_buffers[0];
    return true;
}

CLayoutDisplayListMaster* CLayoutDisplayList::AcquireUpdateBuffer() {
    ScopedListLock lock(m_lock);
    // The head can be taken by the drawing side only in a ring of one, where the head is also its
    // own predecessor.
    if (m_updateHeld != nullptr || !m_writeHead->TryTake())
        return nullptr;
    m_updateHeld = m_writeHead;
    return m_updateHeld;
}

void CLayoutDisplayList::CommitUpdateBuffer() {
    ScopedListLock lock(m_lock);
    if (m_updateHeld == nullptr)
        return;
    // The head has not moved since the acquire, so it is still the held buffer here.
    CLayoutDisplayListMaster* next = m_writeHead->GetNext();
    if (next == m_writeHead) {
        // One buffer: the frame stays where it is, to be drawn once the update side lets go.
    } else if (next->TryTake()) {
        // The take was only a test that the drawing side is not on the next buffer, so the flag is
        // given straight back. With buffers A and B and the head at A, the head goes to B and A
        // becomes the buffer to draw.
        m_writeHead = next;
        next->Give();
    } else {
        // The drawing side still draws the next buffer: this frame is dropped and rebuilt next time.
        m_updateHeld->ClearRecords();
    }
    // Runs with the list lock held, so pending jobs cannot be moved while the other side is taking
    // or returning a queue through this list.
    ProcessJobs();
    m_updateHeld->Give();
    m_updateHeld = nullptr;
}

CLayoutDisplayListMaster* CLayoutDisplayList::AcquireRenderBuffer() {
    ScopedListLock lock(m_lock);
    // The buffer behind the head is the last one committed. Before the first commit it is an empty
    // one, and in a ring of one it is the head itself.
    CLayoutDisplayListMaster* behind = m_writeHead->GetPrevious();
    if (m_renderHeld != nullptr || !behind->TryTake())
        return nullptr;
    m_renderHeld = behind;
    return m_renderHeld;
}

void CLayoutDisplayList::ReleaseRenderBuffer() {
    ScopedListLock lock(m_lock);
    if (m_renderHeld == nullptr)
        return;
    m_renderHeld->Give();
    m_renderHeld = nullptr;
}

// Takes no lock of its own: the commit calls it with the lock already held.
void CLayoutDisplayList::ProcessJobs() {
    if (m_queue != nullptr)
        m_queue->Process();
}

// A queue taken here has to be returned with ReturnActiveQueue. The lock covers only the take
// itself, not the time the caller works on the queue.
prvt::JobQueue* CLayoutDisplayList::TakeActiveQueue() {
    ScopedListLock lock(m_lock);
    return m_queue != nullptr ? m_queue->TakeActiveQueue() : nullptr;
}

void CLayoutDisplayList::ReturnActiveQueue() {
    ScopedListLock lock(m_lock);
    if (m_queue != nullptr)
        m_queue->ReturnActiveQueue();
}

prvt::JobQueue* CLayoutDisplayList::TakeFinishedQueue() {
    ScopedListLock lock(m_lock);
    return m_queue != nullptr ? m_queue->TakeFinishedQueue() : nullptr;
}

void CLayoutDisplayList::ReturnFinishedQueue() {
    ScopedListLock lock(m_lock);
    if (m_queue != nullptr)
        m_queue->ReturnFinishedQueue();
}

CLayoutDisplayListMaster* CLayoutDisplayList::GetWriteHead() const {
    ScopedListLock lock(m_lock);
    return m_writeHead;
}

CLayoutDisplayListMaster* CLayoutDisplayList::GetUpdateHeld() const {
    ScopedListLock lock(m_lock);
    return m_updateHeld;
}

CLayoutDisplayListMaster* CLayoutDisplayList::GetRenderHeld() const {
    ScopedListLock lock(m_lock);
    return m_renderHeld;
}

}  // namespace plume::scl
