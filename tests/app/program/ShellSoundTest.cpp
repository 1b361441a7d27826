// The shell over the game's real sound service: start-up creates the device over the audio system, loads
// the bank from the archive and the music from the program's folder, and honours the sound-off setting;
// without a device or a bank the game runs silent.
#include "app/program/ShellSound.h"
#include "data/IArchiveContentSource.h"
#include "platform/settings/SettingsStore.h"
#include "platform/audio/RecordingAudioSystem.h"
#include "sound/CSoundDevice.h"
#include "support/ShellFixture.h"
#include "support/TempFolder.h"
#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/StreamsetWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

using platform::audio::RecordingAudioSystem;
using Kind = RecordingAudioSystem::Kind;

// Content files by archive index, as the content bundles would name them.
struct ContentFiles final : IArchiveContentSource {
    std::map<uint32_t, std::string> paths;
    std::vector<uint32_t> asked;
    // Notes the index before looking it up, so requests that find nothing are recorded too. On a
    // miss the path is left untouched.
    bool GetContentFilePath(uint32_t index, std::string& path) override {
        asked.push_back(index);
        const auto found = paths.find(index);
        if (found == paths.end())
            return false;
        path = found->second;
        return true;
    }
};

// The parent folders are made first because opening an output stream does not create them. Binary
// mode keeps the bytes as they are on every platform.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The shell goes first (its shutdown stops sound), then the service and its audio system.
struct SoundShell {
    test_support::TempFolder folder;
    std::shared_ptr<RecordingAudioSystem> fake = std::make_shared<RecordingAudioSystem>();
    ContentFiles content;
    // The function uses shell, a member declared after the service and so not yet built at this
    // point. It may only be kept here; it has to run later, once start-up asks for the sound
    // set-up.
    sonel::CGameSoundService service{[this] {
        return MakeShellSoundSetUp(shell.data, folder.Path().string() + "/", fake, &content);
    }};
    test_support::ShellFixture shell;

    // Without a bank, resources 452 and 453 stay absent from the archive while the music file is
    // still written, so the bank is the only thing missing. With one, the single cue is what
    // PlaySe(0) plays.
    explicit SoundShell(bool withBank = true) {
        if (withBank) {
            kvtools::SoundBankWriter writer;
            kvtools::SoundBankWriter::Cue cue;
            cue.layers = {kvtools::SoundBankWriter::PcmLayer(kvtools::SineTone(48000, 1, 48000, 1000.0, 0.5), 48000)};
            writer.AddCue(cue);
            const auto built = writer.Build();
            shell.data.resources[452] = built.header;
            shell.data.resources[453] = built.data;
        }
        WriteFile(folder.Path() / "RES" / "B000.bin",
                  kvtools::BuildStreamset({kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 48000, 500.0, 0.5), 48000, 1)}));
        // Music and effects are both switched on, so silence in a test can only come from the
        // sound-off setting or from a missing part.
        shell.data.SetOptionFlags(0x03);
        shell.services.sound = &service;
    }
    // The setting is reached through a reference that outlives the rig, so it is put back to 0 to
    // keep one test's silence out of the next.
    ~SoundShell() { sonel::GetSoundOffSetting() = 0; }
    bool AnySourceStarted() const {
        for (const RecordingAudioSystem::Voice* voice : fake->Living(Kind::Source))
            if (voice->started)
                return true;
        return false;
    }
};

TEST(ShellSound, StartUpStartsTheServiceAndTheSoundOffSettingSilencesIt) {
    for (const int soundOff : {0, 1}) {
        SCOPED_TRACE("sound off " + std::to_string(soundOff));
        SoundShell rig;
        // Has to be stored before Start, since start-up is when the setting is read.
        ASSERT_TRUE(sonel::WriteSoundSetting(*rig.shell.settings, soundOff));
        rig.shell.Start();
        ASSERT_TRUE(rig.shell.started);
        // The service is ready in both rounds: the sound-off setting refuses play requests but
        // does not keep the device, bank or music from loading.
        EXPECT_TRUE(rig.service.IsReady()) << "device, bank and music were all there";
        ASSERT_NE(plume::CSoundDevice::Find(0), nullptr) << "the service plays on the engine's sound device";
        EXPECT_EQ(plume::CSoundDevice::Find(0)->GetHandle(), rig.service.Device());
        EXPECT_EQ(sonel::GetSoundOffSetting(), soundOff) << "start-up reads the stored setting";
        EXPECT_EQ(rig.service.PlaySe(0), soundOff == 0);
        EXPECT_EQ(rig.service.PlayBgm(0, true, true), soundOff == 0);
        // A play request does not reach a voice at once. The test runs an update, a round of the
        // audio system's pass callbacks and another update before it looks for a started source.
        rig.service.Update();
        rig.fake->RunPassCallbacks();
        rig.service.Update();
        EXPECT_EQ(rig.AnySourceStarted(), soundOff == 0) << "the effect and the music reach their voices";
        // Music 0 is a real piece, so -1 and not 0 means that nothing plays.
        EXPECT_EQ(rig.service.GetCurrentBgm(), soundOff == 0 ? 0 : -1);
        EXPECT_EQ(rig.shell.app->ExitInstance(), 0);
        rig.shell.app.reset();
        EXPECT_FALSE(rig.service.IsReady());
        EXPECT_EQ(plume::CSoundDevice::Find(0), nullptr);
        EXPECT_EQ(rig.fake->EnginesAlive(), 0u) << "shutdown lets the device go";
    }
}

TEST(ShellSound, WithoutADeviceOrABankTheGameRunsSilent) {
    struct Case {
        const char* what;
        bool withBank;
        bool deviceFails;
    };
    // In the first case the bank is there but the engine cannot be created. In the second the
    // engine could be created but there is no bank to play from.
    for (const Case& c : {Case{"no audio device", true, true}, Case{"no bank in the archive", false, false}}) {
        SCOPED_TRACE(c.what);
        SoundShell rig(c.withBank);
        if (c.deviceFails)
            rig.fake->createEngineResult = platform::audio::E_FAIL;
        rig.shell.Start();
        ASSERT_TRUE(rig.shell.started) << "sound failing never stops the game";
        EXPECT_FALSE(rig.service.IsReady());
        // An unready service must still accept every call made here: each request answers false,
        // and the current music reads -1.
        rig.service.Update();
        EXPECT_FALSE(rig.service.PlaySe(0));
        EXPECT_FALSE(rig.service.StopSe(-1, 100));
        EXPECT_FALSE(rig.service.IsSePlaying(0));
        EXPECT_FALSE(rig.service.PlayBgm(0, true, true));
        EXPECT_FALSE(rig.service.StopBgm(1000));
        EXPECT_FALSE(rig.service.IsBgmPlaying());
        EXPECT_EQ(rig.service.GetCurrentBgm(), -1);
        EXPECT_FALSE(rig.service.MuteSe(true));
        // This holds for the missing bank too, where creating an engine would have worked: a
        // service that cannot play keeps no device.
        EXPECT_EQ(rig.fake->EnginesAlive(), 0u);
    }
}

// The archive index is the music number plus 409: 66 gives 475, 67 gives 476 and 1065 gives 1474.
// Music 1066 would give 1475 but lies past the range, so no file is asked for.
TEST(ShellSound, MusicAbove65ComesFromTheContentFileOfItsArchiveIndex) {
    SoundShell rig;
    // Music 66 replaces archive index 475, music 1065 index 1474; music 67 has no content file.
    for (const uint32_t index : {475u, 1474u}) {
        const std::filesystem::path path = rig.folder.Path() / "data" / "dlc" / (std::to_string(index) + ".bin");
        WriteFile(path, kvtools::BuildStreamset(
                            {kvtools::BuildWavePcm16(kvtools::SineTone(48000, 1, 4800, 700.0, 0.5), 48000, 1)}));
        rig.content.paths[index] = path.string();
    }
    rig.shell.Start();
    ASSERT_TRUE(rig.service.IsReady());
    // Music 66 comes last so that it is the one still current when the voices are checked after
    // the loop.
    for (const int music : {67, 1066, 1065, 66}) {
        SCOPED_TRACE(music);
        const bool hasFile = music == 66 || music == 1065;
        // Without this stop, a piece from an earlier round could still be current and hide that
        // the new request failed.
        rig.service.StopBgm(0);
        rig.service.PlayBgm(music, true, true);
        EXPECT_EQ(rig.service.GetCurrentBgm(), hasFile ? music : -1);
    }
    EXPECT_EQ(rig.content.asked, (std::vector<uint32_t>{476, 1474, 475})) << "nothing is asked above music 1065";
    rig.service.Update();
    rig.fake->RunPassCallbacks();
    rig.service.Update();
    EXPECT_TRUE(rig.AnySourceStarted()) << "music 66 plays from its own file";
    EXPECT_EQ(rig.shell.app->ExitInstance(), 0);
}

}  // namespace
