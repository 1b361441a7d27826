#pragma once
// What a person would see wrong on a screen, judged from the panes' places: a text taller than its box (cut
// off), a button lying on a text, a text or button outside a message box's frame, a screen or dialog drawn
// under one it should cover. The gallery runs these over every shot.
#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

struct SBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool Intersects(const SBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Contains(const SBox& o) const {
        return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
    }
};

// One shown pane of a shown slot as the screen has it.
struct SShownPane {
    int32_t slot = 0;
    std::string name;
    std::vector<std::string> ancestors;  // parent first
    bool text = false;
    bool button = false;  // a picture pane the framework makes a button of ("BTN_")
    SBox box;             // the pane's rectangle on the screen
    // Text panes with text: the rectangle the text is drawn in (its lines at the pane's font size, placed
    // by the pane's text position) and its height against the box's.
    SBox drawn;
    int32_t textHeight = 0;
};

// One shown slot: its panes and its place in the composition (higher is drawn later, so on top).
struct SShownSlot {
    int32_t slot = 0;
    std::string name;
    float depth = 0.0f;
    SBox layout;  // what the slot draws: nothing outside its layout's rectangle shows
    std::vector<SShownPane> panes;
};

// The faults of one shot; `top` is the slot the shot opens (the dialog), which must lie above every other
// shown slot but those it shows `beside` itself; -1 when the shot has no such slot (a layout shown on its own,
// whose lists' headers no screen has labelled).
std::vector<std::string> CheckShot(const std::vector<SShownSlot>& slots, int32_t top,
                                   const std::vector<int32_t>& beside = {});

}  // namespace gallery
