/*
 * Lends the spare text and box panes of one layout slot to sprites and takes them back.
 * InitPanePool has to find the panes before Take can hand any out; until then, and after
 * ResetPanePool, the take functions return null. The pool is a single global without a lock, and
 * text and box panes share the same Take and Release code, each with its own pair of arrays. The
 * sprite colours are a fixed table apart from the pool.
 */
#include "orvik_plume/PanePool.h"

#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/LongText.h"

namespace orvik_plume {
namespace {

// A, R, G, B per entry.
constexpr uint8_t kSpriteColours[10][4] = {
    {0xFF, 0x63, 0x2E, 0x21},  // input box
    {0xFF, 0xA5, 0x44, 0x03},  // composition
    {0xFF, 0xD0, 0x7F, 0x00},  // clause being converted
    {0xFF, 0xFF, 0xFF, 0xFF},  // caret
    {0xFF, 0xD0, 0x7F, 0x00},  // candidate list
    {0xFF, 0xFC, 0xCF, 0x7F},  // candidate bar
    {0xFF, 0xA5, 0x44, 0x03},  // selection
    {0xFF, 0xFF, 0xFF, 0xFF},  // text
    {0xFF, 0xFF, 0xFF, 0xFF},  // candidate texts, spare boxes
    {0xFF, 0x30, 0xDF, 0x8A},  // input-mode indicator
};

SPanePool g_pool;

// Hands out the free pane with the lowest index. The screen is checked first, so no pane is marked
// in use without being shown.
plume::scl::CPaneBase* Take(plume::scl::CPaneBase* (&panes)[kPoolPaneCount], bool (&inUse)[kPoolPaneCount]) {
    IPaneScreen* screen = GetPaneScreen();
    if (!g_pool.setUp || screen == nullptr) return nullptr;
    for (int i = 0; i < kPoolPaneCount; ++i) {
        // An entry is null when its pane was not found in the layout; it is passed over.
        if (inUse[i] || panes[i] == nullptr) continue;
        inUse[i] = true;
        screen->ShowPane(kSpriteSlot, panes[i], true, false);
        return panes[i];
    }
    return nullptr;
}

void Release(plume::scl::CPaneBase* pane, plume::scl::CPaneBase* (&panes)[kPoolPaneCount],
             bool (&inUse)[kPoolPaneCount]) {
    if (pane == nullptr) return;
    for (int i = 0; i < kPoolPaneCount; ++i) {
        if (panes[i] != pane) continue;
        // The mark is cleared even when there is no screen left to hide the pane on.
        inUse[i] = false;
        if (IPaneScreen* screen = GetPaneScreen()) screen->ShowPane(kSpriteSlot, pane, false, false);
        return;
    }
}

}  // namespace

SPanePool& GetPanePool() { return g_pool; }

void InitPanePool() {
    IPaneScreen* screen = GetPaneScreen();
    // Without a screen setUp stays false, so a later call can still fill the pool.
    if (g_pool.setUp || screen == nullptr) return;
    char name[kLongTextSize];
    for (int i = 0; i < kPoolPaneCount; ++i) {
        FormatLongText(name, "TB_%04d", i);
        g_pool.textPanes[i] = screen->FindPane(kSpriteSlot, name);
        screen->ShowPane(kSpriteSlot, g_pool.textPanes[i], false, false);
        FormatLongText(name, "BG_%04d", i);
        g_pool.boxPanes[i] = screen->FindPane(kSpriteSlot, name);
        screen->ShowPane(kSpriteSlot, g_pool.boxPanes[i], false, false);
        g_pool.textInUse[i] = false;
        g_pool.boxInUse[i] = false;
    }
    g_pool.setUp = true;
}

// Until the pool is set up again, releasing a pane lent earlier matches no entry and does nothing.
void ResetPanePool() { g_pool = SPanePool{}; }

plume::scl::CPaneBase* TakeTextPane() {
    plume::scl::CPaneBase* pane = Take(g_pool.textPanes, g_pool.textInUse);
    // Done on each take, so an origin set by an earlier borrower does not carry over.
    if (pane != nullptr) pane->SetOrigin(0);
    return pane;
}

plume::scl::CPaneBase* TakeBoxPane() { return Take(g_pool.boxPanes, g_pool.boxInUse); }

void ReleaseTextPane(plume::scl::CPaneBase* pane) { Release(pane, g_pool.textPanes, g_pool.textInUse); }
void ReleaseBoxPane(plume::scl::CPaneBase* pane) { Release(pane, g_pool.boxPanes, g_pool.boxInUse); }

uint32_t GetSpriteColour(int32_t index) {
    if (index < 0 || index >= 10) return 0;
    const uint8_t* c = kSpriteColours[index];
    // Index 0 holds FF, 63, 2E, 21 and gives 0xFF632E21.
    return (uint32_t{c[0]} << 24) | (uint32_t{c[1]} << 16) | (uint32_t{c[2]} << 8) | c[3];
}

}  // namespace orvik_plume
