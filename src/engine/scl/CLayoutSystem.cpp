/*
 * Creates and holds what layouts share: the vertex declaration, the layout creator, the job queue,
 * the memory pools and the font objects. Renderers and display lists are made here with these
 * parts, and the system keeps one reference to each beside the caller's. SetFontset has to come
 * before CreateRenderer for a renderer to get a font renderer, because it is attached only at
 * creation. Jobs are allocated from pool 1, which fixes the order of teardown: whatever can still
 * hold a job is let go before the pool ends.
 */
#include "engine/scl/CLayoutSystem.h"

#include "engine/font/CFontset.h"
#include "engine/font/CFontsetCacheMapper.h"
#include "engine/font/CFontsetWriter.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/scl/CLayout.h"
#include "engine/scl/CLayoutCreator.h"
#include "engine/scl/CFontRenderer.h"
#include "engine/scl/CLayoutDisplayList.h"
#include "engine/scl/CLayoutRenderer.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/CLayoutFileReader.h"
#include "engine/scl/CPerformReliablyJobQueueManager.h"
#include "engine/system/CDX9System.h"

namespace plume::scl {

namespace {
// The layout vertex: position (3 floats), three texture coordinate pairs and a colour word, 40 bytes.
constexpr S_DX9_VERTEX_ELEMENT kLayoutVertexElements[] = {
    {0, 0, 2, 0, 0, 0},   // POSITION 0, float3
    {0, 12, 1, 0, 5, 0},  // TEXCOORD 0, float2
    {0, 20, 1, 0, 5, 1},  // TEXCOORD 1
    {0, 28, 1, 0, 5, 2},  // TEXCOORD 2
    {0, 36, 13, 0, 10, 0}, // COLOR 0, UBYTE4N: the engine colour bytes R, G, B, A reach the shader in order
};

// Clears the caller's pointer as well, so a second call on the same member does nothing.
template <class T>
void ReleaseHeld(T*& object) {
    if (object != nullptr)
        object->Release();
    object = nullptr;
}
}  // namespace

// Only stores values and gives the two lists their allocator; the steps that can fail are left to
// Initialize.
CLayoutSystem::CLayoutSystem(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, uint32_t creatorOption,
                             uint32_t flags, uint32_t pool1Bytes, uint32_t pool2Bytes)
    : m_device(device), m_allocator(allocator), m_creatorOption(creatorOption), m_flags(flags),
      m_pool1Bytes(pool1Bytes), m_pool2Bytes(pool2Bytes) {
    m_displayLists.SetAllocator(allocator);
    m_renderers.SetAllocator(allocator);
}

CLayoutSystem* CLayoutSystem::Create(CDX9GraphicsDevice* device, CLayoutShader* layoutShader,
                                     IMemoryAllocator* allocator, uint32_t creatorOption) {
    return CreateWithPools(device, layoutShader, allocator, creatorOption, 0, kDefaultPoolBytes, kDefaultPoolBytes);
}

// With no layout shader held, CreateRenderer returns null, while display lists and layouts can
// still be made.
CLayoutSystem* CLayoutSystem::Create(CDX9GraphicsDevice* device, IMemoryAllocator* allocator, uint32_t creatorOption) {
    return CreateWithPools(device, nullptr, allocator, creatorOption, 0, kDefaultPoolBytes, kDefaultPoolBytes);
}

CLayoutSystem* CLayoutSystem::CreateWithPools(CDX9GraphicsDevice* device, CLayoutShader* layoutShader,
                                              IMemoryAllocator* allocator, uint32_t creatorOption, uint32_t flags,
                                              uint32_t pool1Bytes, uint32_t pool2Bytes) {
    // A null allocator falls back to the one of the running system, if there is one.
    if (allocator == nullptr && CDX9System::GetInstance() != nullptr)
        allocator = CDX9System::GetInstance()->GetAllocator();
    if (allocator == nullptr || device == nullptr)
        return nullptr;
    auto* system = NewEngineObject<CLayoutSystem>(allocator, USAGE_TAG_LAYOUT, device, allocator, creatorOption, flags,
                                                  pool1Bytes, pool2Bytes);
    if (system == nullptr)
        return nullptr;
    // The reference is taken before Initialize so that the destructor's release balances it on the
    // failure path too.
    if (layoutShader != nullptr) {
        layoutShader->AddRef();
        system->m_layoutShader = layoutShader;
    }
    // Initialize may stop at any step, so teardown has to cope with members that are still null.
    if (!system->Initialize()) {
        system->Destroy();
        return nullptr;
    }
    return system;
}

// On return *block is non-null exactly when the pool is usable; a block the pool rejects is freed
// at once. The destructor relies on this to decide what to free.
bool CLayoutSystem::MakePool(CMemoryAllocator* pool, uint32_t bytes, void** block) {
    *block = m_allocator->AllocateAligned(bytes, 16, LayoutAllocAttr());
    // Without its block the pool stays uninitialised and refuses every allocation.
    if (*block != nullptr && !pool->Init(*block, bytes, 4, 4, 16)) {
        m_allocator->Free(*block);
        *block = nullptr;
    }
    return *block != nullptr;
}

bool CLayoutSystem::Initialize() {
    m_vertexDeclaration = m_device->CreateVertexDeclaration(
        kLayoutVertexElements, sizeof(kLayoutVertexElements) / sizeof(kLayoutVertexElements[0]));
    if (m_vertexDeclaration == nullptr)
        return false;
    m_viewContext.ambient[0] = m_viewContext.ambient[1] = m_viewContext.ambient[2] = m_viewContext.ambient[3] = 1.0f;
    m_creator = CLayoutCreator::Create(m_allocator, m_device, m_creatorOption);
    if (m_creator == nullptr)
        return false;
    // The result is deliberately not needed: without pool 1 the system still comes up, but jobs
    // cannot be allocated from it.
    MakePool(&m_pool1, m_pool1Bytes, &m_pool1Block);
    if (!m_displayLists.Reserve(1))
        return false;
    m_jobQueue = prvt::CPerformReliablyJobQueueManager::Create(m_allocator, m_allocator);
    if (m_jobQueue == nullptr)
        return false;
    // Every display list gets the address of this one creation record, not its own, so a change
    // here reaches them all.
    m_jobCreation.allocator = &m_pool1;
    m_jobCreation.creators = prvt::GetJobCreatorTable();
    m_jobCreation.creatorCount = prvt::JOB_CREATOR_COUNT;
    m_jobCreation.enabled = 1;
    return true;
}

CLayoutSystem::~CLayoutSystem() {
    ReleaseHeld(m_fontset);
    ReleaseHeld(m_cacheMapper);
    ReleaseHeld(m_writer);
    ReleaseHeld(m_vertexDeclaration);
    // Renderers' finished jobs come from pool 1: they go now, while it lives, whoever still holds a renderer.
    for (auto* node = m_renderers.First(); node != nullptr; node = m_renderers.Next(node)) {
        // Must come before the reference is given back, as that may destroy the renderer.
        node->element->DeleteWaitingJobs();
        node->element->ReleaseRef();
    }
    m_renderers.Release();
    ReleaseHeld(m_layoutShader);
    // Every display list registered here goes (they hold the job queue, whose jobs come from pool 1).
    for (auto* node = m_displayLists.First(); node != nullptr; node = m_displayLists.Next(node))
        node->element->Release();
    m_displayLists.Release();
    // Released after the display lists, which use the queue, and before pool 1, which holds its
    // jobs.
    SafeRelease(m_jobQueue);
    SafeRelease(m_creator);
    // Both pools end before the blocks they manage are returned to the allocator.
    m_pool1.Term();
    m_pool2.Term();
    if (m_pool1Block != nullptr)
        m_allocator->Free(m_pool1Block);
    if (m_pool2Block != nullptr)
        m_allocator->Free(m_pool2Block);
}

void CLayoutSystem::Destroy() { DestroyInto(m_allocator, this); }

// New references are taken before the old ones are dropped, so passing an object already held is
// harmless: a count of 1 goes to 2 and back to 1, where the reverse order would reach 0 and
// destroy it. Any argument may be null.
bool CLayoutSystem::SetFontset(CFontset* fontset, CFontsetCacheMapper* cacheMapper, CFontsetWriter* writer) {
    if (fontset != nullptr)
        fontset->AddRef();
    if (cacheMapper != nullptr)
        cacheMapper->AddRef();
    if (writer != nullptr)
        writer->AddRef();
    ReleaseHeld(m_fontset);
    ReleaseHeld(m_cacheMapper);
    ReleaseHeld(m_writer);
    m_fontset = fontset;
    m_cacheMapper = cacheMapper;
    m_writer = writer;
    // Set even for null arguments. It affects renderers created from now on; existing ones are not
    // updated.
    m_fontsetAttached = 1;
    // Pool 2 is made on the first call and kept; if that failed, the next call tries again.
    if (m_pool2Block == nullptr)
        MakePool(&m_pool2, m_pool2Bytes, &m_pool2Block);
    m_textMetrics.SetFontset(fontset);
    // Without a fontset the converter gets null rather than metrics that have no font behind them.
    m_textConverter.SetFontset(fontset != nullptr ? &m_textMetrics : nullptr);
    return true;
}

// Room in the list is reserved before anything is created, so the push at the end needs no failure
// path. Returns null when there is no layout shader or any step fails.
CLayoutRenderer* CLayoutSystem::CreateRenderer(uint32_t mode) {
    if (m_layoutShader == nullptr || !m_renderers.Reserve(m_renderers.GetCount() + 1))
        return nullptr;
    CLayoutRenderer* renderer = CLayoutRenderer::Create(m_allocator);
    if (renderer == nullptr)
        return nullptr;
    // The target size is read once, at creation; the renderer is not told here of later changes to
    // the present configuration.
    const S_DX9_PRESENT_CONFIG& config = m_device->GetPresentConfig();
    // Only the two gamma bits are passed on: flags of 0x7 reach the renderer as 0x3.
    if (!renderer->Initialize(m_device, m_layoutShader, &m_viewContext, m_vertexDeclaration, config.width,
                              config.height, mode, m_flags & (CLayoutRenderer::kOptionGammaAlpha |
                                                              CLayoutRenderer::kOptionGammaColors),
                              static_cast<int32_t>(TakeRendererId()))) {
        renderer->ReleaseRef();
        return nullptr;
    }
    if (m_fontsetAttached != 0) {
        prvt::CFontRenderer* fontRenderer =
            prvt::CFontRenderer::Create(m_device, m_fontset, m_cacheMapper, m_writer, m_allocator);
        if (fontRenderer == nullptr) {
            renderer->ReleaseRef();
            return nullptr;
        }
        renderer->SetFontRenderer(fontRenderer);
        fontRenderer->ReleaseRef();  // the renderer holds it now
    }
    m_renderers.Push(renderer);  // room reserved above
    // The list keeps the reference from Create, and this second one belongs to the caller.
    renderer->AddRef();
    return renderer;
}

CLayoutDisplayList* CLayoutSystem::CreateDisplayList(uint32_t bufferCount, uint32_t vertexBytes, uint32_t indexBytes,
                                                     uint32_t drawInfoCapacity, uint32_t workBytes,
                                                     uint32_t textureSlots) {
    const S_DISPLAY_LIST_DESC desc{bufferCount, vertexBytes, indexBytes, drawInfoCapacity, workBytes, textureSlots};
    CLayoutDisplayList* list = CLayoutDisplayList::Create(m_allocator, m_device, desc, m_jobQueue, &m_jobCreation,
                                                          m_converter, (m_flags & kFlagGammaColors) != 0);
    if (list == nullptr)
        return nullptr;
    // No room was reserved here, so the push can fail; the list's only reference is then dropped,
    // which frees it.
    if (m_displayLists.Push(list) == nullptr) {
        list->Release();
        return nullptr;
    }
    // As with renderers, one reference stays with the system and this one goes to the caller.
    list->AddRef();
    return list;
}

// Returns null when the header cannot be read or the layout cannot be created. The reader is reset
// on either path.
CLayout* CLayoutSystem::LoadLayout(IInputStream* stream, uint32_t hint1, uint32_t hint2, uint32_t hint3,
                                   uint32_t hint4) {
    CLayoutFileReader reader(m_creator, this);
    CLayout* layout = nullptr;
    if (reader.ReadHeader(stream))
        layout = reader.CreateLayout(hint1, hint2, hint3, hint4);
    reader.Reset();
    return layout;
}

void CLayoutSystem::WithdrawDrawTextJobs(const CDX9Texture* target) {
    if (m_jobQueue != nullptr)
        m_jobQueue->WithdrawDrawTextJobs(target);
}

// On true the job has taken over the caller's reference to the target, so the caller must not
// release it again. On false the caller still owns it, whether the target or queue was null, the
// job could not be made or it could not be queued.
bool CLayoutSystem::QueueTextureRelease(CDX9Texture* target) {
    if (target == nullptr || m_jobQueue == nullptr)
        return false;
    prvt::S_DELETE_GRAPHICS_RESOURCE_JOB_CREATE_CTX context;
    context.resource = target;
    prvt::IPerformReliablyJob* job = m_jobCreation.Create(prvt::JOB_CREATOR_DELETE_GRAPHICS_RESOURCE, context);
    if (job == nullptr)
        return false;
    if (!m_jobQueue->QueueJob(job)) {
        // Deleting the job gives back the reference it took over; the caller keeps its own.
        target->AddRef();
        job->Delete();
        return false;
    }
    return true;
}

// A negative kind means the attribute is not in the table.
uint32_t CLayoutSystem::GetAnimationAttributeGroup(uint32_t attribute) {
    // The attribute kinds that curves bind by; attributes past the table form group 7.
    const int kind = AttributeKindOf(attribute);
    return kind < 0 ? 7u : static_cast<uint32_t>(kind);
}

}  // namespace plume::scl
