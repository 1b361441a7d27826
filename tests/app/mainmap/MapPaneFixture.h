#pragma once
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app_test {

// A layout of named picture panes on the engine's own memory, without a device: what the map and the
// messenger horse bind to.
class MapPaneLayout {
public:
    explicit MapPaneLayout(uint32_t capacity) {
        m_layout = plume::scl::CLayout::Create(m_system.allocator(), nullptr, 1, 4, capacity, 0, 0);
    }
    ~MapPaneLayout() {
        if (m_layout != nullptr)
            m_layout->ReleaseRef();
    }
    MapPaneLayout(const MapPaneLayout&) = delete;
    MapPaneLayout& operator=(const MapPaneLayout&) = delete;

    plume::scl::CPaneBase* Add(const std::string& name, int16_t width = 20, int16_t height = 20) {
        plume::scl::CPaneBase* pane = m_layout->CreatePane(
            name.c_str(), plume::scl::PANE_KIND_PICTURE, uint16_t(width) | (uint32_t(uint16_t(height)) << 16), 0);
        EXPECT_NE(pane, nullptr) << name;
        if (pane != nullptr)
            pane->ReleaseRef();
        return pane;
    }
    plume::scl::CLayout& get() { return *m_layout; }

private:
    test_support::ScopedEngineSystem m_system{16u << 20};
    plume::scl::CLayout* m_layout = nullptr;
};

}  // namespace app_test
