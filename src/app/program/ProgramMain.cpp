#include "app/program/ProgramMain.h"

#include "app/program/CMainThreadTurn.h"
#include "util/AppStrings.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/MessageBox.h"

namespace {

// The screens wait for frames with the main thread's turn given up, for this run only.
class CScreenTurnLink {
public:
    CScreenTurnLink(IScreenManager* screen, CMainThreadTurn* turn) : m_screen(turn != nullptr ? screen : nullptr) {
        if (m_screen != nullptr)
            m_screen->SetMainThreadTurn(turn);
    }
    ~CScreenTurnLink() {
        if (m_screen != nullptr)
            m_screen->SetMainThreadTurn(nullptr);
    }
    CScreenTurnLink(const CScreenTurnLink&) = delete;
    CScreenTurnLink& operator=(const CScreenTurnLink&) = delete;

private:
    IScreenManager* m_screen;
};

}  // namespace

int RunProgram(CShellServices services, SProgramPlatform platform, std::shared_ptr<platform::SettingsStore> settings) {
    if (settings == nullptr)
        settings = std::make_shared<platform::SettingsStore>(
            platform::SettingsStore::DefaultFolder(COrvikApp::kCompanyKey, COrvikApp::kProductFolder));
    auto showWarning = platform.showWarning;
    // Taken before the app and given back after it is gone: the main thread holds the turn all the run.
    CMainThreadTurn* const turn = platform.turn;
    const CMainThreadTurn::CHeld held(turn);
    const CScreenTurnLink link(services.screen, turn);
    COrvikApp app(std::move(settings), std::move(services), std::move(platform));
    app.Pacer().SetTurn(turn);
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
