/*
 * Holds the table that pairs each kind of deferred job with the function that creates it and the
 * name of its creation context.
 */
#include "engine/scl/CPerformReliablyDeleteGrpResJob.h"
#include "engine/scl/CPerformReliablyDrawTextJob.h"
#include "engine/scl/CPerformReliablyResetFontSystemJob.h"
#include "engine/scl/PerformReliablyJob.h"

namespace plume::scl::prvt {

const S_JOB_CREATOR* GetJobCreatorTable() {
    // Static storage keeps the returned pointer valid after the call.
    static constexpr S_JOB_CREATOR kTable[JOB_CREATOR_COUNT] = {
        {&CPerformReliablyDrawTextJob::Create, "S_DRAW_TEXT_JOB_CREATE_CTX"},
        {&CPerformReliablyResetFontSystemJob::Create, "S_RESET_FONTSYSTEM_JOB_CREATE_CTX"},
        {&CPerformReliablyDeleteGrpResJob::Create, "S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX"},
    };
    return kTable;
}

}  // namespace plume::scl::prvt
