#pragma once
#include "engine/scl/PerformReliablyJob.h"
#include "engine/scl/SclContainers.h"

#include <cstdint>

namespace plume::scl {
class CLayoutDisplayList;
}  // namespace plume::scl

namespace plume::scl::prvt {

// The drawing side's part of the job life cycle, kept by a renderer: runs the active queue and hands
// finished jobs back to the main thread through the finished queue. Its destruction queue (finished jobs
// not yet handed back) is sized once on the main thread and never grows on the drawing side: while it is
// full, jobs wait in the active queue instead of running.
class CRenderJobRunner {
public:
    static constexpr uint32_t kDestructionCapacity = 1024;

    CRenderJobRunner() = default;
    CRenderJobRunner(const CRenderJobRunner&) = delete;
    CRenderJobRunner& operator=(const CRenderJobRunner&) = delete;
    ~CRenderJobRunner();

    // Main thread. False when memory fails.
    bool Initialize(IMemoryAllocator* allocator, uint32_t destructionCapacity = kDestructionCapacity);

    // Drawing side: runs the active queue of the list's job queue once (skipped when the main thread has
    // it). Jobs addressed to another renderer rotate to the back unrun; finished jobs move to the
    // destruction queue; jobs answering "not yet" rotate to the back. Call it once per newly uploaded frame,
    // not for a frame drawn again: delete jobs count these calls as frames the drawing side has moved past,
    // and a frame drawn again may still use what they are about to destroy.
    void RunJobs(CLayoutDisplayList* list, IJobRenderer* renderer);
    // Drawing side: moves finished jobs into the finished queue (as many as it has room for; skipped when the
    // main thread is deleting from it).
    void MoveFinishedJobs(CLayoutDisplayList* list);

    uint32_t GetWaitingCount() const { return m_destruction.GetCount(); }
    // Main thread, when nothing draws any more: deletes the jobs that were never handed back.
    void DeleteWaitingJobs();

private:
    S_SCL_QUEUE<IPerformReliablyJob*> m_destruction;
};

}  // namespace plume::scl::prvt
