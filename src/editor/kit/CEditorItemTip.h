#pragma once
#include <cstdint>

namespace orvik_plume {
class CDialog;
}

// The tip box beside the editor item the pointer rests on (the tips switch decides whether it shows): made
// once per item reached, placed beside the item on every frame, as the box's size is known only once drawn.
class CEditorItemTip {
public:
    // The pointer on `id` of `dialog`, whose tip is message `line` (0 hides the tip), left of the item or
    // right of it.
    void Over(const orvik_plume::CDialog& dialog, int32_t id, int32_t line, bool left = true);
    void Hide();

private:
    int32_t m_item = 0;  // the item whose tip is shown, 0 none
};
