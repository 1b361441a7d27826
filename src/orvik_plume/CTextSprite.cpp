#include "orvik_plume/CTextSprite.h"

#include "engine/scl/CPaneBase.h"
#include "engine/scl/TextStyle.h"
#include "orvik_plume/IPaneScreen.h"
#include "orvik_plume/PanePool.h"

#include <cstring>

namespace orvik_plume {

CTextSprite::CTextSprite(const char* text, float x, float y, int32_t width, int32_t height, int32_t colourIndex,
                         const SVector* scale) {
    m_x = x;
    m_y = y;
    m_colour = static_cast<uint32_t>(colourIndex);
    if (scale != nullptr) CSprite::SetScale(*scale);
    m_pane = TakeTextPane();
    SetText(text, 0.0f);
    m_visible = true;
    IPaneScreen* screen = GetPaneScreen();
    if (screen != nullptr && m_pane != nullptr) screen->ShowPane(kSpriteSlot, m_pane, true, false);
    SetWidth(width);
    SetHeight(height);
    SetPosition(x, y);
    if (screen != nullptr && m_pane != nullptr) screen->SetPaneColour(kSpriteSlot, m_pane, GetSpriteColour(colourIndex));
}

CTextSprite::~CTextSprite() { ReleaseTextPane(m_pane); }

void CTextSprite::Update() {
    if (m_visible) ApplyPosition();
}

void CTextSprite::SetPosition(const SVector& position) {
    CSprite::SetPosition(position);
    IPaneScreen* screen = GetPaneScreen();
    if (screen != nullptr && m_pane != nullptr)
        screen->SetPanePosition(kSpriteSlot, m_pane, static_cast<int32_t>(m_x), static_cast<int32_t>(m_y), m_z);
}

void CTextSprite::SetZ(float z) {
    CSprite::SetZ(z);
    SetPosition(GetX(), GetY());
}

void CTextSprite::SetText(const char* text, float offset) {
    if (text == nullptr) {
        m_textLength = 0;
        return;
    }
    m_textLength = static_cast<int32_t>(std::strlen(text));
    IPaneScreen* screen = GetPaneScreen();
    if (screen == nullptr) return;
    if (m_altPane != nullptr)
        screen->SetTextBoxText(m_altSlot, m_altPane, text);
    else if (m_pane != nullptr)
        screen->SetTextBoxText(kSpriteSlot, m_pane, text);
    if (m_pane == nullptr) return;
    if (plume::scl::S_TEXT_STYLE* style = m_pane->GetTextStyle()) {
        screen->InvalidateSlot(kSpriteSlot);
        style->textOrigin[1] = offset;
    }
}

void CTextSprite::Show() {
    m_visible = true;
    if (IPaneScreen* screen = GetPaneScreen(); screen != nullptr && m_pane != nullptr)
        screen->ShowPane(kSpriteSlot, m_pane, true, false);
    ApplyPosition();
}

void CTextSprite::Hide() {
    m_visible = false;
    if (IPaneScreen* screen = GetPaneScreen(); screen != nullptr && m_pane != nullptr)
        screen->ShowPane(kSpriteSlot, m_pane, false, false);
}

}  // namespace orvik_plume
