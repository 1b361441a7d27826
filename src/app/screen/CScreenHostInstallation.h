#pragma once
#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/CScreenManager.h"

#include <memory>

class CScreenPaneScreen;
class IGameDataServices;
namespace platform::ime {
class ITextInputService;
}
namespace sonel {
class IGameSoundService;
}

// The program's screen services for the UI framework and the screen manager, owned and installed for the
// life of this object: the framework host (the main loop's frame pump, the message table, the game's sound
// and option answers), the pane screen, the desktop's text input, the screen manager's effect sound and
// screenshot saver, and the pane animations' frame step (the animations are deleted when this goes). Make it once the screen manager, sound and data services exist; it uninstalls all of
// them before it goes, so it must go before they do.
class CScreenHostInstallation {
public:
    CScreenHostInstallation(CScreenManager& screens, sonel::IGameSoundService* sound, IGameDataServices* data,
                            CScreenManager::ScreenshotSaver saver);
    ~CScreenHostInstallation();
    CScreenHostInstallation(const CScreenHostInstallation&) = delete;
    CScreenHostInstallation& operator=(const CScreenHostInstallation&) = delete;

    CScreenFrameworkHost& Host() { return *m_host; }

private:
    CScreenManager& m_screens;
    std::unique_ptr<CScreenFrameworkHost> m_host;
    std::unique_ptr<CScreenPaneScreen> m_paneScreen;
    std::unique_ptr<platform::ime::ITextInputService> m_textInput;
    orvik_plume::IFrameworkHost* m_previousHost = nullptr;
};
