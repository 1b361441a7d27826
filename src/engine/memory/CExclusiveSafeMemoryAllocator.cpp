/*
 * Binds a locked allocator to a shared critical-section object, which must not be null, holding a
 * counted reference from construction to destruction.
 */
#include "engine/memory/CExclusiveSafeMemoryAllocator.h"

#include "engine/system/CDX9CriticalSection.h"

namespace plume {

CExclusiveSafeMemoryAllocator::CExclusiveSafeMemoryAllocator(CDX9CriticalSection* sharedLock)
    : CLockedMemoryAllocator(&sharedLock->Section()), m_sharedLock(sharedLock) {
    m_sharedLock->AddRef();
}

CExclusiveSafeMemoryAllocator::~CExclusiveSafeMemoryAllocator() { m_sharedLock->Release(); }

}  // namespace plume
