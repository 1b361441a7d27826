// The graphics device's creators and the destruction of what they made.
#include "engine/system/CDX9CriticalSection.h"
#include "engine/gfx/ReleaseInterface.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9GraphicsDeviceTables.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/system/CDX9System.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/system/EngineObject.h"
#include "platform/base/CriticalSection.h"
#include "platform/gfx/ConstantTable.h"

#include <cstring>
#include <new>

namespace plume {

namespace gfx = platform::gfx;

namespace {

// Unlinks `object` from a singly linked list threaded through member `next`.
template <class T>
void Unlink(T*& head, T* object, T* T::*next) {
    // `link` addresses the pointer that leads to the current node, be it the head or a node's next
    // member, so removing the first node needs no special case. An object that is not in the list
    // leaves it unchanged. Callers hold the resource lock.
    for (T** link = &head; *link != nullptr; link = &((*link)->*next)) {
        if (*link == object) {
            *link = object->*next;
            object->*next = nullptr;
            return;
        }
    }
}

// The alignment must be a power of two for the mask to work: AlignUp(20, 16) is 35 with its low
// four bits cleared, which is 32.
constexpr uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

// Copies a stream's initial contents in through one lock of the whole buffer.
template <class Buffer>
bool FillBuffer(Buffer* buffer, const void* data, uint32_t size, bool dynamic) {
    // `data` must hold at least `size` bytes. On failure the buffer still belongs to the caller,
    // who releases it.
    void* bits = nullptr;
    // Direct3D accepts the discard flag only for buffers made with dynamic usage, so others are
    // locked with 0.
    if (gfx::Failed(buffer->Lock(0, size, &bits, dynamic ? gfx::LOCK_DISCARD : 0)))
        return false;
    std::memcpy(bits, data, size);
    return !gfx::Failed(buffer->Unlock());
}

}  // namespace

// An index out of range is ignored. Storing a null callback disables its slot, since CallCreate
// then fails.
void CDX9GraphicsDevice::SetCreateCallback(uint32_t index, FN_DX9_CREATE callback, uintptr_t userData) {
    if (index >= DX9_CREATE_CALLBACK_COUNT)
        return;
    m_createCallbacks[index] = callback;
    m_createUserData[index] = userData;
}

// The single way from the creators to the callbacks. It fails without touching the result slot
// when the slot is empty or the Direct3D device does not exist, so callers start with a null
// result and test both the code and the pointer.
gfx::HResult CDX9GraphicsDevice::CallCreate(uint32_t index, void* result, const void* args) {
    if (index >= DX9_CREATE_CALLBACK_COUNT || m_createCallbacks[index] == nullptr || m_d3dDevice == nullptr)
        return gfx::E_FAIL;
    return m_createCallbacks[index](result, args, m_createUserData[index]);
}

CDX9Texture* CDX9GraphicsDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                               uintptr_t callerValue) {
    if (dx9tables::FormatOf(format) == gfx::FMT_UNKNOWN || width > 0xFFFF || height > 0xFFFF)
        return nullptr;
    // The wrapper is made first with a null texture, so a failed creation has just the wrapper to
    // undo.
    auto* texture = NewEngineObject<CDX9Texture>(m_allocator, USAGE_TAG_DEVICE, this, nullptr, width, height, levels, format);
    if (texture == nullptr)
        return nullptr;
    const S_DX9_CB_TEXTURE args{m_d3dDevice, width, height, levels, format, callerValue};
    gfx::ITexture* made = nullptr;
    if (gfx::Failed(CallCreate(DX9_CREATE_TEXTURE, &made, &args)) || made == nullptr) {
        DeleteEngineObject(m_allocator, texture);
        return nullptr;
    }
    texture->m_binding.texture = made;
    // The level count of the texture made (0 asks for the whole chain).
    const uint32_t actualLevels = made->GetLevelCount();
    // The low 8 bits hold the format index and bits 11 to 15 the level count, capped at 31 because
    // five bits remain in the 16-bit field. Format 1 with 10 levels gives 1 + (10 << 11) = 0x5001.
    texture->m_binding.shape = static_cast<uint16_t>((format & 0xFF) | ((actualLevels < 31 ? actualLevels : 31) << 11));
    // A texture without further mip levels gets bits 8 to 11 of its filter word cleared.
    if (actualLevels <= 1)
        texture->m_binding.filters &= 0xF0FF;
    return texture;
}

// Builds one surface per mip level in the memory directly behind the texture object. The texture
// must therefore come from a block with room for `levels` surfaces, as CreateRenderTargetTexture
// allocates it.
CDX9Surface* CDX9GraphicsDevice::MakeLevelSurfaces(CDX9Texture* texture, uint32_t levels, uint32_t format,
                                                   uint32_t multisample, uint32_t colourSpace) {
    auto* block = reinterpret_cast<uint8_t*>(texture) + AlignUp(sizeof(CDX9Texture), alignof(CDX9Surface));
    auto* surfaces = reinterpret_cast<CDX9Surface*>(block);
    for (uint32_t i = 0; i < levels; ++i) {
        // Placement new into the shared block: these surfaces must never be freed singly, and
        // DestroyTexture runs their destructors by hand.
        CDX9Surface* surface = new (surfaces + i) CDX9Surface(this, true);
        // Stays null if the level cannot be fetched; the surface object is constructed and
        // initialised all the same. A fetched level carries a reference, which DestroyTexture
        // releases.
        gfx::ISurface* level = nullptr;
        gfx::SurfaceDesc desc;
        if (texture->m_binding.texture != nullptr &&
            gfx::Succeeded(texture->m_binding.texture->GetSurfaceLevel(i, &level)))
            level->GetDesc(&desc);
        // The size comes from the level's own description, as it shrinks down the chain: level 1
        // of a 256 x 256 texture is 128 x 128.
        surface->Initialise(level, format, multisample, static_cast<uint8_t>(colourSpace), desc.width, desc.height);
    }
    return surfaces;
}

CDX9Texture* CDX9GraphicsDevice::CreateRenderTargetTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                           uint32_t format, uint32_t multisample, uint32_t colourSpace) {
    // Unlike in CreateTexture, 0 levels cannot stand for the whole chain: the block is sized from
    // the level count before the Direct3D texture exists.
    if (dx9tables::FormatOf(format) == gfx::FMT_UNKNOWN || levels == 0 || levels > 31 || width > 0xFFFF ||
        height > 0xFFFF)
        return nullptr;
    // One allocation holds the texture, padding up to the surface alignment, and the surfaces.
    // MakeLevelSurfaces computes the same offset, so the two expressions must change together.
    const uint32_t size = AlignUp(sizeof(CDX9Texture), alignof(CDX9Surface)) + levels * sizeof(CDX9Surface);
    const S_ALLOC_ATTR attr(USAGE_TAG_DEVICE);
    void* memory = m_allocator->AllocateZeroed(size, &attr);
    if (memory == nullptr)
        return nullptr;
    const S_DX9_CB_RENDER_TARGET_TEXTURE args{m_d3dDevice, width, height, levels, format, multisample, colourSpace};
    gfx::ITexture* made = nullptr;
    if (gfx::Failed(CallCreate(DX9_CREATE_RENDER_TARGET_TEXTURE, &made, &args)) || made == nullptr) {
        // No object has been constructed in the block yet, so it is freed without running a
        // destructor.
        m_allocator->Free(memory);
        return nullptr;
    }
    auto* texture = new (memory) CDX9Texture(this, made, width, height, levels, format);
    // Tells DestroyTexture to unlink the texture, so it must be set for each texture that enters
    // the list below.
    texture->m_inList = 1;
    if (colourSpace == 1)
        texture->m_binding.sRGB = 1;
    texture->m_levels = MakeLevelSurfaces(texture, levels, format, multisample, colourSpace);
    // Linking comes last, so a thread that walks the list under the lock finds a texture with its
    // level surfaces in place.
    ScopedResourceLock lock(this);
    texture->m_next = m_renderTargetTextures;
    m_renderTargetTextures = texture;
    return texture;
}

CDX9Surface* CDX9GraphicsDevice::CreateSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                               uint32_t colourSpace, bool linkIntoList) {
    // The arguments are not checked here: the callback refuses unmapped formats, and WrapSurface
    // checks the combination once the surface exists and releases it if refused.
    const S_DX9_CB_SURFACE args{m_d3dDevice, width, height, format, multisample, colourSpace};
    gfx::ISurface* made = nullptr;
    if (gfx::Failed(CallCreate(DX9_CREATE_SURFACE, &made, &args)) || made == nullptr)
        return nullptr;
    return WrapSurface(width, height, format, multisample, colourSpace, made, m_listedSurfaces, linkIntoList);
}

CDX9Surface* CDX9GraphicsDevice::WrapSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multisample,
                                             uint32_t colourSpace, gfx::ISurface* surface, CDX9Surface* listHead,
                                             bool linkIntoList) {
    // The wrapper owns the given surface from here on, also when it cannot be made.
    if (!CheckRenderTargetFormat(format, multisample, colourSpace)) {
        ReleaseInterface(surface);
        return nullptr;
    }
    auto* wrapped = NewEngineObject<CDX9Surface>(m_allocator, USAGE_TAG_DEVICE, this, false);
    if (wrapped == nullptr) {
        ReleaseInterface(surface);
        return nullptr;
    }
    ScopedResourceLock lock(this);
    wrapped->Initialise(surface, format, multisample, static_cast<uint8_t>(colourSpace), width, height);
    // DestroySurface unlinks according to this mark, so it must agree with whether the surface was
    // really linked.
    wrapped->m_inList = linkIntoList ? 1 : 0;
    if (linkIntoList) {
        // The list head is read under the lock: another thread may have linked a surface meanwhile.
        (void)listHead;
        wrapped->m_next = m_listedSurfaces;
        m_listedSurfaces = wrapped;
    }
    return wrapped;
}

CDX9VertexStream* CDX9GraphicsDevice::CreateVertexStream(const S_DX9_VERTEX_STREAM_DESC& desc) {
    const uint32_t matrices = dx9stream::BlendMatrices(desc.flags);
    // Accepted are streams without blending (0) and those with 2 to 4 matrices. Direct3D cannot
    // create an empty buffer, so size 0 is refused too.
    if (matrices == 1 || matrices > 4 || desc.size == 0)
        return nullptr;
    // The caller's software bit is dropped and worked out again from the device's blend level:
    // with level 2, a stream of 3 matrices gets the bit and one of 2 does not.
    uint32_t flags = desc.flags & ~dx9stream::kSoftware;
    if (m_blendMatrixLevel < matrices)
        flags |= dx9stream::kSoftware;
    auto* stream = NewEngineObject<CDX9VertexStream>(m_allocator, USAGE_TAG_DEVICE, this);
    if (stream == nullptr)
        return nullptr;
    stream->m_size = desc.size;
    stream->m_flags = flags;
    const S_DX9_CB_VERTEX_BUFFER args{m_d3dDevice, desc.size, flags};
    // The callback receives the address of m_buffer as void* and casts it back to a pointer to an
    // IVertexBuffer pointer, so the member must keep exactly that type.
    if (gfx::Failed(CallCreate(DX9_CREATE_VERTEX_BUFFER, &stream->m_buffer, &args)) || stream->m_buffer == nullptr) {
        DeleteEngineObject(m_allocator, stream);
        return nullptr;
    }
    const bool dynamic = dx9stream::IsDynamic(flags);
    // Without initial data the buffer's contents are undefined until the caller writes them.
    if (desc.data != nullptr && !FillBuffer(stream->m_buffer, desc.data, desc.size, dynamic)) {
        // The stream is not linked yet, so releasing the buffer and deleting the wrapper undoes
        // everything.
        ReleaseInterface(stream->m_buffer);
        DeleteEngineObject(m_allocator, stream);
        return nullptr;
    }
    // On a plain device the dynamic streams are those in the default pool, which Direct3D requires
    // to be released before a reset. DestroyVertexStream repeats this test on m_flags, so the
    // dynamic bit must not change while the stream lives.
    if (dynamic) {
        ScopedResourceLock lock(this);
        stream->m_next = m_dynamicVertexStreams;
        m_dynamicVertexStreams = stream;
    }
    return stream;
}

CDX9IndexStream* CDX9GraphicsDevice::CreateIndexStream(const S_DX9_INDEX_STREAM_DESC& desc) {
    const uint32_t matrices = dx9stream::BlendMatrices(desc.flags);
    if (matrices == 1 || matrices > 4 || desc.size == 0)
        return nullptr;
    // An index kind without a size is refused here, which also protects the division below.
    const uint32_t indexSize = dx9tables::IndexSizeOf(desc.indexKind);
    if (indexSize == 0)
        return nullptr;
    uint32_t flags = desc.flags & ~dx9stream::kSoftware;
    if (m_blendMatrixLevel < matrices)
        flags |= dx9stream::kSoftware;
    auto* stream = NewEngineObject<CDX9IndexStream>(m_allocator, USAGE_TAG_DEVICE, this);
    if (stream == nullptr)
        return nullptr;
    stream->m_format = dx9tables::IndexFormatOf(desc.indexKind);
    stream->m_indexSize = static_cast<uint8_t>(indexSize);
    // Rounds down: 7 bytes of 2-byte indices count as 3 indices, although the buffer is still
    // created with all 7 bytes.
    stream->m_indexCount = desc.size / indexSize;
    stream->m_flags = flags;
    stream->m_size = desc.size;
    const S_DX9_CB_INDEX_BUFFER args{m_d3dDevice, desc.size, desc.indexKind, flags};
    // As with vertex streams, the callback writes straight into the wrapper's buffer member.
    if (gfx::Failed(CallCreate(DX9_CREATE_INDEX_BUFFER, &stream->m_buffer, &args)) || stream->m_buffer == nullptr) {
        DeleteEngineObject(m_allocator, stream);
        return nullptr;
    }
    const bool dynamic = dx9stream::IsDynamic(flags);
    if (desc.data != nullptr && !FillBuffer(stream->m_buffer, desc.data, desc.size, dynamic)) {
        ReleaseInterface(stream->m_buffer);
        DeleteEngineObject(m_allocator, stream);
        return nullptr;
    }
    // The same rule as for vertex streams: the dynamic bit in m_flags decides here and in
    // DestroyIndexStream about list membership.
    if (dynamic) {
        ScopedResourceLock lock(this);
        stream->m_next = m_dynamicIndexStreams;
        m_dynamicIndexStreams = stream;
    }
    return stream;
}

// Returns a shared declaration for an element list seen before, or makes a new one and caches it.
// Callers must not treat the result as theirs alone.
CDX9VertexDeclaration* CDX9GraphicsDevice::CreateVertexDeclaration(const S_DX9_VERTEX_ELEMENT* elements,
                                                                   uint32_t count) {
    if (elements == nullptr || count > CDX9VertexDeclaration::kMaxElements || m_d3dDevice == nullptr)
        return nullptr;
    const int32_t hash = CDX9VertexDeclaration::HashElements(elements, count);
    // Held from the search to the insertion, so two threads asking for the same list cannot both
    // miss and add it twice.
    ScopedResourceLock lock(this);
    // The cache matches on the whole element list: two lists with the same hash are different declarations.
    for (CDX9VertexDeclaration* d = m_declarationCache; d != nullptr; d = d->m_next) {
        // A declaration whose count reached 0 is on its way out (its Destroy runs after the lock is left).
        if (d->m_refCount > 0 && d->Matches(hash, elements, count)) {
            // The caller receives one more reference to the shared object, to be given back like
            // that of a new declaration.
            ++d->m_refCount;
            return d;
        }
    }
    // One entry more than the maximum, for the end marker.
    gfx::VertexElement converted[CDX9VertexDeclaration::kMaxElements + 1];
    uint32_t usedStreams = 0;
    // Stays 0 without a blend-index element of a handled type; the comparison with the blend level
    // below then never asks for software processing.
    uint32_t needsMatrices = 0;
    for (uint32_t i = 0; i < count; ++i) {
        gfx::VertexElement& e = converted[i];
        e.stream = elements[i].stream;
        e.offset = elements[i].offset;
        // An element that cannot be mapped ends the call before any object exists, so there is
        // nothing to undo. The stream limit also bounds the shift that builds usedStreams.
        if (!dx9tables::VertexElementTypeOf(elements[i].type, &e.type) ||
            !dx9tables::VertexElementUsageOf(elements[i].usage, &e.usage) || elements[i].stream >= kStreams)
            return nullptr;
        e.method = gfx::DECLMETHOD_DEFAULT;
        e.usageIndex = elements[i].usageIndex;
        usedStreams |= 1u << elements[i].stream;
        if (elements[i].usage == gfx::DECLUSAGE_BLENDINDICES) {
            switch (elements[i].type) {
            case 0: needsMatrices = 2; break;
            case 1: needsMatrices = 3; break;
            case 2:
            case 3: needsMatrices = 4; break;
            default: break;
            }
        }
    }
    // CreateVertexDeclaration takes no count; Direct3D reads elements until it meets this marker.
    converted[count] = gfx::DeclEnd();
    auto* declaration = NewEngineObject<CDX9VertexDeclaration>(m_allocator, USAGE_TAG_DEVICE, this);
    if (declaration == nullptr)
        return nullptr;
    if (gfx::Failed(m_d3dDevice->CreateVertexDeclaration(converted, &declaration->m_declaration))) {
        DeleteEngineObject(m_allocator, declaration);
        return nullptr;
    }
    uint32_t n = 0;
    // 0xFF marks unused entries. The used stream numbers are packed at the front in rising order:
    // streams 0 and 2 give 0, 2, 0xFF and so on.
    std::memset(declaration->m_streams, 0xFF, sizeof(declaration->m_streams));
    for (uint32_t s = 0; s < kStreams; ++s) {
        if ((usedStreams & (1u << s)) == 0)
            continue;
        declaration->m_streams[n++] = static_cast<uint8_t>(s);
        // The need for blend matrices belongs to the whole declaration, so either every used
        // stream gets its bit or none does. Streams 0 and 2, needing 4 matrices on a device of
        // level 2, give mask 0x5.
        if (m_blendMatrixLevel < needsMatrices)
            declaration->m_softwareMask |= 1u << s;
    }
    declaration->m_hash = hash;
    declaration->m_elementCount = count;
    // The engine's elements are kept rather than the converted ones, because later lookups compare
    // against lists in that form.
    std::memcpy(declaration->m_elements, elements, count * sizeof(S_DX9_VERTEX_ELEMENT));
    declaration->m_next = m_declarationCache;
    m_declarationCache = declaration;
    return declaration;
}

// The common part of both shader creators: it makes the wrapper, lets `make` create the Direct3D
// shader in it and then reads the constant table from the same bytecode. If either step fails, the
// wrapper goes and null is returned.
template <class Shader, class Make>
Shader* CDX9GraphicsDevice::CreateHLShader(const void* bytecode, uint32_t size, Make make) {
    if (bytecode == nullptr || m_d3dDevice == nullptr)
        return nullptr;
    auto* shader = NewEngineObject<Shader>(m_allocator, USAGE_TAG_DEVICE, this);
    if (shader == nullptr)
        return nullptr;
    // The short circuit matters: the constant table is read only after the shader itself has been
    // created.
    if (gfx::Failed(make(&shader->m_shader)) || gfx::Failed(gfx::GetShaderConstantTable(bytecode, size, &shader->m_table))) {
        ReleaseInterface(shader->m_shader);
        shader->m_table = nullptr;
        DeleteEngineObject(m_allocator, shader);
        return nullptr;
    }
    // Each shader holds its own reference to the Direct3D device, which DestroyShader gives back.
    m_d3dDevice->AddRef();
    shader->m_d3dDevice = m_d3dDevice;
    return shader;
}

CDX9HLVertexShader* CDX9GraphicsDevice::CreateVertexShader(const void* bytecode, uint32_t size) {
    // The lambda captures by reference, which works because CreateHLShader runs it before
    // returning and keeps no copy. It also runs after the null check of m_d3dDevice.
    return CreateHLShader<CDX9HLVertexShader>(bytecode, size, [&](gfx::IVertexShader** program) {
        return m_d3dDevice->CreateVertexShader(bytecode, size, program);
    });
}

CDX9HLPixelShader* CDX9GraphicsDevice::CreatePixelShader(const void* bytecode, uint32_t size) {
    return CreateHLShader<CDX9HLPixelShader>(bytecode, size, [&](gfx::IPixelShader** program) {
        return m_d3dDevice->CreatePixelShader(bytecode, size, program);
    });
}

CDX9TexContext* CDX9GraphicsDevice::CreateTexContext(uint32_t slots, uint32_t storageRecords, uint32_t extraBytes) {
    // Upper bounds for the allocations below; 16u << 20 is 16 MiB.
    if (slots > 4096 || storageRecords > 65536 || extraBytes > (16u << 20))
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_DEVICE);
    // With no records the storage stays null, extraBytes has no effect and the slots start empty.
    S_DX9_GD_TEX_CTX_LIST* storage = nullptr;
    if (storageRecords > 0) {
        // The storage is one block: the list header rounded up to 16 bytes, the records, then the
        // extra bytes. The record pointers lead into this block and are never freed on their own.
        const uint32_t header = AlignUp(sizeof(S_DX9_GD_TEX_CTX_LIST), 16);
        void* memory = m_allocator->AllocateZeroed(header + storageRecords * sizeof(S_DX9_TEX_BINDING) + extraBytes, &attr);
        if (memory == nullptr)
            return nullptr;
        auto* records = reinterpret_cast<S_DX9_TEX_BINDING*>(static_cast<uint8_t*>(memory) + header);
        storage = new (memory) S_DX9_GD_TEX_CTX_LIST(this, storageRecords, records,
                                                     extraBytes > 0 ? records + storageRecords : nullptr);
        // This lock ends with the block, so it is no longer held if the storage has to be released
        // further down.
        ScopedResourceLock lock(this);
        storage->m_next = m_texContextStorage;
        // The list is linked both ways, so that destruction can take a storage out without
        // searching.
        if (m_texContextStorage != nullptr)
            m_texContextStorage->m_prev = storage;
        m_texContextStorage = storage;
    }
    // The context and its slot pointers share a block as well, the pointers starting at the first
    // offset aligned for them.
    const uint32_t header = AlignUp(sizeof(CDX9TexContext), alignof(void*));
    void* memory = m_allocator->AllocateZeroed(header + slots * sizeof(void*), &attr);
    if (memory == nullptr) {
        // The storage is already in the device's list, so it goes through its reference count
        // instead of a plain Free.
        if (storage != nullptr)
            storage->Release();
        return nullptr;
    }
    auto** slotArray = reinterpret_cast<const S_DX9_TEX_BINDING**>(static_cast<uint8_t*>(memory) + header);
    // The context takes over the storage reference, which DestroyTexContext gives back. The zeroed
    // allocation leaves unassigned slots null: with 8 slots and 5 records, slots 0 to 4 point to
    // records and 5 to 7 stay null.
    auto* context = new (memory) CDX9TexContext(this, slots, storage, slotArray);
    // The caller keeps the slot count within the record count; slots beyond it stay empty.
    for (uint32_t i = 0; storage != nullptr && i < slots && i < storageRecords; ++i)
        slotArray[i] = storage->m_records + i;
    return context;
}

// Makes a context with the same slot count that shares the original's storage instead of copying
// its records, so a change to a record reaches both contexts.
CDX9TexContext* CDX9GraphicsDevice::DuplicateTexContext(CDX9TexContext* context) {
    if (context == nullptr)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_DEVICE);
    const uint32_t header = AlignUp(sizeof(CDX9TexContext), alignof(void*));
    void* memory = m_allocator->AllocateZeroed(header + context->m_slotCount * sizeof(void*), &attr);
    if (memory == nullptr)
        return nullptr;
    auto** slotArray = reinterpret_cast<const S_DX9_TEX_BINDING**>(static_cast<uint8_t*>(memory) + header);
    // Taken only after the allocation succeeded, so a failure leaves the count untouched. Each
    // context drops its own reference when destroyed.
    if (context->m_storage != nullptr)
        context->m_storage->AddRef();
    return new (memory) CDX9TexContext(this, context->m_slotCount, context->m_storage, slotArray);
}

// Destruction.

void CDX9GraphicsDevice::DestroySurface(CDX9Surface* surface) {
    // The count is set back to 1 rather than anything being freed, so the level surface stays
    // usable for as long as its texture lives.
    if (surface->m_ownedByTexture != 0) {
        // A texture's level surface lives and dies with its texture.
        surface->m_refCount = 1;
        return;
    }
    if (surface->m_inList != 0) {
        ScopedResourceLock lock(this);
        Unlink(m_listedSurfaces, surface, &CDX9Surface::m_next);
    }
    // Must come before the delete, or the device would keep a scissor pointer to freed memory.
    ForgetScissorSurface(surface);
    ReleaseInterface(surface->m_surface);
    DeleteEngineObject(m_allocator, surface);
}

void CDX9GraphicsDevice::ForgetScissorSurface(CDX9Surface* surface) {
    // Only when it is still the destroyed surface: the render thread may have moved on meanwhile.
    CDX9Surface* expected = surface;
    // A failed exchange writes the current value into `expected`, which is why a local copy is
    // passed and not the parameter itself.
    m_scissorSurface.compare_exchange_strong(expected, nullptr);
}

void CDX9GraphicsDevice::DestroyTexture(CDX9Texture* texture) {
    // Unlinking comes first, so no thread walking the list under the lock meets a texture that is
    // half taken down.
    if (texture->m_inList != 0) {
        ScopedResourceLock lock(this);
        Unlink(m_renderTargetTextures, texture, &CDX9Texture::m_next);
    }
    if (texture->m_levels != nullptr) {
        for (uint32_t i = 0; i < texture->GetLevelCount(); ++i) {
            CDX9Surface& level = texture->m_levels[i];
            ForgetScissorSurface(&level);
            ReleaseInterface(level.m_surface);
            // The surface sits inside the texture's block, so only its destructor runs here; the
            // memory goes with the texture below.
            level.~CDX9Surface();
        }
    }
    ReleaseInterface(texture->m_binding.texture);
    DeleteEngineObject(m_allocator, texture);
}

void CDX9GraphicsDevice::DestroyVertexStream(CDX9VertexStream* stream) {
    // The test must match the one in CreateVertexStream; static streams were never linked and skip
    // the lock.
    if (dx9stream::IsDynamic(stream->m_flags)) {
        ScopedResourceLock lock(this);
        Unlink(m_dynamicVertexStreams, stream, &CDX9VertexStream::m_next);
    }
    ReleaseInterface(stream->m_buffer);
    DeleteEngineObject(m_allocator, stream);
}

void CDX9GraphicsDevice::DestroyIndexStream(CDX9IndexStream* stream) {
    if (dx9stream::IsDynamic(stream->m_flags)) {
        ScopedResourceLock lock(this);
        Unlink(m_dynamicIndexStreams, stream, &CDX9IndexStream::m_next);
    }
    ReleaseInterface(stream->m_buffer);
    DeleteEngineObject(m_allocator, stream);
}

void CDX9GraphicsDevice::DestroyVertexDeclaration(CDX9VertexDeclaration* declaration) {
    {
        // A creator holding the lock may still pass this declaration until it is unlinked, but
        // does not revive it, as its count is 0. The lock ends with the inner block, before the
        // Direct3D release.
        ScopedResourceLock lock(this);
        Unlink(m_declarationCache, declaration, &CDX9VertexDeclaration::m_next);
    }
    ReleaseInterface(declaration->m_declaration);
    DeleteEngineObject(m_allocator, declaration);
}

void CDX9GraphicsDevice::DestroyShader(CDX9HLVertexShader* shader) {
    // Gives back the device reference that CreateHLShader took for this shader.
    ReleaseInterface(shader->m_d3dDevice);
    ReleaseInterface(shader->m_table);
    ReleaseInterface(shader->m_shader);
    DeleteEngineObject(m_allocator, shader);
}

void CDX9GraphicsDevice::DestroyShader(CDX9HLPixelShader* shader) {
    ReleaseInterface(shader->m_d3dDevice);
    ReleaseInterface(shader->m_table);
    ReleaseInterface(shader->m_shader);
    DeleteEngineObject(m_allocator, shader);
}

void CDX9GraphicsDevice::DestroyTexContext(CDX9TexContext* context) {
    // Read first, since the context's memory is gone by the time the storage is released.
    S_DX9_GD_TEX_CTX_LIST* storage = context->m_storage;
    // The context was built with placement new in a raw block, so the destructor and the Free are
    // separate steps. The Free also covers the slot array behind it.
    context->~CDX9TexContext();
    m_allocator->Free(context);
    if (storage != nullptr)
        storage->Release();
}

void CDX9GraphicsDevice::DestroyTexContextStorage(S_DX9_GD_TEX_CTX_LIST* storage) {
    // The records own references to their textures, which are dropped here over the full record
    // count, whether or not a slot points to the record.
    for (uint32_t i = 0; i < storage->m_recordCount; ++i)
        ReleaseInterface(storage->m_records[i].texture);
    {
        ScopedResourceLock lock(this);
        // Without a predecessor the storage should be the head; the head is compared before it is
        // moved, so a storage that is not in the list cannot replace it.
        if (storage->m_prev != nullptr)
            storage->m_prev->m_next = storage->m_next;
        else if (m_texContextStorage == storage)
            m_texContextStorage = storage->m_next;
        if (storage->m_next != nullptr)
            storage->m_next->m_prev = storage->m_prev;
    }
    // The records and extra bytes lie in the same block and go with this one Free.
    storage->~S_DX9_GD_TEX_CTX_LIST();
    m_allocator->Free(storage);
}

}  // namespace plume
