#pragma once
#include <cstdint>

namespace plume {

struct S_DX9_TEX_BINDING;

// A 32-bit texture the glyph cache decodes glyphs into: level 0 is locked for writing once per frame and
// drawn from later. Counted: the glyph cache holds a reference on each of its textures.
class IFontsetCacheTexture {
public:
    virtual ~IFontsetCacheTexture() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // Locks level 0 for writing: the row pitch in bytes and the bits, or 0 with *bits null on failure.
    virtual int32_t LockForWriting(void** bits) = 0;
    virtual void Unlock() = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    // How the texture is bound for drawing; null when it cannot be drawn (a texture only in memory).
    virtual const S_DX9_TEX_BINDING* GetBinding() const = 0;
};

}  // namespace plume
