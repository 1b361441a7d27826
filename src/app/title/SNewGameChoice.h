#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the title's new-game dialogs have chosen, read by the new game's set-up.
struct SNewGameChoice {
    bool userScenario = false;        // a user scenario file rather than a built-in scenario
    int32_t listIndex = -1;           // the chosen scenario's list index
    std::string fileName;             // the chosen scenario's file name (empty for a built-in one)
    std::string scenarioName;
    std::vector<uint8_t> humanRulers; // the chosen rulers' influence numbers + 1, in the order chosen
    std::vector<std::string> rulerNames;
    std::vector<int32_t> rulerGenerals; // the chosen rulers' general numbers (for their faces), same order
    int32_t level = 1;                // 1-3
    bool watchBattles = false;

    void ClearRulers() {
        humanRulers.clear();
        rulerNames.clear();
        rulerGenerals.clear();
    }
};
