#pragma once
#include "engine/scl/CSclResource.h"
#include "engine/scl/PerformReliablyJob.h"
#include "engine/scl/SclContainers.h"

#include <atomic>
#include <cstdint>

namespace plume::scl::prvt {

using JobQueue = S_SCL_QUEUE<IPerformReliablyJob*>;

// The layout system's one job queue, shared by every display list. Jobs wait in the pending queue (main
// thread only), are moved to the active queue by Process (main) and run from it on the drawing side;
// finished jobs come back through the finished queue and are deleted on the main thread. The active and
// finished queues each have a busy flag changed only by compare-exchange: the side that finds it set
// skips its step until next time, nobody waits.
class CPerformReliablyJobQueueManager final : public CSclResource {
public:
    static constexpr uint32_t kPendingReserve = 512;
    static constexpr uint32_t kActiveReserve = 512;
    static constexpr uint32_t kFinishedReserve = (kPendingReserve + kActiveReserve) / 2;

    // Null when memory fails. queueAllocator holds the three queues.
    static CPerformReliablyJobQueueManager* Create(IMemoryAllocator* allocator, IMemoryAllocator* queueAllocator);
    CPerformReliablyJobQueueManager(IMemoryAllocator* allocator, IMemoryAllocator* queueAllocator);
    ~CPerformReliablyJobQueueManager() override;
    void Destroy() override;

    // Main thread. Appends a job to the pending queue; false (the job is the caller's again) when no room.
    bool QueueJob(IPerformReliablyJob* job);
    // Main thread. Deletes every pending draw-text job aimed at target (render target 0).
    void WithdrawDrawTextJobs(const CDX9Texture* target);
    // Main thread. Moves pending jobs to the active queue (as many as fit) and sorts it by priority,
    // highest first, keeping the order of equal priorities. Nothing when the drawing side runs the active
    // queue.
    void Process();

    // The busy-flag steps (the display list calls them inside its lock): the queue, or null when the other
    // side has it.
    JobQueue* TakeActiveQueue();
    void ReturnActiveQueue();
    JobQueue* TakeFinishedQueue();
    void ReturnFinishedQueue();

    const JobQueue& GetPendingQueue() const { return m_pending; }

private:
    IMemoryAllocator* m_allocator;
    IMemoryAllocator* m_queueAllocator;
    std::atomic<int32_t> m_activeBusy{0};
    std::atomic<int32_t> m_finishedBusy{0};
    JobQueue m_pending;
    JobQueue m_active;
    JobQueue m_finished;
};

}  // namespace plume::scl::prvt
