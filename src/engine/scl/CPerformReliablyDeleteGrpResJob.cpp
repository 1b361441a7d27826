#include "engine/scl/CPerformReliablyDeleteGrpResJob.h"

#include "engine/scl/SclContainers.h"
#include "engine/system/CResource.h"

#include <new>

namespace plume::scl::prvt {

IPerformReliablyJob* CPerformReliablyDeleteGrpResJob::Create(IMemoryAllocator* allocator,
                                                             const S_CREATE_CONTEXT_BASE* base) {
    if (allocator == nullptr || base == nullptr)
        return nullptr;
    const auto* context = static_cast<const S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX*>(base);
    void* block = allocator->AllocateZeroed(sizeof(CPerformReliablyDeleteGrpResJob), LayoutAllocAttr());
    if (block == nullptr)
        return nullptr;
    return new (block) CPerformReliablyDeleteGrpResJob(allocator, context->resource);
}

E_JOB_RESULT CPerformReliablyDeleteGrpResJob::Run(S_JOB_RUN_CONTEXT* /*context*/) {
    if (--m_countdown > 0)
        return JOB_RESULT_NOT_YET;
    m_countdown = 0;  // stays here: every later run checks the count again
    if (m_resource == nullptr)
        return JOB_RESULT_NOTHING_TO_DO;
    // Someone else still holds it: wait for them.
    if (!m_resource->DestroyIfLastReference())
        return JOB_RESULT_NOT_YET;
    m_resource = nullptr;
    return JOB_RESULT_DONE;
}

void CPerformReliablyDeleteGrpResJob::Delete() {
    // Deleted before it could destroy the resource (the system is shutting down): give its reference back.
    if (m_resource != nullptr)
        m_resource->ReleaseReference();
    IMemoryAllocator* allocator = m_allocator;
    this->~CPerformReliablyDeleteGrpResJob();
    allocator->Free(this);
}

}  // namespace plume::scl::prvt
