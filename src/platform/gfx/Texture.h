#pragma once
#include "platform/gfx/HostLink.h"
#include "platform/gfx/ITexture.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/TextureLevelSurface.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform::gfx {

// A texture with a CPU copy of each level (the managed copy that survives a device reset). A written
// level is handed to the device at unlock; a render-target texture's level is read back from the
// device when it is locked.
class Texture final : public RefCounted<ITexture> {
public:
    Texture(std::shared_ptr<HostLink> host, uint32_t id, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
            Format format, Pool pool);

    uint32_t GetLevelCount() override { return m_levels; }
    HResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) override;
    HResult GetSurfaceLevel(uint32_t level, ISurface** surface) override;
    HResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect(uint32_t level) override;

    uint32_t Id() const { return m_id; }
    uint32_t Width(uint32_t level) const;
    uint32_t Height(uint32_t level) const;
    Format GetFormat() const { return m_format; }
    bool IsRenderTarget() const { return (m_usage & USAGE_RENDERTARGET) != 0; }

private:
    ~Texture() override;

    IResourceHost* Host() const { return m_host->Get(); }

    std::shared_ptr<HostLink> m_host;
    const uint32_t m_id;
    const uint32_t m_width;
    const uint32_t m_height;
    const uint32_t m_levels;
    const uint32_t m_usage;
    const Format m_format;
    const Pool m_pool;

    std::mutex m_mutex;  // locks from several threads
    std::vector<std::vector<uint8_t>> m_data;
    std::vector<int> m_lockFlags;  // -1 when not locked
    std::vector<std::unique_ptr<TextureLevelSurface>> m_surfaces;
};

}  // namespace platform::gfx
