#pragma once
#include <cstdint>

namespace sonel {

// How the sound device is built. The game uses effect flags 0, speaker channels 2 and no buses.
struct SDeviceConfig {
    uint32_t effectFlags = 0;
    uint32_t outputDevice = 0;     // the output device index
    uint32_t speakerChannels = 2;  // 2, 6 or 8
    uint32_t reserved = 0;
    uint8_t busCount = 0;          // 0..4
};

enum EDeviceEffectFlags : uint32_t {
    DEVICE_FX_LIMITER = 0x80000,        // a limiter on the main submix
    DEVICE_FX_EQUALIZER = 0x100000,     // a parametric equaliser on the main submix
    DEVICE_FX_METERS = 0x200000,        // level meters around the main limiter and at the head of every bus
    DEVICE_EIGHT_STREAM_PLAYERS = 0x2000000,
};

// Output target codes of sound-effect and stream voices.
enum EOutputTarget : uint8_t {
    OUTPUT_MAIN = 1,             // 0, 1 and codes above 6 too: the main submix and reverb A
    OUTPUT_MAIN_DETECTED = 2,    // also the level-detector submix
    OUTPUT_BUS0 = 3,             // bus 0 and reverb B
    OUTPUT_BUS1 = 4,             // buses 1..3 alone
    OUTPUT_BUS2 = 5,
    OUTPUT_BUS3 = 6,
};

// A filter asked for by a sound-effect or stream voice: the type picks the design (0 pass-through,
// 1 low-pass, 2 high-pass, 3 band-pass with gain, 4 band-pass, 5 notch, 6 low shelf, 7 high shelf,
// 8 peaking, 9 first-order low-pass, 10 first-order high-pass, 11 all-pass, 12 compensated low-pass,
// 13 constant-skirt band-pass, 14 low shelf with Q, 15 high shelf with Q).
struct SFilterDescription {
    uint32_t type = 0;
    float frequency = 0.0f;  // Hz
    float q = 0.0f;
    float gain = 0.0f;       // linear
};
static_assert(sizeof(SFilterDescription) == 16);

}  // namespace sonel
