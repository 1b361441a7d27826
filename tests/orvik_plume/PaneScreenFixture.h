/*
 * Gives pane tests a screen that needs no renderer: real layouts and panes are created through the
 * engine, while calls to the screen are written down in public maps and lists. The fixture starts
 * the engine system, clears the pool and installs the fake as the framework's screen, and undoes
 * both the installation and the pool on the way out. Code under test then reaches the fake through
 * the framework, and the test reads the records or sets the wheel directly. Positions are the
 * exception to plain recording, since hit tests are answered from them.
 */
#pragma once
// A screen over layouts the test builds: the sprite slot with the 40 pool panes and any other slot with
// named panes. It records what the framework asks of the screen manager.
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvik_plume_test {

struct SPlace {
    int32_t x = 0, y = 0;
    float z = 0.0f;
};

// Owns one reference to each layout in its map. Maps keyed by pane hold plain pointers, which are
// good for as long as the layout lives.
class FakePaneScreen : public orvik_plume::IPaneScreen {
public:
    explicit FakePaneScreen(plume::IMemoryAllocator* allocator) : m_allocator(allocator) {}
    ~FakePaneScreen() override {
        for (auto& [slot, layout] : m_layouts) layout->ReleaseRef();
    }

    // A layout for the slot with the panes (text boxes when the name starts with "TB_" or ends with "TXT").
    plume::scl::CLayout* AddLayout(int32_t slot, const std::vector<std::string>& names, int16_t w = 100, int16_t h = 30) {
        plume::scl::CLayout* layout =
            plume::scl::CLayout::Create(m_allocator, nullptr, 0, 0, static_cast<uint32_t>(names.size() + 1), 0, 0);
        // EXPECT rather than ASSERT, because gtest's ASSERT returns without a value and this
        // method has one to return.
        EXPECT_NE(layout, nullptr);
        for (const std::string& name : names) {
            // TXT counts anywhere in the name, not just at its end: NLIST_ROW_ITEM_000_TXT_010 is
            // a text box. So is a name that starts with "face_txt".
            const bool text = name.rfind("TB_", 0) == 0 || name.find("TXT") != std::string::npos ||
                              name.rfind("face_txt", 0) == 0;
            // The size is packed with the width in the low 16 bits and the height in the high
            // ones: 100 by 30 becomes 0x001E0064. The casts to uint16_t keep a sign from spreading
            // into the other half.
            plume::scl::CPaneBase* pane =
                layout->CreatePane(name.c_str(), text ? plume::scl::PANE_KIND_TEXT_BOX : plume::scl::PANE_KIND_PICTURE,
                                   uint16_t(w) | (uint32_t(uint16_t(h)) << 16), 0);
            EXPECT_NE(pane, nullptr);
            // Gives up the reference from creation; the layout keeps the pane alive from here on.
            pane->ReleaseRef();
        }
        m_layouts[slot] = layout;
        return layout;
    }
    void AddSpriteLayout() {
        std::vector<std::string> names;
        char name[16];
        // Text and box panes are added in turn, 20 of each.
        for (int i = 0; i < orvik_plume::kPoolPaneCount; ++i) {
            std::snprintf(name, sizeof(name), "TB_%04d", i);
            names.push_back(name);
            std::snprintf(name, sizeof(name), "BG_%04d", i);
            names.push_back(name);
        }
        AddLayout(orvik_plume::kSpriteSlot, names);
    }

    plume::scl::CLayout* GetLayout(int32_t slot) override {
        auto it = m_layouts.find(slot);
        return it != m_layouts.end() ? it->second : nullptr;
    }
    plume::scl::CPaneBase* FindPane(int32_t slot, const char* name) override {
        plume::scl::CLayout* layout = GetLayout(slot);
        return layout != nullptr ? layout->FindPane(name) : nullptr;
    }
    void InvalidateSlot(int32_t slot) override { ++invalidated[slot]; }
    // The slot is counted as invalidated even for a null pane. The colour, alpha and text setters
    // do the same.
    void SetPanePosition(int32_t slot, plume::scl::CPaneBase* pane, int32_t x, int32_t y, float z) override {
        InvalidateSlot(slot);
        if (pane != nullptr) places[pane] = {x, y, z};
    }
    // Unlike the other setters, a null pane returns before the slot is counted.
    void ShowPane(int32_t slot, plume::scl::CPaneBase* pane, bool show, bool) override {
        if (pane == nullptr) return;
        InvalidateSlot(slot);
        pane->SetVisible(show);
    }
    void SetPaneColour(int32_t slot, plume::scl::CPaneBase* pane, uint32_t colour) override {
        InvalidateSlot(slot);
        if (pane != nullptr) colours[pane] = colour;
    }
    // Keeps each value in order, so a test can check the whole course of a fade; colours and texts
    // keep just the last one.
    void SetPaneAlpha(int32_t slot, plume::scl::CPaneBase* pane, uint8_t alpha) override {
        InvalidateSlot(slot);
        if (pane != nullptr) alphas[pane].push_back(alpha);
    }
    void SetTextBoxText(int32_t slot, plume::scl::CPaneBase* pane, const char* text) override {
        InvalidateSlot(slot);
        if (pane != nullptr) texts[pane] = text != nullptr ? text : "";
    }
    // Hidden panes can't be hit. The left and top edges belong to the pane, the right and bottom
    // ones don't: a pane of 20 by 40 at (500, 120) is hit for x 500 to 519 and y 120 to 159. The
    // vertical scale changes the height, but the width is taken unscaled. The local coordinates
    // are optional and are written on a hit only.
    bool HitTestPane(int32_t, plume::scl::CPaneBase* pane, int32_t x, int32_t y, int32_t* lx, int32_t* ly) override {
        if (pane == nullptr || !pane->IsVisible()) return false;
        int32_t left = 0, top = 0;
        GetPaneScreenPosition(0, pane, &left, &top);
        const int32_t w = pane->GetWidth(), h = static_cast<int32_t>(pane->GetHeight() * pane->GetScale()[1]);
        if (x < left || y < top || x >= left + w || y >= top + h) return false;
        if (lx != nullptr) *lx = x - left;
        if (ly != nullptr) *ly = y - top;
        return true;
    }
    // A pane that was never placed counts as being at (0, 0).
    void GetPaneScreenPosition(int32_t, plume::scl::CPaneBase* pane, int32_t* x, int32_t* y) override {
        auto it = places.find(pane);
        *x = it != places.end() ? it->second.x : 0;
        *y = it != places.end() ? it->second.y : 0;
    }
    // Keyed by the name alone, so panes of the same name in different slots share an entry.
    void SetPaneImage(int32_t, const char* pane, uint32_t texture) override { images[pane] = texture; }
    int32_t GetWheelDelta() override {
        // The value is read before the callback runs, so what the callback adds is not in the
        // returned delta.
        const int32_t read = wheel;
        if (afterWheelRead)
            afterWheelRead();
        return read;
    }
    void ResetWheelDelta() override { wheel = 0; }
    // Subtracts what was taken instead of clearing: if 120 was read and 120 more arrived
    // meanwhile, 120 stays for the next read.
    void ConsumeWheelDelta(int32_t taken) override { wheel -= taken; }
    void PlaySe(int32_t sound) override { sounds.push_back(sound); }
    void SetMapBattleMarkerFrame(uint8_t frame) override { markerFrames.push_back(frame); }

    std::map<int32_t, int> invalidated;
    std::map<plume::scl::CPaneBase*, SPlace> places;
    std::map<plume::scl::CPaneBase*, uint32_t> colours;
    std::map<plume::scl::CPaneBase*, std::vector<uint8_t>> alphas;
    std::map<plume::scl::CPaneBase*, std::string> texts;
    std::map<std::string, uint32_t> images;
    std::vector<int32_t> sounds;
    std::vector<uint8_t> markerFrames;
    int32_t wheel = 0;
    // Runs once a reader has taken the wheel delta (a notch arriving while a list steps).
    std::function<void()> afterWheelRead;

private:
    plume::IMemoryAllocator* m_allocator;
    std::map<int32_t, plume::scl::CLayout*> m_layouts;
};

// The fake screen installed as the framework's screen, with a fresh pane pool.
class PaneScreenTest : public ::testing::Test {
protected:
    // The pool is global, so it is cleared before the test too, and no test depends on what ran
    // earlier.
    void SetUp() override {
        ASSERT_NE(system.get(), nullptr);
        orvik_plume::ResetPanePool();
        orvik_plume::SetPaneScreen(&screen);
    }
    // The fake is a member and dies after this call, so the framework must let go of it and the
    // pool must drop its panes first.
    void TearDown() override {
        orvik_plume::SetPaneScreen(nullptr);
        orvik_plume::ResetPanePool();
    }
    // Not part of SetUp, so that a test can see the pool before it is ready. The layout comes
    // first because the pool looks for its panes in it.
    void SetUpPool() {
        screen.AddSpriteLayout();
        orvik_plume::InitPanePool();
    }

    // Declared before the screen, which takes its allocator and is destroyed first, while that
    // allocator still exists.
    test_support::ScopedEngineSystem system;
    FakePaneScreen screen{system.allocator()};
};

}  // namespace orvik_plume_test
