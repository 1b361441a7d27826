// The tweet button against hosts that misbehave, as a user meets them on the program's screens: a host that
// takes the connection and never answers leaves the window drawing frames under a notice that a request is
// under way, and a click on it leaves the request at once; a host that refuses the connection is reported
// as not reachable (not as a refused PIN), whether or not a token pair is stored; and the notice that sharing
// is not set up comes at every press of the tweet button, not only the first.
#include "app/screen/CRenderFrameGate.h"
#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/CScreenInput.h"
#include "app/screen/LayoutSlots.h"
#include "editor/EditorScreenFixture.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CImeInput.h"
#include "orvik_plume/CUserException.h"
#include "support/TempFolder.h"
#include "twitter/CProgramTwitterServices.h"
#include "twitter/TwitterTexts.h"

#include <SDL2/SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// A port on the loopback that listens and never accepts: the kernel completes the connection, and the
// request sent over it is never read nor answered. Closed instead, the port refuses connections.
class SilentPort {
public:
    explicit SilentPort(bool listening) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(m_fd, 4) != 0)
            return;
        m_port = ntohs(address.sin_port);
        if (!listening) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~SilentPort() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    uint16_t Port() const { return m_port; }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

class TweetNetworkGl : public editor_test::EditorScreenFixture {
protected:
    static constexpr int32_t kNoticeSlot = CCommonNotifyMessageDialog::kTwitterSlot;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartScreens()); }
    void TearDown() override {
        ui.onFrame = nullptr;
        // A case that ended while it held the render thread lets it go on.
        ui.Screens().RenderFrameGate().Open();
        services.reset();
        StopScreens();
    }
    // The program's sharing over a host on the loopback port; with storedPair, a token pair is kept.
    void MakeServices(uint16_t port, bool storedPair, bool configured = true) {
        const std::filesystem::path tokens = home.Path() / "tokens";
        CFileTokenStore(tokens).Delete();
        if (storedPair) {
            ASSERT_TRUE(CFileTokenStore(tokens).Save("acctok", "accsecret"));
        }
        // Nothing a case before left queued reaches this one.
        while (ui.InputPending())
            ui.Frame();
        services = std::make_unique<CProgramTwitterServices>(ui.Screens(), [=] {
            STwitterSettings settings;
            settings.endpoints.restHost = "127.0.0.1:" + std::to_string(port);
            settings.endpoints.uploadHost = settings.endpoints.restHost;
            settings.endpoints.plainHttp = true;
            // Without the wait on a worker, the window would be held this long (bounded for the test).
            settings.endpoints.transferTimeoutMs = 4000;
            settings.endpoints.lowSpeedSeconds = 4;
            settings.consumerKey = configured ? "ckey" : "";
            settings.consumerSecret = configured ? "csecret" : "";
            return std::make_unique<CTwitterSession>(settings, std::make_unique<CFileTokenStore>(tokens));
        });
        services->CreateTwitterSession();
        services->CreateTweetButtonManager();
    }
    // Notes each notice of the sharing screens once as it comes up, with the frame it came in.
    void NoteNotice(int frame) {
        const bool shown = ui.IsLayoutVisible(kNoticeSlot);
        const std::string text = shown ? ui.PaneText(kNoticeSlot, "TEXT_COMMON") : std::string();
        if (shown && (!noticeUp || text != notices.back())) {
            notices.push_back(text);
            noticeFrames.push_back(frame);
        }
        noticeUp = shown;
        questionSeen = questionSeen || ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot);
    }
    // A new pass starts with no notice seen and none up.
    void ForgetNotices() {
        notices.clear();
        noticeFrames.clear();
        noticeUp = false;
        questionSeen = false;
    }
    // Any notice other than the busy one is clicked away; a question is answered No.
    void AnswerOthers() {
        if (ui.InputPending())
            return;
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot))
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_NO");
        else if (noticeUp && notices.back() != GetTwitterText(TWITTER_TEXT_BUSY))
            ui.ClickAt(8, 8);
    }
    // The bar unfolds while the pointer rests on the overlay's tab: true once the tweet button shows, else
    // the pointer is moved onto the tab.
    bool TweetButtonUnfolded() {
        if (ui.IsPaneVisible(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"))
            return true;
        int32_t x = 0, y = 0;
        EXPECT_TRUE(ui.PaneCentre(LAYOUT_TWITTER_BUTTON, "BTN_OPEN", &x, &y));
        ui.MovePointer(x, y);
        return false;
    }
    void Bound(int frame, int limit) {
        if (frame > limit) {
            ADD_FAILURE() << "the flow never ended";
            orvik_plume::ThrowUserException();
        }
    }

    test_support::ScopedUserHome home;
    std::unique_ptr<CProgramTwitterServices> services;
    std::vector<std::string> notices;
    std::vector<int> noticeFrames;
    bool noticeUp = false;
    bool questionSeen = false;
};

TEST_F(TweetNetworkGl, AHostThatNeverAnswersLeavesTheWindowDrawingAndAClickLeavesTheRequest) {
    SilentPort port(true);
    ASSERT_NE(port.Port(), 0);
    for (const bool storedPair : {true, false}) {
        SCOPED_TRACE(storedPair ? "verifying a stored pair" : "asking for a request token");
        MakeServices(port.Port(), storedPair);
        ForgetNotices();
        const int first = ui.Frames();
        int busyFrames = 0;
        bool left = false;
        auto leftAt = std::chrono::steady_clock::time_point();
        ui.onFrame = [&](int frame) {
            Bound(frame - first, 900);
            NoteNotice(frame);
            const bool busy = noticeUp && notices.back() == GetTwitterText(TWITTER_TEXT_BUSY);
            busyFrames += busy ? 1 : 0;
            // Frames go on while the request waits; after 40 of them the user clicks the notice.
            if (busy && busyFrames == 40 && !ui.InputPending()) {
                ui.ClickPane(kNoticeSlot, "TEXT_COMMON");
                left = true;
                leftAt = std::chrono::steady_clock::now();
            }
            AnswerOthers();
        };
        services->Manager()->Tweet(false);
        const auto ended = std::chrono::steady_clock::now();
        ui.onFrame = nullptr;
        EXPECT_GE(busyFrames, 40) << "no frames were drawn while the request waited";
        ASSERT_TRUE(left);
        // Leaving does not wait for the host: well under its time-outs.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - leftAt).count(), 2500);
        EXPECT_EQ(notices, (std::vector<std::string>{GetTwitterText(TWITTER_TEXT_BUSY),
                                                     GetTwitterText(TWITTER_TEXT_CANCELLED)}));
        EXPECT_FALSE(questionSeen) << "asked to authorise without a request token";
        EXPECT_TRUE(services->Manager()->IsButtonShown() || !services->Manager()->IsSuspended());
        services.reset();
    }
}

TEST_F(TweetNetworkGl, AHostThatRefusesTheConnectionIsReportedAsUnreachableNotAsARefusedPin) {
    SilentPort port(false);
    ASSERT_NE(port.Port(), 0);
    for (const bool storedPair : {true, false}) {
        SCOPED_TRACE(storedPair ? "verifying a stored pair" : "asking for a request token");
        MakeServices(port.Port(), storedPair);
        ForgetNotices();
        const int first = ui.Frames();
        ui.onFrame = [&](int frame) {
            Bound(frame - first, 600);
            NoteNotice(frame);
            AnswerOthers();
        };
        services->Manager()->Tweet(false);
        ui.onFrame = nullptr;
        // The busy notice may come and go before a frame shows it; the last word is the host's.
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), GetTwitterText(TWITTER_TEXT_UNREACHABLE));
        EXPECT_FALSE(questionSeen);
        // A pair that could not be checked is kept for when the network is back.
        std::string token;
        std::string secret;
        EXPECT_EQ(CFileTokenStore(home.Path() / "tokens").Load(&token, &secret), storedPair);
        services.reset();
    }
}

TEST_F(TweetNetworkGl, EveryPressOfTheTweetButtonWithoutSettingsSaysSo) {
    SilentPort port(false);
    MakeServices(port.Port(), false, false);
    services->CreateOverlay();
    services->ShowTweetButton(true);
    int presses = 0;
    int pressedAt = 0;
    ui.onFrame = [&](int frame) {
        NoteNotice(frame);
        if (noticeUp && !ui.InputPending())
            ui.ClickAt(8, 8);
    };
    const auto answered = [this] {
        return static_cast<int>(std::count(notices.begin(), notices.end(), GetTwitterText(TWITTER_TEXT_NOT_CONFIGURED)));
    };
    // The program's frame pump steps the overlay; the test's loop does here.
    for (int frame = 0; frame < 900 && answered() < 3; ++frame) {
        ui.Frame();
        services->StepOverlay();
        if (ui.InputPending() || noticeUp || !services->IsTweetButtonShown() ||
            presses != answered() || ui.Frames() - pressedAt <= 10)
            continue;
        // The bar unfolds under the pointer; then the tweet button is pressed.
        if (!TweetButtonUnfolded())
            continue;
        ASSERT_TRUE(ui.ClickPane(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"));
        ++presses;
        pressedAt = ui.Frames();
    }
    ui.onFrame = nullptr;
    EXPECT_EQ(answered(), 3);
    EXPECT_EQ(presses, 3);
}

// The notice that sharing is not set up comes after the click on the tweet button has ended, and stays
// until the user closes it: neither that click's release nor the message wait takes it away. The click comes
// as the test driver queues it (the overlay stepped after the frames that drew the release), and as the
// program's frame pump meets it: the button held for six frames, the overlay stepped in every pump and so
// reading the release in the very render frame that shows it, and the flow it starts opening the notice
// before the render thread takes another mouse snapshot.
TEST_F(TweetNetworkGl, TheNotSetUpNoticeStaysUntilTheUserClosesIt) {
    struct SClick {
        const char* name;
        bool asTheProgramPumps;
    } const clicks[] = {{"the driver's click", false}, {"a click as the program's pump reads it", true}};
    for (const SClick& click : clicks) {
        SCOPED_TRACE(click.name);
        SilentPort port(false);
        MakeServices(port.Port(), false, false);
        ForgetNotices();
        services->CreateOverlay();
        services->ShowTweetButton(true);
        constexpr int kReadingFrames = 150;
        int upFrames = 0;
        bool closedByUser = false;
        ui.onFrame = [&](int frame) {
            // The flow's first frame: the render thread goes on drawing.
            if (ui.Screens().RenderFrameGate().IsClosed()) {
                ui.Screens().RenderFrameGate().Open();
                ui.waitForRenderEveryFrame = true;
            }
            NoteNotice(frame);
            upFrames += noticeUp ? 1 : 0;
            if (noticeUp && upFrames >= kReadingFrames && !closedByUser && !ui.InputPending()) {
                ui.ClickAt(8, 8);
                closedByUser = true;
            }
        };
        const auto step = [this] {
            ui.Frame();
            services->StepOverlay();
        };
        bool pressed = false;
        for (int frame = 0; frame < 900 && (notices.empty() || noticeUp); ++frame) {
            step();
            if (pressed || ui.InputPending() || !services->IsTweetButtonShown())
                continue;
            if (!TweetButtonUnfolded())
                continue;
            pressed = true;
            if (!click.asTheProgramPumps) {
                ASSERT_TRUE(ui.ClickPane(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"));
                continue;
            }
            int32_t x = 0, y = 0;
            ASSERT_TRUE(ui.PaneCentre(LAYOUT_TWITTER_BUTTON, "BTN_TWEET", &x, &y));
            ui.MovePointer(x, y);
            PushPointer(SDL_MOUSEBUTTONDOWN, x, y, true);
            for (int held = 0; held < 6; ++held)
                step();
            // One render frame takes the snapshot with the release; the next waits until the flow has begun.
            ui.Screens().RenderFrameGate().Close();
            ui.waitForRenderEveryFrame = false;
            PushPointer(SDL_MOUSEBUTTONUP, x, y, false);
            ui.PumpMessages();
            ASSERT_TRUE(ui.Screens().RunRenderFrames(1));
            ASSERT_EQ(ui.Screens().Input().GetMouseState().left, MOUSE_RELEASED);
            services->StepOverlay();
        }
        ui.onFrame = nullptr;
        ui.Screens().RenderFrameGate().Open();
        ui.waitForRenderEveryFrame = true;
        EXPECT_EQ(notices, std::vector<std::string>{GetTwitterText(TWITTER_TEXT_NOT_CONFIGURED)});
        EXPECT_GE(upFrames, kReadingFrames) << "the notice went before the user closed it";
        EXPECT_TRUE(closedByUser);
        EXPECT_FALSE(noticeUp) << "a click closes it";
        services.reset();
    }
}

}  // namespace

namespace {

// The text entry's input box hides the overlay through the framework host while it exists; afterwards the
// overlay is back as the screens last wanted it (and stays hidden where they hid it meanwhile).
TEST_F(TweetNetworkGl, TheTextEntryHidesTheOverlayWhileItExists) {
    SilentPort port(false);
    MakeServices(port.Port(), false);
    services->CreateOverlay();
    ui.Host().SetTweetButtonSwitch([this](bool show) { services->SuspendTweetButton(!show); });
    services->ShowTweetButton(true);
    {
        orvik_plume::CImeInput input(100, 100, 400, 24, 20, 1, "", 0);
        EXPECT_FALSE(services->IsTweetButtonShown());
    }
    EXPECT_TRUE(services->IsTweetButtonShown());
    {
        orvik_plume::CImeInput input(100, 100, 400, 24, 20, 1, "", 0);
        services->ShowTweetButton(false);
    }
    EXPECT_FALSE(services->IsTweetButtonShown());
    ui.Host().SetTweetButtonSwitch(nullptr);
}

}  // namespace

namespace {

bool Overlaps(const SPaneRect& a, const SPaneRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Folded, the overlay covers nothing a screen needs clicked or read: not the battle map (its first
// deployment hex is in its top row), not state 1 and its label on the main map, not the date panel's
// season, year and month, not the editor's header. The pointer on its tab unfolds the bar, and the bar folds again once the pointer leaves.
TEST_F(TweetNetworkGl, FoldedTheOverlayCoversNothingAScreenNeedsAndUnfoldsUnderThePointer) {
    SilentPort port(false);
    MakeServices(port.Port(), false);
    services->CreateOverlay();
    services->ShowTweetButton(true);
    const auto step = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            services->StepOverlay();
        }
    };
    ui.MovePointer(640, 400);
    step(4);
    const char* const overlayPanes[] = {"BTN_OPEN", "BTN_TWEET", "BTN_TRUSH", "BTN_CAPTURE",
                                        "BTN_CONFIG", "BTN_HELP", "BTN_POP"};
    struct SNeeded {
        int32_t slot;
        const char* pane;
    } const needed[] = {
        {LAYOUT_BTLMAP, "PANEL"},       {LAYOUT_MAINMAP, "Land01"}, {LAYOUT_MAINMAP, "Num01"},
        {LAYOUT_EDIT_BG, "BG_TITLE_TXT"}, {LAYOUT_MAININFOHIDUKE_NEW, "IMG_KISETSU"},
        {LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_YEAR"}, {LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH"},
    };
    int visible = 0;
    for (const char* pane : overlayPanes) {
        if (!ui.IsPaneVisible(LAYOUT_TWITTER_BUTTON, pane))
            continue;
        ++visible;
        SPaneRect own;
        ASSERT_TRUE(ui.Screens().GetPaneRect(LAYOUT_TWITTER_BUTTON, pane, &own)) << pane;
        for (const SNeeded& other : needed) {
            SPaneRect rect;
            ASSERT_TRUE(ui.Screens().GetPaneRect(other.slot, other.pane, &rect)) << other.pane;
            EXPECT_FALSE(Overlaps(own, rect)) << pane << " covers " << other.pane;
        }
    }
    EXPECT_EQ(visible, 1) << "only the tab shows while folded";

    int32_t x = 0, y = 0;
    ASSERT_TRUE(ui.PaneCentre(LAYOUT_TWITTER_BUTTON, "BTN_OPEN", &x, &y));
    ui.MovePointer(x, y);
    step(4);
    EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"));
    // Along the bar it stays open, so that its buttons can be reached.
    ASSERT_TRUE(ui.PaneCentre(LAYOUT_TWITTER_BUTTON, "BTN_TWEET", &x, &y));
    ui.MovePointer(x, y);
    step(4);
    EXPECT_TRUE(ui.IsPaneVisible(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"));
    ui.MovePointer(640, 400);
    step(4);
    EXPECT_FALSE(ui.IsPaneVisible(LAYOUT_TWITTER_BUTTON, "BTN_TWEET"));
}

}  // namespace
