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

    // The new game on the loaded scenario: the chosen human rulers (influence numbers + 1, in the order
    // chosen) take their influences, the computer rulers are strengthened, the generals still to appear are
    // listed and the first month is seeded. False when no scenario is loaded.
    virtual bool BeginNewGame(const std::vector<uint8_t>& /*humanRulers*/) { return false; }
    // The loaded scenario's kind: 1 a user scenario file, 2 a content scenario, 0 a built-in one. Kinds 1
    // and 2 open with their title display.
    virtual int32_t GetScenarioKind() { return 0; }
    // Its title picture (1280 x 720 pixels of 3 bytes), null without one; valid until another is chosen.
    virtual const uint8_t* GetTitlePicture() { return nullptr; }
    // Its story (Shift-JIS), empty without one.
    virtual std::string GetStory() { return {}; }
    // The music of its title display and the music its campaign starts with.
    virtual int32_t GetTitleBgm() { return 0; }
    virtual int32_t GetStartBgm() { return 0; }

    // Forgets the name of the last loaded saved game (a new game has none).
    virtual void ClearLoadedGameName() {}

    // The player's option data: the game level (1-3) and whether the computer rulers' battles are shown.
    virtual int32_t GetGameLevel() { return 1; }
    virtual void SetGameLevel(int32_t /*level*/) {}
    virtual bool GetWatchBattles() { return false; }
    virtual void SetWatchBattles(bool /*watch*/) {}
};
