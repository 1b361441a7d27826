#pragma once
#include "app/util/AppTypes.h"
#include "app/program/CFramePacer.h"
#include "app/program/CShellServices.h"
#include "platform/files/ExecutableFolder.h"
#include "platform/settings/SettingsStore.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class CMainFrame;
class CMainThreadTurn;
class CMainWindow;
class COrvikDoc;
namespace platform::window {
class InstanceRaiseChannel;
class SingleInstanceLock;
class VideoSubsystem;
}  // namespace platform::window
namespace plume {
class CDX9System;
}

// The main window's normal rectangle as the settings keep it.
struct SWindowRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What start-up asks of the desktop. Tests replace the parts they control; empty fields take the real
// desktop.
struct SProgramPlatform {
    // False: no window on a display, only the message queue (tests of the shell).
    bool withDisplay = true;
    // The desktop size; null asks SDL (or, without a display, counts the desktop as large enough).
    std::function<bool(int32_t* width, int32_t* height)> getDesktopSize;
    // Shows a warning (UTF-8); null uses the desktop's message box.
    std::function<void(const std::string& text, const std::string& caption)> showWarning;
    // The folder of the executable, ending in '/'; empty finds it.
    std::string moduleFolder;
    // Held by the main thread for the run, given up while it waits for a frame (for a watcher on another
    // thread); null: none.
    CMainThreadTurn* turn = nullptr;
};

// The sentence that names the resource archive's file missing from the folder (the executable's when
// empty); empty when both are there.
std::string MissingArchiveFile(const std::string& folder);

// The one application object: start-up and shutdown, the main loop with its command queue and idle
// handler, the frame pump's state, and the settings (kept in the user's settings store under
// "VARN\<title>\1.0\<section>") and the user's save-data folder.
class COrvikApp {
public:
    static constexpr const char* kCompanyKey = "VARN";
    static constexpr const char* kProductFolder = "Kavrel Vornet";
    static constexpr const char* kProductVersion = "1.0";
    static constexpr const char* kSettingsSection = "Settings";
    static constexpr int32_t kDefaultFixWaitValue = 15;
    static constexpr int32_t kDefaultMessageWaitValue = 1000;
    // Waits outside 0..10 s would stall the game for hours; such values are taken as absent.
    static constexpr int32_t kMaxWaitValue = 10000;
    static constexpr uint32_t kRegistryTextSize = 256;

    static constexpr const char* kInstanceName = "HALVANE Kavrel Vornet";
    static constexpr uint32_t kEngineBlockSize = 1u << 27;
    static constexpr int32_t kRulerColourCount = 41;

    // Uses the user's settings store ($XDG_CONFIG_HOME/VARN/Kavrel Vornet/settings.ini).
    COrvikApp();
    // Uses the given store (tests, or a store shared with other parts of the program).
    explicit COrvikApp(std::shared_ptr<platform::SettingsStore> settings);
    COrvikApp(std::shared_ptr<platform::SettingsStore> settings, CShellServices services, SProgramPlatform platform);
    ~COrvikApp();
    COrvikApp(const COrvikApp&) = delete;
    COrvikApp& operator=(const COrvikApp&) = delete;

    // Start-up; false when the program cannot run (StartupError() then says why, or is empty when the
    // program ends without a word, as a second instance does).
    bool InitInstance();
    const std::string& StartupError() const { return m_startupError; }
    // After a failed start-up: stops and frees whatever start-up got going, without writing settings.
    void AbandonStartup();
    // The main loop; returns ExitInstance's result when the window is gone.
    int Run();
    // Shutdown in its fixed order; 0.
    int ExitInstance();
    bool OnIdle(uint64_t idleCount);

    // The start-up steps (public for the program's tests).
    bool CheckSystem(std::string& text);
    bool InitMemory();
    bool InitGraphicsAndInput();
    bool InitDataAndSound();
    bool InitGameServices();
    bool LoadSystemFiles();
    bool InitRulerColours();
    bool LoadTextsAndLayouts();
    void OfferOldDataConversion();

    // Command queue: first in, first out; safe to post from any thread.
    void PostCommand(uint32_t id, int32_t parameter);
    int OnCommand(uint32_t id, int32_t parameter);
    // Runs queued commands in order; an unwinding exception stops it and leaves the rest queued.
    void DrainCommandQueue();
    size_t QueuedCommandCount() const;

    // One frame of a nested wait; throws orvik_plume::CUserException* when the flow must unwind.
    void PumpFrame();
    void ReturnToTitle(bool withoutConfirm);
    void RunLoadGameDialog();
    void RunSaveGameDialog();
    void OnSettings();
    // MessageWaitValue + 3 x the message-speed entry.
    uint32_t GetMessageWaitTime();

    EAppState GetAppState() const { return m_appState; }
    void SetAppState(EAppState state) { m_appState = state; }
    bool IsGameRunning() const { return m_gameRunning; }
    void SetGameRunning(bool running) { m_gameRunning = running; }
    bool IsEditorRunning() const { return m_editorRunning; }
    void SetEditorRunning(bool running) { m_editorRunning = running; }
    bool IsTitleRunning() const { return m_titleRunning; }
    void SetTitleRunning(bool running) { m_titleRunning = running; }
    int32_t GetTurnPhase() const { return m_turnPhase; }
    void SetTurnPhase(int32_t phase) { m_turnPhase = phase; }
    int32_t GetTurnSubPhase() const { return m_turnSubPhase; }
    void SetTurnSubPhase(int32_t phase) { m_turnSubPhase = phase; }
    bool IsGameModified() const { return m_gameModified; }
    // Set by the title before it switches to the command view out of black: the main-map view that comes
    // next fades itself in and clears it.
    void SetFadeInRequest(bool request) { m_fadeInRequest = request; }
    bool IsFadeInRequested() const { return m_fadeInRequest; }
    void SetGameModified(bool modified) { m_gameModified = modified; }
    bool IsFastMode() const { return m_fastMode; }
    void ToggleFastMode();
    void ClearFastMode() { m_fastMode = false; }
    bool IsQuitSeen() const { return m_quitSeen; }
    bool IsOldDataFlagSet() const { return m_oldData; }
    // Serves a later copy's request to bring the window to the front; how many were served so far.
    void ServeRaiseRequests();
    uint32_t RaiseRequestsServed() const { return m_raiseRequests; }

    CMainFrame* GetFrame() { return m_frame.get(); }
    CMainWindow* GetMainWindow() { return m_window.get(); }
    COrvikDoc* GetDocument() { return m_document.get(); }
    CShellServices& Services() { return m_services; }
    CFramePacer& Pacer() { return m_pacer; }
    const std::array<std::array<uint8_t, 4>, kRulerColourCount>& RulerColours() const { return m_rulerColours; }
    const std::string& GetProductPath() const { return m_productPath; }
    bool IsFullScreenDesktop() const { return m_fullScreen; }

    // Receives the name of each shutdown step the application takes itself (tests follow the order).
    void SetShutdownTrace(std::function<void(const char*)> trace) { m_trace = std::move(trace); }

    platform::SettingsStore& GetSettingsStore() { return *m_settings; }

    // The product's key path, "VARN\<application string 0>\1.0"; empty when the title is not available.
    std::string OpenAppKey() const;

    int32_t ReadRegistryInt(const char* section, const char* name, int32_t defaultValue) const;
    // Writes the value, or the default (the empty text for null), into out (256 bytes). A stored text of
    // more than 255 bytes counts as absent. Returns out.
    char* ReadRegistryString(char* out, const char* section, const char* name, const char* defaultText) const;
    bool WriteRegistryInt(const char* section, const char* name, int32_t value);
    bool WriteRegistryString(const char* section, const char* name, const char* text);

    // Start-up read and exit write of "MainWndPos", "FixWaitValue" and "MessageWaitValue".
    void ReadSettings();
    void WriteSettings();

    // Makes <Documents>/Halvane/Dellmoor/Savedata (each folder in turn) and gives its path with a trailing
    // separator. False, with out unchanged, when there is no Documents folder.
    bool GetSaveDataFolder(std::string& out) const;

    SWindowRect& MainWindowRect() { return m_mainWindowRect; }
    int32_t GetFixWaitValue() const { return m_fixWaitValue; }
    void SetFixWaitValue(int32_t value) { m_fixWaitValue = value; }
    int32_t GetMessageWaitValue() const { return m_messageWaitValue; }
    void SetMessageWaitValue(int32_t value) { m_messageWaitValue = value; }

    // "%d,%d,%d,%d": the rectangle when all four numbers are there, else all zero.
    static SWindowRect ParseWindowRect(const char* text);

private:
    std::string SectionPath(const char* section) const;
    intptr_t WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool RunFileJob(int operation, int kind);
    bool FailStartup(const char* detail);
    void TearDown(bool writeSettings);
    void Trace(const char* step) {
        if (m_trace)
            m_trace(step);
    }
    bool MustUnwind() const { return m_appState != APP_STATE_RUNNING || m_quitSeen; }

    struct SCommand {
        uint32_t id;
        int32_t parameter;
    };

    std::shared_ptr<platform::SettingsStore> m_settings;
    SWindowRect m_mainWindowRect;
    int32_t m_fixWaitValue = kDefaultFixWaitValue;
    int32_t m_messageWaitValue = kDefaultMessageWaitValue;

    CShellServices m_services;
    SProgramPlatform m_platform;
    std::unique_ptr<platform::window::VideoSubsystem> m_video;
    std::unique_ptr<platform::window::SingleInstanceLock> m_instanceLock;
    std::unique_ptr<platform::window::InstanceRaiseChannel> m_raiseChannel;
    uint32_t m_raiseRequests = 0;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<COrvikDoc> m_document;
    plume::CDX9System* m_system = nullptr;
    std::string m_moduleFolder;
    std::string m_companyWord;
    std::string m_productPath;
    std::string m_startupError;
    std::array<std::array<uint8_t, 4>, kRulerColourCount> m_rulerColours{};
    mutable std::mutex m_queueLock;
    std::deque<SCommand> m_commands;
    CFramePacer m_pacer;
    std::function<void(const char*)> m_trace;
    EAppState m_appState = APP_STATE_RUNNING;
    int32_t m_turnPhase = 0;
    int32_t m_turnSubPhase = 0;
    uint8_t m_savedMessageSpeed = 0;
    uint8_t m_savedHorseSpeed = 0;
    bool m_fullScreen = false;
    bool m_oldData = false;
    bool m_quitSeen = false;
    bool m_gameRunning = false;
    bool m_editorRunning = false;
    bool m_titleRunning = false;
    bool m_gameModified = false;
    bool m_fadeInRequest = false;
    bool m_fastMode = false;
    bool m_memoryReserved = false;
    bool m_tornDown = false;
    // Which parts of start-up ran, so that a failed start-up stops only what it got going.
    bool m_graphicsStarted = false;
    bool m_dataStarted = false;
    bool m_servicesStarted = false;
};

// The running application (the last one made), or null.
COrvikApp* GetApp();
