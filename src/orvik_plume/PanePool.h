#pragma once
#include <cstdint>

namespace plume::scl {
class CPaneBase;
}

namespace orvik_plume {

// The layout slot whose spare panes sprites borrow (EDIT_TEXT_INPUT).
constexpr int32_t kSpriteSlot = 155;
constexpr int kPoolPaneCount = 20;

// 20 text panes "TB_0000".."TB_0019" and 20 box panes "BG_0000".."BG_0019" of the sprite slot, handed out
// to sprites one each.
struct SPanePool {
    bool setUp = false;
    plume::scl::CPaneBase* textPanes[kPoolPaneCount] = {};
    plume::scl::CPaneBase* boxPanes[kPoolPaneCount] = {};
    bool textInUse[kPoolPaneCount] = {};
    bool boxInUse[kPoolPaneCount] = {};
};

SPanePool& GetPanePool();
// Once: finds the pool panes in the sprite slot's layout and hides them. Does nothing without a screen.
void InitPanePool();
// Forgets the panes (the slot's layout went away); the next InitPanePool finds them again.
void ResetPanePool();
// The first free text pane, in use, shown and addressed by its top-left corner; null when the pool is not
// set up or all are taken.
plume::scl::CPaneBase* TakeTextPane();
plume::scl::CPaneBase* TakeBoxPane();
// The pane is free again and hidden; a pane not of the pool is ignored.
void ReleaseTextPane(plume::scl::CPaneBase* pane);
void ReleaseBoxPane(plume::scl::CPaneBase* pane);

// Colour word (0xAARRGGBB) of a sprite colour index 0-9; 0 outside.
uint32_t GetSpriteColour(int32_t index);

}  // namespace orvik_plume
