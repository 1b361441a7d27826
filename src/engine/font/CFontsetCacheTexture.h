#pragma once
#include "engine/font/IFontsetCacheTexture.h"

#include <cstdint>

namespace plume {

class CDX9Texture;
class IMemoryAllocator;

// A device texture as a glyph-cache texture: holds a reference on the texture and locks its level 0.
class CFontsetCacheTexture final : public IFontsetCacheTexture {
public:
    // Null for a null texture or a failed allocation. The new object has one reference.
    static CFontsetCacheTexture* Create(CDX9Texture* texture, IMemoryAllocator* allocator);

    void AddRef() override { ++m_refCount; }
    void Release() override;
    int32_t LockForWriting(void** bits) override;
    void Unlock() override;
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    const S_DX9_TEX_BINDING* GetBinding() const override;

    CDX9Texture* GetTexture() const { return m_texture; }

private:
    CFontsetCacheTexture(CDX9Texture* texture, IMemoryAllocator* allocator);
    ~CFontsetCacheTexture() override;

    int32_t m_refCount = 1;
    CDX9Texture* m_texture;
    IMemoryAllocator* m_allocator;
};

}  // namespace plume
