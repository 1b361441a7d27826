/*
 * Asks for the current music again, or for whenNone, looped and with a soft change.
 */
#include "sound/ResumeMusic.h"

namespace sonel {

void ResumeMusic(IGameSoundService& sound, int whenNone) {
    int music = sound.GetCurrentBgm();
    if (music == -1)
        music = whenNone;
    if (music != -1)
        sound.PlayBgm(music, true, false);
}

}  // namespace sonel
