#pragma once
#include <cstdint>

class CEditWorkingData;

// The general editor's small map of the 41 countries (slot 118 EDIT_MINIMAP), shown while a scenario
// general is edited: a country's area shows while it has a governor, tinted with the colour of the
// governor's influence (white when that influence has none); the general's own country pulses, from clear to
// half white and back every 2 seconds, counted from when it became the general's country.
class CGeneralEditorMinimap {
public:
    static constexpr int32_t kCountries = 41;
    static constexpr uint8_t kNoCountry = 255;

    // The highlight's alpha after that many milliseconds of pulsing: 127 at 0 and every 2 seconds, 0 halfway.
    static uint8_t PulseAlpha(uint64_t elapsedMs);

    void Show(bool show);
    bool IsShown() const { return m_shown; }
    // Each frame: the areas from the working copy and the highlight on the country (255: none); nowMs is the
    // tick clock in milliseconds.
    void Update(CEditWorkingData& working, uint8_t country, uint64_t nowMs);
    uint8_t BlinkingCountry() const { return m_blinking; }

private:
    bool m_shown = false;
    uint8_t m_blinking = kNoCountry;
    uint64_t m_blinkStart = 0;
};
