#include "twitter/CTweetPostingFlow.h"

#include "support/TempFolder.h"
#include "twitter/TweetText.h"
#include "twitter/TwitterTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <tuple>
#include <utility>

namespace {

// A session that answers from a script and writes down every call.
class ScriptedSession : public ITwitterSession {
public:
    bool storedToken = false;
    std::deque<int> signIns;            // answers of SignIn, in order (kSignInNeedsPin once they run out)
    std::deque<bool> accessFailures;    // answers of RequestAccessToken (failed once they run out)
    bool openPage = true;
    int postResult = kPosted;
    std::vector<std::string> calls;
    std::string postedText;
    std::vector<std::string> postedNames;
    std::vector<uint64_t> postedSizes;
    bool clientAlive = false;
    // The request of this call ("signin", "access", "post text") fails this way.
    std::string failingCall;
    EFailure failure = EFailure::kNone;

    std::string lastRequest;  // the last call that made a request
    std::deque<EFailure> signInFailures;  // the failure of each SignIn in order, before failingCall's

    EFailure LastFailure() const override {
        if (lastRequest == "signin" && signInFailure != EFailure::kNone)
            return signInFailure;
        return lastRequest == failingCall ? failure : EFailure::kNone;
    }
    bool ReadTokenFile() override { return Note("read"), storedToken; }
    void CreateClient() override { Note("create"), clientAlive = true; }
    void DestroyClient() override { Note("destroy"), clientAlive = false; }
    int SignIn() override {
        Note("signin");
        lastRequest = "signin";
        signInFailure = EFailure::kNone;
        if (!signInFailures.empty()) {
            signInFailure = signInFailures.front();
            signInFailures.pop_front();
        }
        EXPECT_TRUE(clientAlive);
        if (signIns.empty())
            return kSignInNeedsPin;
        const int r = signIns.front();
        signIns.pop_front();
        return r;
    }
    bool OpenAuthorizePage() override {
        Note("open");
        lastRequest = "open";
        return openPage;
    }
    bool SetPin(const char* pin) override { return Note(std::string("pin ") + pin), true; }
    bool RequestAccessToken() override {
        Note("access");
        lastRequest = "access";
        if (accessFailures.empty())
            return true;
        const bool failed = accessFailures.front();
        accessFailures.pop_front();
        if (!failed)
            storedToken = true;
        return failed;
    }
    int PostText(const char* text) override {
        Note("post text");
        lastRequest = "post text";
        EXPECT_TRUE(clientAlive);
        postedText = text;
        return postResult;
    }
    int PostWithPictures(const char* text, const std::string names[], const uint64_t sizes[], int count) override {
        Note("post pictures " + std::to_string(count));
        lastRequest = "post pictures " + std::to_string(count);
        EXPECT_TRUE(clientAlive);
        postedText = text;
        postedNames.assign(names, names + count);
        postedSizes.assign(sizes, sizes + count);
        return postResult;
    }
    void DeleteTokenFile() override { Note("delete"), storedToken = false; }

private:
    void Note(const std::string& call) { calls.push_back(call); }

    EFailure signInFailure = EFailure::kNone;
};

// The dialogs, answering from a script; each records what it was shown.
class ScriptedScreens : public ITweetFlowScreens {
public:
    std::deque<bool> authorise;         // answers of the question (no once they run out)
    std::deque<std::string> pins;       // typed PINs; "<cancel>" cancels (cancelled once they run out)
    bool statusOk = true;
    std::string status = "hello";
    std::function<void()> duringStatus;  // what the user does with the pictures in the entry
    std::vector<std::string> shown;      // "ask", "pin", "status" and the notices' texts, in order

    bool AskToAuthorise(const std::string& question) override {
        shown.push_back("ask " + question);
        if (authorise.empty())
            return false;
        const bool yes = authorise.front();
        authorise.pop_front();
        return yes;
    }
    bool EnterPin(const std::string& caption, std::string* pin) override {
        shown.push_back("pin " + caption);
        if (pins.empty() || pins.front() == "<cancel>")
            return false;
        *pin = pins.front();
        pins.pop_front();
        return true;
    }
    bool EnterStatus(const std::string& caption, const std::string& initial, std::string* text) override {
        shown.push_back("status " + caption + " " + initial);
        initialTexts.push_back(initial);
        if (duringStatus)
            duringStatus();
        *text = status;
        return statusOk;
    }
    std::vector<std::string> lasting;    // the notices that stay until closed
    std::vector<std::string> initialTexts;  // what each status entry opened with

    void ShowNotice(const std::string& text) override { shown.push_back(text); }
    void ShowLastingNotice(const std::string& text) override {
        lasting.push_back(text);
        shown.push_back(text);
    }
};

std::string Line(uint32_t line) { return "m" + std::to_string(line); }

class TweetPostingFlowTest : public ::testing::Test {
protected:
    CTweetPostingFlow::EOutcome Run(bool newest = false) {
        CTweetPostingFlow flow(session, catalog, screens, Line, [this] { return folder.Path(); }, "not set up",
                               "unreachable", "left");
        const auto outcome = flow.Tweet(newest);
        EXPECT_FALSE(session.clientAlive) << "the client outlives the flow";
        return outcome;
    }
    void Picture(const std::string& name, size_t size) {
        std::ofstream(folder.Path() / name, std::ios::binary) << std::string(size, 'p');
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(session.calls.begin(), session.calls.end(), call));
    }

    test_support::TempFolder folder;
    CScreenshotCatalog catalog;
    ScriptedSession session;
    ScriptedScreens screens;
    const std::string statusShown = "status m2509 m2656";
};

using Outcome = CTweetPostingFlow::EOutcome;

TEST_F(TweetPostingFlowTest, AStoredPairThatVerifiesGoesStraightToTheStatusAndPostsText) {
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInVerified};
    EXPECT_EQ(Run(), Outcome::kPosted);
    EXPECT_EQ(session.calls, (std::vector<std::string>{"read", "create", "signin", "post text", "destroy"}));
    EXPECT_EQ(screens.shown, (std::vector<std::string>{statusShown, "m2659"}));
    EXPECT_EQ(session.postedText, "hello");
}

TEST_F(TweetPostingFlowTest, TheReplyOfThePostDecidesTheNoticeAndNoResultDeletesTheStoredPair) {
    struct SCase {
        int result;
        Outcome outcome;
        const char* notice;
    };
    const SCase cases[] = {{ITwitterSession::kPosted, Outcome::kPosted, "m2659"},
                           {ITwitterSession::kPostDuplicate, Outcome::kDuplicate, "m2116"},
                           {ITwitterSession::kPostFailed, Outcome::kPostFailed, "m2660"},
                           {7, Outcome::kPostFailed, "m2660"}};
    for (const SCase& c : cases) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        session.storedToken = true;
        session.signIns = {ITwitterSession::kSignInVerified};
        session.postResult = c.result;
        EXPECT_EQ(Run(), c.outcome) << c.result;
        EXPECT_EQ(screens.shown.back(), c.notice) << c.result;
        // A failed post may be a network error or a rate limit: the session itself forgets a pair the
        // service refused, so the flow keeps the pair.
        EXPECT_EQ(Count("delete"), 0) << c.result;
        EXPECT_TRUE(session.storedToken) << c.result;
    }
}

TEST_F(TweetPostingFlowTest, AStoredPairThatDoesNotVerifyEndsSilentlyAndIsNotDeletedByTheFlow) {
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInFailed};
    EXPECT_EQ(Run(), Outcome::kTokenRejected);
    EXPECT_TRUE(screens.shown.empty());
    EXPECT_EQ(session.calls, (std::vector<std::string>{"read", "create", "signin", "destroy"}));
}

TEST_F(TweetPostingFlowTest, WithoutAPairTheUserSignsInByPinAndThenWritesTheStatus) {
    screens.authorise = {true};
    screens.pins = {"7654321"};
    session.accessFailures = {false};
    EXPECT_EQ(Run(), Outcome::kPosted);
    EXPECT_EQ(session.calls, (std::vector<std::string>{"read", "create", "signin", "open", "pin 7654321", "access",
                                                       "post text", "destroy"}));
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"ask m2626", "pin m2627", "m2661", statusShown, "m2659"}));
}

TEST_F(TweetPostingFlowTest, SignInBranches) {
    struct SCase {
        const char* name;
        std::deque<bool> authorise;
        std::deque<std::string> pins;
        std::deque<bool> accessFailures;
        bool openPage;
        Outcome outcome;
        std::vector<std::string> shown;
        int deletes;
        int clientsMade;
    };
    const SCase cases[] = {
        {"declined", {false}, {}, {}, true, Outcome::kCancelled, {"ask m2626"}, 0, 1},
        {"PIN cancelled", {true}, {"<cancel>"}, {}, true, Outcome::kCancelled, {"ask m2626", "pin m2627"}, 1, 1},
        // An empty PIN asks again, deleting and reporting nothing.
        {"empty PIN", {true, false}, {""}, {}, true, Outcome::kCancelled,
         {"ask m2626", "pin m2627", "ask m2626"}, 0, 1},
        // A failed access step reports it, leaves no pair and asks again with a fresh client.
        {"access failed, then declined", {true, false}, {"1"}, {true}, true, Outcome::kCancelled,
         {"ask m2626", "pin m2627", "m2662", "ask m2626"}, 1, 2},
        {"access failed, then signed in", {true, true}, {"1", "7654321"}, {true, false}, true, Outcome::kPosted,
         {"ask m2626", "pin m2627", "m2662", "ask m2626", "pin m2627", "m2661", "status m2509 m2656", "m2659"}, 1, 2},
        // No page to show a PIN (no request token): reported, asked again, no PIN entry.
        {"no authorise page", {true, false}, {}, {}, false, Outcome::kCancelled, {"ask m2626", "m2662", "ask m2626"}, 0,
         2},
    };
    for (const SCase& c : cases) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        screens.authorise = c.authorise;
        screens.pins = c.pins;
        session.accessFailures = c.accessFailures;
        session.openPage = c.openPage;
        EXPECT_EQ(Run(), c.outcome) << c.name;
        EXPECT_EQ(screens.shown, c.shown) << c.name;
        EXPECT_EQ(Count("delete"), c.deletes) << c.name;
        EXPECT_EQ(Count("create"), c.clientsMade) << c.name;
        EXPECT_EQ(Count("post text") + Count("post pictures 1"), c.outcome == Outcome::kPosted ? 1 : 0) << c.name;
    }
}

TEST_F(TweetPostingFlowTest, ABrowserThatCannotBeStartedIsNamedAndEndsTheSignIn) {
    screens.authorise = {true, true};
    session.openPage = false;
    session.failingCall = "open";
    session.failure = ITwitterSession::EFailure::kNoBrowser;
    EXPECT_EQ(Run(), Outcome::kNoBrowser);
    // Said once, as the browser's fault rather than a failed sign-in, and not asked again.
    EXPECT_EQ(screens.shown, (std::vector<std::string>{"ask m2626", GetTwitterText(TWITTER_TEXT_NO_BROWSER)}));
    EXPECT_EQ(Count("delete"), 0);
}

TEST_F(TweetPostingFlowTest, ASessionWithoutItsSettingsOrWithAStrayAnswerEndsTheFlowInsteadOfAskingForEver) {
    struct SCase {
        bool stored;
        int signIn;
        Outcome outcome;
        std::vector<std::string> shown;
    };
    const SCase cases[] = {
        {false, ITwitterSession::kSignInNotConfigured, Outcome::kNotConfigured, {"not set up"}},
        {true, ITwitterSession::kSignInNotConfigured, Outcome::kNotConfigured, {"not set up"}},
        {false, ITwitterSession::kSignInFailed, Outcome::kSignInFailed, {"m2662"}},
        {false, ITwitterSession::kSignInVerified, Outcome::kSignInFailed, {"m2662"}},
    };
    for (const SCase& c : cases) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        session.storedToken = c.stored;
        session.signIns = {c.signIn};
        EXPECT_EQ(Run(), c.outcome) << c.signIn;
        EXPECT_EQ(screens.shown, c.shown) << c.signIn;
        EXPECT_EQ(Count("signin"), 1) << c.signIn;
    }
}

TEST_F(TweetPostingFlowTest, CancellingTheStatusPostsNothingKeepsThePairAndReleasesTheClient) {
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInVerified};
    screens.statusOk = false;
    EXPECT_EQ(Run(), Outcome::kCancelled);
    EXPECT_EQ(session.calls, (std::vector<std::string>{"read", "create", "signin", "destroy"}));
    EXPECT_TRUE(session.storedToken);
    EXPECT_EQ(screens.shown, std::vector<std::string>{statusShown});
}

TEST_F(TweetPostingFlowTest, TheCaptureKeysTweetAttachesExactlyTheNewestPicture) {
    Picture("2024_01_01-10-00-00-000.jpg", 11);
    Picture("2024_01_01-10-00-01-000.jpg", 22);
    // The earlier selection is reset before the newest is chosen.
    catalog.SetSelectedSlot(2, 0);
    catalog.SetSelectedPictureCount(1);
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInVerified};
    int attachedInEntry = -1;
    screens.duringStatus = [&] { attachedInEntry = catalog.IsAttachPictures() ? catalog.GetSelectedPictureCount() : 0; };
    EXPECT_EQ(Run(true), Outcome::kPosted);
    EXPECT_EQ(attachedInEntry, 1);
    const int newest = catalog.FindNewestPicture();
    ASSERT_EQ(session.postedNames.size(), 1u);
    EXPECT_EQ(session.postedNames[0], catalog.GetPicture(static_cast<unsigned>(newest))->fileName);
    EXPECT_EQ(session.postedSizes[0], catalog.GetPicture(static_cast<unsigned>(newest))->size);
}

TEST_F(TweetPostingFlowTest, PicturesChosenAndThenAllRemovedPostTextOnly) {
    Picture("a.jpg", 5);
    Picture("b.jpg", 6);
    catalog.ScanPictures(folder.Path());
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInVerified};
    std::vector<std::string> counts;
    screens.duringStatus = [&] {
        // The tweet button's entry starts without pictures.
        counts.push_back(std::to_string(catalog.GetSelectedPictureCount()));
        catalog.SetSelectedSlot(0, 1);
        catalog.SetSelectedSlot(1, 0);
        catalog.SetSelectedPictureCount(2);
        catalog.SetAttachPictures(true);
        catalog.UnselectPicture(0);
        catalog.UnselectPicture(0);
    };
    EXPECT_EQ(Run(false), Outcome::kPosted);
    EXPECT_EQ(counts, std::vector<std::string>{"0"});
    EXPECT_EQ(Count("post text"), 1);
}

TEST_F(TweetPostingFlowTest, ChosenPicturesGoOutInSelectionOrder) {
    Picture("a.jpg", 5);
    Picture("b.jpg", 6);
    Picture("c.jpg", 7);
    catalog.ScanPictures(folder.Path());
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInVerified};
    screens.duringStatus = [&] {
        catalog.SetSelectedSlot(0, 2);
        catalog.SetSelectedSlot(1, 0);
        catalog.SetSelectedPictureCount(2);
        catalog.SetAttachPictures(true);
    };
    EXPECT_EQ(Run(), Outcome::kPosted);
    EXPECT_EQ(session.postedNames, (std::vector<std::string>{"c.jpg", "a.jpg"}));
    EXPECT_EQ(session.postedSizes, (std::vector<uint64_t>{7, 5}));
}

TEST_F(TweetPostingFlowTest, AStatusOutsideItsLimitsIsNeverSent) {
    for (const std::string& text : {std::string(), std::string(141, 'x'), std::string(117, 'x')}) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        session.storedToken = true;
        session.signIns = {ITwitterSession::kSignInVerified};
        screens.status = text;
        if (text.size() == 117)
            screens.duringStatus = [&] {  // 117 + 24 for the picture: one too many
                catalog.SetSelectedSlot(0, 0);
                catalog.SetSelectedPictureCount(1);
                catalog.SetAttachPictures(true);
            };
        EXPECT_EQ(Run(), Outcome::kPostFailed) << text.size();
        EXPECT_EQ(Count("post text") + Count("post pictures 1"), 0) << text.size();
    }
}

TEST(TweetTextTest, LengthCountsCharactersAndThePictures) {
    struct SCase {
        std::string text;
        bool pictures;
        int length;
        bool allowed;
    };
    const SCase cases[] = {
        {"", false, 0, false},
        {"", true, 24, false},
        {"a", false, 1, true},
        {std::string(140, 'a'), false, 140, true},
        {std::string(141, 'a'), false, 141, false},
        {std::string(116, 'a'), true, 140, true},
        {std::string(117, 'a'), true, 141, false},
        // 140 double-byte characters are 280 bytes and still 140 characters.
        {[] { std::string s; for (int i = 0; i < 140; ++i) s += "\x82\xA0"; return s; }(), false, 140, true},
        {"\x82\xA0\x82", false, 2, true},  // a lead byte cut off counts one
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(TweetTextLength(c.text, c.pictures), c.length) << c.text.size();
        EXPECT_EQ(IsTweetLengthAllowed(c.text, c.pictures), c.allowed) << c.text.size();
    }
}

}  // namespace

// A request that never reached the service says so (check the network, not the account) and ends the flow:
// no question that would only wait again, no PIN reported as refused, and no pair deleted for it. A request
// the user left says that instead.
TEST_F(TweetPostingFlowTest, ARequestThatNeverReachedTheServiceIsReportedAsSuchAndEndsTheFlow) {
    using F = ITwitterSession::EFailure;
    struct SCase {
        const char* name;
        bool stored;
        std::string failingCall;
        F failure;
        Outcome outcome;
        std::vector<std::string> shown;
    };
    const std::string ask = "ask m2626";
    const std::string pin = "pin m2627";
    const SCase cases[] = {
        {"stored pair not checked", true, "signin", F::kUnreachable, Outcome::kUnreachable, {"unreachable"}},
        {"no request token", false, "signin", F::kUnreachable, Outcome::kUnreachable, {"unreachable"}},
        {"no access token", false, "access", F::kUnreachable, Outcome::kUnreachable, {ask, pin, "unreachable"}},
        {"post not sent", true, "post text", F::kUnreachable, Outcome::kUnreachable, {statusShown, "unreachable"}},
        {"check left", true, "signin", F::kCancelled, Outcome::kLeft, {"left"}},
        {"post left", true, "post text", F::kCancelled, Outcome::kLeft, {statusShown, "left"}},
    };
    for (const SCase& c : cases) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        // Each case starts afresh: no status kept from the case before.
        catalog = CScreenshotCatalog();
        session.storedToken = c.stored;
        session.signIns = {c.stored ? (c.failingCall == "signin" ? ITwitterSession::kSignInFailed
                                                                  : ITwitterSession::kSignInVerified)
                                    : ITwitterSession::kSignInNeedsPin};
        session.openPage = c.failingCall != "signin";
        session.postResult = ITwitterSession::kPostFailed;
        session.failingCall = c.failingCall;
        session.failure = c.failure;
        screens.authorise = {true, true};
        screens.pins = {"1234"};
        session.accessFailures = {true, true};
        EXPECT_EQ(Run(), c.outcome) << c.name;
        EXPECT_EQ(screens.shown, c.shown) << c.name;
        EXPECT_EQ(Count("access"), c.failingCall == "access" ? 1 : 0) << c.name;
        // A pair that could not be checked or used is not the pair's fault.
        if (c.stored) {
            EXPECT_TRUE(session.storedToken) << c.name;
        }
    }
}

// What the service refused is named, and only what the user can mend ends the flow: a consumer pair it does
// not take ends the sign-in at once (no question, no loop), a stored pair it refused is said to be undone and
// the PIN sign-in follows, and a refused certificate is said as such. These notices stay until closed.
TEST_F(TweetPostingFlowTest, ARefusedRequestTokenPairOrCertificateIsNamed) {
    using F = ITwitterSession::EFailure;
    struct SCase {
        const char* name;
        bool stored;
        std::deque<int> signIns;
        std::deque<F> failures;
        std::deque<bool> authorise;
        Outcome outcome;
        std::vector<std::string> shown;
    };
    const std::string refused = GetTwitterText(TWITTER_TEXT_REQUEST_REFUSED);
    const std::string undone = GetTwitterText(TWITTER_TEXT_LINK_UNDONE);
    const std::string certificate = GetTwitterText(TWITTER_TEXT_CERTIFICATE_REFUSED);
    const SCase cases[] = {
        {"wrong consumer secret", false, {ITwitterSession::kSignInNeedsPin}, {F::kRefused}, {true, true},
         Outcome::kRequestRefused, {refused}},
        {"pair undone, sign-in declined", true, {ITwitterSession::kSignInFailed, ITwitterSession::kSignInNeedsPin},
         {F::kRefused}, {false}, Outcome::kCancelled, {undone, "ask m2626"}},
        {"pair undone, signed in again", true, {ITwitterSession::kSignInFailed, ITwitterSession::kSignInNeedsPin},
         {F::kRefused}, {true}, Outcome::kPosted, {undone, "ask m2626", "pin m2627", "m2661", "status m2509 m2656",
                                                   "m2659"}},
        {"pair undone, consumer pair refused too", true,
         {ITwitterSession::kSignInFailed, ITwitterSession::kSignInNeedsPin}, {F::kRefused, F::kRefused}, {true},
         Outcome::kRequestRefused, {undone, refused}},
        {"certificate, stored pair", true, {ITwitterSession::kSignInFailed}, {F::kCertificate}, {true},
         Outcome::kCertificate, {certificate}},
        {"certificate, request token", false, {ITwitterSession::kSignInNeedsPin}, {F::kCertificate}, {true},
         Outcome::kCertificate, {certificate}},
    };
    for (const SCase& c : cases) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        session.storedToken = c.stored;
        session.signIns = c.signIns;
        session.signInFailures = c.failures;
        screens.authorise = c.authorise;
        screens.pins = {"7654321"};
        session.accessFailures = {false};
        EXPECT_EQ(Run(), c.outcome) << c.name;
        EXPECT_EQ(screens.shown, c.shown) << c.name;
        for (const std::string& text : {refused, undone, certificate})
            EXPECT_EQ(std::count(screens.shown.begin(), screens.shown.end(), text),
                      std::count(screens.lasting.begin(), screens.lasting.end(), text))
                << c.name << ": a refusal's notice closes by itself";
        EXPECT_LE(Count("signin"), 2) << c.name;
        EXPECT_EQ(Count("open"), c.outcome == Outcome::kPosted ? 1 : 0) << c.name;
    }
}

TEST_F(TweetPostingFlowTest, TheNotSetUpAndUnreachableNoticesStayUntilClosed) {
    session.signIns = {ITwitterSession::kSignInNotConfigured};
    EXPECT_EQ(Run(), Outcome::kNotConfigured);
    EXPECT_EQ(screens.lasting, std::vector<std::string>{"not set up"});
    session = ScriptedSession();
    screens = ScriptedScreens();
    session.storedToken = true;
    session.signIns = {ITwitterSession::kSignInFailed};
    session.failingCall = "signin";
    session.failure = ITwitterSession::EFailure::kUnreachable;
    EXPECT_EQ(Run(), Outcome::kUnreachable);
    EXPECT_EQ(screens.lasting, std::vector<std::string>{"unreachable"});
}

// A post that fails (a host that stalls, an error reply) keeps the typed status and the chosen pictures: the
// next press of the tweet button opens the entry with both; a post that went out, or a cancelled entry,
// starts the next one afresh.
TEST_F(TweetPostingFlowTest, AFailedPostKeepsItsTextAndPicturesForTheNextTry) {
    Picture("a.jpg", 5);
    Picture("b.jpg", 6);
    Picture("c.jpg", 7);
    catalog.ScanPictures(folder.Path());
    const auto press = [this](int postResult, ITwitterSession::EFailure failure, bool choose, bool ok) {
        session = ScriptedSession();
        screens = ScriptedScreens();
        session.storedToken = true;
        session.signIns = {ITwitterSession::kSignInVerified};
        session.postResult = postResult;
        session.failingCall = "post pictures 2";
        session.failure = failure;
        screens.status = "my draft";
        screens.statusOk = ok;
        std::vector<int> seen;
        screens.duringStatus = [&, choose] {
            seen = {catalog.GetSelectedPictureCount(), catalog.IsAttachPictures() ? 1 : 0};
            if (choose) {
                catalog.SetSelectedSlot(0, 2);
                catalog.SetSelectedSlot(1, 0);
                catalog.SetSelectedPictureCount(2);
                catalog.SetAttachPictures(true);
            }
        };
        const Outcome outcome = Run();
        return std::make_pair(outcome, seen);
    };
    // A host that stalls after the handshake: the request never completes.
    auto [outcome, seen] = press(ITwitterSession::kPostFailed, ITwitterSession::EFailure::kUnreachable, true, true);
    EXPECT_EQ(outcome, Outcome::kUnreachable);
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    // The next try opens with the text and both pictures; the service answers with an error this time.
    std::tie(outcome, seen) = press(ITwitterSession::kPostFailed, ITwitterSession::EFailure::kNone, false, true);
    EXPECT_EQ(outcome, Outcome::kPostFailed);
    EXPECT_EQ(screens.initialTexts, std::vector<std::string>{"my draft"});
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(session.postedNames, (std::vector<std::string>{"c.jpg", "a.jpg"}));
    // Still kept; this time it goes out, and the entry after it starts afresh.
    std::tie(outcome, seen) = press(ITwitterSession::kPosted, ITwitterSession::EFailure::kNone, false, true);
    EXPECT_EQ(outcome, Outcome::kPosted);
    EXPECT_EQ(screens.initialTexts, std::vector<std::string>{"my draft"});
    EXPECT_EQ(session.postedNames, (std::vector<std::string>{"c.jpg", "a.jpg"}));
    std::tie(outcome, seen) = press(ITwitterSession::kPosted, ITwitterSession::EFailure::kNone, false, false);
    EXPECT_EQ(screens.initialTexts, std::vector<std::string>{"m2656"});
    EXPECT_EQ(seen, (std::vector<int>{0, 0}));
    // A kept status that the user cancels is not offered again.
    press(ITwitterSession::kPostFailed, ITwitterSession::EFailure::kNone, true, true);
    press(ITwitterSession::kPosted, ITwitterSession::EFailure::kNone, false, false);
    std::tie(outcome, seen) = press(ITwitterSession::kPosted, ITwitterSession::EFailure::kNone, false, false);
    EXPECT_EQ(screens.initialTexts, std::vector<std::string>{"m2656"});
}
