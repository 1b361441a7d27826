#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One scenario the title's scenario list offers.
struct STitleScenarioRow {
    int32_t listIndex = -1;  // 0-255 for the built-in and content scenarios, other values for user files
    uint16_t startYear = 0;
    std::string name;        // Shift-JIS
    std::string fileName;    // empty for a built-in scenario
    uint8_t owners[41]{};    // the colour of each state's owner, 255 for none
};

// One ruler of the chosen scenario as the ruler selection shows him.
struct STitleRulerRow {
    uint8_t influence = 0;
    uint8_t colour = 0;
    std::string name;     // the ruler general's name (Shift-JIS)
    std::string reading;  // his reading, the sort key of the name column
    std::string country;  // the name of his first country
    int32_t age = 0;      // in the scenario's first year, at most 99
    int32_t generals = 0;
    int32_t countries = 0;
    int32_t general = -1;     // the ruler general's index, for his face
    uint16_t face = 0xFFFF;   // his face number, 0xFFFF for none
};

// What the title dialogs need of the game data: the scenario list, the chosen scenario loaded for the new
// game, and its rulers.
class ITitleScenarios {
public:
    virtual ~ITitleScenarios() = default;
    // The built-in scenarios, then the user scenario files.
    virtual std::vector<STitleScenarioRow> ListScenarios() = 0;
    // Loads the scenario for the new game; false when it cannot be read.
    virtual bool ChooseScenario(const STitleScenarioRow& row) = 0;
    // The loaded scenario's name, empty before one is chosen.
    virtual std::string GetChosenName() = 0;
    // The loaded scenario's rulers, in influence order.
    virtual std::vector<STitleRulerRow> ListRulers() = 0;
    // The most human rulers the loaded scenario allows.
    virtual int32_t GetMaxHumanRulers() = 0;
    // Whether any game slot holds a saved game (the title's Load entry is offered only then).
    virtual bool HasSavedGame() = 0;
};
