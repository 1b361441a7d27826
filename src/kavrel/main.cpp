// The game program: the shell with the subsystems that are built so far.
#include "app/CDesktopQuestionDialogs.h"
#include "app/ProgramMain.h"
#include "data/CArchiveGameDataServices.h"

int main() {
    CArchiveGameDataServices data;
    CDesktopQuestionDialogs dialogs;
    CShellServices services;
    services.data = &data;
    services.dialogs = &dialogs;
    return RunProgram(services, SProgramPlatform());
}
