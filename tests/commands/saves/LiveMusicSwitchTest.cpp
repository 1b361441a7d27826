// The settings dialog's music switch while it is open: on, the music playing goes on, or, when none plays,
// the music of the country whose turn it is starts; off, the music stops.
#include "commands/saves/CProgramSaveSlots.h"
#include "data/IGameDataServices.h"
#include "game/CRunningGame.h"
#include "sound/IGameSoundService.h"
#include "support/MusicRecordingSound.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using MusicSound = test_support::MusicRecordingSound;

TEST(LiveMusicSwitchTest, OnKeepsWhatPlaysOrStartsTheActingCountrysMusicAndOffStopsIt) {
    const struct {
        const char* name;
        bool on;
        int current;
        bool rulersAct;
        std::vector<std::pair<int, bool>> played;
        size_t stops;
    } cases[] = {
        {"music playing goes on", true, 7, true, {{7, true}}, 0},
        {"none playing: the acting country's music", true, -1, true, {{23, true}}, 0},
        {"none playing between turns: silence", true, -1, false, {}, 0},
        {"off stops it", false, 7, true, {}, 1},
    };
    for (const auto& c : cases) {
        CRunningGame game;
        game.Country(5)->bgm = 23;
        game.turn.currentCountry = game.Country(5);
        game.phase = c.rulersAct ? TURN_PHASE_RULERS_ACT : TURN_PHASE_MONTH_CHANGE;
        CUnavailableGameDataServices data;
        MusicSound sound;
        sound.current = c.current;
        commands::CProgramLiveVolumes live(data, sound, game);
        live.ApplyMusic(c.on, 6);
        EXPECT_EQ(sound.played, c.played) << c.name;
        EXPECT_EQ(sound.stops.size(), c.stops) << c.name;
        EXPECT_EQ((data.GetOptionFlags() & 0x02) != 0, c.on) << c.name;
    }
}

}  // namespace
