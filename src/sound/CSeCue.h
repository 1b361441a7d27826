#pragma once
#include <cstdint>
#include <vector>

namespace sonel {

class CSeVoice;

// A playing instance of a cue: the voices of its chosen layers and what the request asked for.
struct CSeCue {
    enum EFlags : uint32_t {
        START = 0x1,
        STOP = 0x2,
        VOLUME = 0x10,
        PITCH = 0x20,
        PAN = 0x40,
        CUT_OFF = 0x80,
        SEND = 0x100,
        STOPPED = 0x8000,  // released: no longer counted by the limits
    };

    std::vector<CSeVoice*> voices;
    uint8_t row = 0, column = 0, cue = 0, note = 60;
    uint32_t entry = 0;
    float masterLevel = 1.0f;
    uint16_t priority = 0;
    uint8_t category = 0;
    uint32_t flags = 0;
    uint32_t fadeIn = 0, release = 0, maxPlay = 0;
    float volume = 1.0f, pitchFactor = 1.0f, panOffset = 0.0f, sendScale = 1.0f;
    uint32_t cutOff = 0;
    uint8_t outputCode = 1;

    bool HasLiveVoice() const;
};

}  // namespace sonel
