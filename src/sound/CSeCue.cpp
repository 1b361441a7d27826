/*
 * A cue counts as live while at least one of its voices does; an empty cue is not live.
 */
#include "sound/CSeCue.h"

#include "sound/CSeVoice.h"

namespace sonel {

bool CSeCue::HasLiveVoice() const {
    for (const CSeVoice* voice : voices)
        if (voice->IsLive())
            return true;
    return false;
}

}  // namespace sonel
