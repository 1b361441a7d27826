#include "RestlessRun.h"

#include "CCheckedCampaign.h"
#include "CRestlessUser.h"

#include "services/IContentScan.h"
#include "app/program/CFramePacer.h"
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/COrvikApp.h"
#include "app/program/CProgramShellScreens.h"
#include "app/program/ProgramHeap.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "battle/CHexBattle.h"
#include "commands/battle/CBattleScreens.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CContentRegistry.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CSaveDataManager.h"
#include "data/GameTables.h"
#include "data/ScreenshotFiles.h"
#include "e2e/ProgramUser.h"
#include "editor/CProgramEditorViews.h"
#include "editor/kit/CProgramEditorData.h"
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameMapOwners.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/GeneralFace.h"
#include "game/InfluencePalette.h"
#include "game/NewGameSetup.h"
#include "orvik_plume/CAnimationManager.h"
#include "platform/base/Clock.h"
#include "platform/settings/SettingsStore.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/WholeRedrawCheck.h"
#include "twitter/CProgramTwitterServices.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Where the run's clock stands when his walk begins: past any start-up (one is some hundred frames of 16 ms).
constexpr uint64_t kWalkClockStartMilliseconds = 60'000;
// The start-up's looks before the run gives up on the title's menu, when its looks are fewer: a loaded
// machine's start-up takes a few hundred frames, about five a look.
constexpr int kMostStartUpLooks = 2'000;

// The desktop's file chooser, answered without a desktop: the user cancels.
class CCancelledFileDialog : public platform::dialog::IFileDialog {
public:
    std::optional<std::string> ChooseFile(const std::string&, const platform::dialog::FileFilter&) override {
        return std::nullopt;
    }
};

// The content scan as the start-up frame sees it: busy until the main thread has run `heldFrames` frames, then
// as the program's own scan is. The frames are the run's count, set by its frame driver.
class CHeldContentScan : public IContentScan {
public:
    CHeldContentScan(IContentScan& scan, const std::atomic<uint64_t>& frames, uint64_t heldFrames)
        : m_scan(scan), m_frames(frames), m_heldFrames(heldFrames) {}
    bool HasRegistry() override { return m_scan.HasRegistry(); }
    void Wake() override { m_scan.Wake(); }
    bool IsIdle() override { return m_frames.load() >= m_heldFrames && m_scan.IsIdle(); }
    bool RunMainThreadWork() override { return m_scan.RunMainThreadWork(); }

private:
    IContentScan& m_scan;
    const std::atomic<uint64_t>& m_frames;
    const uint64_t m_heldFrames;
};

// The program's parts as kavrel's main puts them together, with silent sound, the headless desktop, a
// cancelled file chooser and new games seeded from the run's seed.
struct SRestlessProgram {
    explicit SRestlessProgram(const SRestlessOptions& options)
        : settings(std::make_shared<platform::SettingsStore>(
              platform::SettingsStore::DefaultFolder(COrvikApp::kCompanyKey, COrvikApp::kProductFolder))),
          heldScan(scan, mainFrames, static_cast<uint64_t>(std::max(options.startUpFrames, 0))),
          checked(campaign, game, options.checkEverySteps), twitter(screens, settings) {
        data.SetOptionBytes({&game.options.options, &game.options.messageWait, &game.options.horseSpeed});
        installation.Host().SetInfluencePalette([this](int32_t influence) { return InfluencePaletteIndex(game, influence); });
        installation.Host().SetGeneralFaces([this](int32_t general) { return GeneralFaceId(game, general); });
        services.data = &data;
        services.screen = &screens;
        services.dialogs = &dialogs;
        services.sound = &sound;
        services.twitter = &twitter;
        screens.SetTweetButtonQuery([this] { return twitter.IsTweetButtonShown(); });
        scenarios.SetSaveData(&data);
        scenarios.SetSaveSide(&side);
        shellScreens.SetTitleScenarios(&scenarios);
        services.shellScreens = &shellScreens;
        services.campaign = &checked;
        services.commands = &commandScreens;
        services.battle = &battleScreens;
        campaign.SetBattlePlayer(&battleScreens);
        commandScreens.SetSaveServices(&data, &sound);
        shellScreens.SetLoadGameDialog(&commandScreens);
        const uint32_t seed = options.seed;
        shellScreens.SetCampaignStart([this, seed] {
            const bool begun = campaign.BeginNewCampaign();
            SeedNewGame(game, seed);
            return begun;
        });
        campaign.InstallShowRules(screens);
        editor.SetFileDialog(&fileDialog);
        services.editor = &editor;
        screens.SetMapStateOwners(&mapOwners);
    }
    ~SRestlessProgram() {
        screens.SetMapStateOwners(nullptr);
        screens.SetTweetButtonQuery(nullptr);
        campaign.SetBattlePlayer(nullptr);
    }
    SRestlessProgram(const SRestlessProgram&) = delete;
    SRestlessProgram& operator=(const SRestlessProgram&) = delete;

    CRunningGame game{&GetRunningGameTables()};
    CRunningGameSaveSide side{game};
    CGameDataServices data{side};
    std::shared_ptr<platform::SettingsStore> settings;
    CProgramQuestionDialogs dialogs;
    sonel::CUnavailableGameSoundService sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, &SaveScreenshotToFolder};
    CProgramContentScan scan;
    std::atomic<uint64_t> mainFrames{0};  // the main thread's frames so far, as the frame driver counts them (he
                                          // looks by them; the held start-up waits on them)
    CHeldContentScan heldScan;
    program_user::WatchedShellScreens shellScreens{heldScan, screens, sound};
    CTitleScenarioChoice scenarios{game};
    commands::CProgramCampaign campaign{game, screens, sound};
    CCheckedCampaign checked;
    commands::CProgramCommandScreens commandScreens{game, screens};
    commands::CBattleScreens battleScreens{screens};
    CProgramEditorData editorData{data, nullptr};
    CProgramEditorViews editor{screens, editorData, &sound};
    CCancelledFileDialog fileDialog;
    CProgramTwitterServices twitter;
    CRunningGameMapOwners mapOwners{game, [] {
                                        const COrvikApp* app = GetApp();
                                        return app != nullptr && app->IsGameRunning();
                                    }};
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

// The days the running battles began, as read between two of the main thread's frames at each look. The
// battle screens keep the last battle after it ended, and an attack's set-up clears the winner of the battle
// record for the computer's battles too: a battle is on while its map shows and it is not decided.
struct SBattleDays {
    int begun = 0;
    int lastDay = 0;
    bool on = false;
    // True when a day began since the last read.
    bool Read(const CHexBattle* battle, bool mapShown) {
        if (battle == nullptr || !mapShown || battle->IsDecided()) {
            on = false;
            return false;
        }
        const int day = battle->day;
        const bool began = !on || day != lastDay;
        on = true;
        lastDay = day;
        begun += began ? 1 : 0;
        return began;
    }
};

}  // namespace

SRestlessResult RunRestless(const SRestlessOptions& options, std::FILE* log) {
    const std::string forABattle =
        options.looksForABattle > 0 ? " --looks-for-a-battle " + std::to_string(options.looksForABattle) : "";
    std::fprintf(log, "restless player: seed %u, %d looks (replay with --seed %u --frames %d%s%s%s)\n", options.seed,
                 options.looks, options.seed, options.looks, options.warFirst ? " --war-first" : "",
                 options.editorFirst ? " --editor-first" : "", forABattle.c_str());
    std::fflush(log);
    SRestlessResult result;
    SRestlessProgram program(options);
    CRestlessUser user(program.screens, options.seed, options.stallLooks, options.warFirst, options.editorFirst);
    // The battle days as the running battle counted them, read at each look: what the user's count of the
    // days he saw begin is checked against.
    SBattleDays days;
    const bool trace = std::getenv("KV_RESTLESS_TRACE") != nullptr;
    const bool traceFrames = std::getenv("KV_RESTLESS_TRACE_FRAMES") != nullptr;
    std::string failure;
    const auto fail = [&](const std::string& what) {
        if (failure.empty())
            failure = what;
    };
    // The run is driven frame by frame from the main thread, so that a seed replays on any machine: the
    // program's clock moves one frame's step with each of its frames and with its own sleeps (the render
    // thread's and the workers' sleeps leave it alone), the pane animations step with the main thread's
    // frames instead of the render thread's, and the user looks and feeds his input between two frames.
    // It starts at a fixed reading, and the calendar at a fixed date read in one time zone: what goes by the
    // counter's own value (the map's flares) and the dates of his screenshots, saves and scenarios are the
    // same in a replay in another process, on another machine.
    platform::testing::ScopedTestClock clock(platform::testing::ScopedTestClock::Sleepers::MakingThread,
                                             platform::testing::ScopedTestClock::Start::Fixed);
    setenv("TZ", "UTC0", 1);
    tzset();
    program.screens.SetFrameStep(CScreenManager::EFrameStep::PaneAnimations, nullptr);
    program.screens.RenderFrameGate().Close();
    // Once told to leave, a program that does not end within leaveSeconds is a failure that cannot be unwound
    // (its main thread is stuck), so the process ends there with what was seen.
    std::mutex watch;
    std::condition_variable watchWake;
    bool ended = false;
    std::optional<std::chrono::steady_clock::time_point> leaveBy;
    std::string leaveReport;
    std::thread watchdog([&] {
        std::unique_lock held(watch);
        for (;;) {
            if (ended)
                return;
            if (!leaveBy) {
                watchWake.wait(held);
                continue;
            }
            if (watchWake.wait_until(held, *leaveBy, [&] { return ended; }))
                return;
            std::fprintf(log, "%s", leaveReport.c_str());
            std::fflush(log);
            std::_Exit(3);
        }
    });
    bool leaving = false;
    // Read as he looks: the running battle's days are counted at the same looks as he counts them.
    user.SetMainFrames([&]() -> std::optional<uint64_t> {
        // The editor's battlefield previews and the information command's map show the battle map too.
        const bool mapShown =
            (program.screens.IsLayoutVisible(LAYOUT_BTLMAP) || program.screens.IsLayoutVisible(LAYOUT_BTLMAP_RAIN)) &&
            !program.screens.IsLayoutVisible(LAYOUT_EDIT_BG) && !program.screens.IsLayoutVisible(LAYOUT_INFO_MAP);
        if (days.Read(program.battleScreens.Battle(), mapShown) && trace)
            std::fprintf(stderr, "the running battle's day %d\n", days.lastDay);
        return program.mainFrames.load();
    });
    bool walkClockSet = false;
    // The program's memory once the first month of a game has passed and when he leaves, for whoever reads the
    // log: what grows in between and does not go with the screens he left grows without bound.
    const auto printHeap = [&](const char* what) {
        plume::CDX9GraphicsDevice* device = program.screens.GetGraphicsDevice();
        const SProgramHeap heap = MeasureProgramHeap(device != nullptr ? device->GetAllocator() : nullptr);
        std::fprintf(log, "%s\n", FormatProgramHeap(what, heap).c_str());
        std::fflush(log);
        return heap;
    };
    std::optional<int> firstMonth;
    std::optional<SProgramHeap> firstMonthHeap;
    bool firstMonthPrinted = false;
    // The frame checks: what showed (the slots, and the month of a running game) at the last change, and the
    // main frames it has held still since; checked once after each change.
    test_support::CWholeRedrawCheck frameCheck(program.screens);
    std::string checkShown;
    int checkStill = 0;
    bool checkDue = false;
    constexpr int kCheckStillFrames = 20;
    program.services.frameDriver = [&](uint64_t mainFrame) {
        program.mainFrames.store(mainFrame);
        if (!firstMonthPrinted && program.game.running) {
            const int month = program.game.calendar.year * 12 + program.game.calendar.month;
            if (!firstMonth)
                firstMonth = month;
            else if (month != *firstMonth) {
                firstMonthPrinted = true;
                firstMonthHeap = printHeap("heap after the first month");
            }
        }
        clock.Advance(CFramePacer::kFrameMilliseconds);
        // The start-up's frames are as many as its loading took on this machine, and the clock moved with
        // them: once the title's menu shows (where his walk begins) the clock goes on to the same reading in
        // every run, so that what goes by it from there (the map's flares, the fades) reads alike.
        if (!walkClockSet && program_user::Shown(program.screens, LAYOUT_TITLE_MENU)) {
            walkClockSet = true;
            const uint64_t elapsed = clock.Elapsed();
            const uint64_t walkStart = kWalkClockStartMilliseconds * 1'000'000;
            if (elapsed < walkStart)
                clock.AdvanceNanoseconds(walkStart - elapsed);
            else
                std::fprintf(log, "restless player: the start-up took %llu ms of the run's clock, past the walk's "
                                  "start at %llu ms; a replay may part\n",
                             static_cast<unsigned long long>(elapsed / 1'000'000),
                             static_cast<unsigned long long>(kWalkClockStartMilliseconds));
        }
        orvik_plume::CAnimationManager::GetInstance().Update();
        // The render thread draws one frame of what the last frame left at the new time (its fades step by the
        // clock) with the input the program was handed, before he looks, and none while the main thread
        // runs: its steps go with the main thread's frames however long the machine takes for them.
        program.screens.RunRenderFrames(1);
        // Each frame as the run drove it: where two runs that should agree part, frame by frame.
        if (traceFrames) {
            std::string slots;
            const CShownPanes& shown = program_user::ShownPanes(program.screens);
            for (int32_t slot = 0; slot < LAYOUT_ROOT_LAYOUT; ++slot)
                if (shown.IsShown(slot))
                    slots += " " + std::to_string(slot);
            std::fprintf(stderr, "F %llu presented %llu clock %llu tick %u:%s\n",
                         static_cast<unsigned long long>(mainFrame),
                         static_cast<unsigned long long>(program.screens.GetPresentedFrames()),
                         static_cast<unsigned long long>(clock.Elapsed()), platform::GetTickCount(), slots.c_str());
        }
        const uint32_t id = program.shellScreens.windowId.load();
        if (options.checkFrames && id != 0 && user.Walking() && !leaving) {
            const std::string shown =
                user.ShownSlots() + (program.game.running ? " month " + std::to_string(program.game.calendar.month) : "");
            if (shown != checkShown) {
                checkShown = shown;
                checkStill = 0;
                checkDue = true;
            } else if (checkDue && ++checkStill >= kCheckStillFrames) {
                checkDue = false;
                const std::string name = "restless-" + std::to_string(options.seed) + "-frame-" + std::to_string(mainFrame);
                if (const std::string difference = frameCheck.Check(name); !difference.empty())
                    fail("the presented frame is not what a whole redraw shows: " + difference + "; slots shown: " + shown);
            }
        }
        // A frame's input goes in first; he watches the screen every frame, and looks once his hand is free.
        if (id != 0)
            user.FeedInput();
        if (id != 0) {
            if (user.Look(id, leaving)) {
                if (options.lookMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(options.lookMs));
                if (user.Stalled())
                    fail("the screen stayed the same through " + std::to_string(options.stallLooks) +
                         " looks of input (Escape, right clicks and the Cancel-like buttons among them); slots shown: " +
                         user.ShownSlots());
                const std::string refusal = program.checked.Refusal();
                if (!refusal.empty())
                    fail("the running game's records: " + refusal);
                // The walk's looks, not the start-up's (as many as its loading took): two runs of one seed
                // leave at the same point of it, and the start-up's looks take none of the walk's. A start-up
                // that never shows the title's menu ends too.
                const int mostLooks = std::max(options.looks, options.looksForABattle);
                const bool lookedEnough =
                    user.WalkLooks() >= options.looks &&
                    (user.BattlesEntered() > 0 || user.WalkLooks() >= options.looksForABattle);
                const int mostStartUpLooks = std::max(2 * mostLooks, kMostStartUpLooks);
                if (!user.Walking() && user.Looks() >= mostStartUpLooks)
                    fail("the title's menu did not show in " + std::to_string(mostStartUpLooks) +
                         " looks of the start-up; slots shown: " + user.ShownSlots());
                if (!leaving && (lookedEnough || !failure.empty())) {
                    leaving = true;
                    const SProgramHeap end = printHeap("heap at the end");
                    // Past the first month the screens he opens are ones a game shows: what they hold is given
                    // back or kept within bounds, so the memory grows little more.
                    if (options.mostGrowthMb > 0 && firstMonthHeap) {
                        const std::string growth = HeapGrowthPast(*firstMonthHeap, end, options.mostGrowthMb);
                        if (!growth.empty()) {
                            // Printed at once too: a failure met before it is the one the run reports.
                            std::fprintf(log, "restless player: after the first month %s\n", growth.c_str());
                            fail("after the first month " + growth);
                        }
                    }
                    std::lock_guard held(watch);
                    leaveBy = std::chrono::steady_clock::now() + std::chrono::seconds(options.leaveSeconds);
                    leaveReport = "restless player, seed " + std::to_string(options.seed) +
                                  ": the program did not end within " + std::to_string(options.leaveSeconds) +
                                  " s of being closed; slots shown: " + user.ShownSlots() + "\n" +
                                  (failure.empty() ? "" : "before that: " + failure) + "\n";
                    watchWake.notify_all();
                }
                if (leaving) {
                    // What he did last, for the report should the program not end.
                    std::lock_guard held(watch);
                    const size_t cut = leaveReport.find("last actions:\n");
                    leaveReport = leaveReport.substr(0, cut) + "last actions:\n" + user.RecentActions();
                }
            }
        }
    };
    result.exitCode = RunProgram(program.services, program.headless.platform, program.settings);
    {
        std::lock_guard held(watch);
        ended = true;
        watchWake.notify_all();
    }
    watchdog.join();
    const auto failed = [&] { return !failure.empty(); };
    result.looks = user.Looks();
    result.actions = user.Actions();
    result.walkDigest = user.WalkDigest();
    result.renderFramesForced = program.screens.RenderFrameGate().FramesForcedThrough();
    result.frameChecks = frameCheck.Checks();
    result.frameCheckMs = std::chrono::duration_cast<std::chrono::milliseconds>(frameCheck.Spent()).count();
    result.slotsSeen = user.SlotsSeen();
    result.gamesStarted = user.GamesStarted();
    result.editorVisits = user.EditorVisits();
    result.battlesEntered = user.BattlesEntered();
    result.battleLooks = user.BattleLooks();
    result.battleTurns = user.BattleTurns();
    result.battleDaysPlayed = days.begun;
    result.recordChecks = program.checked.Checks();
    // The records as the program left them pass too.
    if (!failed()) {
        const std::string refusal = program.checked.CheckAsLeft();
        if (!refusal.empty())
            fail("the running game's records at the end: " + refusal);
    }
    if (!failed() && result.exitCode != 0)
        fail("the program ended with " + std::to_string(result.exitCode));
    result.endedEarly = !leaving;
    result.passed = !failed();
    if (!result.passed) {
        result.failure = failure + "\nlast actions:\n" + user.RecentActions();
        std::fprintf(log, "restless player, seed %u: %s", options.seed, result.failure.c_str());
    }
    // What the run reached, for whoever reads its log: each slot by number and name, with its looks.
    std::string seen;
    for (const auto& [slot, looks] : result.slotsSeen) {
        const char* name = GetLayoutSlotName(slot);
        seen += " " + std::to_string(slot) + ":" + (name != nullptr ? name : "?") + "(" + std::to_string(looks) + ")";
    }
    std::fprintf(log,
                 "restless player, seed %u: %d looks%s, %d record checks, exit code %d; %d games, %d editor visits, "
                 "%d battles (%d looks on a battle map, %d battle days seen, %d begun in the running battles); "
                 "%llu frames drawn unasked; %d frames checked against a whole redraw in %lld ms; walk digest %016llx; "
                 "%zu slots seen:%s\n",
                 options.seed, result.looks, result.endedEarly ? " (the user quit before his last look)" : "",
                 result.recordChecks, result.exitCode, result.gamesStarted, result.editorVisits,
                 result.battlesEntered, result.battleLooks, result.battleTurns, result.battleDaysPlayed,
                 static_cast<unsigned long long>(result.renderFramesForced), result.frameChecks,
                 static_cast<long long>(result.frameCheckMs),
                 static_cast<unsigned long long>(result.walkDigest), result.slotsSeen.size(), seen.c_str());
    std::fflush(log);
    return result;
}
