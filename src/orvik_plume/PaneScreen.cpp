/*
 * Holds the one registered pane screen in an atomic pointer, null until SetPaneScreen stores one.
 */
#include "orvik_plume/IPaneScreen.h"

#include <atomic>

namespace orvik_plume {
namespace {
std::atomic<IPaneScreen*> g_screen{nullptr};
}  // namespace

IPaneScreen* GetPaneScreen() { return g_screen.load(); }
void SetPaneScreen(IPaneScreen* screen) { g_screen.store(screen); }

}  // namespace orvik_plume
