/*
 * Holds the process-wide pointer to the current text input service, null until set and not owned
 * here.
 */
#include "platform/ime/ITextInputService.h"

#include <atomic>

namespace platform::ime {
namespace {
std::atomic<ITextInputService*> g_service{nullptr};
}  // namespace

ITextInputService* GetTextInputService() { return g_service.load(); }
void SetTextInputService(ITextInputService* service) { g_service.store(service); }

}  // namespace platform::ime
