#pragma once
#include <cstdint>

namespace plume {

// Base of every engine object: an intrusive reference count that starts at 1, owned by the creator.
// Whoever drops the count to 0 calls Destroy, which returns the object's memory to its allocator.
class CResource {
public:
    virtual ~CResource() = default;
    virtual bool IsThreadSafe() const { return false; }
    virtual void Destroy() = 0;

    int32_t GetRefCount() const { return m_refCount; }

protected:
    CResource() = default;
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    int32_t m_refCount = 1;
};

// An engine object whose count is changed only inside the system's reference lock, so that several
// threads may hold it.
class CSafeResource : public CResource {
public:
    bool IsThreadSafe() const override { return true; }

    // Takes a reference; returns the new count.
    int32_t AddRef();
    // Drops a reference; the one that reaches 0 destroys the object (outside the lock). Returns the new count.
    int32_t Release();
};

}  // namespace plume
