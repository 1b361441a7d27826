/*
 * Gives resources a host they can call without a null check, even after their device has gone.
 */
#include "platform/gfx/HostLink.h"

namespace platform::gfx {
namespace {

class DetachedHost final : public IResourceHost {
public:
    void TrackDefaultPool(int) override {}
    void DestroyBackendObject(uint32_t) override {}
    void TextureLevelWritten(uint32_t, uint32_t, std::vector<uint8_t>) override {}
    bool ReadTarget(TargetRef, uint32_t, uint32_t, std::vector<uint8_t>*) override { return false; }
    void BufferWritten(uint32_t, uint32_t, std::vector<uint8_t>, bool) override {}
};

}  // namespace

IResourceHost* HostLink::Get() const {
    static DetachedHost detached;
    // Loaded once, so a Clear on another thread cannot turn the tested pointer into null before it
    // is returned.
    IResourceHost* host = m_host.load();
    return host ? host : &detached;
}

}  // namespace platform::gfx
