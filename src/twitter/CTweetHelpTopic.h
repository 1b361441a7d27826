#pragma once
#include <cstdint>

// The help picture the overlay's help button shows: what the current view last named (a view that shows
// different things names each, as the scenario menu's generals sub-menu and the general editor run from it
// do), else the one its view type has. A name holds only while its view stays current.
class CTweetHelpTopic {
public:
    // topic: 0-10, or -1 for none.
    void Set(int32_t viewType, int topic);
    int For(int32_t viewType);

private:
    static constexpr int32_t kNoView = -1;
    int32_t m_view = kNoView;
    int m_topic = -1;
};
