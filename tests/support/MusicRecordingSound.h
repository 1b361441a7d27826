#pragma once
// The game's sound with no device, keeping the music it was asked to play and to stop; `current` is the music
// it says plays, and the volumes it was given.
#include "sound/IGameSoundService.h"

#include <utility>
#include <vector>

namespace test_support {

class MusicRecordingSound : public sonel::CUnavailableGameSoundService {
public:
    int GetCurrentBgm() override { return current; }
    bool PlayBgm(int index, bool loop, bool) override {
        played.push_back({index, loop});
        return true;
    }
    bool StopBgm(int fadeMs) override {
        stops.push_back(fadeMs);
        return true;
    }
    bool SetBgmVolume(float volume) override {
        bgmVolume = volume;
        return true;
    }
    bool SetSeVolume(float volume) override {
        seVolume = volume;
        return true;
    }
    float GetBgmVolume() const override { return bgmVolume; }
    float GetSeVolume() const override { return seVolume; }
    int current = -1;
    float bgmVolume = 0.0f;
    float seVolume = 0.0f;
    std::vector<std::pair<int, bool>> played;  // index, looped
    std::vector<int> stops;                    // fade lengths
};

}  // namespace test_support
