/*
 * Keeps the process-wide failure hook in one atomic pointer, so it is swapped and read without a
 * lock; the handler is never deleted here.
 */
#include "engine/memory/IAllocationFailureHandler.h"

#include <atomic>

namespace plume {
namespace {
std::atomic<IAllocationFailureHandler*> g_failureHandler{nullptr};
}

IAllocationFailureHandler* SetAllocationFailureHandler(IAllocationFailureHandler* handler) {
    return g_failureHandler.exchange(handler);
}

IAllocationFailureHandler* GetAllocationFailureHandler() { return g_failureHandler.load(); }

}  // namespace plume
