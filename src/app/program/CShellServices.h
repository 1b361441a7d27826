#pragma once
#include "app/IScreenManager.h"
#include "app/IShellScreens.h"
#include "battle/IHexBattleViews.h"
#include "commands/ICommandScreens.h"
#include "data/IGameDataServices.h"
#include "editor/IScenarioEditorViews.h"
#include "game/ICampaignServices.h"
#include "orvik_plume/ICommonDialogs.h"
#include "sound/IGameSoundService.h"
#include "twitter/ITwitterServices.h"

#include <cstdint>
#include <functional>
#include <memory>

// The other subsystems as the application shell reaches them. Every service the program does not hand in
// is a stand-in that answers "not available".
class CShellServices {
public:
    CShellServices();

    IGameDataServices* data;
    ICampaignServices* campaign;
    sonel::IGameSoundService* sound;
    ITwitterServices* twitter;
    ICommandScreens* commands;
    IHexBattleViews* battle;
    IScenarioEditorViews* editor;
    ICommonDialogs* dialogs;
    IScreenManager* screen;
    IShellScreens* shellScreens;
    // When given, it drives the main thread's frames in place of the frame pacer's wait (see
    // CFramePacer::SetFrameDriver).
    std::function<void(uint64_t)> frameDriver;

private:
    std::shared_ptr<void> m_standIns;
};
