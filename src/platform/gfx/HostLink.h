#pragma once
#include "platform/gfx/IResourceHost.h"

#include <atomic>

namespace platform::gfx {

// How a resource reaches the device that made it. The device clears the link when it goes away, so a
// resource that outlives its device is still safe to release (its GPU side went with the device).
class HostLink {
public:
    explicit HostLink(IResourceHost* host) : m_host(host) {}
    // The device, or a stand-in that does nothing once the device is gone.
    IResourceHost* Get() const;
    void Clear() { m_host.store(nullptr); }

private:
    std::atomic<IResourceHost*> m_host;
};

}  // namespace platform::gfx
