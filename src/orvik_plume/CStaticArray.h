#pragma once
#include "orvik_plume/CArrayBase.h"

#include <cstdint>

// N elements held inline and a count. An index outside 0..count-1 gives element 0; SetSize clamps to 0..N.
template <class T, int N>
class CStaticArray : public CArrayBase<T> {
    static_assert(N >= 1);

public:
    T& GetAt(int index) override { return m_items[(index >= 0 && index < m_count) ? index : 0]; }
    const T& GetAt(int index) const override { return m_items[(index >= 0 && index < m_count) ? index : 0]; }
    T* GetData() override { return m_items; }
    void SetSize(int count) override { m_count = count < 0 ? 0 : (count > N ? N : count); }
    int GetSize() const override { return m_count; }
    int GetCapacity() const override { return N; }

private:
    T m_items[N]{};
    int32_t m_count = 0;
};
