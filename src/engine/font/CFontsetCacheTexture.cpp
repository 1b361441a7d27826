/*
 * Lets the glyph cache use a device texture by passing locking, size and binding queries on to it.
 * The wrapper holds one reference on the texture from construction to destruction and has a count
 * of its own; when that reaches zero, the wrapper goes back to its allocator.
 */
#include "engine/font/CFontsetCacheTexture.h"

#include "engine/gfx/CDX9Texture.h"
#include "engine/memory/IMemoryAllocator.h"
#include "engine/memory/MemoryTypes.h"

#include <new>

namespace plume {

CFontsetCacheTexture::CFontsetCacheTexture(CDX9Texture* texture, IMemoryAllocator* allocator)
    : m_texture(texture), m_allocator(allocator) {
    m_texture->AddRef();
}

CFontsetCacheTexture::~CFontsetCacheTexture() { m_texture->Release(); }

CFontsetCacheTexture* CFontsetCacheTexture::Create(CDX9Texture* texture, IMemoryAllocator* allocator) {
    // A null allocator is refused here, not replaced by the system allocator.
    if (texture == nullptr || allocator == nullptr)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_FONT);
    void* memory = allocator->AllocateZeroed(sizeof(CFontsetCacheTexture), &attr);
    if (memory == nullptr)
        return nullptr;
    return new (memory) CFontsetCacheTexture(texture, allocator);
}

void CFontsetCacheTexture::Release() {
    if (--m_refCount != 0)
        return;
    // Kept in a local because the member is gone after the destructor, which also drops the
    // texture reference.
    IMemoryAllocator* allocator = m_allocator;
    this->~CFontsetCacheTexture();
    allocator->Free(this);
}

int32_t CFontsetCacheTexture::LockForWriting(void** bits) { return m_texture->Lock(bits, 0, 1); }

void CFontsetCacheTexture::Unlock() { m_texture->Unlock(0); }

uint32_t CFontsetCacheTexture::GetWidth() const { return m_texture->Binding().width; }

uint32_t CFontsetCacheTexture::GetHeight() const { return m_texture->Binding().height; }

const S_DX9_TEX_BINDING* CFontsetCacheTexture::GetBinding() const { return &m_texture->Binding(); }

}  // namespace plume
