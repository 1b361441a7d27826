#pragma once
#include "sound/SDeviceConfig.h"

#include <cstdint>

namespace sonel {

class CSonelStrFile;

// Play flags of a stream.
enum EStreamPlayFlags : uint32_t {
    STREAM_START_PAUSED = 0x01,
    STREAM_MONO_TO_CENTRE = 0x02,
    STREAM_METER = 0x04,
    STREAM_TRACK_VOLUME = 0x08,
    STREAM_PITCH = 0x10,
    STREAM_SECOND_SEND = 0x20,
    STREAM_CUT_OFF = 0x40,
    STREAM_POSITION_MASK = 0xC000,  // 0 samples, 0x4000 ms, 0x8000 fraction (f32 bits), 0xC000 start at 0
};

// State word of a stream player.
enum EStreamState : uint32_t {
    STREAM_STARTED = 0x0001,
    STREAM_PENDING = 0x0002,   // a play waits to be carried out
    STREAM_LOOPING = 0x0004,
    STREAM_PAUSED = 0x0008,
    STREAM_FADING_IN = 0x0100,
    STREAM_FADING_OUT = 0x0200,
    STREAM_TRACK_RAMP = 0x0400,
    STREAM_PITCH_RAMP = 0x0800,
    STREAM_PAUSING = 0x1000,
    STREAM_RESUMING = 0x2000,
    STREAM_FAILED = 0x8000,
};

struct SStreamGroupLevel {
    uint32_t group = 0;  // 0..5
    float level = 1.0f;  // 0..1
};

struct SStrPlayParams {
    uint32_t flags = 0;
    uint8_t outputBus = 0;           // 0: the player's default
    uint32_t startPosition = 0;      // samples, ms or an f32 fraction, by the flags
    uint32_t fadeInMs = 0;
    uint32_t fadeInCurve = 0;
    float initialTrackVolume = 1.0f;
    float initialPitch = 0.0f;       // octaves
    float initialSecondSend = 0.0f;
    uint32_t cutOff = 0;             // Hz
    int32_t loopCount = 0;           // -1 endless, 0 none, n further passes
    uint32_t groupLevelCount = 0;
    const SStreamGroupLevel* groupLevels = nullptr;
};

// mode bits 0-1: 0 replace, 1 keep the longer, 2 keep the shorter, 3 keep the running fade.
struct SStreamStopRequest {
    uint32_t mode = 0;
    uint32_t fadeMs = 0;   // 0: at once; at most 30,000
    uint32_t curve = 0;    // 1-4
};

struct SStreamPlayerConfig {
    uint32_t reserved = 0;
    uint32_t decodeMemorySize = 0;
    void* decodeMemory = nullptr;
    uint8_t defaultBus = 1;
};

enum EStrCommandFlags : uint32_t {
    STRCMD_PLAY = 1u << 0,
    STRCMD_STOP = 1u << 1,
    STRCMD_PAUSE = 1u << 2,
    STRCMD_RESUME = 1u << 3,
    STRCMD_VOLUME = 1u << 4,
    STRCMD_TRACK_VOLUME = 1u << 5,
    STRCMD_PITCH = 1u << 6,
    STRCMD_PAN = 1u << 7,
    STRCMD_LOOP_COUNT = 1u << 8,
    STRCMD_GROUP_LEVELS = 1u << 9,
    STRCMD_SECOND_SEND = 1u << 10,
    STRCMD_FILTERS = 1u << 13,
    STRCMD_MATRIX = 1u << 14,
};

struct SStrValue {
    float value = 0.0f;
    uint32_t ms = 0;
};

// What a stream player hands to its core at a device update.
struct SStrPlayerCommand {
    uint32_t flags = 0;
    CSonelStrFile* file = nullptr;   // holds one owner reference while the command carries a play
    uint64_t offset = 0;
    uint64_t trackEnd = 0;           // 0: the end of the file
    SStrPlayParams play;
    SStreamGroupLevel groupCopies[6]{};
    SStreamStopRequest stop;
    uint32_t pauseMs = 0;
    uint32_t resumeMs = 0;
    SStrValue volume;
    SStrValue trackVolume;
    SStrValue pitch;
    SStrValue secondSend;
    uint32_t groupMask = 0;
    float groupLevel[6]{};
    uint32_t groupMs[6]{};
    float pan = 0.0f;                // -1 left .. 1 right, for a mono stream
    int32_t loopCount = 0;
    uint32_t filterMask = 0;         // bit 0 filter 0, bit 1 filter 1
    SFilterDescription filters[2]{};
    float matrix[8][8]{};            // user matrix [bus channel][source channel]
};

}  // namespace sonel
