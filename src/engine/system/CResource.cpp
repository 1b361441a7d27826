/*
 * Release copies the new count while it holds the lock, so the choice to destroy needs no second
 * read of a member that other threads may change.
 */
#include "engine/system/CResource.h"

#include "engine/system/CDX9System.h"
#include "platform/base/CriticalSection.h"

namespace plume {

int32_t CSafeResource::AddRef() {
    platform::ScopedCriticalSection lock(CDX9System::GetInstance()->ReferenceLock());
    return ++m_refCount;
}

int32_t CSafeResource::Release() {
    int32_t count;
    {
        platform::ScopedCriticalSection lock(CDX9System::GetInstance()->ReferenceLock());
        count = --m_refCount;
    }
    if (count == 0)
        Destroy();
    return count;
}

}  // namespace plume
