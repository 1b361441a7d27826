// Start-up and shutdown of the application object.
#include "util/AppStrings.h"
#include "runtime/CAppHeapManager.h"
#include "app/util/Clock.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "util/FormatText.h"
#include "app/program/MainLoop.h"
#include "util/MessageTable.h"
#include "util/Random.h"
#include "runtime/SAppMemoryRegions.h"
#include "engine/fs/CFileSystem.h"
#include "engine/system/CDX9System.h"
#include "engine/system/DebugPrintf.h"
#include "platform/files/ShiftJisText.h"
#include "platform/window/InstanceRaiseChannel.h"
#include "platform/window/MessageBox.h"
#include "sound/CGameSoundService.h"
#include "platform/window/SingleInstanceLock.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/VirtualKeys.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>

namespace {

// Atomic: the render thread's hosts (the messenger horse's sound, say) ask for the app while the main
// thread builds or ends it.
std::atomic<COrvikApp*> g_app{nullptr};

// The engine's memory: one zero-filled block for the program's life.
alignas(64) uint8_t g_engineBlock[COrvikApp::kEngineBlockSize];

constexpr uint32_t kDesktopTooSmallCode = 2502;
// Shown when the desktop is too small before the message file is loaded (it loads later in start-up).
constexpr const char* kDesktopTooSmallText =
    "\xE7\x94\xBB\xE9\x9D\xA2\xE3\x81\xAE\xE8\xA7\xA3\xE5\x83\x8F\xE5\xBA\xA6\xE3\x81\x8C" "1280\xC3\x97"
    "720\xE3\x82\x88\xE3\x82\x8A\xE5\xB0\x8F\xE3\x81\x95\xE3\x81\x84\xE3\x81\x9F\xE3\x82\x81\xE3\x80\x81"
    "\xE6\xAD\xA3\xE3\x81\x97\xE3\x81\x8F\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xAA"
    "\xE3\x81\x84\xE5\xA0\xB4\xE5\x90\x88\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x99"
    "\xE3\x80\x82";

constexpr const char* kOldDataQuestion =
    "\x8C\xC3\x82\xA2Ver\x82\xCC\x90V\x95\x90\x8F\xAB\x81" "E\x8A\xE7\x83" "f\x81[\x83^\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB5\x82\xBD\n\x8D\xC5\x90VVer\x82\xCC\x83" "f\x81[\x83^\x82\xC9\x83R\x83\x93\x83o\x81[\x83g\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81H\n\x81\xA6\x82\xB1\x82\xCC\x83_\x83" "C\x83" "A\x83\x8D\x83O\x82\xCD\x90\xBB\x95i\x94\xC5\x82\xC5\x82\xCD\x8Fo\x82\xDC\x82\xB9\x82\xF1";
constexpr int kOldDataPlacement = 28;

// Every two-character sequence backslash + 'n' becomes a line break.
std::string ExpandLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

COrvikApp* GetApp() { return g_app.load(); }

COrvikApp::COrvikApp(std::shared_ptr<platform::SettingsStore> settings, CShellServices services, SProgramPlatform platform)
    : m_settings(std::move(settings)), m_services(std::move(services)), m_platform(std::move(platform)) {
    m_moduleFolder = m_platform.moduleFolder.empty() ? ExecutableFolder() : m_platform.moduleFolder;
    g_app = this;
}

COrvikApp::~COrvikApp() {
    m_frame.reset();
    m_window.reset();
    m_document.reset();
    COrvikApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

intptr_t COrvikApp::WindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    using namespace platform::window;
    // The render thread and the device draw into the window (an OpenGL context of it): both go before the
    // window does.
    if (message == WM_DESTROY) {
        m_services.screen->StopRenderThread();
        m_services.screen->Shutdown();
    }
    if (m_frame != nullptr && m_frame->HandleMessage(message, wParam, lParam) == 0)
        return 0;
    switch (message) {
    case WM_DESTROY:
        m_window->PostQuit(0);
        break;
    case WM_SYSKEYDOWN:
        // Alt+Enter; a held key's repeats do not toggle again.
        if (wParam == VK_RETURN && (lParam & (intptr_t{1} << 30)) == 0)
            m_services.screen->ToggleFullScreen();
        break;
    case WM_APP: m_services.screen->RecoverDevice(); break;
    default: break;
    }
    return m_window->DefaultProcedure(message, wParam, lParam);
}

void COrvikApp::ServeRaiseRequests() {
    if (m_raiseChannel == nullptr || !m_raiseChannel->Poll())
        return;
    ++m_raiseRequests;
    if (m_window != nullptr)
        m_window->RestoreAndRaise();
}

bool COrvikApp::FailStartup(const char* detail) {
    m_startupError = platform::ShiftJisToUtf8(GetAppString(4)) + "\n" + detail;
    return false;
}

bool COrvikApp::InitInstance() {
    m_startupError.clear();
    m_tornDown = false;
    // Single instance: an exclusive lock held until exit. A second instance asks the first to bring its
    // window to the front and ends without a word.
    const std::string lockFolder = platform::window::SingleInstanceLock::FolderFor(m_settings->Folder().string());
    bool heldElsewhere = false;
    m_instanceLock =
        platform::window::SingleInstanceLock::Acquire(kInstanceName, m_settings->Folder().string(), &heldElsewhere);
    if (m_instanceLock == nullptr) {
        if (!heldElsewhere)
            return FailStartup(("The lock file cannot be made in " + lockFolder + ".").c_str());
        platform::window::InstanceRaiseChannel::RequestRaise(lockFolder, kInstanceName);
        return false;
    }
    // Without the channel the program still runs; a later copy then only ends.
    m_raiseChannel = platform::window::InstanceRaiseChannel::Listen(lockFolder, kInstanceName);
    if (m_platform.withDisplay) {
        m_video = platform::window::VideoSubsystem::Start();
        if (m_video == nullptr)
            return FailStartup("No display is available.");
    }
    if (!LoadAppStrings())
        return false;

    plume::S_SYSTEM_CONFIG config;
    config.fileSystem.flags = 0x20007;
    config.fileSystem.openFileSlots = 5;
    config.fileSystem.mountSlots = 1;
    config.fileSystem.workerPriority = 1;
    config.fileSystem.blockCacheSize = 0;
    config.fileSystem.contentCacheEntries = 0;
    m_system = plume::CDX9System::Create(g_engineBlock, kEngineBlockSize, &config);
    if (m_system == nullptr)
        return false;
    if (plume::CFileSystem* fileSystem = m_system->GetFileSystem())
        fileSystem->Mount("C:", "C:");

    std::string warning;
    if (!CheckSystem(warning)) {
        if (!warning.empty()) {
            const std::string text = ExpandLineBreaks(warning);
            const std::string caption = platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE));
            if (m_platform.showWarning)
                m_platform.showWarning(text, caption);
            else
                platform::window::ShowMessageBox(nullptr, text, caption, platform::window::MB_ICONWARNING);
        }
        return false;
    }

    m_companyWord = kCompanyKey;
    char product[kRegistryTextSize];
    FormatText(product, sizeof(product), "%s\\", GetAppString(APP_STRING_TITLE));
    m_productPath = std::string(product) + kProductVersion;

    ReadSettings();
    m_document = std::make_unique<COrvikDoc>();

    CMainWindow::Options options;
    options.title = platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE));
    options.withDisplay = m_platform.withDisplay;
    options.fullScreen = m_fullScreen;
    options.left = MainWindowRect().left;
    options.top = MainWindowRect().top;
    m_window = CMainWindow::Create(options);
    if (m_window == nullptr)
        return FailStartup("The main window cannot be made.");
    m_window->SetProcedure([this](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return WindowProcedure(message, wParam, lParam);
    });
    m_frame = std::make_unique<CMainFrame>(*this, m_window.get(), m_document.get());
    // Each drawn frame runs the current view's frame; the frame outlives the render thread.
    m_services.screen->SetViewSource([frame = m_frame.get()] { return frame->GetCurrentView(); });
    GetMainRandom15().Seed(static_cast<uint32_t>(GetTickMilliseconds()));
    m_window->Show();

    if (!InitMemory())
        return FailStartup("The game's memory (169 MB) cannot be had.");
    if (!InitGraphicsAndInput())
        return FailStartup("The graphics device cannot be started.");
    if (!InitDataAndSound()) {
        const std::string missing = MissingArchiveFile(m_moduleFolder);
        return FailStartup(!missing.empty() ? missing.c_str()
                                            : "The resource archive (LINKDATA.IDX, LINKDATA0.BIN beside the program) "
                                              "cannot be read, or the game's memory is used up.");
    }
    if (!InitGameServices() || !LoadSystemFiles() || !InitRulerColours())
        return FailStartup("The game's services cannot be started.");
    // A failed load of the start-up layouts would leave a black window that waits for ever: start-up ends,
    // naming what failed (a file of the archive that is missing says so first).
    if (!LoadTextsAndLayouts()) {
        std::string what = MissingArchiveFile(m_moduleFolder);
        if (what.empty())
            what = m_services.screen->GetStartFailure();
        return FailStartup(what.empty() ? "The start-up layouts are missing or damaged." : what.c_str());
    }
    OfferOldDataConversion();
    PostCommand(ID_CMD_STARTUP, 0);
    m_services.twitter->CreateOverlay();
    return true;
}

bool COrvikApp::CheckSystem(std::string& text) {
    text.clear();
    int32_t width = 0, height = 0;
    bool known = false;
    if (m_platform.getDesktopSize) {
        known = m_platform.getDesktopSize(&width, &height);
    } else if (m_video != nullptr) {
        int w = 0, h = 0;
        known = m_video->GetDesktopSize(&w, &h);
        width = w;
        height = h;
    }
    if (!known) {
        // Without a desktop to measure (no display) the program runs in a window.
        m_fullScreen = false;
        return true;
    }
    if (width >= 1280 && height >= 720) {
        m_fullScreen = width == 1280 && height == 720;
        return true;
    }
    char line[256] = {};
    if (GetCodedMessage(kDesktopTooSmallCode, line, sizeof(line)) && line[0] != '\0')
        text = platform::ShiftJisToUtf8(line);
    else
        text = kDesktopTooSmallText;
    return false;
}

bool COrvikApp::InitMemory() {
    // A block that cannot be had ends start-up instead of building the heap over nothing.
    if (!SAppMemoryRegions::Reserve())
        return false;
    m_memoryReserved = true;
    SAppMemoryRegions& regions = SAppMemoryRegions::Get();
    GetAppHeapManager()->GetGameHeap().Init(regions.heapBlock, regions.heapBlockSize);
    return true;
}

bool COrvikApp::InitGraphicsAndInput() {
    m_graphicsStarted = true;
    m_window->SetBusyCursor(true);
    int32_t width = 0, height = 0;
    if (m_platform.getDesktopSize)
        m_platform.getDesktopSize(&width, &height);
    else if (m_video != nullptr) {
        int w = 0, h = 0;
        m_video->GetDesktopSize(&w, &h);
        width = w;
        height = h;
    }
    plume::DebugPrintf("Desktop Size = %d x %d\n", width, height);

    SGraphicsStartup startup;
    startup.engineBlock = g_engineBlock;
    startup.engineBlockSize = kEngineBlockSize;
    startup.window = m_window.get();
    startup.windowed = !m_fullScreen;
    startup.presentationFlags = m_fullScreen ? 1 : 0;
    startup.backBufferFormat = m_fullScreen ? 33 : 1;
    const std::string dataRoot = m_moduleFolder + "data/";
    const std::string resourceRoot = dataRoot + "res/";
    // The keyboard and mouse read the window's input state; there is nothing to create for them here.
    bool ok = true;
    if (m_services.screen->StartGraphics(startup, dataRoot, resourceRoot) == IScreenManager::EStart::Failed) {
        m_services.screen->Shutdown();
        ok = false;
    }
    m_pacer.SetPresentWait([screen = m_services.screen] { return screen->WaitForPresentedFrame(); });
    m_pacer.SetFrameDriver(m_services.frameDriver);
    m_window->SetBusyCursor(false);
    return ok;
}

bool COrvikApp::InitDataAndSound() {
    m_dataStarted = true;
    if (!m_services.campaign->AllocStateWorkBlock())
        return false;
    if (!GetAppHeapManager()->InitDataAllocator(SAppMemoryRegions::Get().dataBlock))
        return false;
    m_services.data->CreateSaveLoadWorker();
    if (!m_services.data->StartResourceArchive())
        return false;
    // The faces of the generals, read before the content scan adds the installed content's rows. A damaged
    // catalogue is said and the game goes on with the rows it could read: a general it does not name shows
    // the default face, and no file is changed.
    if (!m_services.data->LoadFaceCatalog()) {
        const std::string text = "The face catalogue (resource 0 of the resource archive) is missing or damaged: "
                                 "generals whose faces it does not name show the default face.";
        const std::string caption = platform::ShiftJisToUtf8(GetAppString(APP_STRING_TITLE));
        if (m_platform.showWarning)
            m_platform.showWarning(text, caption);
        else
            platform::window::ShowMessageBox(nullptr, text, caption, platform::window::MB_ICONWARNING);
    }
    // The music's titles (the editor's chooser and the lists show them), read before the content scan adds
    // the installed content's titles to the rows after the built-in ones.
    m_services.data->LoadBgmTitleTable();
    m_services.data->InitFileJobManager();
    m_services.data->StartContentScan();
    sonel::LoadSoundSetting(*m_settings);
    m_services.sound->InitSound();
    return true;
}

bool COrvikApp::InitGameServices() {
    m_servicesStarted = true;
    m_services.data->CreateSaveDataManager();
    m_services.twitter->CreateTweetButtonManager();
    m_services.dialogs->CreateTutorialDialog();
    m_services.twitter->CreateTwitterSession();
    m_services.twitter->ClearTwitterSession();
    return true;
}

bool COrvikApp::LoadSystemFiles() {
    RunFileJob(IGameDataServices::JOB_READ, IGameDataServices::KIND_OPTIONS);
    if (!RunFileJob(IGameDataServices::JOB_READ, IGameDataServices::KIND_REGISTERED_GENERALS))
        m_oldData = true;
    RunFileJob(IGameDataServices::JOB_READ, IGameDataServices::KIND_BATTLE_FIELDS);
    m_services.data->CreateScreenshotFolder();
    m_services.data->CreateFaceFolder(false);
    return true;
}

bool COrvikApp::InitRulerColours() {
    for (int32_t i = 0; i < kRulerColourCount; ++i) {
        uint32_t colour = 0;
        if (!m_services.screen->GetRulerColour(1, i, &colour))
            continue;
        m_rulerColours[static_cast<size_t>(i)] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                                  static_cast<uint8_t>(colour), 0};
    }
    return true;
}

bool COrvikApp::LoadTextsAndLayouts() {
    std::vector<uint8_t> messages;
    if (m_services.data->LoadArchiveResource(IGameDataServices::kMessageFileResource, messages) && !messages.empty())
        LoadMessageTable(messages.data(), static_cast<uint32_t>(messages.size()));
    switch (m_services.screen->LoadStartupLayouts()) {
    case IScreenManager::EStart::Failed: return false;
    case IScreenManager::EStart::NotAvailable: return true;  // nothing drawn yet, nothing to fill
    case IScreenManager::EStart::Started: break;
    }
    m_services.data->LoadDefaultBattleFieldsAndFaceCategories();
    return true;
}

void COrvikApp::OfferOldDataConversion() {
    if (!m_oldData)
        return;
    if (RunFileJob(IGameDataServices::JOB_READ, IGameDataServices::KIND_OLD_GENERALS_AND_FACES) &&
        m_services.dialogs->AskYesNoSafe(kOldDataQuestion, kOldDataPlacement) == ICommonDialogs::IDYES) {
        RunFileJob(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_OLD_GENERALS_AND_FACES);
        RunFileJob(IGameDataServices::JOB_WRITE, IGameDataServices::KIND_REGISTERED_GENERALS);
        for (int block = 0; block < IGameDataServices::kOldFaceBlocks; ++block) {
            const uint8_t* face = m_services.data->GetOldFaceBlock(block);
            if (face != nullptr)  // null for a block not in use
                m_services.data->StoreUserFace(block, face);
        }
    }
    m_oldData = false;
}

int COrvikApp::ExitInstance() {
    TearDown(true);
    return 0;
}

void COrvikApp::AbandonStartup() { TearDown(false); }

void COrvikApp::TearDown(bool writeSettings) {
    if (m_tornDown)
        return;
    m_tornDown = true;
    if (m_instanceLock == nullptr) {
        // Nothing started: another copy runs, or the lock could not be had.
        m_window.reset();
        m_video.reset();
        return;
    }
    // The render thread goes first: each of its frames reaches sound, the image cache, the animations and
    // the current view, all of which are shut down below.
    if (m_graphicsStarted)
        m_services.screen->StopRenderThread();
    if (m_servicesStarted)
        m_services.twitter->CloseOverlay();
    if (m_dataStarted)
        m_services.campaign->FreeStateWorkBlock();
    if (writeSettings) {
        Trace("WriteSettings");
        WriteSettings();
    }
    if (m_dataStarted) {
        m_services.sound->ShutdownSound();
        m_services.data->StopContentScan();
        m_services.data->DestroyFileJobManager();
        m_services.data->ShutdownResourceArchive();
        m_services.data->DestroySaveLoadWorker();
        Trace("ReleaseDataAllocator");
        GetAppHeapManager()->ReleaseDataAllocator();
    }
    if (m_servicesStarted) {
        m_services.dialogs->DestroyTutorialDialog();
        m_services.twitter->DestroyTwitterSession();
        m_services.twitter->DestroyTweetButtonManager();
    }
    if (m_memoryReserved) {
        Trace("FreeMessageTable");
        FreeMessageTable();
    }
    if (m_servicesStarted)
        m_services.data->DestroyGameDataStores();
    if (m_graphicsStarted) {
        m_services.dialogs->ShutdownAnimations();
        m_services.shellScreens->ResetHorse();
    }
    // The frame's resources: the queue and the views, then the screen manager's layouts, textures and
    // device.
    Trace("ReleaseFrameResources");
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_commands.clear();
    }
    if (m_frame != nullptr)
        m_frame->ReleaseViews();
    if (m_graphicsStarted)
        m_services.screen->Shutdown();
    if (m_memoryReserved) {
        Trace("ReleaseMemoryRegions");
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
        SAppMemoryRegions::Release();
        m_memoryReserved = false;
    }
    Trace("FreeAppStrings");
    FreeAppStrings();
    if (m_system != nullptr) {
        Trace("ReleaseEngineSystem");
        m_system->Release();
        m_system = nullptr;
    }
    m_raiseChannel.reset();
    m_instanceLock.reset();
    m_frame.reset();
    m_window.reset();
    m_video.reset();
    m_graphicsStarted = m_dataStarted = m_servicesStarted = false;
}

std::string MissingArchiveFile(const std::string& folder) {
    const std::filesystem::path base = std::filesystem::path(folder.empty() ? ExecutableFolder() : folder);
    for (const char* name : {"LINKDATA.IDX", "LINKDATA0.BIN"}) {
        std::error_code error;
        if (!std::filesystem::exists(base / name, error))
            return std::string("The resource archive's file ") + name + " is missing beside the program (" +
                   base.string() + ").";
    }
    return {};
}
