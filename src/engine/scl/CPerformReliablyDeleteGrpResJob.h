#pragma once
#include "engine/scl/PerformReliablyJob.h"

namespace plume::scl::prvt {

// Destroys a graphics resource on the drawing side once nothing can still draw with it: not before its third
// run (frames already handed over may use it), and only when the job holds the last reference.
class CPerformReliablyDeleteGrpResJob final : public IPerformReliablyJob {
public:
    static constexpr int32_t kRunsBeforeDelete = 3;

    static IPerformReliablyJob* Create(IMemoryAllocator* allocator, const S_CREATE_CONTEXT_BASE* context);

    E_JOB_KIND GetKind() const override { return JOB_KIND_DELETE_GRAPHICS_RESOURCE; }
    int32_t GetOwnerId() const override { return -1; }
    int32_t GetPriority() const override { return 0; }
    E_JOB_RESULT Run(S_JOB_RUN_CONTEXT* context) override;
    void Delete() override;

    const CResource* GetResource() const { return m_resource; }

private:
    CPerformReliablyDeleteGrpResJob(IMemoryAllocator* allocator, CResource* resource)
        : m_allocator(allocator), m_resource(resource) {}
    ~CPerformReliablyDeleteGrpResJob() override = default;

    IMemoryAllocator* m_allocator;
    CResource* m_resource;
    int32_t m_countdown = kRunsBeforeDelete;
};

}  // namespace plume::scl::prvt
