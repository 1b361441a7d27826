/*
 * Carries a font set and a glyph cache mapper to the renderer in a job that is placed in its own
 * zeroed block. Create copies the context's values, Run passes them on, and Delete destroys the
 * job and frees the block.
 */
#include "engine/scl/CPerformReliablyResetFontSystemJob.h"

#include "engine/scl/SclContainers.h"

#include <new>

namespace plume::scl::prvt {

IPerformReliablyJob* CPerformReliablyResetFontSystemJob::Create(IMemoryAllocator* allocator,
                                                                const S_CREATE_CONTEXT_BASE* base) {
    if (allocator == nullptr || base == nullptr)
        return nullptr;
    const auto* context = static_cast<const S_RESET_FONTSYSTEM_JOB_CREATE_CTX*>(base);
    void* block = allocator->AllocateZeroed(sizeof(CPerformReliablyResetFontSystemJob), LayoutAllocAttr());
    if (block == nullptr)
        return nullptr;
    // Both pointers are stored as they come, with no reference taken here, so their objects must
    // outlive the job's last run.
    return new (block)
        CPerformReliablyResetFontSystemJob(allocator, context->fontset, context->cacheMapper, context->ownerId);
}

E_JOB_RESULT CPerformReliablyResetFontSystemJob::Run(S_JOB_RUN_CONTEXT* context) {
    // A missing renderer and a refused reset give the same answer, and the job keeps its values
    // for another run.
    if (context == nullptr || context->renderer == nullptr ||
        !context->renderer->ResetFontSystem(m_fontset, m_cacheMapper))
        return JOB_RESULT_NOT_YET;
    return JOB_RESULT_DONE;
}

void CPerformReliablyResetFontSystemJob::Delete() {
    IMemoryAllocator* allocator = m_allocator;
    this->~CPerformReliablyResetFontSystemJob();
    allocator->Free(this);
}

}  // namespace plume::scl::prvt
