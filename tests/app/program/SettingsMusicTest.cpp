// The settings dialog's music switch: with music on, the music playing goes on, or, when none plays, the
// campaign's current country's music starts; with music off it stops.
#include "app/program/MainLoop.h"
#include "support/MusicRecordingSound.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test_support::ShellFixture;

using MusicSound = test_support::MusicRecordingSound;

class CountryMusicCampaign : public CUnavailableCampaignServices {
public:
    int32_t GetCurrentCountryBgm() override { return countryMusic; }
    int32_t countryMusic = -1;
};

// The dialog accepts with the music switch as the test sets it.
class SettingsScreens : public CUnavailableCommandScreens {
public:
    int RunSettingsDialog(SSettingsValues& values) override {
        values.bgmOn = bgmOn;
        values.bgmVolume10 = 5;
        return kSettingsAccepted;
    }
    bool bgmOn = true;
};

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
        sound.played.clear();
        sound.stops.clear();
        shell.app->OnSettings();
        EXPECT_EQ(sound.played, c.played);
        EXPECT_EQ(sound.stops.size(), c.stops);
    }
}

}  // namespace
