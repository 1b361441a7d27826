/*
 * Implements a texture whose levels each have a CPU buffer, a lock state and a surface object that
 * forwards back here. LockRect hands out a pointer into the level's buffer, and UnlockRect sends a
 * copy of the whole level to the host unless the lock was read-only. Lock state and buffers are
 * guarded by one mutex, while the sizes and format are constant and read without it.
 */
#include "platform/gfx/Texture.h"

#include "platform/gfx/FormatInfo.h"

namespace platform::gfx {

Texture::Texture(std::shared_ptr<HostLink> host, uint32_t id, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                 Format format, Pool pool)
    : m_host(std::move(host)), m_id(id), m_width(width), m_height(height), m_levels(levels), m_usage(usage), m_format(format),
      m_pool(pool), m_data(levels), m_lockFlags(levels, -1) {
    // Each surface keeps a plain reference to this texture, which holds because the texture owns
    // them and they die with it.
    for (uint32_t level = 0; level < levels; ++level) m_surfaces.push_back(std::make_unique<TextureLevelSurface>(*this, level));
    if (m_pool == POOL_DEFAULT) Host()->TrackDefaultPool(+1);
}

Texture::~Texture() {
    if (m_pool == POOL_DEFAULT) Host()->TrackDefaultPool(-1);
    Host()->DestroyBackendObject(m_id);
}

uint32_t Texture::Width(uint32_t level) const { return LevelSize(m_width, level); }
uint32_t Texture::Height(uint32_t level) const { return LevelSize(m_height, level); }

HResult Texture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) {
    if (!desc || level >= m_levels) return D3DERR_INVALIDCALL;
    *desc = SurfaceDesc{};
    desc->format = m_format;
    desc->type = RTYPE_SURFACE;
    desc->usage = m_usage;
    desc->pool = m_pool;
    desc->width = Width(level);
    desc->height = Height(level);
    return D3D_OK;
}

HResult Texture::GetSurfaceLevel(uint32_t level, ISurface** surface) {
    if (!surface || level >= m_levels) return D3DERR_INVALIDCALL;
    // Level surfaces have no count of their own, so the reference is taken on the texture. The
    // caller gives it back by releasing the surface, and repeated calls for a level return the
    // same object.
    AddRef();
    *surface = m_surfaces[level].get();
    return D3D_OK;
}

HResult Texture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags) {
    if (!locked || level >= m_levels) return D3DERR_INVALIDCALL;
    const FormatInfo info = FormatInfo::Of(m_format);
    const uint32_t width = Width(level), height = Height(level);
    size_t offset = 0;
    if (rect) {
        const bool inside = rect->left >= 0 && rect->top >= 0 && rect->right <= static_cast<int32_t>(width) &&
                            rect->bottom <= static_cast<int32_t>(height) && rect->left < rect->right &&
                            rect->top < rect->bottom;
        // Compressed formats are stored in 4 x 4 blocks, so a rectangle must start on a block
        // corner.
        const bool aligned = !info.compressed || (rect->left % 4 == 0 && rect->top % 4 == 0);
        if (!inside || !aligned) return D3DERR_INVALIDCALL;
        // In a compressed level, left 8 and top 4 become unit 2 and row 1, so the offset is one
        // pitch plus two blocks. Uncompressed formats use the pixel coordinates as they are.
        const uint32_t row = info.compressed ? static_cast<uint32_t>(rect->top) / 4 : static_cast<uint32_t>(rect->top);
        const uint32_t unit = info.compressed ? static_cast<uint32_t>(rect->left) / 4 : static_cast<uint32_t>(rect->left);
        offset = size_t{row} * info.Pitch(width) + size_t{unit} * info.bytesPerUnit;
    }
    std::lock_guard lock(m_mutex);
    // A level can be locked once at a time, but different levels can be locked together.
    if (m_lockFlags[level] >= 0) return D3DERR_INVALIDCALL;
    std::vector<uint8_t>& data = m_data[level];
    const size_t bytes = info.ImageBytes(width, height);
    // The buffer is allocated zero-filled at the first lock; later locks find the size right and
    // keep the contents.
    if (data.size() != bytes) data.assign(bytes, 0);
    if (IsRenderTarget() && (flags & LOCK_DISCARD) == 0) {
        // The device holds the pixels; bring them over before the caller sees them.
        if (!Host()->ReadTarget(TargetRef{m_id, level}, width, height, &data)) return D3DERR_INVALIDCALL;
    }
    // Clearing the top bit keeps the stored value at 0 or above, so no combination of flags can be
    // taken for the -1 that means unlocked.
    m_lockFlags[level] = static_cast<int>(flags & 0x7FFFFFFF);
    locked->pitch = static_cast<int32_t>(info.Pitch(width));
    locked->bits = data.data() + offset;
    return D3D_OK;
}

HResult Texture::UnlockRect(uint32_t level) {
    if (level >= m_levels) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> copy;
    {
        std::lock_guard lock(m_mutex);
        if (m_lockFlags[level] < 0) return D3DERR_INVALIDCALL;
        const bool readOnly = (m_lockFlags[level] & LOCK_READONLY) != 0;
        m_lockFlags[level] = -1;
        if (readOnly) return D3D_OK;
        // Copied under the mutex so that the host call below runs without it and another thread's
        // lock cannot alter the data being handed over. The whole level goes, even if only a
        // rectangle was locked.
        copy = m_data[level];
    }
    Host()->TextureLevelWritten(m_id, level, std::move(copy));
    return D3D_OK;
}

}  // namespace platform::gfx
