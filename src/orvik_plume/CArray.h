#pragma once
#include "orvik_plume/AppMemory.h"
#include "orvik_plume/CArrayBase.h"

#include <cstdint>
#include <memory>

// A view over a buffer that its owner attaches; the array never allocates by itself. An owned buffer comes
// from the game heap and goes back there. An index outside 0..size-1 gives element 0.
template <class T>
class CArray : public CArrayBase<T> {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    ~CArray() override {
        if (m_ownsData)
            orvik_plume::ReleaseAppMemory(m_data);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_ownsData = false;
    }

    // Takes a buffer of count elements; with owns the array returns it to the game heap when done. A buffer
    // already owned is released first (without visiting its elements, as RemoveAll).
    void Attach(T* data, int count, bool owns) {
        RemoveAll();
        m_data = data;
        m_size = m_capacity = (data != nullptr && count > 0) ? count : 0;
        m_ownsData = owns && data != nullptr;
    }

    T& GetAt(int index) override {
        if (m_data == nullptr)
            return CArrayBase<T>::SpareElement();
        return m_data[(index >= 0 && index < m_size) ? index : 0];
    }
    const T& GetAt(int index) const override {
        if (m_data == nullptr)
            return CArrayBase<T>::SpareElement();
        return m_data[(index >= 0 && index < m_size) ? index : 0];
    }
    T* GetData() override { return m_data; }
    // The count becomes the smaller of count and the capacity; nothing is allocated.
    void SetSize(int count) override { m_size = count < 0 ? 0 : (count < m_capacity ? count : m_capacity); }
    int GetSize() const override { return m_size; }
    int GetCapacity() const override { return m_capacity; }
    bool OwnsData() const { return m_ownsData; }

    // Runs every element's destructor, then releases an owned buffer and empties the array.
    void DeleteAllElements() {
        if (m_data != nullptr)
            std::destroy_n(m_data, m_capacity);
        Release();
    }

    // Releases an owned buffer without visiting the elements and empties the array.
    void RemoveAll() { Release(); }

private:
    void Release() {
        if (m_ownsData)
            orvik_plume::ReleaseAppMemory(m_data);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_ownsData = false;
    }

    T* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = 0;
    bool m_ownsData = false;
};
