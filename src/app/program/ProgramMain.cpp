#include "app/program/ProgramMain.h"

#include "app/util/AppStrings.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/MessageBox.h"

int RunProgram(CShellServices services, SProgramPlatform platform, std::shared_ptr<platform::SettingsStore> settings) {
    if (settings == nullptr)
        settings = std::make_shared<platform::SettingsStore>(
            platform::SettingsStore::DefaultFolder(COrvikApp::kCompanyKey, COrvikApp::kProductFolder));
    auto showWarning = platform.showWarning;
    COrvikApp app(std::move(settings), std::move(services), std::move(platform));
    if (!app.InitInstance()) {
        if (!app.StartupError().empty()) {
            const std::string caption = platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE));
            if (showWarning)
                showWarning(app.StartupError(), caption);
            else
                platform::window::ShowMessageBox(nullptr, app.StartupError(), caption, platform::window::MB_ICONERROR);
        }
        app.AbandonStartup();
        return -1;
    }
    return app.Run();
}
