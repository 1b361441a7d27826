// The game program: the shell with the subsystems that are built so far.
#include "app/CDesktopQuestionDialogs.h"
#include "app/CScreenManager.h"
#include "app/ProgramMain.h"
#include "app/ShellSound.h"
#include "data/CArchiveGameDataServices.h"
#include "platform/audio/FAudioSystem.h"

int main() {
    CArchiveGameDataServices data;
    CDesktopQuestionDialogs dialogs;
    // With no audio device the service fails to start and the game runs silent.
    sonel::CGameSoundService sound([&data] {
        return MakeShellSoundSetUp(data, ExecutableFolder(), std::make_shared<platform::audio::FAudioSystem>());
    });
    // The screens draw the layouts of the resource archive.
    CScreenManager screens(
        [&data](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
    CShellServices services;
    services.data = &data;
    services.screen = &screens;
    services.dialogs = &dialogs;
    services.sound = &sound;
    return RunProgram(services, SProgramPlatform());
}
