#pragma once
#include "platform/gfx/SurfaceBase.h"

namespace platform::gfx {

class Texture;

// One level of a texture seen as a surface: it shares the texture's reference count and locks the
// texture's level.
class TextureLevelSurface final : public SurfaceBase {
public:
    TextureLevelSurface(Texture& texture, uint32_t level) : m_texture(texture), m_level(level) {}

    uint32_t AddRef() override;
    uint32_t Release() override;
    HResult GetDesc(SurfaceDesc* desc) override;
    HResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags) override;
    HResult UnlockRect() override;

    Kind GetKind() const override { return Kind::TextureLevel; }
    TargetRef Target() const override;
    uint32_t Width() const override;
    uint32_t Height() const override;
    Format GetFormat() const override;
    bool IsRenderTarget() const;

private:
    Texture& m_texture;
    const uint32_t m_level;
};

}  // namespace platform::gfx
