#pragma once
#include "engine/system/CDX9System.h"
#include "engine/memory/MemoryTypes.h"

#include <cstdint>
#include <type_traits>

// An array that grows in steps of 64 elements through the engine system's allocator, its blocks tagged as
// the framework's arrays. Elements are moved as bytes, so they must be trivially copyable. The owner reads
// and writes size and data directly.
template <class T>
class CGrowableArray {
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes when the array grows");

public:
    static constexpr int32_t kGrowStep = 64;
    static constexpr uint16_t kSourceLine = 112;
    static constexpr const char* kSourceName = "OrvikPlume_MfcSubstitutes";

    CGrowableArray() = default;
    CGrowableArray(const CGrowableArray&) = delete;
    CGrowableArray& operator=(const CGrowableArray&) = delete;
    ~CGrowableArray() { RemoveAll(); }

    // Appends a value, growing the block first when it is full. False, with the array unchanged, when the
    // block cannot grow. The value may be one of the array's own elements: it is copied before growing,
    // since growing frees the old block.
    bool Add(const T& value) {
        if (m_size >= m_capacity) {
            const T copy = value;
            const int32_t extra = ((m_size - m_capacity + kGrowStep) / kGrowStep) * kGrowStep;
            const uint64_t bytes = uint64_t(m_capacity + extra) * sizeof(T);
            plume::CDX9System* system = plume::CDX9System::GetInstance();
            if (system == nullptr || bytes > UINT32_MAX)
                return false;
            const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_FRAMEWORK_ARRAY, kSourceLine, kSourceName);
            void* grown = system->GetAllocator()->Reallocate(m_data, static_cast<uint32_t>(bytes), &attr);
            if (grown == nullptr)
                return false;
            m_data = static_cast<T*>(grown);
            m_capacity += extra;
            m_data[m_size] = copy;
        } else {
            m_data[m_size] = value;
        }
        ++m_size;
        return true;
    }

    // Returns the block to the engine allocator and empties the array.
    void RemoveAll() {
        if (m_data != nullptr) {
            if (plume::CDX9System* system = plume::CDX9System::GetInstance())
                system->GetAllocator()->Free(m_data);
        }
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
    }

    int32_t GetSize() const { return m_size; }
    int32_t GetCapacity() const { return m_capacity; }
    T* GetData() { return m_data; }
    const T* GetData() const { return m_data; }

    int32_t m_size = 0;
    int32_t m_capacity = 0;
    T* m_data = nullptr;
};
