/*
 * Drives the panes of the minimap layout through the framework host. An Update works out one alpha
 * from the time since the marked country last changed, then walks the country numbers and sets an
 * area pane and a highlight pane for each. It does nothing until Show has turned the map on, and
 * hiding the map does not reset the pulse.
 */
#include "editor/generals/CGeneralEditorMinimap.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "data/CEditWorkingData.h"
#include "orvik_plume/IFrameworkHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

uint8_t CGeneralEditorMinimap::PulseAlpha(uint64_t elapsedMs) {
    // The map's own constants: 30 turns a minute, with pi as 3.14.
    const double t = static_cast<double>(elapsedMs);
    // At 0 ms the cosine is 1, so 0.5 * 255 = 127.5 is cut to 127. At 1,000 ms the angle is 3.14,
    // the cosine is almost -1 and the result is 0.
    const double value = (std::cos(t / 60000.0 * 2.0 * 3.14 * 30.0) * 0.25 + 0.25) * 255.0;
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

void CGeneralEditorMinimap::Show(bool show) {
    orvik_plume::GetFrameworkHost().ShowLayout(LAYOUT_EDIT_MINIMAP, show, false);
    m_shown = show;
}

void CGeneralEditorMinimap::Update(CEditWorkingData& working, uint8_t country, uint64_t nowMs) {
    if (!m_shown)
        return;
    // A new country restarts the wave at its brightest. 255 matches no number in the loop, so
    // every highlight is hidden.
    if (country != m_blinking) {
        m_blinking = country;
        m_blinkStart = nowMs;
    }
    orvik_plume::IFrameworkHost& host = orvik_plume::GetFrameworkHost();
    const uint8_t alpha = PulseAlpha(nowMs - m_blinkStart);
    for (int32_t i = 0; i < kCountries; ++i) {
        char area[32];
        char highlight[40];
        // Pane names count from 1: country 0 uses edit_map_area_mask_01 and
        // edit_map_area_mask_01_0000.
        std::snprintf(area, sizeof area, "edit_map_area_mask_%02d", static_cast<int>(i + 1));
        std::snprintf(highlight, sizeof highlight, "%s_0000", area);
        // Lookups that find no record carrying the number answer with the first record: check the number.
        const SWorkingCountry* c = working.FindCountry(static_cast<uint8_t>(i));
        if (c != nullptr && c->number != i)
            c = nullptr;
        const SWorkingGeneral* governor =
            c != nullptr && c->governor != 0xFFFF ? working.FindGeneral(c->governor) : nullptr;
        if (governor != nullptr && governor->number != c->governor)
            governor = nullptr;
        host.ShowPane(LAYOUT_EDIT_MINIMAP, area, governor != nullptr, true);
        if (governor != nullptr) {
            const SWorkingInfluence* influence = working.FindInfluence(governor->influence);
            const bool coloured = influence != nullptr && influence->number == governor->influence && influence->colour != 255;
            host.SetPaneColour(LAYOUT_EDIT_MINIMAP, area, coloured ? CScreenManager::RulerColour(influence->colour) : 0xFFFFFFFF);
        }
        const bool blinking = i == m_blinking;
        host.ShowPane(LAYOUT_EDIT_MINIMAP, highlight, blinking, true);
        if (blinking)
            host.SetPaneAlpha(LAYOUT_EDIT_MINIMAP, highlight, alpha, true);
    }
}
