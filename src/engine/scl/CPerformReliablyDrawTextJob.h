#pragma once
#include "engine/scl/PerformReliablyJob.h"

namespace plume::scl::prvt {

// Draws a text box's text into its render targets. The text is converted into font render commands when the
// job is made; a copy of the text element (format adjusted by a fitting conversion) and of its text live in
// the job's own block. The job holds a reference on each target, so a target handed to a delete job
// outlives every draw-text job still aimed at it.
class CPerformReliablyDrawTextJob final : public IPerformReliablyJob {
public:
    static constexpr uint32_t kReservedCommands = 100;

    // Null when the block cannot be had, the context has no converter, element or text, or the text cannot
    // be converted.
    static IPerformReliablyJob* Create(IMemoryAllocator* allocator, const S_CREATE_CONTEXT_BASE* context);

    E_JOB_KIND GetKind() const override { return JOB_KIND_DRAW_TEXT; }
    int32_t GetOwnerId() const override { return m_ownerId; }
    int32_t GetPriority() const override { return 2; }
    E_JOB_RESULT Run(S_JOB_RUN_CONTEXT* context) override;
    void Delete() override;

    CDX9Texture* GetTarget(uint32_t index) const { return index < 3 ? m_targets[index] : nullptr; }
    const S_TEXT_ELEMENT& GetElement() const { return *m_element; }
    const S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>& GetCommands() const { return m_commands; }

private:
    CPerformReliablyDrawTextJob(IMemoryAllocator* allocator, S_TEXT_ELEMENT* element);
    ~CPerformReliablyDrawTextJob() override;

    S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD> m_commands;
    CDX9Texture* m_targets[3] = {};
    S_TEXT_ELEMENT* m_element;
    IMemoryAllocator* m_allocator;
    int32_t m_ownerId = -1;
};

}  // namespace plume::scl::prvt
