// The settings dialog's music switch: with music on, the music playing goes on, or, when none plays, the
// campaign's current country's music starts; with music off it stops.
#include "app/program/MainLoop.h"
#include "app/program/PlayerVolumes.h"
#include "support/MusicRecordingSound.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test_support::ShellFixture;

using MusicSound = test_support::MusicRecordingSound;

// Supplies the music to fall back on when none is playing; -1 means that there is no such music.
class CountryMusicCampaign : public CUnavailableCampaignServices {
public:
    int32_t GetCurrentCountryBgm() override { return countryMusic; }
    int32_t countryMusic = -1;
};

// The dialog accepts with the music switch as the test sets it.
class SettingsScreens : public CUnavailableCommandScreens {
public:
    // Only the music switch changes between cases. The effects values stay as the caller passed
    // them in.
    int RunSettingsDialog(SSettingsValues& values) override {
        values.bgmOn = bgmOn;
        values.bgmVolume10 = 5;
        return kSettingsAccepted;
    }
    bool bgmOn = true;
};

// The expected lists hold the play requests made by OnSettings alone. With music 7 playing and 23
// as the country's music, a request for 7 is expected, so what plays wins over the country. With
// both at -1 nothing may be requested, and with the switch off there is one stop and no request.
TEST(SettingsMusicTest, MusicOnKeepsWhatPlaysOrStartsTheCurrentCountrysMusicAndOffStopsIt) {
    const struct {
        const char* name;
        bool bgmOn;
        int current;
        int32_t countryMusic;
        std::vector<std::pair<int, bool>> played;
        size_t stops;
    } cases[] = {
        {"music playing goes on", true, 7, 23, {{7, true}}, 0},
        {"none playing: the country's music", true, -1, 23, {{23, true}}, 0},
        {"none playing and no country: silence", true, -1, -1, {}, 0},
        {"music off stops it", false, 7, 23, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicSound sound;
        CountryMusicCampaign campaign;
        SettingsScreens screens;
        ShellFixture shell;  // goes before the services it was given
        sound.current = c.current;
        campaign.countryMusic = c.countryMusic;
        screens.bgmOn = c.bgmOn;
        shell.services.sound = &sound;
        shell.services.campaign = &campaign;
        shell.services.commands = &screens;
        shell.Start();
        ASSERT_TRUE(shell.started);
        shell.DrainStartup();
        // Start-up and the first screen may have used the sound service already, so both records
        // are emptied just before the call under test.
        sound.played.clear();
        sound.stops.clear();
        shell.app->OnSettings();
        EXPECT_EQ(sound.played, c.played);
        EXPECT_EQ(sound.stops.size(), c.stops);
    }
}

// The dialog plays each volume step at once, as the player presses the buttons, then cancels.
class CancelledSettingsScreens : public CUnavailableCommandScreens {
public:
    explicit CancelledSettingsScreens(sonel::IGameSoundService& sound) : m_sound(sound) {}
    // The volumes go straight to the sound service and not into the values, so the caller cannot
    // learn of them from the dialog. The 7 returned is not the accepting result and counts as a
    // cancel.
    int RunSettingsDialog(SSettingsValues&) override {
        m_sound.SetBgmVolume(0.3f);
        m_sound.SetSeVolume(0.2f);
        return 7;
    }

private:
    sonel::IGameSoundService& m_sound;
};

// Putting a volume back must not depend on its switch. A caller that skipped the restore for a
// switched-off channel would leave 0.3 or 0.2 behind in three of the four rows.
TEST(SettingsMusicTest, CancelPutsBackTheVolumesHeardBeforeEvenWithTheSwitchesOff) {
    const struct {
        const char* name;
        uint8_t flags;  // bit 1 music, bit 0 effects
    } cases[] = {{"both on", 0x03}, {"music off", 0x01}, {"effects off", 0x02}, {"both off", 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MusicSound sound;
        CancelledSettingsScreens screens(sound);
        ShellFixture shell;
        shell.services.sound = &sound;
        shell.services.commands = &screens;
        shell.Start();
        ASSERT_TRUE(shell.started);
        shell.DrainStartup();
        shell.data.SetOptionFlags(c.flags);
        // Both values differ from those the dialog sets, and from each other, so a volume left
        // alone or swapped shows up.
        sound.bgmVolume = 0.7f;
        sound.seVolume = 0.8f;
        shell.app->OnSettings();
        EXPECT_FLOAT_EQ(sound.bgmVolume, 0.7f);
        EXPECT_FLOAT_EQ(sound.seVolume, 0.8f);
        // Cancelling must leave the two switches as they were; the other option bits are masked
        // out.
        EXPECT_EQ(shell.data.GetOptionFlags() & 0x03, c.flags);
    }
}

// The dialog accepts the volumes the test gives, their switches on.
class VolumeScreens : public CUnavailableCommandScreens {
public:
    // Music and effects get different steps, 3 and 8, so that storing one under the other's name
    // would fail the test.
    int RunSettingsDialog(SSettingsValues& values) override {
        values.bgmOn = true;
        values.bgmVolume10 = 3;
        values.seOn = true;
        values.seVolume10 = 8;
        return kSettingsAccepted;
    }
};

TEST(SettingsMusicTest, AcceptedVolumesAreKeptInTheSettingsForTheNextTitleAndRun) {
    MusicSound sound;
    VolumeScreens screens;
    ShellFixture shell;
    shell.services.sound = &sound;
    shell.services.commands = &screens;
    shell.Start();
    ASSERT_TRUE(shell.started);
    shell.DrainStartup();
    shell.app->OnSettings();
    // The settings hold the dialog's whole steps, not the fractions the sound service works with.
    // The -1 passed here matches neither expected value.
    EXPECT_EQ(shell.app->ReadRegistryInt(COrvikApp::kSettingsSection, kPlayerBgmVolumeName, -1), 3);
    EXPECT_EQ(shell.app->ReadRegistryInt(COrvikApp::kSettingsSection, kPlayerSeVolumeName, -1), 8);
}

}  // namespace
