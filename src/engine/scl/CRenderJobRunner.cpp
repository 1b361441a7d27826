/*
 * Runs queued jobs on the drawing side and passes the finished ones back for deletion. A job goes
 * from the list's active queue through m_destruction to the list's finished queue, and each queue
 * of the list is taken before use and returned after it.
 */
#include "engine/scl/CRenderJobRunner.h"

#include "engine/scl/CLayoutDisplayList.h"

namespace plume::scl::prvt {

CRenderJobRunner::~CRenderJobRunner() { DeleteWaitingJobs(); }

bool CRenderJobRunner::Initialize(IMemoryAllocator* allocator, uint32_t destructionCapacity) {
    m_destruction.SetAllocator(allocator);
    return m_destruction.Reserve(destructionCapacity);
}

void CRenderJobRunner::DeleteWaitingJobs() {
    IPerformReliablyJob* job = nullptr;
    while (m_destruction.PopFront(&job))
        DeleteJob(job);
    m_destruction.Release();
}

void CRenderJobRunner::RunJobs(CLayoutDisplayList* list, IJobRenderer* renderer) {
    JobQueue* active = list->TakeActiveQueue();
    if (active == nullptr)
        return;
    S_JOB_RUN_CONTEXT context{renderer};
    const int32_t id = renderer != nullptr ? renderer->GetRendererId() : -1;
    // The count is fixed before the loop because unfinished jobs go back into the same queue. With
    // A, B and C queued and only B unfinished, three turns leave B alone.
    const uint32_t count = active->GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        IPerformReliablyJob* job = nullptr;
        active->PopFront(&job);
        const int32_t owner = job->GetOwnerId();
        const bool runsHere = owner < 0 || owner == id;
        // Room is checked before Run, since a job that has finished must not be run again and
        // would have nowhere to go.
        const bool roomToFinish = m_destruction.GetCount() < m_destruction.GetCapacity();
        if (runsHere && roomToFinish && job->Run(&context) != JOB_RESULT_NOT_YET) {
            m_destruction.Push(job);  // room checked above
            continue;
        }
        active->Push(job);  // back where it came from: one was just taken out
    }
    list->ReturnActiveQueue();
}

void CRenderJobRunner::MoveFinishedJobs(CLayoutDisplayList* list) {
    if (m_destruction.IsEmpty())
        return;
    JobQueue* finished = list->TakeFinishedQueue();
    if (finished == nullptr)
        return;
    IPerformReliablyJob* job = nullptr;
    // Room is tested first: a job popped with no room left would be lost.
    while (finished->GetCount() < finished->GetCapacity() && m_destruction.PopFront(&job))
        finished->Push(job);
    list->ReturnFinishedQueue();
}

}  // namespace plume::scl::prvt
