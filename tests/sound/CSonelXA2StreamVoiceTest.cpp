/*
 * Creates stream voices on a recording audio system and checks the gains, effects and return codes
 * that result. The fixture brings up a device core on the fake; each test fills an SCreate, calls
 * CreateVoice, and then reads the fake's record of that voice, found through GetVoice. Send 0 is
 * the main bus with eight rows, send 1 the two-sided reverb send, and send 2 the level detector
 * when the output target asks for it. Setters can run only after CreateVoice has succeeded, and
 * their effect is read from the same record.
 */
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelXA2StreamVoice.h"

#include "platform/audio/RecordingAudioSystem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sonel {
namespace {

using namespace platform::audio;
using Voice = RecordingAudioSystem::Voice;
// The square root of 1/2, a half in power and not in amplitude: 0.7071 squared is 0.5.
constexpr float kHalf = 0.70710677f;

// Builds a 16-bit PCM format at 44100 Hz; two channels give a block of 4 bytes and 176400 bytes
// per second. The mask counts only when extensible is true, otherwise it is dropped. The 22 in
// cbSize covers what follows the basic format: 2 bytes of sample information, 4 of mask and 16 of
// GUID.
FAudioWaveFormatExtensible Pcm(uint16_t channels, uint32_t mask = 0, bool extensible = false) {
    FAudioWaveFormatExtensible f{};
    f.Format = {1, channels, 44100, 44100u * channels * 2, static_cast<uint16_t>(channels * 2), 16, 0};
    if (extensible) {
        f.Format.wFormatTag = 0xFFFE;
        f.Format.cbSize = 22;
        f.Samples.wValidBitsPerSample = 16;
        f.dwChannelMask = mask;
        f.SubFormat = FAudioGUID{1, 0, 0x10, {0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71}};
    }
    return f;
}

class StreamVoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(core.Initialize({0, 0, 2, 0, 2}), 0); }

    // The main matrix of the voice as [bus row][source channel].
    std::vector<std::vector<float>> MainMatrix(const CSonelXA2StreamVoice& voice) {
        const Voice* record = fake.Find(voice.GetVoice());
        const std::vector<float>& levels = record->outputMatrices.at(record->sends[0].output);
        const uint32_t n = record->channels;
        std::vector<std::vector<float>> rows(8, std::vector<float>(n));
        for (uint32_t r = 0; r < 8; ++r)
            for (uint32_t j = 0; j < n; ++j)
                rows[r][j] = levels[r * n + j];
        return rows;
    }
    std::vector<float> SecondSend(const CSonelXA2StreamVoice& voice) {
        const Voice* record = fake.Find(voice.GetVoice());
        return record->outputMatrices.at(record->sends[1].output);
    }

    RecordingAudioSystem fake;
    // Declared after the fake, so it is destroyed first and its pointer to the fake stays valid
    // until then.
    CSonelDeviceCore core{&fake};
};

TEST_F(StreamVoiceTest, ChannelLayoutsLandOnTheirBusRows) {
    struct Case {
        const char* what;
        uint16_t channels;
        uint32_t mask;
        bool extensible, vorbis;
        uint32_t groups;
        std::vector<std::pair<uint32_t, uint32_t>> rowOfChannel;  // (bus row, source channel) at 1.0
    };
    // Pairs left out must be exactly 0. Rows 4 and 5 are the side speakers and 6 and 7 the back
    // ones, so the 7.1 mask, which lists back before side, sends channels 4 and 5 to rows 6 and 7.
    // Groups share the same rows: with two stereo groups, channel 2 is the left of group 1 and
    // lands on row 0 beside channel 0.
    const std::vector<Case> cases = {
        {"stereo Ogg Vorbis", 2, 0, false, true, 1, {{0, 0}, {1, 1}}},
        {"six-channel Ogg Vorbis L C R BL BR LFE", 6, 0, false, true, 1,
         {{0, 0}, {2, 1}, {1, 2}, {4, 3}, {5, 4}, {3, 5}}},
        {"four-channel WAV without a mask: 0x33 as side channels", 4, 0, false, false, 1,
         {{0, 0}, {1, 1}, {4, 2}, {5, 3}}},
        {"7.1 extensible", 8, 0x63F, true, false, 1,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {6, 4}, {7, 5}, {4, 6}, {5, 7}}},
        {"four channels in two stereo groups", 4, 0, false, false, 2, {{0, 0}, {1, 1}, {0, 2}, {1, 3}}},
        {"twelve channels in two 5.1 groups", 12, 0, false, false, 2,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {0, 6}, {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}}},
    };
    for (const Case& c : cases) {
        CSonelXA2StreamVoice voice;
        const FAudioWaveFormatExtensible format = Pcm(c.channels, c.mask, c.extensible);
        CSonelXA2StreamVoice::SCreate create;
        create.device = &core;
        // Points at the basic format inside the larger structure; the tag 0xFFFE tells the reader
        // that the extensible fields follow it. The structure has to live until CreateVoice
        // returns.
        create.format = &format.Format;
        create.vorbisOrder = c.vorbis;
        create.groupCount = c.groups;
        ASSERT_EQ(voice.CreateVoice(create), S_OK) << c.what;
        std::vector<std::vector<float>> expected(8, std::vector<float>(c.channels, 0.0f));
        for (const auto& [row, channel] : c.rowOfChannel)
            expected[row][channel] = 1.0f;
        EXPECT_EQ(MainMatrix(voice), expected) << c.what;
    }
}

TEST_F(StreamVoiceTest, SecondSendFoldsDownAndScalesWithItsLevel) {
    CSonelXA2StreamVoice voice;
    const FAudioWaveFormatExtensible format = Pcm(2);
    CSonelXA2StreamVoice::SCreate create;
    create.device = &core;
    create.format = &format.Format;
    ASSERT_EQ(voice.CreateVoice(create), S_OK);
    EXPECT_EQ(SecondSend(voice), std::vector<float>(4, 0.0f)) << "a new voice sends nothing to the reverb";
    ASSERT_EQ(voice.SetSecondSendLevel(0.5f), S_OK);
    // [side][channel]: left takes channel 0, right channel 1.
    EXPECT_EQ(SecondSend(voice), (std::vector<float>{0.5f, 0.0f, 0.0f, 0.5f}));

    // 5.1 in standard order: centre and surrounds fold in at 0.7071.
    CSonelXA2StreamVoice surround;
    const FAudioWaveFormatExtensible six = Pcm(6, 0x60F, true);
    create.format = &six.Format;
    ASSERT_EQ(surround.CreateVoice(create), S_OK);
    ASSERT_EQ(surround.SetSecondSendLevel(1.0f), S_OK);
    const std::vector<float> fold = SecondSend(surround);
    // Two sides of six channels, in the order left, right, centre, LFE, side left, side right. The
    // left side takes left at 1 and centre and side left at 0.7071; the right side mirrors it.
    // Column 3 is 0 on both sides, because the LFE is left out of the fold.
    const std::vector<float> expected = {1, 0, kHalf, 0, kHalf, 0, 0, 1, kHalf, 0, 0, kHalf};
    ASSERT_EQ(fold.size(), expected.size());
    for (size_t i = 0; i < fold.size(); ++i)
        EXPECT_NEAR(fold[i], expected[i], 1e-6) << i;
}

TEST_F(StreamVoiceTest, MonoTracksFollowTheirSpeakerOrPan) {
    CSonelXA2StreamVoice voice;
    const FAudioWaveFormatExtensible mono = Pcm(1);
    CSonelXA2StreamVoice::SCreate create;
    create.device = &core;
    create.format = &mono.Format;
    create.channelMask = 0x4;  // the front-centre option
    ASSERT_EQ(voice.CreateVoice(create), S_OK);
    std::vector<std::vector<float>> expected(8, std::vector<float>(1, 0.0f));
    expected[2][0] = 1.0f;
    EXPECT_EQ(MainMatrix(voice), expected);
    ASSERT_EQ(voice.SetSecondSendLevel(1.0f), S_OK);
    EXPECT_EQ(SecondSend(voice), (std::vector<float>{kHalf, kHalf}));
    EXPECT_EQ(voice.SetPan(0.5f), S_FALSE) << "pan is only for a mono track without a speaker";

    CSonelXA2StreamVoice panned;
    create.channelMask = 0;
    ASSERT_EQ(panned.CreateVoice(create), S_OK);
    // The pan keeps the power constant: 0.7071 squared twice adds up to 1, as does the hard left
    // position with 1 and 0.
    EXPECT_NEAR(MainMatrix(panned)[0][0], kHalf, 1e-6) << "centre pan";
    EXPECT_NEAR(MainMatrix(panned)[1][0], kHalf, 1e-6);
    ASSERT_EQ(panned.SetPan(-1.0f), S_OK);
    EXPECT_NEAR(MainMatrix(panned)[0][0], 1.0f, 1e-6);
    EXPECT_NEAR(MainMatrix(panned)[1][0], 0.0f, 1e-6);

    CSonelXA2StreamVoice lfe;
    create.channelMask = 0x8;
    // The LFE speaker takes this gain on row 3, where the other speaker options use 1.0.
    create.lfeLevel = 0.25f;
    ASSERT_EQ(lfe.CreateVoice(create), S_OK);
    EXPECT_EQ(MainMatrix(lfe)[3][0], 0.25f);
}

TEST_F(StreamVoiceTest, RefusedLayouts) {
    struct Case {
        const char* what;
        uint16_t channels;
        uint32_t groups;
        bool vorbis;
        HRESULT expected;
    };
    // The channels must divide evenly into groups of a size that has a layout: 6 / 4 leaves a
    // remainder, and 6 / 2 = 3 has no layout. Nine channels in one group exceed the eight bus
    // rows. Vorbis order is only for a single group, and zero groups would leave nothing to divide
    // by.
    const Case cases[] = {
        {"5 channels in 5 groups", 5, 5, false, E_FAIL},
        {"9 channels in one group", 9, 1, false, E_FAIL},
        {"13 channels", 13, 1, false, E_FAIL},
        {"groups that do not divide", 6, 4, false, E_FAIL},
        {"three channels per group", 6, 2, false, E_FAIL},
        {"Vorbis order with groups", 4, 2, true, E_FAIL},
        {"no groups", 2, 0, false, E_FAIL},
    };
    for (const Case& c : cases) {
        CSonelXA2StreamVoice voice;
        const FAudioWaveFormatExtensible format = Pcm(c.channels);
        CSonelXA2StreamVoice::SCreate create;
        create.device = &core;
        create.format = &format.Format;
        create.groupCount = c.groups;
        create.vorbisOrder = c.vorbis;
        EXPECT_EQ(voice.CreateVoice(create), c.expected) << c.what;
        EXPECT_EQ(voice.GetVoice(), nullptr) << c.what;
    }
    CSonelXA2StreamVoice voice;
    const FAudioWaveFormatExtensible format = Pcm(2);
    CSonelXA2StreamVoice::SCreate create;
    create.format = &format.Format;
    EXPECT_EQ(voice.CreateVoice(create), E_INVALIDARG) << "no device";
    create.device = &core;
    create.filterCount = 3;
    EXPECT_EQ(voice.CreateVoice(create), E_INVALIDARG) << "three filters";
    CSonelDeviceCore down(&fake);
    create.device = &down;
    // Puts the filter count back in range, so that the core without Initialize is the only reason
    // left to refuse.
    create.filterCount = 0;
    EXPECT_EQ(voice.CreateVoice(create), CO_E_NOTINITIALIZED);
}

TEST_F(StreamVoiceTest, GroupLevelsFiltersPitchAndUserMatrix) {
    CSonelXA2StreamVoice voice;
    const FAudioWaveFormatExtensible format = Pcm(4);
    CSonelXA2StreamVoice::SCreate create;
    create.device = &core;
    create.format = &format.Format;
    create.groupCount = 2;
    create.filterCount = 2;
    create.flags = kVoiceUseFilter;
    create.outputTarget = 2;  // main, reverb and the level detector
    ASSERT_EQ(voice.CreateVoice(create), S_OK);
    const Voice* record = fake.Find(voice.GetVoice());
    EXPECT_EQ(record->flags & kVoiceUseFilter, 0u) << "the filter flag is taken by the filter effects";
    ASSERT_EQ(record->effects.size(), 2u);
    EXPECT_EQ(voice.GetFilterEffectIndex(1), 1);
    ASSERT_EQ(record->sends.size(), 3u);
    // The third send: 0.7071 (left + right) per channel.
    EXPECT_EQ(record->outputMatrices.at(record->sends[2].output),
              (std::vector<float>{kHalf, kHalf, kHalf, kHalf}));

    ASSERT_EQ(voice.SetGroupLevel(1, 0.25f), S_OK);
    // Group g owns channels 2g and 2g + 1 here, so group 1 is channels 2 and 3. Index 2 is past
    // the last group and gives S_FALSE.
    EXPECT_EQ(record->channelVolumes, (std::vector<float>{1, 1, 0.25f, 0.25f})) << "only group 1's channels";
    EXPECT_EQ(voice.SetGroupLevel(2, 0.5f), S_FALSE);

    SBiquadCoefficients k;
    ASSERT_TRUE(k.SetLowPass(0.1f, 1.0f));
    ASSERT_EQ(voice.SetFilter(1, k), S_OK);
    ASSERT_EQ(record->effectParameters.at(1).size(), sizeof(k));
    EXPECT_EQ(std::memcmp(record->effectParameters.at(1).data(), &k, sizeof(k)), 0);
    EXPECT_EQ(voice.SetFilter(2, k), S_FALSE);

    // Pitch counts in octaves: 2 to the power -1 is 0.5.
    ASSERT_EQ(voice.SetPitch(-1.0f), S_OK);
    EXPECT_EQ(record->frequencyRatio, 0.5f);

    // A user matrix that swaps left and right; the same matrix again sends nothing.
    StreamMatrix swap{};
    for (uint32_t i = 0; i < 8; ++i)
        swap[i][i] = 1.0f;
    swap[0][0] = swap[1][1] = 0.0f;
    swap[0][1] = swap[1][0] = 1.0f;
    ASSERT_EQ(voice.SetUserMatrix(&swap), S_OK);
    EXPECT_EQ(MainMatrix(voice)[1][0], 1.0f);
    EXPECT_EQ(MainMatrix(voice)[0][1], 1.0f);
    // Channel 2 is the left of group 1. Its layout puts it on row 0 and the swap moves it to row
    // 1, just like channel 0 of group 0.
    EXPECT_EQ(MainMatrix(voice)[1][2], 1.0f) << "every group takes the product";
    fake.ClearLog();
    EXPECT_EQ(voice.SetUserMatrix(&swap), S_FALSE);
    EXPECT_TRUE(fake.Log().empty());
    // A null matrix takes the user matrix away and brings the plain channel layout back.
    ASSERT_EQ(voice.SetUserMatrix(nullptr), S_OK);
    EXPECT_EQ(MainMatrix(voice)[0][0], 1.0f);

    // The voice ends with its filters, which the engine releases.
    voice.DestroyVoice();
    // The fake keeps its record after the voice is gone. The stream voice was created last, so it
    // is at the back of the list.
    EXPECT_TRUE(fake.Voices().back()->destroyed);
}

}  // namespace
}  // namespace sonel
