#pragma once
#include <cstdint>

class CScreenManager;

// One general's face in a picture pane of a layout. Bound to a pane by slot and name; until bound it only
// keeps what it was given. Face 0xFFFF with general 999 shows the placeholder picture.
class CWndKao {
public:
    static constexpr uint16_t kNoFace = 0xFFFF;
    static constexpr uint16_t kNoGeneral = 999;

    explicit CWndKao(CScreenManager& screens) : m_screens(screens) {}

    void Bind(int32_t slot, const char* pane) {
        m_slot = slot;
        m_pane = pane;
    }
    bool IsBound() const { return m_pane != nullptr; }
    // Stores the values and, when bound, puts the face into the pane.
    void SetFace(uint16_t general, uint16_t face, uint8_t flag);

    uint16_t LastFace() const { return m_lastFace; }
    uint16_t General() const { return m_general; }

private:
    CScreenManager& m_screens;
    int32_t m_slot = -1;
    const char* m_pane = nullptr;
    uint16_t m_lastFace = kNoFace;
    uint8_t m_flag = 0;
    uint16_t m_face = kNoFace;
    uint16_t m_general = kNoGeneral;
};
