#pragma once
#include "runtime/CAppHeapManager.h"

#include <cstdint>
#include <vector>

// The program's game heap over a region of the test's, for the title lists' row buffers.
class ScopedTitleListHeap {
public:
    ScopedTitleListHeap() {
        GetAppHeapManager()->GetGameHeap().Init(reinterpret_cast<uint8_t*>(m_region.data()),
                                                m_region.size() * sizeof(uint64_t));
    }
    ~ScopedTitleListHeap() { GetAppHeapManager()->GetGameHeap().Init(nullptr, 0); }
    ScopedTitleListHeap(const ScopedTitleListHeap&) = delete;
    ScopedTitleListHeap& operator=(const ScopedTitleListHeap&) = delete;

private:
    std::vector<uint64_t> m_region = std::vector<uint64_t>((4u << 20) / sizeof(uint64_t));
};
