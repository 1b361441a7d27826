#pragma once
// The demo world's command view with the personnel dialogs' rows clicked by the names they show.
#include "commands/domestic/DomesticWorld.h"
#include "commands/pickers/CCountryChoiceDialog.h"
#include "commands/pickers/CGeneralChoiceDialog.h"

#include <cstdio>
#include <string>

namespace personneltest {

using domestictest::DomesticWorld;

inline constexpr int32_t kCountrySlot = commands::CCountryChoiceDialog::kSlot;
inline constexpr int32_t kGeneralSlot = commands::CGeneralChoiceDialog::kSlot;

// The row of the list one of whose first cells shows the text (a country list starts with its marks); -1 when none does.
inline int32_t RowShowing(DomesticWorld& world, int32_t slot, const std::string& text) {
    for (int32_t row = 0; row < 24; ++row) {
        for (int cell = 0; cell < 4; ++cell) {
            char pane[40];
            std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d_CELLS_%d", row, cell);
            if (world.ui.PaneText(slot, pane) == text)
                return row;
        }
    }
    return -1;
}

// Once the slot shows, clicks the row showing the text (a failure when no row shows it).
inline void ClickRowWhenShown(DomesticWorld& world, int32_t slot, const std::string& text) {
    world.When([&world, slot, text] { return world.ui.IsLayoutVisible(slot) && RowShowing(world, slot, text) >= 0; },
               [&world, slot, text] {
                   char pane[24];
                   std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d", RowShowing(world, slot, text));
                   world.ui.ClickPane(slot, pane);
               });
}

inline std::string NameOf(const SGeneralData& general) { return std::string(general.name); }
inline std::string NameOf(const SCountryData& country) { return std::string(country.name); }

}  // namespace personneltest
