// The game program: the shell with the subsystems that are built so far.
#include "app/ProgramMain.h"
#include "data/CArchiveGameDataServices.h"

int main() {
    CArchiveGameDataServices data;
    CShellServices services;
    services.data = &data;
    return RunProgram(services, SProgramPlatform());
}
