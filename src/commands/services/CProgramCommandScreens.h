#pragma once
#include "commands/ICommandScreens.h"

class CGameDataServices;
class CRunningGame;
class CScreenManager;
namespace sonel {
class IGameSoundService;
}

namespace commands {

// The command screens the program has: the command view over the running game, and the load, save and
// settings dialogs once the data services and the sound are given.
class CProgramCommandScreens : public ICommandScreens {
public:
    CProgramCommandScreens(CRunningGame& game, CScreenManager& screens) : m_game(game), m_screens(screens) {}

    // The save-data manager's services and the sound the save, load and settings dialogs use; without
    // them those dialogs are not available.
    void SetSaveServices(CGameDataServices* data, sonel::IGameSoundService* sound) {
        m_data = data;
        m_sound = sound;
    }

    // The command view, or for a wandering ruler the wander view.
    CBaseView* CreateMainMapView(bool wanderer) override;
    int RunLoadGameDialog() override;
    int RunSaveGameDialog() override;
    int RunSettingsDialog(SSettingsValues& values) override;
    void RefreshMapStateColours() override;

private:
    CRunningGame& m_game;
    CScreenManager& m_screens;
    CGameDataServices* m_data = nullptr;
    sonel::IGameSoundService* m_sound = nullptr;
};

}  // namespace commands
