#pragma once

#include "sound/IGameSoundService.h"

namespace sonel {

// Music switched on again: the music playing (or last asked for) is played on; with none, `whenNone`, the music
// the screen stands for (-1: silence stays).
void ResumeMusic(IGameSoundService& sound, int whenNone);

}  // namespace sonel
