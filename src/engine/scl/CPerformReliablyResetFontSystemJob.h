#pragma once
#include "engine/scl/PerformReliablyJob.h"

namespace plume::scl::prvt {

// Makes a renderer's font renderer take another font set and glyph cache. Nothing in the layout system
// queues one; it is kept for callers that switch font sets while drawing.
class CPerformReliablyResetFontSystemJob final : public IPerformReliablyJob {
public:
    static IPerformReliablyJob* Create(IMemoryAllocator* allocator, const S_CREATE_CONTEXT_BASE* context);

    E_JOB_KIND GetKind() const override { return JOB_KIND_RESET_FONT_SYSTEM; }
    int32_t GetOwnerId() const override { return m_ownerId; }
    int32_t GetPriority() const override { return 2; }
    E_JOB_RESULT Run(S_JOB_RUN_CONTEXT* context) override;
    void Delete() override;

private:
    CPerformReliablyResetFontSystemJob(IMemoryAllocator* allocator, CFontset* fontset, CFontsetCacheMapper* cache,
                                       int32_t ownerId)
        : m_allocator(allocator), m_fontset(fontset), m_cacheMapper(cache), m_ownerId(ownerId) {}
    ~CPerformReliablyResetFontSystemJob() override = default;

    IMemoryAllocator* m_allocator;
    CFontset* m_fontset;
    CFontsetCacheMapper* m_cacheMapper;
    int32_t m_ownerId;
};

}  // namespace plume::scl::prvt
