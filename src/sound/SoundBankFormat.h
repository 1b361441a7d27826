#pragma once
#include <bit>
#include <cstdint>

// Records of the sound bank (two blobs: the bank header "_HBW" and the wave data "_DBW") and of the stream
// set file ("_L1G"). All values are little-endian; the records are read with memcpy from the blobs, never
// through a cast pointer, so they need no alignment.
namespace sonel {

static_assert(std::endian::native == std::endian::little, "the sound formats are read in place");

#pragma pack(push, 1)

// In front of both bank blobs.
struct SSoundBankId {
    char magic[4];   // "_HBW" (header blob) or "_DBW" (data blob)
    char zeros[4];   // "0000"
    uint32_t size;   // whole blob, these 12 bytes included
};
static_assert(sizeof(SSoundBankId) == 12);

// The header blob's body, followed by u32 cue offsets (from the start of this record; 0 = no cue).
struct SSoundBankHeader {
    char magic[4];            // "PWB2"
    uint8_t unused4;
    uint8_t priorityOffset;   // added to every cue's priority
    uint16_t cueCount;
    uint8_t unused8[4];
    float volume;             // multiplies every layer's volume
    uint32_t output;          // 0 main submix, 1..4 buses 0..3, other values the main submix
    uint8_t unused20[4];
};
static_assert(sizeof(SSoundBankHeader) == 24);

enum ECueFlags : uint16_t {
    CUE_YIELDS = 0x0010,
    CUE_VARIATIONS = 0x0020,
    CUE_VARIATION_MODE_MASK = 0x3000,  // 0x0000 random, 0x1000 random without repeat, 0x2000 in order, 0x3000 first
    CUE_LAYER_TABLE = 0x4000,          // layers addressed by the u16 first offset and stride at 44 and 46
};

struct SSoundBankCue {
    uint16_t flags;
    uint8_t priority;
    uint8_t layerCount;      // at least 1
    uint8_t instanceLimit;   // 0 = none
    uint8_t category;
    uint8_t categoryLimit;   // 0 = none
    uint8_t variationCount;  // 0 = one variation per layer
    uint8_t unused8[12];
    uint32_t maxPlayTime;    // ms, 0 = no limit
    uint32_t randomPlayTime;
    uint32_t fadeIn;
    uint32_t randomFadeIn;
    uint32_t release;
    uint32_t randomRelease;
    // The layer records follow at 44, or with CUE_LAYER_TABLE two u16 at 44 and 46 give where they lie.
};
static_assert(sizeof(SSoundBankCue) == 44);

enum ELayerCodec : uint32_t { CODEC_PCM16 = 0, CODEC_MSADPCM = 1 };

enum ELayerFlags : uint8_t {
    LAYER_LOOP = 0x01,
    LAYER_ONE_DRAW = 0x10,
    LAYER_ABSOLUTE_PAN = 0x20,
    LAYER_CENTRE_MIX = 0x40,
};

struct SSoundBankLayer {
    uint32_t format;          // bits 0-19 rate, 20-23 codec, 24-31 channels
    uint16_t adpcmBlockAlign;
    uint16_t adpcmSamplesPerBlock;
    uint32_t speakerMask;     // 0x10 reads as 0x200, 0x20 as 0x400; 0 = default for the channel count
    uint32_t length;          // samples (loop end)
    uint32_t dataOffset;      // in the data blob
    uint32_t dataSize;
    uint32_t loopStart;
    uint8_t flags;
    uint8_t variation;        // bits 0-4
    uint8_t lfePercent;
    uint8_t reverbPercent;
    float volume;
    float randomVolume;
    float pitch;              // octaves
    float randomPitch;
    float panLeftRight;
    float panFrontBack;
    uint32_t cutOff;          // Hz, 0 = none
    uint32_t randomCutOff;
    uint32_t delay;           // ms
    uint32_t randomDelay;

    uint32_t SampleRate() const { return format & 0xFFFFFu; }
    uint32_t Codec() const { return (format >> 20) & 0xFu; }
    uint32_t Channels() const { return format >> 24; }
};
static_assert(sizeof(SSoundBankLayer) == 72);

// At the start of a stream set file, followed by u32 byte offsets of the tracks.
struct SSoundStreamsetHeader {
    char magic[4];       // "_L1G"
    char zeros[4];       // "0000"
    uint32_t fileSize;   // the whole file
    uint32_t tableSize;  // this header and the track table
    uint8_t unused16[8];
};
static_assert(sizeof(SSoundStreamsetHeader) == 24);

#pragma pack(pop)

}  // namespace sonel
