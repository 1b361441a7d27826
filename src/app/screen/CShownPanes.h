#pragma once
#include "app/IScreenManager.h"
#include "app/screen/LayoutSlots.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// What the screen shows, for threads other than the main thread: the slots shown, where, and the panes of each
// rebuilt slot (where each lies on the screen and its text), copied by the main thread when it hands a
// rebuilt slot to the render thread. Panes belong to the main thread (and the render thread's animations,
// under their layout's lock); another thread that read them directly would race both. The copy costs a
// walk over the rebuilt slots' panes, so it is kept only once someone asks for it.
class CShownPanes {
public:
    struct SPane {
        std::string name;
        SPaneRect rect;  // inside its layout: the slot's place on the screen comes with ROOT_LAYOUT's rebuild
        std::string text;
        bool visible = true;  // the pane and every pane above it
    };

    // Off until a reader turns it on; while off nothing is copied. Turned on, the next rebuild copies every
    // loaded slot, the unchanged ones too.
    void Enable(bool on) {
        if (on && !m_enabled.exchange(true))
            m_copyAll.store(true);
        else if (!on)
            m_enabled.store(false);
    }
    bool IsEnabled() const { return m_enabled.load(); }
    // Main thread: whether this rebuild copies every loaded slot (once after Enable).
    bool TakeCopyAll() { return m_copyAll.exchange(false); }

    // Main thread. One rebuild's slots, published at once: the panes of each rebuilt slot, and (when
    // ROOT_LAYOUT was rebuilt) which slots are shown and where.
    struct SPlace {
        bool shown = false;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct SUpdate {
        std::vector<std::pair<int32_t, std::vector<SPane>>> slots;
        bool placesKnown = false;
        std::array<SPlace, LAYOUT_COUNT> places{};
    };
    void Publish(SUpdate update);
    // Main thread: the layouts went (shutdown); nothing is shown.
    void Clear();

    // Any thread.
    bool IsShown(int32_t slot) const;
    // On the screen; false when the slot was never published or has no such pane.
    bool GetPaneRect(int32_t slot, const char* name, SPaneRect* rect) const;
    bool GetPaneText(int32_t slot, const char* name, std::string* text) const;
    // Every named pane of the slot as last published, placed on the screen; empty when never published.
    std::vector<SPane> GetPanes(int32_t slot) const;

private:
    const SPane* Find(int32_t slot, const char* name) const;

    std::atomic<bool> m_enabled{false};
    std::atomic<bool> m_copyAll{false};
    mutable std::mutex m_lock;
    std::array<SPlace, LAYOUT_COUNT> m_places{};
    std::array<std::vector<SPane>, LAYOUT_COUNT> m_panes;
};
