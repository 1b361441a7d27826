#pragma once
#include <atomic>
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
    // Destroys the object when the caller holds its last reference (the count goes 1 -> 0 in one step);
    // false, with nothing changed, while anyone else still holds it. Lets another thread finish an object
    // whose other holders all live on the main thread.
    bool DestroyIfLastReference() {
        int32_t expected = 1;
        if (!m_refCount.compare_exchange_strong(expected, 0))
            return false;
        Destroy();
        return true;
    }
    // Drops a reference held through the base type (the count's own class is not known); the one that
    // reaches 0 destroys the object. Returns the new count.
    int32_t ReleaseReference() {
        const int32_t count = --m_refCount;
        if (count == 0)
            Destroy();
        return count;
    }

protected:
    CResource() = default;
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    // Atomic so that a count read on one thread while another changes it is well defined.
    std::atomic<int32_t> m_refCount{1};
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
