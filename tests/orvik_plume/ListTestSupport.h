#pragma once
#include "orvik_plume/AppMemory.h"
#include "orvik_plume/IListPaneRects.h"
#include "support/FakeFrameworkHost.h"

#include "PaneScreenFixture.h"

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
    // The hooks go only once the derived fixture's members are gone: the models it holds give their blocks
    // back through them when they are destroyed, which is after TearDown.
    ~HeapFixture() override { orvik_plume::SetAppMemoryHooks({}); }
};

// The headless host with pane rectangles, which the lists need for their pointer input.
class ListHost : public test_support::FakeFrameworkHost, public orvik_plume::IListPaneRects {
public:
    using FakeFrameworkHost::FakeFrameworkHost;
    bool GetPaneScreenRect(int32_t slot, const char* pane, orvik_plume::SSlotRect* rect) override {
        test_support::FakeLayout& layout = layouts[slot];
        const test_support::FakePane* found = layout.Find(pane);
        if (found == nullptr)
            return false;
        *rect = {layout.x + found->rect.left, layout.y + found->rect.top, layout.x + found->rect.right,
                 layout.y + found->rect.bottom};
        return true;
    }
};

// The screen's wheel accumulator, which the lists read and consume (no layouts: the lists reach their panes
// through the host); installed while it lives.
class WheelScreen : public orvik_plume_test::FakePaneScreen {
public:
    WheelScreen() : FakePaneScreen(nullptr) { orvik_plume::SetPaneScreen(this); }
    ~WheelScreen() override { orvik_plume::SetPaneScreen(nullptr); }
};

}  // namespace list_test
