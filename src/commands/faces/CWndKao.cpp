/*
 * Keeps a general's face and draws it in the bound pane; LastFace changes only when drawing
 * succeeds.
 */
#include "commands/faces/CWndKao.h"

#include "app/screen/CScreenManager.h"

void CWndKao::SetFace(uint16_t general, uint16_t face, uint8_t flag) {
    m_general = general;
    m_face = face;
    m_flag = flag;
    if (m_pane == nullptr)
        return;
    if (m_screens.SetPaneFaceImage(m_slot, m_pane, flag, face, 0, flag, general))
        m_lastFace = face;
}
