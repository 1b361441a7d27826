#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/scl/ITextConverter.h"
#include "engine/scl/TextStyle.h"

#include <cstdint>
#include <cstring>

namespace plume {
class CDX9Texture;
class CFontset;
class CFontsetCacheMapper;
class CResource;
}  // namespace plume

namespace plume::scl::prvt {

// What a run of a job came to.
enum E_JOB_RESULT : int32_t {
    JOB_RESULT_DONE = 0,
    JOB_RESULT_NOTHING_TO_DO = 1,  // done; nothing was (or ever will be) done
    JOB_RESULT_NOT_YET = 2,        // not possible yet: run again on a later pass
};

enum E_JOB_KIND : int32_t {
    JOB_KIND_DRAW_TEXT = 0,
    JOB_KIND_RESET_FONT_SYSTEM = 1,
    JOB_KIND_DELETE_GRAPHICS_RESOURCE = 2,
};

// A text to draw into a text box's three render targets (main, shadow, outline), with its commands.
struct S_DRAW_TEXT_REQUEST {
    CDX9Texture* targets[3];
    const S_TEXT_ELEMENT* element;
    const S_SCL_QUEUE<S_SCL_FONT_RENDER_CMD>* commands;
};

// How a renderer answers a draw-text request.
enum E_DRAW_TEXT_ANSWER : int32_t {
    DRAW_TEXT_ACCEPTED = 0,
    DRAW_TEXT_LATER = 1,    // not now (the glyph cache is full for this frame): ask again
    DRAW_TEXT_REFUSED = 2,  // never (no font renderer, a text the cache can never hold): do not ask again
};

// The renderer that runs jobs on the drawing side, as the jobs see it.
class IJobRenderer {
public:
    // The id jobs are addressed to (renderers are numbered from 0 in creation order).
    virtual int32_t GetRendererId() const = 0;
    virtual E_DRAW_TEXT_ANSWER AddDrawTextRequest(const S_DRAW_TEXT_REQUEST& request) = 0;
    // Replaces the font renderer's font set and glyph cache; false when it cannot now.
    virtual bool ResetFontSystem(CFontset* fontset, CFontsetCacheMapper* cacheMapper) = 0;

protected:
    ~IJobRenderer() = default;
};

// What a running job is given: the renderer running it.
struct S_JOB_RUN_CONTEXT {
    IJobRenderer* renderer;
};

// A piece of layout work decided on the main thread and done on the drawing side. Made, queued and
// deleted on the main thread only; run on the drawing side until it stops answering "not yet".
class IPerformReliablyJob {
public:
    virtual E_JOB_KIND GetKind() const = 0;
    // The renderer that must run it, or -1 for any.
    virtual int32_t GetOwnerId() const = 0;
    // Higher runs earlier.
    virtual int32_t GetPriority() const = 0;
    virtual E_JOB_RESULT Run(S_JOB_RUN_CONTEXT* context) = 0;
    // Destroys the job and frees its memory into the allocator it came from.
    virtual void Delete() = 0;

protected:
    virtual ~IPerformReliablyJob() = default;
};

// Deletes a job that may be null.
inline void DeleteJob(IPerformReliablyJob* job) {
    if (job != nullptr)
        job->Delete();
}

// Base of the creation contexts handed to the job creators; each names its type.
struct S_CREATE_CONTEXT_BASE {
    virtual ~S_CREATE_CONTEXT_BASE() = default;
    virtual const char* GetTypeName() const { return "unknown"; }
};

struct S_DRAW_TEXT_JOB_CREATE_CTX final : S_CREATE_CONTEXT_BASE {
    const char* GetTypeName() const override { return "S_DRAW_TEXT_JOB_CREATE_CTX"; }
    int32_t ownerId = -1;
    ITextConverter* converter = nullptr;
    CDX9Texture* targets[3] = {};
    const S_TEXT_ELEMENT* element = nullptr;
};

struct S_RESET_FONTSYSTEM_JOB_CREATE_CTX final : S_CREATE_CONTEXT_BASE {
    const char* GetTypeName() const override { return "S_RESET_FONTSYSTEM_JOB_CREATE_CTX"; }
    int32_t ownerId = -1;
    CFontset* fontset = nullptr;
    CFontsetCacheMapper* cacheMapper = nullptr;
};

struct S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX final : S_CREATE_CONTEXT_BASE {
    const char* GetTypeName() const override { return "S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX"; }
    CResource* resource = nullptr;  // its reference passes to the job
};

// One entry of the job-creator table: makes a job from a context (null when it cannot), with the name of
// the context type it takes.
using FN_CREATE_JOB = IPerformReliablyJob* (*)(IMemoryAllocator* allocator, const S_CREATE_CONTEXT_BASE* context);
struct S_JOB_CREATOR {
    FN_CREATE_JOB create;
    const char* typeName;
};

// Positions in the job-creator table.
enum E_JOB_CREATOR : uint32_t {
    JOB_CREATOR_DRAW_TEXT = 0,
    JOB_CREATOR_RESET_FONT_SYSTEM = 1,
    JOB_CREATOR_DELETE_GRAPHICS_RESOURCE = 2,
    JOB_CREATOR_COUNT = 3,
};

// The table in the order above.
const S_JOB_CREATOR* GetJobCreatorTable();

// What display lists and text boxes make jobs with: the job pool, the creator table and its size, and
// whether jobs may be made at all.
struct S_JOB_CREATION_CONTEXT {
    IMemoryAllocator* allocator = nullptr;
    const S_JOB_CREATOR* creators = nullptr;
    uint32_t creatorCount = 0;
    uint8_t enabled = 0;

    // A job from entry `which` with context, or null (disabled, no such entry, a context of another type, or
    // the creator refused).
    IPerformReliablyJob* Create(uint32_t which, const S_CREATE_CONTEXT_BASE& context) const {
        if (!enabled || creators == nullptr || which >= creatorCount ||
            std::strcmp(context.GetTypeName(), creators[which].typeName) != 0)
            return nullptr;
        return creators[which].create(allocator, &context);
    }
};

}  // namespace plume::scl::prvt
