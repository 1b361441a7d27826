#pragma once

class CRunningGame;

namespace sonel {
class IGameSoundService;
}

namespace commands {

// The screens' sound service, null where there is none (a screen run without the game's sound).
sonel::IGameSoundService* ScreensSound();

// Whether the sound effect still sounds, as the screens' sound service says (none: nothing sounds).
bool IsSeSounding(int id);
// Waits, two fixed ticks at a time with the frames going on, until the sound effect has ended, so that the
// next sound follows it instead of cutting in. A sound that never ends holds the wait only so long.
void WaitForSeToEnd(CRunningGame& game, int id);

}  // namespace commands
