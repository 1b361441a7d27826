/*
 * Keeps the process-wide host pointer, which is never null because the idle host fills in.
 */
#include "orvik_plume/CIdleFrameworkHost.h"

namespace orvik_plume {
namespace {

CIdleFrameworkHost g_idleHost;
IFrameworkHost* g_host = &g_idleHost;

}  // namespace

IFrameworkHost& GetFrameworkHost() { return *g_host; }

IFrameworkHost* SetFrameworkHost(IFrameworkHost* host) {
    // The idle host is reported as null, which restores it when passed back.
    IFrameworkHost* const previous = g_host == &g_idleHost ? nullptr : g_host;
    g_host = host != nullptr ? host : &g_idleHost;
    return previous;
}

}  // namespace orvik_plume
