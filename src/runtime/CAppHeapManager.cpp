/*
 * Keeps one process-wide game heap, feeds the framework's allocation hooks from it, and builds the
 * data allocator whose own object sits in that heap. The first GetAppHeapManager call creates the
 * manager and installs the hooks. InitDataAllocator acquires the shared lock, the object's memory,
 * the allocator and the heap's lock in that order, and ReleaseDataAllocator gives them back in
 * reverse.
 */
#include "runtime/CAppHeapManager.h"

#include "engine/system/CDX9CriticalSection.h"
#include "engine/system/CDX9System.h"
#include "engine/memory/CExclusiveSafeMemoryAllocator.h"
#include "orvik_plume/AppMemory.h"

#include <new>

namespace {

void* AllocFromGameHeap(uint32_t alignment, uint32_t size) {
    return GetAppHeapManager()->GetGameHeap().Alloc(alignment, size, true);
}

}  // namespace

CAppHeapManager::CAppHeapManager() = default;

CAppHeapManager::~CAppHeapManager() { ReleaseDataAllocator(); }

CAppHeapManager* GetAppHeapManager() {
    // The lambda runs once, under C++'s guarded static initialisation, so the hooks are set a
    // single time and after the instance they reach exists.
    static CAppHeapManager* const manager = [] {
        static CAppHeapManager instance;
        orvik_plume::SetAppMemoryHooks({&AllocFromGameHeap, &FreeAppMemory});
        return &instance;
    }();
    return manager;
}

void FreeAppMemory(void* pointer) {
    if (pointer != nullptr)
        GetAppHeapManager()->GetGameHeap().Free(pointer, true);
}

bool CAppHeapManager::InitDataAllocator(void* dataBlock, uint32_t size) {
    plume::CDX9System* system = plume::CDX9System::GetInstance();
    if (system == nullptr || dataBlock == nullptr || m_dataAllocator != nullptr)
        return false;
    // m_mode stays 2 until the allocator is ready and then becomes 0; a failed attempt leaves it
    // at 2.
    m_mode = 2;
    m_dataRegion = dataBlock;
    m_sharedLock = system->CreateCriticalSection();
    if (m_sharedLock == nullptr)
        return false;

    m_allocatorMemory = m_gameHeap.Alloc(16, sizeof(plume::CExclusiveSafeMemoryAllocator), true);
    if (m_allocatorMemory == nullptr) {
        m_sharedLock->Release();
        m_sharedLock = nullptr;
        return false;
    }
    // m_dataAllocator is set before Init runs, so that ReleaseDataAllocator can take the object
    // down when Init fails.
    m_dataAllocator = new (m_allocatorMemory) plume::CExclusiveSafeMemoryAllocator(m_sharedLock);
    if (!m_dataAllocator->Init(dataBlock, size, 4, 4, 16)) {
        ReleaseDataAllocator();
        return false;
    }
    m_mode = 0;

    if (m_gameHeap.GetLock() == nullptr)
        m_gameHeap.SetLock(system->CreateCriticalSection());
    return true;
}

void CAppHeapManager::ReleaseDataAllocator() {
    if (plume::CDX9System::GetInstance() == nullptr) {
        // The engine system is gone, and with its memory the locks; nothing is left to release.
        m_gameHeap.SetLock(nullptr);
        m_dataAllocator = nullptr;
        m_allocatorMemory = nullptr;
        m_sharedLock = nullptr;
        m_dataRegion = nullptr;
        return;
    }
    // The lock is detached before its release so the heap does not keep a dead pointer; the Free
    // below therefore asks for no lock.
    if (plume::CDX9CriticalSection* lock = m_gameHeap.GetLock()) {
        m_gameHeap.SetLock(nullptr);
        lock->Release();
    }
    if (m_dataAllocator != nullptr) {
        m_dataAllocator->Term();
        // Placement new needs an explicit destructor call; the memory goes back to the heap
        // separately.
        m_dataAllocator->~CExclusiveSafeMemoryAllocator();
        m_dataAllocator = nullptr;
    }
    if (m_allocatorMemory != nullptr) {
        m_gameHeap.Free(m_allocatorMemory, false);
        m_allocatorMemory = nullptr;
    }
    if (m_sharedLock != nullptr) {
        m_sharedLock->Release();
        m_sharedLock = nullptr;
    }
    m_dataRegion = nullptr;
}

plume::IMemoryAllocator* CAppHeapManager::GetDataAllocator() { return m_dataAllocator; }
