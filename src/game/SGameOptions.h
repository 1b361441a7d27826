#pragma once
#include <cstdint>

// Bits of the option byte.
enum EGameOptionFlag : uint8_t {
    OPTION_SOUND_EFFECTS = 0x01,
    OPTION_MUSIC = 0x02,
    OPTION_WATCH_BATTLES = 0x08,       // computer battles are fought on the hex map
    OPTION_RESUME_AFTER_LOAD = 0x20,   // skip the month change, resume pass 0 at the saved position
    OPTION_SKIP_GROWTH = 0x40,         // no spring gold nor yearly growth until the month change ends
    OPTION_SAVED_WANDERING = 0x80,     // saved during the wandering pass: resume pass 1, skip pass 0
};

inline constexpr uint8_t INITIAL_GAME_OPTIONS = 0x5f;
inline constexpr int DISASTER_LIST_SIZE = 9;

// The saved option block: game settings beside the turn state.
struct SGameOptions {
    uint8_t keptBytes[2];                       // only saved; both 255 when a wandering-pass save resumes
    uint8_t disasterListB[DISASTER_LIST_SIZE];  // 255 for an empty place
    uint8_t disasterListA[DISASTER_LIST_SIZE];
    uint8_t level = 1;                          // GameLevel, 1-3
    uint8_t options = INITIAL_GAME_OPTIONS;     // EGameOptionFlag bits
    uint8_t messageWait;                        // message-speed setting
    uint8_t horseSpeed;
    uint8_t lastFoundItem = 255;                // the item of the last find, 0-99; 255 none yet
};

// The month and year of the running campaign and the counts the calendar keeps.
struct SCalendarState {
    uint8_t month;                 // 0-11
    uint16_t year;
    uint8_t yearTurned;            // set by the first New Year of the game
    uint16_t yearLimit;            // 0 or above 9999: none
    uint8_t presentInfluences;     // influences that exist
};
