#pragma once
// Plays a loaded game headless for some months, battles and all, as the program goes on after a load: the
// image checks must keep out every value the rules use as an index, a count or a kind, so whatever passes
// them has to play without a read or write outside a table, and without a list that never ends.
#include "battle/CBattleStage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRunningGame.h"
#include "game/TurnMachine.h"

#include <cstdint>

namespace fuzz_support {

// Turn steps played: a few months, so that the month change, the rulers' passes and the end-of-turn
// battles all run.
inline constexpr int kPlaySteps = 40;

// The game must have taken its image already; it gets the ports, resumes at its saved place and plays.
inline void PlayLoadedGame(CRunningGame& game, uint32_t seed) {
    CBattleStage battles;
    CHeadlessGameFlow flow;
    game.SetPorts({.flow = &flow, .battles = &battles});
    ResumeAfterLoad(game);
    game.SeedRulesRandom(seed);
    game.calendar.yearLimit = static_cast<uint16_t>(game.calendar.year + 2);
    game.running = true;
    try {
        for (int step = 0; step < kPlaySteps && game.running; ++step)
            RunTurnStep(game);
    } catch (const CGameUnwind&) {
        // The game ended (or returned to the title): a normal outcome of play.
    }
    game.SetPorts({});
}

// A seed drawn from the input's last bytes, so that one input always plays the same game.
inline uint32_t SeedFromInput(const uint8_t* data, size_t size) {
    uint32_t seed = 0;
    for (size_t i = 0; i < size && i < 64; ++i)
        seed = seed * 31 + data[size - 1 - i];
    return seed;
}

}  // namespace fuzz_support
