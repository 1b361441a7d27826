#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// One restless run: the whole program, as kavrel puts it together, started headless under a scratch home and
// given to a restless user for `looks` looks from the title's menu on (one input action each; the start-up's
// looks aside, however many its loading took), after which he leaves through the program's own exit. The run is
// driven frame by frame from the program's main thread on a clock that moves with its frames, so that a seed
// replays (see CRestlessUser).
struct SRestlessOptions {
    uint32_t seed = 1;       // the user's generator and the new games' rules
    int looks = 500;
    int lookMs = 0;          // real time let pass at each look (the program's own clock does not see it)
    int stallLooks = 300;    // looks of input that leave the screen unchanged before the run fails
    int leaveSeconds = 120;  // time to get out and end the program once told to leave
    int checkEverySteps = 1;   // turn phase steps between two checks of the game's records
    bool warFirst = false;     // the user's first episode is a new game at war (a short run's battles)
    bool editorFirst = false;  // ...after a short editor visit (a short run's editor)
    // Up to this many looks in all, he goes on past `looks` until he has entered a battle (0: he leaves at
    // `looks`). The walk to a battle is random, and a run that took long over its editor visit or the title
    // reaches the war late: a short run that must show a battle goes on that far.
    int looksForABattle = 0;
    // The start-up frame sees the content scan busy through this many of the main thread's frames at least: a
    // start-up as long as a loaded machine's, on any machine (a replay must walk alike however long it took).
    int startUpFrames = 0;
    // The most the C++ heap in use may grow from the first month's end to his leaving, in MB (0: not checked;
    // the long run checks it, the sanitizers' own memory aside).
    double mostGrowthMb = 0.0;
    // Once the screens have held still a moment after a change of what shows (a dialog opened or closed, a page
    // turned) and at each new month, the frame presented is checked against a whole redraw of every slot
    // (test_support::CWholeRedrawCheck); a difference fails the run and leaves its pictures.
    bool checkFrames = false;
};

struct SRestlessResult {
    bool passed = false;
    std::string failure;  // what went wrong, with the recent actions; empty when passed
    int exitCode = -1;
    int looks = 0;
    bool endedEarly = false;             // the user quit the program (rarely) before his last look
    int recordChecks = 0;                // times the running game's records were checked
    std::map<int32_t, int> slotsSeen;    // each slot seen shown, with the number of looks it was
    int gamesStarted = 0;                // games he got to the command view of (new or loaded)
    int editorVisits = 0;                // times he went into the editor
    int battlesEntered = 0;              // battles met on the battle map, the editor's previews aside
    int battleLooks = 0;                 // looks spent on a battle's map
    int battleTurns = 0;                 // battle days seen begin
    int battleDaysPlayed = 0;            // battle days the running battles began, read at his looks
    std::vector<std::string> actions;    // every action of the run, oldest first
    uint64_t walkDigest = 0;             // his walk from the title's menu on (CRestlessUser::WalkDigest)
    // Frames the render thread drew at its closed gate without the run's asking (after a long wait): each
    // one took the machine's time.
    uint64_t renderFramesForced = 0;
    int frameChecks = 0;          // frames checked against a whole redraw
    int64_t frameCheckMs = 0;     // the real time those checks took
};

// Runs the program once. The seed and, on failure, what happened go to `log`. The caller's process must have
// no other program instance running, a video driver (SDL_VIDEODRIVER=offscreen headless) and its HOME set
// where the run may write (the run's settings, saves and scenarios go there).
SRestlessResult RunRestless(const SRestlessOptions& options, std::FILE* log);
