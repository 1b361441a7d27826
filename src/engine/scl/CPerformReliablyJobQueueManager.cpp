/*
 * Moves jobs between three queues whose storage comes from a separate allocator. QueueJob appends
 * to the pending queue, Process shifts jobs from there into the active queue and sorts it, and the
 * Take and Return pairs lend the active and finished queues to one user at a time. The pending
 * queue has no flag, so its callers must stay on one thread. Jobs still queued at destruction are
 * deleted there.
 */
#include "engine/scl/CPerformReliablyJobQueueManager.h"

#include "engine/scl/CPerformReliablyDrawTextJob.h"

namespace plume::scl::prvt {

namespace {
// Succeeds only for the caller that changes 0 to 1; a flag already at 1 stays as it is and the
// answer is false at once, without waiting.
bool TakeFlag(std::atomic<int32_t>& flag) {
    int32_t expected = 0;
    return flag.compare_exchange_strong(expected, 1);
}
void ReturnFlag(std::atomic<int32_t>& flag) {
    int32_t expected = 1;
    flag.compare_exchange_strong(expected, 0);
}
void DeleteAll(JobQueue& queue) {
    IPerformReliablyJob* job = nullptr;
    while (queue.PopFront(&job))
        DeleteJob(job);
    queue.Release();
}
}  // namespace

CPerformReliablyJobQueueManager::CPerformReliablyJobQueueManager(IMemoryAllocator* allocator,
                                                                 IMemoryAllocator* queueAllocator)
    : m_allocator(allocator), m_queueAllocator(queueAllocator) {
    m_pending.SetAllocator(queueAllocator);
    m_active.SetAllocator(queueAllocator);
    m_finished.SetAllocator(queueAllocator);
}

CPerformReliablyJobQueueManager* CPerformReliablyJobQueueManager::Create(IMemoryAllocator* allocator,
                                                                         IMemoryAllocator* queueAllocator) {
    if (allocator == nullptr || queueAllocator == nullptr)
        return nullptr;
    auto* queue = NewEngineObject<CPerformReliablyJobQueueManager>(allocator, USAGE_TAG_LAYOUT, allocator,
                                                                   queueAllocator);
    if (queue == nullptr)
        return nullptr;
    // Process does not grow the active queue, so the capacity reserved here limits how many jobs
    // it can move.
    if (!queue->m_pending.Reserve(kPendingReserve) || !queue->m_active.Reserve(kActiveReserve) ||
        !queue->m_finished.Reserve(kFinishedReserve)) {
        queue->Destroy();
        return nullptr;
    }
    return queue;
}

CPerformReliablyJobQueueManager::~CPerformReliablyJobQueueManager() {
    // The last reference goes at shutdown, when nothing draws any more.
    DeleteAll(m_pending);
    if (TakeFlag(m_activeBusy))
        DeleteAll(m_active);
    if (TakeFlag(m_finishedBusy))
        DeleteAll(m_finished);
}

void CPerformReliablyJobQueueManager::Destroy() { DestroyInto(m_allocator, this); }

bool CPerformReliablyJobQueueManager::QueueJob(IPerformReliablyJob* job) {
    return job != nullptr && m_pending.Push(job);
}

// Compacts the queue in place and keeps the order of the remaining jobs. With A, B, C pending and
// B matching, B is deleted, C moves to slot 1, and the stale last slot is popped without deleting
// its job again.
void CPerformReliablyJobQueueManager::WithdrawDrawTextJobs(const CDX9Texture* target) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_pending.GetCount(); ++i) {
        IPerformReliablyJob* job = m_pending[i];
        // The kind is tested first because the cast is valid only for draw-text jobs.
        if (job->GetKind() == JOB_KIND_DRAW_TEXT &&
            static_cast<const CPerformReliablyDrawTextJob*>(job)->GetTarget(0) == target) {
            job->Delete();
            continue;
        }
        m_pending[kept++] = job;
    }
    while (m_pending.GetCount() > kept)
        m_pending.Pop();
}

void CPerformReliablyJobQueueManager::Process() {
    if (!TakeFlag(m_activeBusy))
        return;
    const uint32_t waiting = m_pending.GetCount();
    for (uint32_t i = 0; i < waiting && m_active.GetCount() < m_active.GetCapacity(); ++i) {
        IPerformReliablyJob* job = nullptr;
        m_pending.PopFront(&job);
        m_active.Push(job);  // room checked above
    }
    // Stable exchange sort, highest priority first.
    const uint32_t count = m_active.GetCount();
    // Each pass carries the highest remaining priority forward to slot i: 0, 2, 2 becomes 2, 0, 2
    // and then 2, 2, 0. The strict comparison leaves equal priorities in order, and writing the
    // bound as i + 1 < count keeps count - 1 from wrapping when the queue is empty.
    for (uint32_t i = 0; i + 1 < count; ++i)
        for (uint32_t j = count - 1; j-- > i;)
            if (m_active[j]->GetPriority() < m_active[j + 1]->GetPriority())
                m_active.Swap(j, j + 1);
    ReturnFlag(m_activeBusy);
}

JobQueue* CPerformReliablyJobQueueManager::TakeActiveQueue() { return TakeFlag(m_activeBusy) ? &m_active : nullptr; }
// Call only after TakeActiveQueue gave a queue: the flag does not record who set it, so a stray
// call would free it under its current user.
void CPerformReliablyJobQueueManager::ReturnActiveQueue() { ReturnFlag(m_activeBusy); }
JobQueue* CPerformReliablyJobQueueManager::TakeFinishedQueue() {
    return TakeFlag(m_finishedBusy) ? &m_finished : nullptr;
}
void CPerformReliablyJobQueueManager::ReturnFinishedQueue() { ReturnFlag(m_finishedBusy); }

}  // namespace plume::scl::prvt
