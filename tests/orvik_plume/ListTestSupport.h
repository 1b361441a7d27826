#pragma once
#include "orvik_plume/AppMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace list_test {

// Installs the C heap as the game heap for the list buffers; a test can make the next allocations fail.
class HeapFixture : public ::testing::Test {
protected:
    static inline int s_failuresLeft = 0;
    static void* Allocate(uint32_t alignment, uint32_t size) {
        if (s_failuresLeft > 0) {
            --s_failuresLeft;
            return nullptr;
        }
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    static void Release(void* block) { std::free(block); }
    void SetUp() override {
        s_failuresLeft = 0;
        orvik_plume::SetAppMemoryHooks({&Allocate, &Release});
    }
    void TearDown() override { orvik_plume::SetAppMemoryHooks({}); }
};

}  // namespace list_test
