#include "app/util/AppTypes.h"
#include "app/title/CStartEndView.h"
#include "app/IStartEndHost.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A test clock that each fade step moves by its step time and each message look outside a fade by 10 ms; clicks
// arrive as button-down and button-up at chosen times.
class FakeStartEndHost : public IStartEndHost {
public:
    void ShowStillPicture(int32_t picture) override {
        stills.push_back(picture);
        stillStart[picture] = now;
        if (const auto click = clickInto.find(picture); click != clickInto.end())
            ClickAt(now + click->second);
    }
    void ShowClosingPicture() override { Log("closing still"); }
    void HideSlotsExcept(int32_t, int32_t) override {}
    void ClearStill() override {}
    void BeginFade(bool, int32_t stepMs, int32_t steps) override {
        fadeStep = stepMs;
        fadeLeft = steps;
        inFade = true;
    }
    bool StepFade() override {
        if (fadeLeft == 0) {
            inFade = false;
            return false;
        }
        --fadeLeft;
        now += static_cast<uint64_t>(fadeStep);
        return true;
    }
    EMessage TakeMessage(bool) override {
        if (!inFade)
            now += 10;
        if (!events.empty() && events.begin()->first <= now) {
            const EMessage message = events.begin()->second;
            events.erase(events.begin());
            if (message == MSG_LBUTTONUP && !closeEnabled)
                ++closeIgnored;
            return message;
        }
        return MSG_NONE;
    }
    uint64_t NowMilliseconds() override { return now; }
    bool IsMinimised() override { return minimised; }
    void RestoreWindow() override {}
    void EnableCloseBox(bool enable) override {
        closeEnabled = enable;
        Log(enable ? "close on" : "close off");
    }
    void PostClose() override { Log("WM_CLOSE"); }
    void StopSe(int32_t, int32_t) override {}
    void PlayBgm(int32_t music, bool) override { bgm = music; }
    void StopBgm(int32_t) override { bgm = -1; }
    int RunTitleScreen() override {
        Log("title screen");
        return 1;
    }
    void CloseTitleScreen() override {}
    void FadeViewOut(int32_t, int32_t) override {}
    void PostCommand(uint32_t id) override { posts.push_back(id); }
    void SetTitleRunning(bool running) override { titleRunning = running; }
    void RequestQuit() override { Log("quit"); }

    // A click: button down at the time given, up 30 ms later.
    void ClickAt(uint64_t t) {
        events[t] = MSG_LBUTTONDOWN;
        events[t + 30] = MSG_LBUTTONUP;
    }
    void Log(const std::string& what) { log.push_back(what); }

    uint64_t now = 0;
    int32_t fadeStep = 0;
    int32_t fadeLeft = 0;
    bool inFade = false;
    std::map<uint64_t, EMessage> events;
    std::vector<int32_t> stills;
    std::map<int32_t, uint64_t> stillStart;
    // Clicks that come this many ms after a still appears.
    std::map<int32_t, uint64_t> clickInto;
    std::vector<uint32_t> posts;
    std::vector<std::string> log;
    int32_t bgm = -1;
    bool minimised = false;
    bool closeEnabled = true;
    int closeIgnored = 0;
    bool titleRunning = false;
};

// One still: fade in 32 x 50 ms, the hold, fade out 32 x 50 ms.
constexpr uint64_t kFadeMs = 32 * 50;

TEST(StartEndViewTest, TheOpeningShowsItsStillsInOrderThenTheTitleScreen) {
    FakeStartEndHost host;
    CStartEndView view(host);
    EXPECT_EQ(view.OnCommand(ID_CMD_PLAY_OPENING, 0), 0);
    EXPECT_EQ(host.stills, (std::vector<int32_t>{133, 134, 137, 135, 136}));
    // Each still fades in, holds its time and fades out.
    EXPECT_EQ(host.stillStart[134] - host.stillStart[133], 2 * kFadeMs + 2000);
    EXPECT_EQ(host.stillStart[136] - host.stillStart[135], 2 * kFadeMs + 1000);
    EXPECT_EQ(host.log, std::vector<std::string>{"title screen"});
    EXPECT_EQ(host.posts, std::vector<uint32_t>{ID_CMD_VIEW_TITLE});
    EXPECT_TRUE(host.titleRunning);
    EXPECT_EQ(host.bgm, 0);
    EXPECT_EQ(view.OnCommand(ID_CMD_SAVE, 0), 1) << "other commands pass on";
}

TEST(StartEndViewTest, AClickSkipsAStillAndAClickDuring135Skips136) {
    FakeStartEndHost host;
    CStartEndView view(host);
    // A click in 133's hold and one in 135's fade-in.
    const uint64_t stillTime = 2 * kFadeMs + 2000;
    host.clickInto[133] = kFadeMs + 500;
    host.clickInto[135] = 100;
    view.PlayOpening();
    EXPECT_EQ(host.stills, (std::vector<int32_t>{133, 134, 137, 135}));
    EXPECT_LT(host.stillStart[134], stillTime) << "133 was cut short";
}

TEST(StartEndViewTest, AButtonHeldFromBeforeAStillDoesNotSkipIt) {
    FakeStartEndHost host;
    CStartEndView view(host);
    host.events[5] = IStartEndHost::MSG_LBUTTONDOWN;
    EXPECT_FALSE(view.ShowStill(133, 2000, 50, 32, 50, 32)) << "the down before the still is forgotten";
    // The up arrives during the next still, without a down of its own.
    host.events.clear();
    host.events[host.now + 100] = IStartEndHost::MSG_LBUTTONUP;
    EXPECT_FALSE(view.ShowStill(134, 2000, 50, 32, 50, 32));
    host.events.clear();
    host.events[host.now + 5] = IStartEndHost::MSG_LBUTTONDOWN;
    // Down seen at the start of this still, its up in the hold: a click.
    host.events[host.now + kFadeMs + 300] = IStartEndHost::MSG_LBUTTONUP;
    EXPECT_TRUE(view.ShowStill(137, 2000, 50, 32, 50, 32));
}

TEST(StartEndViewTest, TheClosingStillHoldsThreeSecondsWithTheCloseBoxGrayedThenCloses) {
    FakeStartEndHost host;
    CStartEndView view(host);
    host.ClickAt(kFadeMs + 100);  // clicks do not shorten the hold
    view.OnCommand(ID_CMD_PLAY_CLOSING, 0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"closing still", "close off", "close on", "WM_CLOSE"}));
    EXPECT_GE(host.now, 2 * kFadeMs + 3000);
    EXPECT_EQ(host.closeIgnored, 1) << "the click came while the close box was grayed";
}

TEST(StartEndViewTest, AMinimisedWindowClosesWithoutTheStill) {
    FakeStartEndHost host;
    host.minimised = true;
    CStartEndView view(host);
    view.PlayClosing();
    EXPECT_EQ(host.log, std::vector<std::string>{"WM_CLOSE"});
}

TEST(StartEndViewTest, ClosingQuitsOnlyOutsideTheEndingSequence) {
    FakeStartEndHost host;
    CStartEndView view(host);
    EXPECT_TRUE(view.CanCloseFrame());
    EXPECT_TRUE(view.CanCloseFrame());
    EXPECT_EQ(host.log, std::vector<std::string>{"quit"}) << "the flag clears after the first answer";
    FakeStartEndHost ending;
    CStartEndView after(ending);
    after.PlayEnding();
    ending.log.clear();
    EXPECT_TRUE(after.CanCloseFrame());
    EXPECT_TRUE(ending.log.empty());
    EXPECT_EQ(ending.posts, std::vector<uint32_t>{ID_CMD_VIEW_TITLE});
}

}  // namespace
