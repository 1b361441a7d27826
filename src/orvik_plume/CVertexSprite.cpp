/*
 * Draws a coloured box by taking one pane from the box pane pool for the object's lifetime and
 * steering it through the pane screen. The wanted position lives in the floats m_x and m_y;
 * ApplyPosition turns them into pixels and moves the pane, and Update repeats that for a visible
 * sprite. Without a pane or a screen the fields still change and the drawing calls are skipped.
 */
#include "orvik_plume/CVertexSprite.h"

#include "engine/scl/CPaneBase.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"

namespace orvik_plume {

CVertexSprite::CVertexSprite(float x, float y, int32_t width, int32_t height, uint32_t colour) {
    m_x = x;
    m_y = y;
    m_colour = colour;
    // The pane has to be taken before SetRect, which returns before sizing and colouring when
    // m_pane is null.
    m_pane = TakeBoxPane();
    SetRect(static_cast<int32_t>(x), static_cast<int32_t>(y), width, height, colour);
    ApplyPosition();
    m_visible = true;
    if (IPaneScreen* screen = GetPaneScreen(); screen != nullptr && m_pane != nullptr)
        screen->ShowPane(kSpriteSlot, m_pane, true, false);
}

CVertexSprite::~CVertexSprite() { ReleaseBoxPane(m_pane); }

void CVertexSprite::Update() {
    if (m_visible) ApplyPosition();
}

void CVertexSprite::ApplyPosition() {
    // The cast drops the fraction towards zero: 12.7 gives pixel 12 and -0.5 gives pixel 0.
    m_pixelX = static_cast<int32_t>(m_x);
    m_pixelY = static_cast<int32_t>(m_y);
    IPaneScreen* screen = GetPaneScreen();
    if (screen != nullptr && m_pane != nullptr) screen->SetPanePosition(kSpriteSlot, m_pane, m_pixelX, m_pixelY, m_z);
}

void CVertexSprite::SetRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    SetPosition(static_cast<float>(x), static_cast<float>(y));
    m_pixelX = x;
    m_pixelY = y;
    m_width = width;
    m_height = height;
    m_colour = colour;
    IPaneScreen* screen = GetPaneScreen();
    if (screen == nullptr || m_pane == nullptr) return;
    screen->SetPanePosition(kSpriteSlot, m_pane, x, y, m_z);
    screen->InvalidateSlot(kSpriteSlot);
    m_pane->SetSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    screen->SetPaneColour(kSpriteSlot, m_pane, colour);
}

void CVertexSprite::Show() {
    m_visible = true;
    if (IPaneScreen* screen = GetPaneScreen(); screen != nullptr && m_pane != nullptr)
        screen->ShowPane(kSpriteSlot, m_pane, true, false);
    // Update skips a hidden sprite, so a change of m_x or m_y that has not been applied yet
    // reaches the pane here.
    ApplyPosition();
}

void CVertexSprite::Hide() {
    m_visible = false;
    if (IPaneScreen* screen = GetPaneScreen(); screen != nullptr && m_pane != nullptr)
        screen->ShowPane(kSpriteSlot, m_pane, false, false);
}

}  // namespace orvik_plume
