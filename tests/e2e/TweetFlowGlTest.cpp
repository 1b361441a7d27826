// The whole program, in-process and headless, with sharing as kavrel puts it together, over a stand-in for
// the service on the loopback: a new game on the demo scenario, Print Screen in the command view, then the
// overlay's tweet button, the newest picture chosen in the picture list, decide, and the posted notice; the
// server saw a signed upload of the picture's very bytes and the status with its media id.
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/CProgramShellScreens.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "util/MessageTable.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/ScreenshotFiles.h"
#include "data/UserDocuments.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/window/Window.h"
#include "sound/IGameSoundService.h"
#include "support/HeadlessProgramPlatform.h"
#include "e2e/ProgramUser.h"
#include "support/TempFolder.h"
#include "twitter/CProgramTwitterServices.h"
#include "twitter/CTweetPostingFlow.h"
#include "twitter/TwitterTexts.h"
#include "twitter/LoopbackTwitterServer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::PushKey;
using program_user::Shown;
using program_user::StepNewGame;


std::vector<std::filesystem::path> Screenshots() {
    std::vector<std::filesystem::path> out;
    std::error_code error;
    for (std::filesystem::directory_iterator it(GetScreenshotFolderPath(), error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".jpg")
            out.push_back(it->path());
    return out;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TweetProgram {
    explicit TweetProgram(twitter_test::LoopbackTwitterServer& server, const std::filesystem::path& tokenFolder)
        : twitter(screens, [&server, tokenFolder] {
              STwitterSettings settings;
              settings.endpoints.restHost = server.Host();
              settings.endpoints.uploadHost = server.Host();
              settings.endpoints.plainHttp = true;
              settings.consumerKey = server.consumerKey;
              settings.consumerSecret = server.consumerSecret;
              return std::make_unique<CTwitterSession>(settings, std::make_unique<CFileTokenStore>(tokenFolder));
          }) {
        shellScreens.SetTitleScenarios(&scenarios);
        shellScreens.SetCampaignStart([this] { return campaign.BeginNewCampaign(); });
        services.data = &data;
        services.screen = &screens;
        services.sound = &sound;
        services.dialogs = &dialogs;
        services.shellScreens = &shellScreens;
        services.campaign = &campaign;
        services.commands = &commandScreens;
        services.twitter = &twitter;
        campaign.InstallShowRules(screens);
        screens.SetTweetButtonQuery([this] { return twitter.IsTweetButtonShown(); });
        installation.Host().SetTweetButtonSwitch([this](bool show) { twitter.SuspendTweetButton(!show); });
    }
    ~TweetProgram() {
        installation.Host().SetTweetButtonSwitch(nullptr);
        screens.SetTweetButtonQuery(nullptr);
    }

    CGameDataServices data;
    CProgramQuestionDialogs dialogs;
    sonel::CUnavailableGameSoundService sound;
    CScreenManager screens{
        [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); }};
    CScreenHostInstallation installation{screens, &sound, &data, &SaveScreenshotToFolder};
    CProgramContentScan scan;
    program_user::WatchedShellScreens shellScreens{scan, screens, sound};
    CRunningGame game;
    CTitleScenarioChoice scenarios{game};
    commands::CProgramCampaign campaign{game, screens, sound};
    commands::CProgramCommandScreens commandScreens{game, screens};
    CProgramTwitterServices twitter;
    CShellServices services;
    test_support::HeadlessProgramPlatform headless;
};

TEST(TweetFlow, PrintScreenInTheCommandViewThenTheOverlaysTweetPostsTheNewestPictureSigned) {
    test_support::ScopedUserHome home;
    twitter_test::LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    const std::filesystem::path tokenFolder = home.Path() / "token";
    ASSERT_TRUE(CFileTokenStore(tokenFolder).Save("acctok", "accsecret"));
    TweetProgram program(server, tokenFolder);
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { TITLE, SHOT, TWEET, STATUS, LIST, POSTING, CLOSE };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    std::string notice;
    std::string postedName;
    std::string postedNotice;
    std::vector<std::filesystem::path> shots;
    // With KV_E2E_TRACE set: each change of the stage or of the slots shown, with the time since the start.
    const bool tracing = std::getenv("KV_E2E_TRACE") != nullptr;
    const auto started = std::chrono::steady_clock::now();
    std::string traced;
    const auto trace = [&](const std::string& what) {
        if (!tracing || what == traced)
            return;
        traced = what;
        std::fprintf(stderr, "[%7.2f s] %s\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), what.c_str());
    };
    std::thread user([&] {
        using std::chrono::milliseconds;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        // Every click that opens or closes something waits until the last one has shown: on a loaded machine
        // a click repeated before the first showed lands on whatever the first opened.
        program_user::SScreenPacer clicks{
            .settle = milliseconds(300), .fallback = milliseconds(5000), .learns = true};
        // The picture's row ticks and unticks: clicked again before the first click showed, it is chosen and
        // unchosen for ever.
        program_user::SToggleClicks rowTicks;
        program_user::SClickPacer printAgain;
        bool pictureFlashed = false;
        uintmax_t pictureSize = 0;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            const std::string look = "stage " + std::to_string(stage.load());
            if (program_user::StepOpening(screens, program.shellScreens, look, id))
                continue;
            trace(look + ":" + program_user::ShownSlots(screens) +
                  (stage.load() == LIST ? " mark " + PaneText(screens, LAYOUT_TWITTER_LIST, "CGNLIST_ROW_CKMRK_0000")
                                        : std::string()));
            int32_t x = 0;
            int32_t y = 0;
            switch (stage.load()) {
            case TITLE:
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    PushClick(id, 8, 8);
                } else if (Shown(screens, LAYOUT_MAINCOMMAND_NEW) && game.commandPhase) {
                    stage.store(SHOT);
                } else if (StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    PushClick(id, 8, 8);
                }
                break;
            case SHOT: {
                // Print Screen once; again only should neither the screen's flash nor a picture have come of
                // it for long (a second press while the first picture is written makes a second picture).
                pictureFlashed = pictureFlashed || Shown(screens, LAYOUT_FADE_SCREENSHOT);
                const std::vector<std::filesystem::path> found = Screenshots();
                std::error_code error;
                const uintmax_t size = found.empty() ? 0 : std::filesystem::file_size(found[0], error);
                if (found.size() == 1 && !error && size > 0 && size == pictureSize) {
                    // The picture is there and has stopped growing. The program's documents folder is known
                    // only while it runs.
                    shots = found;
                    stage.store(TWEET);
                } else if (found.empty() && !pictureFlashed && printAgain.Ready(milliseconds(8000))) {
                    PushKey(id, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 120);
                }
                pictureSize = error ? 0 : size;
                break;
            }
            case TWEET:
                if (Shown(screens, LAYOUT_TWITTER_POST)) {
                    stage.store(STATUS);
                } else if (PaneCentre(screens, LAYOUT_TWITTER_BUTTON, "BTN_OPEN", &x, &y) && clicks.Ready(screens)) {
                    // The overlay's bar unfolds while the pointer rests on its tab; the pointer then moves
                    // along the bar to the tweet button.
                    SDL_Event motion{};
                    motion.type = SDL_MOUSEMOTION;
                    motion.motion.windowID = id;
                    motion.motion.x = x;
                    motion.motion.y = y;
                    SDL_PushEvent(&motion);
                    program_user::WaitOutsideLook(std::chrono::milliseconds(300));
                    if (PaneCentre(screens, LAYOUT_TWITTER_BUTTON, "BTN_TWEET", &x, &y))
                        PushClick(id, x, y);
                }
                break;
            case STATUS:
                if (Shown(screens, LAYOUT_TWITTER_LIST)) {
                    stage.store(LIST);
                } else if (PaneCentre(screens, LAYOUT_TWITTER_POST, "BTN_PICT", &x, &y) && clicks.Ready(screens)) {
                    PushClick(id, x, y);
                }
                break;
            case LIST: {
                // The newest picture (the only one) is the first row: choose it, then decide once no tick
                // can still land.
                if (!Shown(screens, LAYOUT_TWITTER_LIST)) {
                    stage.store(POSTING);
                    break;
                }
                // The first row's numbered mark reads "1" once it is chosen.
                const std::string mark = PaneText(screens, LAYOUT_TWITTER_LIST, "CGNLIST_ROW_CKMRK_0000");
                rowTicks.Watch(mark);
                if (mark != GetMessageText(2512)) {
                    postedName = PaneText(screens, LAYOUT_TWITTER_LIST, "CGNLIST_ROW_ITEM_TXT_000_000");
                    if (rowTicks.MayClick() &&
                        PaneCentre(screens, LAYOUT_TWITTER_LIST, "CGNLIST_ROW_PLATE_0000", &x, &y)) {
                        PushClick(id, x, y);
                        rowTicks.Clicked();
                    }
                } else if (rowTicks.Settled() && PaneCentre(screens, LAYOUT_TWITTER_LIST, "BTN_DECIDE", &x, &y) &&
                           clicks.Ready(screens)) {
                    PushClick(id, x, y);
                }
                break;
            }
            case POSTING:
                if (Shown(screens, LAYOUT_TWITTER_NOTIFY_MSG_LINE)) {
                    // The notice that the post waits comes first and goes by itself; the notice read is the
                    // one that says how the post went.
                    notice = PaneText(screens, LAYOUT_TWITTER_NOTIFY_MSG_LINE, "TEXT_COMMON");
                    if (!notice.empty() && notice != GetTwitterText(TWITTER_TEXT_BUSY)) {
                        postedNotice = GetMessageText(CTweetPostingFlow::kMsgPosted);
                        stage.store(CLOSE);
                        // The window's close box: the close question follows.
                        SDL_Event event{};
                        event.type = SDL_WINDOWEVENT;
                        event.window.event = SDL_WINDOWEVENT_CLOSE;
                        event.window.windowID = id;
                        SDL_PushEvent(&event);
                    }
                } else if (PaneCentre(screens, LAYOUT_TWITTER_POST, "BTN_DECIDE", &x, &y) &&
                           !program_user::ClicksQueued() && clicks.Ready(screens)) {
                    // Once: a second click still queued when the post is done would land on the posted
                    // notice and close it before it was read (it closes by itself after the message wait).
                    PushClick(id, x, y);
                }
                break;
            case CLOSE:
                if ((Shown(screens, CCommonYesNoAppDialog::kAppSlot) ||
                     Shown(screens, CCommonYesNoSafeDialog::kSlot)) &&
                    clicks.Ready(screens))
                    program_user::ClickYes(screens, id);
                break;
            default: break;
            }
        }
    });
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), CLOSE) << "the play got as far as stage " << stage.load();
    ASSERT_EQ(shots.size(), 1u);
    const auto uploads = server.Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads[0] == ReadAll(shots[0])) << "the upload is the picture's bytes";
    EXPECT_EQ(server.BadSignatures(), 0);
    const auto form = server.LastStatusForm();
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[1], std::make_pair(std::string("media_ids"), std::string("710511363345354000")));
    EXPECT_FALSE(form[0].second.empty());
    EXPECT_FALSE(notice.empty());
    EXPECT_EQ(notice, postedNotice) << "the posted notice";
    EXPECT_TRUE(postedName.starts_with(shots[0].filename().string().substr(0, 22))) << postedName;
}

}  // namespace
