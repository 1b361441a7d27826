#pragma once
#include "commands/war/WarEndClock.h"
#include "orvik_plume/CDialog.h"

#include <cstdint>
#include <functional>
#include <string>

class CScreenManager;
namespace sonel {
class IGameSoundService;
}

namespace commands {

// What the war result screen shows.
struct SWarResultInfo {
    uint8_t layoutKind = 0;  // 1: the battle result layout; 0: the event layout
    int32_t picture = 0;     // the still picture of the event layout
    uint8_t won = 0;         // the battle result layout's win or lose look
    std::string firstText;
    std::string secondText;
    int32_t music = -1;      // played once; -1 none
};

// What the screen needs of the program: the screens, the sound, the clock and the rule of its own close.
struct SWarEndServices {
    CScreenManager* screens = nullptr;
    sonel::IGameSoundService* sound = nullptr;
    std::function<int64_t()> now;        // milliseconds, 64 bits
    bool effectsOn = true;
    bool fastMode = false;
    bool resultMusic = false;            // the music is the scenario's victory or defeat music
    uint32_t messageWaitMs = 3000;
    uint32_t closeFadeMs = 1000;         // 250 in fast mode
};

// How a war ended: the battle result layout with the win or lose picture, or the event layout with a still
// picture and the message in a box sized to it. It closes on a click (stopping the sounds), when its music
// has finished, or when the message time has passed; it cannot be cancelled.
class CWarEndDialog : public orvik_plume::CDialog {
public:
    static constexpr int32_t kTimerId = 0x57454E44;
    static constexpr uint32_t kTimerMs = 100;

    CWarEndDialog(SWarResultInfo info, SWarEndServices services);

    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) override;
    void OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) override;
    void OnTimer(int32_t id) override;
    void OnFrame(SMouseSnapshot* mouse) override;
    void OnOK() override;
    void OnCancel() override {}

    const CWarEndClock& Clock() const { return m_clock; }
    int32_t Music() const { return m_info.music; }

private:
    void Close();
    void FadeToBlack(CScreenManager& screens);
    bool BattleLayout() const { return m_info.layoutKind == 1; }

    SWarResultInfo m_info;
    SWarEndServices m_services;
    CWarEndClock m_clock;
    CWarEndClock m_fadeClock;  // the battle result's fade-in
    int m_fadeFrames = 0;
    bool m_fading = false;
    bool m_clicked = false;
};

}  // namespace commands
