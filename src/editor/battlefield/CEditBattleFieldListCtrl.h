#pragma once
#include "orvik_plume/CNListCtrl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A list of battlefields: the map's number and its name, each row carrying the map id (0-40 a country's
// map, 100-199 a custom map).
class CEditBattleFieldListCtrl : public orvik_plume::CNListCtrl {
public:
    struct SRow {
        uint8_t mapId;
        int32_t number;   // shown, 1-based
        std::string name;
    };

    void Fill(const std::vector<SRow>& rows);
    // The map id of a row; -1 for none.
    int32_t MapIdOfRow(int32_t row) const;
    int32_t FirstSelectedMapId() const { return MapIdOfRow(GetNextItem(-1, orvik_plume::kListStateSelected)); }
    // Every selected row's map id, in list order.
    std::vector<uint8_t> SelectedMapIds() const;

    std::function<void()> onSelChange;
    bool OnSelChange() override {
        if (onSelChange)
            onSelChange();
        return true;
    }
    // The number column never reorders the maps; a click on a header does nothing.
    bool OnHeaderClick(int32_t) override { return true; }
};
