/*
 * Runs the program's start-up and shutdown against recording fakes, then checks the order of their
 * calls, the warnings raised and what is still alive afterwards. A test first sets what the fakes
 * answer, then either calls Start on the fixture or hands the same services to RunProgram where
 * the start has to be refused. The fakes' calls land in one log of "service.Step" strings, so the
 * order between different services can be compared by position. Start only queues the first
 * screen; DrainStartup has to run before a test looks at the current view.
 */
#include "app/program/ProgramMain.h"
#include "engine/system/CDX9System.h"
#include "platform/window/SingleInstanceLock.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using test_support::ShellFixture;

// Compares the whole log at once, so a step that is missing, repeated, added or moved fails the
// test. A new shutdown step therefore needs its own entry here, at the place where it runs.
TEST(ProgramStartup, ShutdownStopsEveryUserBeforeWhatItUsesGoes) {
    ShellFixture shell;
    shell.Start();
    ASSERT_TRUE(shell.started);
    // Drops the start-up entries, which would otherwise stand in front of the shutdown steps and
    // break the exact comparison.
    shell.log.clear();
    // The application's own steps go into the same log as the services' calls, under the prefix
    // "app.", so the list shows how the two interleave.
    shell.app->SetShutdownTrace([&shell](const char* step) { shell.log.push_back(std::string("app.") + step); });
    EXPECT_EQ(shell.app->ExitInstance(), 0);
    // The render thread stops first, while the screens themselves go only after the frame's
    // resources have been released. The file jobs end before the archive is shut down, and the
    // engine system is released last.
    const test_support::CallLog expected = {
        "screen.StopRenderThread",
        "twitter.CloseOverlay",
        "campaign.FreeStateWorkBlock",
        "app.WriteSettings",
        "sound.ShutdownSound",
        "data.StopContentScan",
        "data.DestroyFileJobManager",
        "data.ShutdownResourceArchive",
        "data.DestroySaveLoadWorker",
        "app.ReleaseDataAllocator",
        "dialogs.DestroyTutorialDialog",
        "twitter.DestroyTwitterSession",
        "twitter.DestroyTweetButtonManager",
        "app.FreeMessageTable",
        "data.DestroyGameDataStores",
        "dialogs.ShutdownAnimations",
        "shell.ResetHorse",
        "app.ReleaseFrameResources",
        "screen.Shutdown",
        "app.ReleaseMemoryRegions",
        "app.FreeAppStrings",
        "app.ReleaseEngineSystem",
    };
    EXPECT_EQ(shell.log, expected);
    EXPECT_EQ(plume::CDX9System::GetInstance(), nullptr);
}

// Checks relative order only: each listed step must stand later in the log than the one before it,
// and other entries may lie between them.
TEST(ProgramStartup, StartsInOrderAndQueuesTheStartupScreen) {
    ShellFixture shell;
    COrvikApp& app = shell.Start();
    ASSERT_TRUE(shell.started);
    // The face catalogue is read from the archive before the content scan adds to it.
    const std::vector<std::string> order = {"screen.StartGraphics", "data.CreateSaveLoadWorker", "data.StartResourceArchive",
                                            "data.LoadFaceCatalog",     "data.InitFileJobManager",  "data.StartContentScan",
                                            "sound.InitSound",          "data.FileJob 5/0",         "data.FileJob 5/1",
                                            "data.FileJob 5/2",         "screen.LoadStartupLayouts", "twitter.CreateOverlay"};
    // Starting at -1 lets the first step stand at position 0 of the log.
    ptrdiff_t previous = -1;
    for (const std::string& step : order) {
        const ptrdiff_t at = shell.IndexOf(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    // The start-up screen is still a waiting command here. It becomes the current view only when
    // DrainStartup has run it below.
    EXPECT_EQ(app.QueuedCommandCount(), 1u);
    EXPECT_EQ(app.GetProductPath(), "Kavrel Vornet\\1.0");
    EXPECT_NE(app.GetFrame(), nullptr);
    EXPECT_TRUE(shell.screen.startupRecord.windowed);
    EXPECT_EQ(shell.screen.startupRecord.backBufferFormat, 1u);
    shell.DrainStartup();
    EXPECT_EQ(shell.Frame().GetCurrentType(), VIEW_STARTUP);
}

// A desktop of exactly 1280x720 gives full screen, a larger one gives a window, and one pixel too
// few in either direction refuses the start. So 1281x720 runs in a window, while 1279x720 and
// 1280x719 do not start.
TEST(ProgramStartup, DesktopSizeChoosesFullScreenWindowOrRefusal) {
    struct Case {
        int32_t width, height;
        bool starts, fullScreen;
    };
    const Case cases[] = {
        {1280, 720, true, true}, {1281, 720, true, false}, {1920, 1080, true, false},
        {1279, 720, false, false}, {1280, 719, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ShellFixture shell;
        // The size has to be set before Start, because start-up chooses the mode from it.
        shell.desktopWidth = c.width;
        shell.desktopHeight = c.height;
        shell.Start();
        EXPECT_EQ(shell.started, c.starts);
        if (c.starts) {
            EXPECT_EQ(shell.app->IsFullScreenDesktop(), c.fullScreen);
            EXPECT_EQ(shell.screen.startupRecord.windowed, !c.fullScreen);
            // The back buffer format follows the mode: 33 for full screen, 1 for a window.
            EXPECT_EQ(shell.screen.startupRecord.backBufferFormat, c.fullScreen ? 33u : 1u);
            EXPECT_TRUE(shell.warnings.empty());
        } else {
            // The warning of message line 1664, before the message file is there.
            ASSERT_EQ(shell.warnings.size(), 1u);
            EXPECT_EQ(shell.warnings[0], "画面の解像度が1280×720より小さいため、正しく表示されない場合があります。");
            EXPECT_EQ(shell.Count("screen.StartGraphics"), 0u);
        }
    }
}

// Runs the program a second time in the same process while the first copy is still up. The second
// run returns -1 without a warning and leaves only a request behind, which the first copy counts
// once it pumps a frame.
TEST(ProgramStartup, SecondInstanceRaisesTheFirstAndEndsWithoutAWord) {
    ShellFixture shell;
    COrvikApp& first = shell.Start();
    ASSERT_TRUE(shell.started);
    shell.DrainStartup();
    // From here on the log holds only what the second run does, so the zero counts below speak for
    // that run alone.
    shell.log.clear();
    EXPECT_EQ(RunProgram(shell.services, shell.platform, shell.settings), -1);
    EXPECT_TRUE(shell.warnings.empty());
    EXPECT_EQ(shell.Count("screen.StartGraphics"), 0u);
    EXPECT_EQ(shell.Count("screen.Shutdown"), 0u);  // the running copy's screens are not the second's to stop
    EXPECT_EQ(first.RaiseRequestsServed(), 0u);
    first.PumpFrame();  // the first copy serves the request in its next frame
    EXPECT_EQ(first.RaiseRequestsServed(), 1u);
}

// Without a runtime folder the lock goes in the settings folder, which a first run must make; a lock that
// cannot be made at all is said, not taken for another copy running.
TEST(ProgramStartup, TheLockFolderIsMadeOnAFirstRunAndAnUnmakeableLockIsSaid) {
    {
        ShellFixture shell;
        test_support::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", "");
        // The folder must be missing beforehand, or finding it afterwards would not prove that
        // start-up made it.
        ASSERT_FALSE(std::filesystem::exists(shell.settings->Folder()));
        shell.Start();
        EXPECT_TRUE(shell.started);
        EXPECT_TRUE(shell.warnings.empty());
        EXPECT_TRUE(std::filesystem::is_directory(shell.settings->Folder()));
    }
    {
        ShellFixture shell;
        test_support::TempFolder temp;
        // An ordinary file stands where the runtime folder should be, so no lock file can be
        // created beneath it.
        const std::filesystem::path plainFile = temp.Path() / "plain-file";
        std::ofstream(plainFile) << "x";
        test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", plainFile.string());
        // The result is -1, the same as for a second copy. Only the warning tells the two cases
        // apart, which is why its text is checked.
        EXPECT_EQ(RunProgram(shell.services, shell.platform, shell.settings), -1);
        ASSERT_EQ(shell.warnings.size(), 1u);
        EXPECT_NE(shell.warnings[0].find("lock file"), std::string::npos) << shell.warnings[0];
        EXPECT_EQ(shell.Count("screen.StartGraphics"), 0u);
    }
}

TEST(ProgramStartup, FailedStepEndsWithAMessageAndLeavesNothingRunning) {
    ShellFixture shell;
    // The archive is opened after graphics and the save/load worker have started but before the
    // file job manager is set up. The failure therefore has to undo the first two and must never
    // reach the third.
    shell.data.archiveOpens = false;
    EXPECT_EQ(RunProgram(shell.services, shell.platform, shell.settings), -1);
    ASSERT_EQ(shell.warnings.size(), 1u);
    EXPECT_NE(shell.warnings[0].find("LINKDATA"), std::string::npos);
    // What had started is stopped again, and nothing later in start-up ran.
    for (const char* stopped : {"screen.StopRenderThread", "screen.Shutdown", "data.DestroySaveLoadWorker",
                                "campaign.FreeStateWorkBlock"})
        EXPECT_EQ(shell.Count(stopped), 1u) << stopped;
    EXPECT_EQ(shell.Count("data.InitFileJobManager"), 0u);
    EXPECT_EQ(plume::CDX9System::GetInstance(), nullptr);
    // Taking the lock under the program's own name succeeds only if the failed run has let go of
    // it.
    EXPECT_NE(platform::window::SingleInstanceLock::Acquire(COrvikApp::kInstanceName, "/nonexistent"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(shell.settings->FilePath()));  // a failed start writes no settings
}

// A damaged face catalogue costs the faces it names, not the game: start-up says so once and goes on.
TEST(ProgramStartup, ADamagedFaceCatalogueIsSaidAndStartupGoesOn) {
    ShellFixture shell;
    shell.data.catalogueLoads = false;
    shell.Start();
    EXPECT_TRUE(shell.started);
    ASSERT_EQ(shell.warnings.size(), 1u);
    EXPECT_NE(shell.warnings[0].find("face catalogue"), std::string::npos) << shell.warnings[0];
    // These steps all come after the catalogue is read, so one call of each shows that start-up
    // carried on past the warning and did not begin again.
    for (const char* later : {"data.StartContentScan", "sound.InitSound", "data.FileJob 5/1", "screen.LoadStartupLayouts"})
        EXPECT_EQ(shell.Count(later), 1u) << later;
}

// Failed and NotAvailable are different answers: the first ends start-up with one warning, the
// second lets the program run without screens. Graphics and layouts are failed in separate rows,
// so each is shown to end the start by itself.
TEST(ProgramStartup, FailedGraphicsOrLayoutsEndStartupButMissingOnesDoNot) {
    using EStart = IScreenManager::EStart;
    struct Case {
        EStart graphics, layouts;
        bool starts;
    };
    const Case cases[] = {
        {EStart::Failed, EStart::Started, false},
        {EStart::Started, EStart::Failed, false},
        {EStart::NotAvailable, EStart::NotAvailable, true},
    };
    for (const Case& c : cases) {
        ShellFixture shell;
        shell.screen.startResult = c.graphics;
        shell.screen.layoutResult = c.layouts;
        if (c.starts) {
            shell.Start();
            EXPECT_TRUE(shell.started);
            EXPECT_EQ(shell.Count("data.LoadDefaultBattleFields"), 0u);
        } else {
            EXPECT_EQ(RunProgram(shell.services, shell.platform, shell.settings), -1);
            EXPECT_EQ(shell.warnings.size(), 1u);
            // The screens are shut down even when starting the graphics was the very step that
            // failed.
            EXPECT_GE(shell.Count("screen.Shutdown"), 1u);
        }
    }
}

TEST(ProgramStartup, OldDataIsOfferedOnlyWhenItCanBeRead) {
    {
        ShellFixture shell;  // the registered generals cannot be read, nor the old data: no question
        // The key holds the two numbers seen in the log, so {5, 1} makes "data.FileJob 5/1" fail.
        // That failure leads to the attempt at 5/5, and only a successful 5/5 brings up the
        // question.
        shell.data.jobResults[{5, 1}] = false;
        shell.data.jobResults[{5, 5}] = false;
        shell.Start();
        EXPECT_EQ(shell.Count("data.FileJob 5/5"), 1u);
        EXPECT_TRUE(shell.dialogs.questions.empty());
        EXPECT_FALSE(shell.app->IsOldDataFlagSet());
    }
    ShellFixture shell;  // old data is there: Yes writes both kinds and the faces in use, each as its block
    shell.data.jobResults[{5, 1}] = false;
    // Starts with 1000 blocks of zeros, none of them in use; the lines below then mark single
    // blocks.
    shell.data.faces.assign(1000, std::vector<uint8_t>(16, 0));
    // Blocks are in use by their in-use flag (byte 2) alone: block 3 carries face number 0, block 5 a face
    // number but no flag.
    shell.data.faces[3][2] = 1;
    // Block 5 has a face number but no flag and must be skipped. Block 999 is the last one, so
    // storing it shows that the search reaches the end of the list.
    shell.data.faces[5][0] = 1;
    shell.data.faces[999][0] = 1;
    shell.data.faces[999][2] = 1;
    shell.Start();
    ASSERT_EQ(shell.dialogs.questions.size(), 1u);
    EXPECT_EQ(shell.Count("dialogs.AskYesNoSafe 28"), 1u);
    const std::vector<std::string> writes = {"data.FileJob 4/5", "data.FileJob 4/1", "data.StoreUserFace 3",
                                             "data.StoreUserFace 999"};
    // Beginning at the question's position proves that nothing listed is written before the player
    // has answered.
    ptrdiff_t previous = shell.IndexOf("dialogs.AskYesNoSafe 28");
    for (const std::string& step : writes) {
        EXPECT_GT(shell.IndexOf(step), previous) << step;
        previous = shell.IndexOf(step);
    }
    // The order check above would not notice an extra store, for example of block 5. Counting the
    // entries does: only blocks 3 and 999 may appear.
    EXPECT_EQ(std::count_if(shell.log.begin(), shell.log.end(),
                            [](const std::string& e) { return e.rfind("data.StoreUserFace", 0) == 0; }),
              2);
}

}  // namespace
