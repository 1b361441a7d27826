#pragma once
#include "engine/system/CResource.h"
#include "engine/system/EngineObject.h"
#include "engine/memory/IMemoryAllocator.h"

namespace plume::scl {

// Base of the layout system's reference-counted objects. Their counts change on the main thread only, so the
// count is a plain integer; the one who drops it to 0 destroys the object, which returns its memory to the
// allocator it came from.
class CSclResource : public CResource {
public:
    int32_t AddRef() { return ++m_refCount; }
    int32_t ReleaseRef() {
        const int32_t count = --m_refCount;
        if (count == 0)
            Destroy();
        return count;
    }
};

// Destroys an object made with NewEngineObject from allocator (the object's own Destroy).
template <class T>
void DestroyInto(IMemoryAllocator* allocator, T* object) {
    DeleteEngineObject(allocator, object);
}

// Adds or drops a reference on an object that may be null.
template <class T>
void SafeAddRef(T* object) {
    if (object != nullptr)
        object->AddRef();
}
template <class T>
void SafeRelease(T*& object) {
    if (object != nullptr)
        object->ReleaseRef();
    object = nullptr;
}

}  // namespace plume::scl
