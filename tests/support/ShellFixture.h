#pragma once
// Recording stand-ins for the subsystems the application shell calls, and a fixture that starts the
// shell without a display over them.
#include "util/AppStrings.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "orvik_plume/CBaseView.h"
#include "platform/base/Clock.h"
#include "support/TempFolder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

using CallLog = std::vector<std::string>;

// Keeps just enough state for the shell to read back what it set: layout visibility, pane texts
// and a fade that runs down. Calls without an override here get the base class's answer and leave
// no log entry.
class RecordingScreenManager : public CUnavailableScreenManager {
public:
    explicit RecordingScreenManager(CallLog& log) : m_log(log) {}
    EStart StartGraphics(const SGraphicsStartup& startup, const std::string&, const std::string&) override {
        startupRecord = startup;
        m_log.push_back("screen.StartGraphics");
        return startResult;
    }
    EStart LoadStartupLayouts() override {
        m_log.push_back("screen.LoadStartupLayouts");
        return layoutResult;
    }
    void StopRenderThread() override { m_log.push_back("screen.StopRenderThread"); }
    void Shutdown() override { m_log.push_back("screen.Shutdown"); }
    void ReacquireInput() override { m_log.push_back("screen.ReacquireInput"); }
    bool ToggleFullScreen() override {
        m_log.push_back("screen.ToggleFullScreen");
        return true;
    }
    void ShowLayout(int32_t slot, bool show, bool) override {
        m_log.push_back("screen.ShowLayout " + std::to_string(slot) + (show ? " on" : " off"));
        visible[slot] = show;
    }
    // A slot that was never shown reads as hidden, because the map lookup inserts false for it.
    bool IsLayoutVisible(int32_t slot) override { return visible[slot]; }
    void HideAllLayouts() override { m_log.push_back("screen.HideAllLayouts"); }
    void MoveLayout(int32_t slot, int32_t x, int32_t y) override {
        m_log.push_back("screen.MoveLayout " + std::to_string(slot) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    // Texts are keyed by pane name alone, so panes of the same name in two layouts share one entry
    // and the later text wins. The text must not be null, since it is assigned to a std::string.
    void SetPaneText(int32_t, const char* pane, const char* text) override { paneTexts[pane] = text; }
    int32_t MeasureTextByName(int32_t, const char*) override { return measuredHeight; }
    // Every pane gets the same rectangle, 584 by 50 units centred on the origin, whatever its name
    // and whatever SetPaneSize was given.
    bool GetPaneRect(int32_t, const char*, SPaneRect* rect) override {
        *rect = {-292, 25, 292, -25};
        return true;
    }
    void SetPaneSize(int32_t slot, const char* pane, uint16_t width, uint16_t height) override {
        m_log.push_back("screen.SetPaneSize " + std::to_string(slot) + " " + pane + " " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    // The length in ms is only logged; the fade lasts three StepFade calls. GetFadeState reads 1
    // with 3, 2 and 1 steps left and 0 after the third call. Further steps take the count below
    // zero, which still reads as 0, and a new fade sets it back to 3.
    void BeginFadeToBlack(uint32_t ms) override {
        m_log.push_back("screen.BeginFadeToBlack " + std::to_string(ms));
        fadeSteps = 3;
    }
    int32_t GetFadeState() override { return fadeSteps > 0 ? 1 : 0; }
    void StepFade() override { --fadeSteps; }

    SGraphicsStartup startupRecord;
    EStart startResult = EStart::Started;
    EStart layoutResult = EStart::Started;
    std::map<int32_t, bool> visible;
    std::map<std::string, std::string> paneTexts;
    int32_t measuredHeight = 0;
    int32_t fadeSteps = 0;

private:
    CallLog& m_log;
};

// Plays the archive, the file jobs and the face store from tables the test fills. The start-up and
// shutdown calls only leave their log entries, and opening the archive or loading the catalogue
// fails when the test clears the matching flag.
class RecordingDataServices : public CUnavailableGameDataServices {
public:
    explicit RecordingDataServices(CallLog& log) : m_log(log) {}
    bool StartResourceArchive() override {
        m_log.push_back("data.StartResourceArchive");
        return archiveOpens;
    }
    void ShutdownResourceArchive() override { m_log.push_back("data.ShutdownResourceArchive"); }
    bool LoadFaceCatalog() override {
        m_log.push_back("data.LoadFaceCatalog");
        return catalogueLoads;
    }
    void CreateSaveLoadWorker() override { m_log.push_back("data.CreateSaveLoadWorker"); }
    void DestroySaveLoadWorker() override { m_log.push_back("data.DestroySaveLoadWorker"); }
    void InitFileJobManager() override { m_log.push_back("data.InitFileJobManager"); }
    void DestroyFileJobManager() override { m_log.push_back("data.DestroyFileJobManager"); }
    void StartContentScan() override { m_log.push_back("data.StartContentScan"); }
    void StopContentScan() override { m_log.push_back("data.StopContentScan"); }
    void DestroyGameDataStores() override { m_log.push_back("data.DestroyGameDataStores"); }
    void LoadDefaultBattleFieldsAndFaceCategories() override { m_log.push_back("data.LoadDefaultBattleFields"); }
    // A job always starts and does no work; it only sets up what IsFileJobBusy and
    // GetFileJobResult answer next. Operation 1 with kind 2 is logged as "data.FileJob 1/2". A
    // second job started early replaces the first one's pair and restarts the busy count.
    bool StartFileJob(int operation, int kind) override {
        m_log.push_back("data.FileJob " + std::to_string(operation) + "/" + std::to_string(kind));
        m_lastJob = {operation, kind};
        m_busySteps = 2;
        return true;
    }
    // Hands out a copy of the stored bytes. For an unknown resource it returns false and leaves
    // `out` as it was. Neither case is logged.
    bool LoadArchiveResource(uint32_t resource, std::vector<uint8_t>& out) override {
        const auto found = resources.find(resource);
        if (found == resources.end())
            return false;
        out = found->second;
        return true;
    }
    // Asking is what moves the job on: after StartFileJob the count goes 2, 1, 0, so two calls
    // answer busy and the third answers done. Code that asks twice in one frame therefore uses up
    // both busy answers in that frame.
    bool IsFileJobBusy() override { return m_busySteps-- > 0; }
    // Judges the latest job only. A pair missing from `jobResults` counts as a success, so a test
    // lists just the jobs that should fail, for example jobResults[{1, 2}] = false.
    bool GetFileJobResult() override {
        const auto found = jobResults.find(m_lastJob);
        return found == jobResults.end() || found->second;
    }
    // As the data services answer: null for a block that is not in use (byte 2, the in-use flag, zero).
    const uint8_t* GetOldFaceBlock(int index) override {
        if (index < 0 || index >= static_cast<int>(faces.size()))
            return nullptr;
        const std::vector<uint8_t>& face = faces[static_cast<size_t>(index)];
        // The size is tested first so that a short or empty entry is never read at byte 2. The
        // pointer leads into `faces` itself and is good only until that vector or this entry
        // changes.
        return face.size() > 2 && face[2] != 0 ? face.data() : nullptr;
    }
    // Only the slot is recorded; the face bytes are dropped and `faces` stays as the test filled
    // it.
    bool StoreUserFace(int slot, const uint8_t*) override {
        m_log.push_back("data.StoreUserFace " + std::to_string(slot));
        return true;
    }

    bool archiveOpens = true;
    bool catalogueLoads = true;
    std::map<uint32_t, std::vector<uint8_t>> resources;  // what LoadArchiveResource finds
    std::map<std::pair<int, int>, bool> jobResults;
    std::vector<std::vector<uint8_t>> faces;

private:
    CallLog& m_log;
    std::pair<int, int> m_lastJob{};
    int m_busySteps = 0;
};

// Each call that returns a result reports success, and the arguments go into the entry: StopSe(4,
// 500) is logged as "sound.StopSe 4 500".
class RecordingSound : public sonel::CUnavailableGameSoundService {
public:
    explicit RecordingSound(CallLog& log) : m_log(log) {}
    bool InitSound() override {
        m_log.push_back("sound.InitSound");
        return true;
    }
    void ShutdownSound() override { m_log.push_back("sound.ShutdownSound"); }
    bool StopBgm(int ms) override {
        m_log.push_back("sound.StopBgm " + std::to_string(ms));
        return true;
    }
    bool StopSe(int id, int ms) override {
        m_log.push_back("sound.StopSe " + std::to_string(id) + " " + std::to_string(ms));
        return true;
    }
    bool MuteSe(bool mute) override {
        m_log.push_back(mute ? "sound.MuteSe on" : "sound.MuteSe off");
        return true;
    }
    void SuspendSound(bool suspend) override { m_log.push_back(suspend ? "sound.Suspend" : "sound.Resume"); }

private:
    CallLog& m_log;
};

class RecordingTwitter : public CUnavailableTwitterServices {
public:
    explicit RecordingTwitter(CallLog& log) : m_log(log) {}
    void CreateOverlay() override { m_log.push_back("twitter.CreateOverlay"); }
    void CloseOverlay() override { m_log.push_back("twitter.CloseOverlay"); }
    void DestroyTwitterSession() override { m_log.push_back("twitter.DestroyTwitterSession"); }
    void DestroyTweetButtonManager() override { m_log.push_back("twitter.DestroyTweetButtonManager"); }

private:
    CallLog& m_log;
};

// Mixes two kinds of record: calls whose order matters go to the log, while the rules settings are
// collected in `taken` and leave no log entry.
class RecordingCampaign : public CUnavailableCampaignServices {
public:
    explicit RecordingCampaign(CallLog& log) : m_log(log) {}
    void FreeStateWorkBlock() override {
        m_log.push_back("campaign.FreeStateWorkBlock");
        // The base class still does its own part of the call, after the entry is logged.
        CUnavailableCampaignServices::FreeStateWorkBlock();
    }
    void TakeRulesSettings(const SRulesSettings& settings) override { taken.push_back(settings); }
    // False on each call, whatever has gone before.
    bool StepTurnPhase() override {
        m_log.push_back("campaign.StepTurnPhase");
        return false;
    }

    // The settings handed over, one entry per step.
    std::vector<SRulesSettings> taken;

private:
    CallLog& m_log;
};

// Answers questions from a script (default: the given answer) and records them.
class ScriptedDialogs : public CUnavailableCommonDialogs {
public:
    explicit ScriptedDialogs(CallLog& log) : m_log(log) {}
    int AskYesNoApp(const std::string& text) override {
        m_log.push_back("dialogs.AskYesNoApp");
        questions.push_back(text);
        // Runs while the question is still open, so a test can act on the shell from inside the
        // call. The answer is read afterwards, so the hook may still change it. AskYesNoSafe has
        // no such hook.
        if (whileAsking)
            whileAsking();
        return answer;
    }
    int AskYesNoSafe(const std::string& text, int placement) override {
        m_log.push_back("dialogs.AskYesNoSafe " + std::to_string(placement));
        questions.push_back(text);
        return answer;
    }
    void DestroyTutorialDialog() override { m_log.push_back("dialogs.DestroyTutorialDialog"); }
    void ShutdownAnimations() override { m_log.push_back("dialogs.ShutdownAnimations"); }

    int answer = IDYES;
    std::vector<std::string> questions;
    std::function<void()> whileAsking;

private:
    CallLog& m_log;
};

// A view that records its hooks under its name and counts the live views of each name.
class RecordingView : public CBaseView {
public:
    // The log and the live counts belong to others and are used again in the destructor, so both
    // must outlive the view.
    RecordingView(CallLog& log, std::string name, std::map<std::string, int>& live)
        : m_log(log), m_name(std::move(name)), m_live(live) {
        ++m_live[m_name];
        m_log.push_back(m_name + ".new");
    }
    ~RecordingView() override {
        --m_live[m_name];
        m_log.push_back(m_name + ".delete");
    }
    // Commands are not logged; without a hook each one returns 1.
    int OnCommand(uint32_t id, int32_t parameter) override { return onCommand ? onCommand(id, parameter) : 1; }
    void OnActivateView(bool activate) override { m_log.push_back(m_name + (activate ? ".activate" : ".deactivate")); }
    void OnEnterView() override { m_log.push_back(m_name + ".enter"); }
    void OnAfterEnterView() override { m_log.push_back(m_name + ".afterEnter"); }
    bool CanCloseFrame() override {
        m_log.push_back(m_name + ".canClose");
        return canClose;
    }
    void OnFrame() override {
        // Counted before the hook runs, so the hook sees 1 in `frames` on the first frame. Frames
        // are counted and not logged.
        ++frames;
        if (onFrame)
            onFrame();
    }

    std::function<int(uint32_t, int32_t)> onCommand;
    std::function<void()> onFrame;
    bool canClose = true;
    int frames = 0;

private:
    CallLog& m_log;
    std::string m_name;
    std::map<std::string, int>& m_live;
};

// Makes RecordingViews for the editor's view types and the shell's; the last one made of each type is
// kept in `made`.
class RecordingViewFactory : public IShellScreens, public IScenarioEditorViews {
public:
    explicit RecordingViewFactory(CallLog& log) : m_log(log) {}
    CBaseView* CreateShellView(int viewType) override { return Make(viewType); }
    CBaseView* CreateEditorView(int viewType) override { return Make(viewType); }
    void ResetHorse() override { m_log.push_back("shell.ResetHorse"); }

    CBaseView* Make(int type) {
        // Being listed is what counts, not the value: unavailable[5] = false also makes type 5
        // fail. The caller then gets null and nothing is logged or counted.
        if (unavailable.count(type) != 0)
            return nullptr;
        auto* view = new RecordingView(m_log, "view" + std::to_string(type), live);
        // Stored before `onMake` runs, so the hook can already find the view here. By then the
        // constructor has logged its ".new" entry.
        made[type] = view;
        if (onMake)
            onMake(type, *view);
        return view;
    }

    // These pointers do not own the views, and an entry stays after its view is deleted. Check
    // `live`, under a name such as "view3", before using one.
    std::map<int, RecordingView*> made;
    std::map<std::string, int> live;
    std::map<int, bool> unavailable;
    std::function<void(int, RecordingView&)> onMake;

private:
    CallLog& m_log;
};

// The shell started without a display over the recording stand-ins, with its settings, lock and user
// folders in a temporary home, on a test clock.
class ShellFixture {
public:
    ShellFixture()
        : m_home("HOME", m_temp.Path().string()),
          m_config("XDG_CONFIG_HOME", (m_temp.Path() / "config").string()),
          m_runtime("XDG_RUNTIME_DIR", m_temp.Path().string()),
          screen(log),
          data(log),
          sound(log),
          twitter(log),
          campaign(log),
          dialogs(log),
          views(log) {
        services.screen = &screen;
        services.data = &data;
        services.sound = &sound;
        services.twitter = &twitter;
        services.campaign = &campaign;
        services.dialogs = &dialogs;
        services.shellScreens = &views;
        services.editor = &views;
        platform.withDisplay = false;
        // The size is read when the shell asks, so a test can change desktopWidth and
        // desktopHeight after the fixture is built. This and the warning callback capture the
        // fixture's address, so the fixture must stay where it is.
        platform.getDesktopSize = [this](int32_t* w, int32_t* h) {
            *w = desktopWidth;
            *h = desktopHeight;
            return true;
        };
        platform.showWarning = [this](const std::string& text, const std::string&) { warnings.push_back(text); };
        // Lies under the same "config" folder that XDG_CONFIG_HOME is given above.
        settings = std::make_shared<platform::SettingsStore>(m_temp.Path() / "config" / "VARN" / "Kavrel Vornet");
    }

    // Makes the application and starts it; the app is left for the test to drive.
    COrvikApp& Start() {
        app = std::make_unique<COrvikApp>(settings, services, platform);
        // A failed start is not reported here: the application is returned all the same, and
        // `started` tells the two cases apart.
        started = app->InitInstance();
        return *app;
    }
    // Needs an application whose frame exists; neither this nor Window() checks for null.
    CMainFrame& Frame() { return *app->GetFrame(); }
    CMainWindow& Window() { return *app->GetMainWindow(); }
    // Runs the queued start-up command, so the start-up view is current.
    void DrainStartup() { app->DrainCommandQueue(); }
    // Compares whole entries, arguments included: "screen.ShowLayout 3 on" matches,
    // "screen.ShowLayout" alone does not.
    size_t Count(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }
    // Gives the first match only. A missing entry gives -1, which is less than any real index, so
    // a test that compares two positions should also check that the earlier entry is present.
    ptrdiff_t IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i] == entry)
                return static_cast<ptrdiff_t>(i);
        return -1;
    }

    ~ShellFixture() {
        // An application that started is closed with ExitInstance, and one whose start failed with
        // AbandonStartup. If the test has already reset `app`, both are skipped.
        if (app != nullptr && started)
            app->ExitInstance();
        else if (app != nullptr)
            app->AbandonStartup();
        app.reset();
    }

private:
    TempFolder m_temp;
    ScopedEnvironment m_home;
    ScopedEnvironment m_config;
    ScopedEnvironment m_runtime;

public:
    platform::testing::ScopedTestClock clock;
    CallLog log;
    RecordingScreenManager screen;
    RecordingDataServices data;
    RecordingSound sound;
    RecordingTwitter twitter;
    RecordingCampaign campaign;
    ScriptedDialogs dialogs;
    RecordingViewFactory views;
    CShellServices services;
    SProgramPlatform platform;
    std::shared_ptr<platform::SettingsStore> settings;
    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1080;
    std::vector<std::string> warnings;
    std::unique_ptr<COrvikApp> app;
    bool started = false;
};

}  // namespace test_support
