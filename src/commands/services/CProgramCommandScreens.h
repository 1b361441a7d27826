#pragma once
#include "commands/ICommandScreens.h"

class CRunningGame;
class CScreenManager;

namespace commands {

// The command screens the program has: the command view over the running game.
class CProgramCommandScreens : public ICommandScreens {
public:
    CProgramCommandScreens(CRunningGame& game, CScreenManager& screens) : m_game(game), m_screens(screens) {}

    // Partial: the wanderer's view comes with the wander mode; a wandering human gets the command view.
    CBaseView* CreateMainMapView(bool wanderer) override;
    // Partial: the load, save and settings dialogs come with their own screens.
    int RunLoadGameDialog() override { return kNotAvailable; }
    int RunSaveGameDialog() override { return kNotAvailable; }
    int RunSettingsDialog(SSettingsValues&) override { return kNotAvailable; }
    void RefreshMapStateColours() override;

private:
    CRunningGame& m_game;
    CScreenManager& m_screens;
};

}  // namespace commands
