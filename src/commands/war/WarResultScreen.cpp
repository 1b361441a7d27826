/*
 * Translates the rules' war-end data into what CWarEndDialog takes, then runs the dialog modally.
 * The options, fast mode and the scenario's music are read once, before the dialog opens.
 */
#include "commands/war/WarResultScreen.h"

#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "commands/war/CWarEndDialog.h"
#include "game/CRunningGame.h"
#include "game/WarEndScreen.h"
#include "platform/base/Clock.h"

namespace commands {

namespace {

// The scenario's music entries of a won and a lost war.
constexpr int kVictoryMusicEntry = 3;
constexpr int kDefeatMusicEntry = 4;

}  // namespace

void ShowWarResult(CRunningGame& game, CScreenManager& screens, sonel::IGameSoundService& sound,
                   const SWarEndScreen& screen) {
    SWarResultInfo info;
    info.layoutKind = screen.fullScreen ? 1 : 0;
    info.picture = screen.picture;
    info.won = screen.reportedSideWon ? 1 : 0;
    // The full screen shows the outcome with the sides' line as second text. The short form has
    // one text, so the sides' line moves into first place.
    if (screen.fullScreen) {
        info.firstText = screen.outcomeText.c_str();
        info.secondText = screen.sidesText.c_str();
    } else {
        info.firstText = screen.sidesText.c_str();
    }
    info.music = screen.music;
    SWarEndServices services;
    services.screens = &screens;
    services.sound = &sound;
    services.now = [] { return platform::MillisecondsSinceStart(); };
    services.effectsOn = (game.options.options & OPTION_SOUND_EFFECTS) != 0;
    services.fastMode = ::IsFastMode();
    // One of the three inputs of WarEndWaitsForMusic: any other music leaves the closing to the
    // message time.
    services.resultMusic = screen.music == game.header.sceneMusic[kVictoryMusicEntry] ||
                           screen.music == game.header.sceneMusic[kDefeatMusicEntry];
    // Without an app object the default of 3000 ms from SWarEndServices stays.
    if (COrvikApp* app = GetApp())
        services.messageWaitMs = app->GetMessageWaitTime();
    services.closeFadeMs = GetFastModeWaitMs();
    CWarEndDialog dialog(std::move(info), std::move(services));
    dialog.DoModal();
}

}  // namespace commands
