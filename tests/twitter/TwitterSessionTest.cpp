/*
 * Takes a whole Twitter session through sign-in, posting and token storage against the loopback
 * server and temporary folders. A session signs in with the pair from the token file when there is
 * one; otherwise it obtains a request token, waits for a PIN and trades it for an access token,
 * which it verifies and stores. Several tests turn on when the pair is forgotten: a refusal of the
 * token deletes the file, while an outage, a refused certificate or a failed upload leaves it.
 * Further tests use the token store alone, for its file format, permissions and fallback from the
 * keyring.
 */
#include "twitter/CTwitterSession.h"

#include "support/TempFolder.h"
#include "twitter/LoopbackTwitterServer.h"
#include "twitter/TestCertificates.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

using twitter_test::LoopbackTwitterServer;
using EStatusReply = LoopbackTwitterServer::EStatusReply;

// The temporary stream is closed at the end of the statement, so the bytes are on file when the
// function returns. The folder has to exist already.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own folders and server. Sessions hold callbacks into the fixture, so they
// mustn't outlive it; the tests keep them in local variables or temporaries.
class TwitterSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Valid());
        std::filesystem::create_directories(pictures());
    }
    // SetUp doesn't create this folder, so a test starts with no stored pair, and saving a pair
    // creates it.
    std::filesystem::path settingsFolder() const { return temp.Path() / "settings"; }
    std::filesystem::path pictures() const { return temp.Path() / "ScreenShot"; }
    std::filesystem::path tokenFile() const { return settingsFolder() / CFileTokenStore::kFileName; }

    // Builds a session on the fixture's server and folders and creates its client, which is done
    // before every SignIn here. Each call gives a fresh session, yet the token file stays between
    // calls, so a second call acts like a restart of the program.
    std::unique_ptr<CTwitterSession> MakeSession(const std::string& consumerKey = "ckey") {
        STwitterSettings settings;
        settings.endpoints.restHost = server.Host();
        settings.endpoints.uploadHost = server.Host();
        settings.endpoints.plainHttp = true;
        settings.endpoints.transferTimeoutMs = 10000;
        settings.consumerKey = consumerKey;
        settings.consumerSecret = "csecret";
        auto session = std::make_unique<CTwitterSession>(
            settings, std::make_unique<CFileTokenStore>(settingsFolder()), [this] { return pictures(); },
            [this](const std::string& url) {
                // The flag is read when a page is opened, so a test can change it after the
                // session is made.
                opened.push_back(url);
                return browserStarts;
            });
        session->Clear();
        session->CreateClient();
        return session;
    }

    // Writes the pair the server accepts to the file that sessions from MakeSession read, so their
    // SignIn verifies it instead of asking for a PIN.
    void StoreAccessToken() {
        CFileTokenStore store(settingsFolder());
        ASSERT_TRUE(store.Save("acctok", "accsecret"));
    }

    test_support::TempFolder temp;
    LoopbackTwitterServer server;
    std::vector<std::string> opened;
    bool browserStarts = true;
};

TEST_F(TwitterSessionTest, AnAuthorisePageThatNoBrowserTookIsReportedAsSuch) {
    auto session = MakeSession();
    // Before a request token there is no page: nothing to blame on the browser.
    EXPECT_FALSE(session->OpenAuthorizePage());
    EXPECT_EQ(session->LastFailure(), ITwitterSession::EFailure::kNone);
    ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInNeedsPin);
    browserStarts = false;
    EXPECT_FALSE(session->OpenAuthorizePage());
    EXPECT_EQ(session->LastFailure(), ITwitterSession::EFailure::kNoBrowser);
    browserStarts = true;
    EXPECT_TRUE(session->OpenAuthorizePage());
    EXPECT_EQ(session->LastFailure(), ITwitterSession::EFailure::kNone);
}

TEST_F(TwitterSessionTest, SignInByPinThenAPostWithPicturesReachesTheServerSignedAndVerified) {
    const std::string first = "\xFF\xD8 first picture " + std::string(5000, 'a');
    const std::string second = "\xFF\xD8 second picture " + std::string(7001, 'b');
    WriteFile(pictures() / "2024_01_02-03-04-05-006.jpg", first);
    WriteFile(pictures() / "2024_01_02-03-04-06-007.jpg", second);

    auto session = MakeSession();
    ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInNeedsPin);
    EXPECT_EQ(session->AuthorizeUrl(), "http://" + server.Host() + "/oauth/authorize?oauth_token=reqtok");
    EXPECT_TRUE(session->OpenAuthorizePage());
    EXPECT_EQ(opened, std::vector<std::string>{session->AuthorizeUrl()});
    ASSERT_TRUE(session->SetPin(server.pin.c_str()));
    // False means success here, the reverse of the client's method of the same name. The call also
    // verifies the new token and saves it, which is why the file can be checked right after.
    ASSERT_FALSE(session->RequestAccessToken());

    struct stat info {};
    ASSERT_EQ(::stat(tokenFile().c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(tokenFile()), "acctok\naccsecret");

    // The arrays have four slots, and the count passed to the post says how many are in use; here
    // the last two stay empty.
    const std::string names[4] = {"2024_01_02-03-04-05-006.jpg", "2024_01_02-03-04-06-007.jpg"};
    const uint64_t sizes[4] = {first.size(), second.size()};
    // "あ" in Shift-JIS goes out as UTF-8.
    EXPECT_EQ(session->PostWithPictures("\x82\xa0 errors fixed", names, sizes, 2), CTwitterSession::kPosted);

    const auto uploads = server.Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    // Comparing inside EXPECT_TRUE keeps a failure message to the two sizes, 5017 and 7019 for
    // whole uploads, instead of printing thousands of binary bytes.
    EXPECT_TRUE(uploads[0] == first) << uploads[0].size() << " bytes uploaded of " << first.size();
    EXPECT_TRUE(uploads[1] == second) << uploads[1].size() << " bytes uploaded of " << second.size();
    const auto form = server.LastStatusForm();
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[0].second, "\xE3\x81\x82 errors fixed");
    EXPECT_EQ(form[1], std::make_pair(std::string("media_ids"), std::string("710511363345354000,710511363345354001")));
    EXPECT_EQ(server.BadSignatures(), 0);
    // request token, access token, verification, two uploads, the status
    EXPECT_EQ(server.Requests().size(), 6u);
}

TEST_F(TwitterSessionTest, AFailedAccessTokenStepKeepsNoToken) {
    struct SCase {
        const char* pin;
        int accessStatus;
        int verifyStatus;
    };
    // Each row breaks one step: the PIN, the access token reply, then the verification. In the
    // third row a token has been granted, and it must still be dropped because it couldn't be
    // verified.
    const SCase cases[] = {{"1111111", 200, 200}, {"7654321", 500, 200}, {"7654321", 200, 503}};
    for (const SCase& c : cases) {
        server.accessTokenStatus = c.accessStatus;
        server.verifyStatus = c.verifyStatus;
        auto session = MakeSession();
        ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInNeedsPin);
        ASSERT_TRUE(session->SetPin(c.pin));
        EXPECT_TRUE(session->RequestAccessToken()) << c.pin << " " << c.accessStatus << " " << c.verifyStatus;
        EXPECT_FALSE(std::filesystem::exists(tokenFile())) << c.pin << " " << c.accessStatus;
        EXPECT_EQ(session->AccessToken(), "");
    }
}

TEST_F(TwitterSessionTest, AStoredPairIsVerifiedAndForgottenOnlyWhenRefused) {
    StoreAccessToken();
    EXPECT_EQ(MakeSession()->SignIn(), CTwitterSession::kSignInVerified);

    server.verifyStatus = 503;  // the service is down: the pair may still be good
    EXPECT_EQ(MakeSession()->SignIn(), CTwitterSession::kSignInFailed);
    EXPECT_TRUE(std::filesystem::exists(tokenFile()));

    // The 503 case has to come first, as this refusal deletes the pair that it relies on.
    server.verifyStatus = 401;
    EXPECT_EQ(MakeSession()->SignIn(), CTwitterSession::kSignInFailed);
    EXPECT_FALSE(std::filesystem::exists(tokenFile()));
}

// Why a sign-in failed, as the flow tells the user: a consumer pair the service does not take (no request
// token, no page to open), a stored pair it refused (forgotten), a service that answered otherwise (the pair
// kept), and a server whose certificate was refused (nothing sent, the pair kept).
TEST_F(TwitterSessionTest, ARefusedRequestTokenARefusedPairAndARefusedCertificateAreToldApart) {
    using F = ITwitterSession::EFailure;
    {
        SCOPED_TRACE("wrong consumer secret");
        STwitterSettings settings;
        settings.endpoints.restHost = server.Host();
        settings.endpoints.uploadHost = server.Host();
        settings.endpoints.plainHttp = true;
        settings.consumerKey = "ckey";
        settings.consumerSecret = "not the secret";
        CTwitterSession session(settings, std::make_unique<CFileTokenStore>(settingsFolder()),
                                [this] { return pictures(); }, [](const std::string&) { return true; });
        session.CreateClient();
        // The result alone doesn't show the refusal: a caller sees the same value when a PIN
        // really is needed and must look at LastFailure or the empty address.
        EXPECT_EQ(session.SignIn(), CTwitterSession::kSignInNeedsPin);
        EXPECT_EQ(session.LastFailure(), F::kRefused);
        EXPECT_EQ(session.AuthorizeUrl(), "");
    }
    {
        SCOPED_TRACE("stored pair");
        StoreAccessToken();
        server.verifyStatus = 503;
        auto down = MakeSession();
        EXPECT_EQ(down->SignIn(), CTwitterSession::kSignInFailed);
        EXPECT_EQ(down->LastFailure(), F::kNone);
        server.verifyStatus = 401;
        auto refused = MakeSession();
        EXPECT_EQ(refused->SignIn(), CTwitterSession::kSignInFailed);
        EXPECT_EQ(refused->LastFailure(), F::kRefused);
        EXPECT_FALSE(std::filesystem::exists(tokenFile()));
        server.verifyStatus = 200;
    }
    {
        SCOPED_TRACE("refused certificate");
        const auto trusted = twitter_test::MakeTestCertificates(temp.Path(), "trusted");
        const auto unknown = twitter_test::MakeTestCertificates(temp.Path(), "unknown");
        ASSERT_TRUE(trusted.ok && unknown.ok);
        LoopbackTwitterServer https(trusted.serverCertFile, trusted.serverKeyFile);
        ASSERT_TRUE(https.Valid());
        StoreAccessToken();
        // The stored pass comes first, since the other deletes the pair. With a pair, the failing
        // call is the verification; without one it is the request token, hence the two results for
        // the same cause.
        for (const bool stored : {true, false}) {
            if (!stored)
                CFileTokenStore(settingsFolder()).Delete();
            STwitterSettings settings;
            settings.endpoints.restHost = https.Host();
            settings.endpoints.uploadHost = https.Host();
            settings.endpoints.caFile = unknown.caFile;
            settings.consumerKey = "ckey";
            settings.consumerSecret = "csecret";
            CTwitterSession session(settings, std::make_unique<CFileTokenStore>(settingsFolder()),
                                    [this] { return pictures(); }, [](const std::string&) { return true; });
            session.CreateClient();
            EXPECT_EQ(session.SignIn(), stored ? CTwitterSession::kSignInFailed : CTwitterSession::kSignInNeedsPin);
            EXPECT_EQ(session.LastFailure(), F::kCertificate) << stored;
            EXPECT_EQ(std::filesystem::exists(tokenFile()), stored);
        }
        EXPECT_TRUE(https.Requests().empty());
    }
}

TEST_F(TwitterSessionTest, PostRepliesGiveTheirResultsAndOnlyARefusedTokenIsForgotten) {
    struct SCase {
        EStatusReply reply;
        int result;
        bool tokenKept;
    };
    const SCase cases[] = {
        {EStatusReply::kPosted, CTwitterSession::kPosted, true},
        {EStatusReply::kDuplicate, CTwitterSession::kPostDuplicate, true},
        {EStatusReply::kError, CTwitterSession::kPostFailed, true},
        {EStatusReply::kGarbage, CTwitterSession::kPostFailed, true},
        {EStatusReply::kExpired, CTwitterSession::kPostFailed, false},
    };
    for (const SCase& c : cases) {
        StoreAccessToken();
        server.statusReply = c.reply;
        auto session = MakeSession();
        ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInVerified);
        EXPECT_EQ(session->PostText("fixed the errors"), c.result) << static_cast<int>(c.reply);
        EXPECT_EQ(std::filesystem::exists(tokenFile()), c.tokenKept) << static_cast<int>(c.reply);
    }
}

TEST_F(TwitterSessionTest, AFailedFirstUploadSendsNothingMore) {
    StoreAccessToken();
    WriteFile(pictures() / "a.jpg", "aaaa");
    WriteFile(pictures() / "b.jpg", "bbbb");
    // Uploads are numbered from zero, so the first one fails.
    server.failUploadNumber = 0;
    auto session = MakeSession();
    ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInVerified);
    const std::string names[4] = {"a.jpg", "b.jpg"};
    const uint64_t sizes[4] = {4, 4};
    EXPECT_EQ(session->PostWithPictures("text", names, sizes, 2), CTwitterSession::kPostFailed);
    // The failed upload is counted by the server; a count of one means that b.jpg was never tried.
    EXPECT_EQ(server.Uploads().size(), 1u);
    EXPECT_TRUE(server.LastStatusForm().empty());
    EXPECT_TRUE(std::filesystem::exists(tokenFile()));
}

TEST_F(TwitterSessionTest, PicturesThatCannotBeSentAreRefusedBeforeAnyRequest) {
    StoreAccessToken();
    // One byte over the limit, while the size passed below is only 100: the refusal has to come
    // from looking at the file.
    WriteFile(pictures() / "huge.jpg", std::string(CTwitterSession::kMaxPictureBytes + 1, 'x'));
    // This file exists one level above the picture folder, so its refusal can't be put down to a
    // missing file.
    WriteFile(temp.Path() / "outside.jpg", "secret");
    auto session = MakeSession();
    ASSERT_EQ(session->SignIn(), CTwitterSession::kSignInVerified);
    // Signing in has already sent a verification, so the count is compared with this value and not
    // with zero.
    const size_t before = server.Requests().size();
    for (const std::string name : {"huge.jpg", "../outside.jpg", "missing.jpg", ""}) {
        const std::string names[4] = {name};
        const uint64_t sizes[4] = {100};
        EXPECT_EQ(session->PostWithPictures("text", names, sizes, 1), CTwitterSession::kPostFailed) << name;
    }
    EXPECT_EQ(server.Requests().size(), before);
}

TEST_F(TwitterSessionTest, WithoutAConsumerPairSignInSaysSoAndSendsNothing) {
    auto session = MakeSession("");
    EXPECT_EQ(session->SignIn(), CTwitterSession::kSignInNotConfigured);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TwitterSessionTest, OnlyDigitsArePins) {
    auto session = MakeSession();
    // 31 digits are the longest PIN taken here and 32 are refused. A refused value also empties
    // the stored one, so an earlier PIN can't be sent by mistake. A quote or a line break in a PIN
    // could end a quoted header value early.
    const std::pair<const char*, bool> cases[] = {
        {"1234567", true}, {"0", true}, {"", false}, {"12a4", false}, {"12 34", false}, {"1\",x=\"2", false},
        {"123\r\n", false}, {"1234567890123456789012345678901", true}, {"12345678901234567890123456789012", false}};
    for (const auto& [pin, ok] : cases) {
        EXPECT_EQ(session->SetPin(pin), ok) << pin;
        EXPECT_EQ(session->Pin(), ok ? pin : "") << pin;
    }
    // The shorter PIN must leave no tail of the longer one, such as 1254321.
    ASSERT_TRUE(session->SetPin("7654321"));
    ASSERT_TRUE(session->SetPin("12"));
    EXPECT_EQ(session->Pin(), "12");
}

TEST(TwitterTokenFileTest, TheFileReadsOnlyAsTwoWellFormedWords) {
    test_support::TempFolder temp;
    CFileTokenStore store(temp.Path());
    // A newline or a space may part the two words and a final newline is allowed; a third word or
    // a control byte isn't. The long rows are 1502 and 2102 bytes.
    const std::pair<std::string, bool> cases[] = {
        {"token\nsecret", true},     {"token secret", true},   {"token\nsecret\n", true}, {"token", false},
        {"", false},                 {"a b c", false},         {"tok\x01 secret", false},
        {std::string(1500, 'a') + " b", false},  // a word longer than a token may be
        {"a " + std::string(2100, 'b'), false},  // a file longer than a token file may be
    };
    for (const auto& [text, ok] : cases) {
        WriteFile(store.FilePath(), text);
        // Non-empty starting values show that a refusal clears both outputs, not just the first.
        std::string token = "x";
        std::string secret = "y";
        EXPECT_EQ(store.Load(&token, &secret), ok) << text.substr(0, 20);
        EXPECT_EQ(token.empty(), !ok);
        EXPECT_EQ(secret.empty(), !ok);
    }
    std::filesystem::remove(store.FilePath());
    std::string token;
    std::string secret;
    EXPECT_FALSE(store.Load(&token, &secret));
}

TEST(TwitterTokenFileTest, SavingReplacesTheFileForTheUserAloneEvenUnderAPermissiveUmask) {
    test_support::TempFolder temp;
    // With a mask of zero, the modes checked below come from the store and not from the
    // environment. It is restored before the first ASSERT, whose early return would leave it
    // changed for the rest of the process.
    const mode_t oldMask = ::umask(0);
    CFileTokenStore store(temp.Path() / "new settings");
    EXPECT_TRUE(store.Save("t1", "s1"));
    EXPECT_TRUE(store.Save("t2", "s2"));
    ::umask(oldMask);
    struct stat info {};
    ASSERT_EQ(::stat(store.FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((temp.Path() / "new settings").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(store.FilePath()), "t2\ns2");
    // One entry means that two saves left no temporary or backup file beside the token file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path() / "new settings"), {}), 1);
    // White space parts the words in the file, so this token would read back as three words: t, 3
    // and s3. The save is refused and the old pair stays.
    EXPECT_FALSE(store.Save("t 3", "s3"));
    EXPECT_EQ(ReadFile(store.FilePath()), "t2\ns2");
}

TEST(TwitterTokenFileTest, WithoutASecretServiceTheKeyringFallsToTheFile) {
    test_support::TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "runtime");
    // One address points to a socket that doesn't exist, the other is empty. The runtime folder is
    // redirected too, so that the bus of a real session can't be found through it.
    for (const char* address : {"unix:path=/nonexistent/bus", ""}) {
        test_support::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", address);
        test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (temp.Path() / "runtime").string());
        auto file = std::make_unique<CFileTokenStore>(temp.Path());
        const std::filesystem::path path = file->FilePath();
        CKeyringTokenStore store(std::move(file));
        EXPECT_FALSE(store.KeyringAnswers()) << address;
        EXPECT_TRUE(store.Save("tok", "sec"));
        EXPECT_EQ(ReadFile(path), "tok\nsec");
        std::string token;
        std::string secret;
        EXPECT_TRUE(store.Load(&token, &secret));
        EXPECT_EQ(token, "tok");
        store.Delete();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(TwitterBrowserTest, OnlyWebAddressesAreHandedToTheBrowser) {
    // A refused entry is empty, names another scheme, begins like a command option or holds a
    // space.
    for (const char* url : {"", "file:///etc/passwd", "-x https://a", "https://a b", "javascript:alert(1)"})
        EXPECT_FALSE(OpenUrlInBrowser(url)) << url;
}

}  // namespace

// The settings folder may be readable by others and keeps the mode it has: the program's token goes into a
// folder of its own made at 0700, and a token folder that others can enter is used neither to keep a pair
// nor to read one.
TEST(TwitterTokenFileTest, TheTokenLivesInAFolderOfItsOwnAndAFolderOthersCanEnterIsRefused) {
    test_support::TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "runtime");
    test_support::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    test_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (temp.Path() / "runtime").string());
    const std::filesystem::path settings = temp.Path() / "settings";
    std::filesystem::create_directories(settings);
    ::chmod(settings.c_str(), 0755);
    {
        // With no bus to reach, the store falls to its file, so the token folder and the modes can
        // be checked on disk.
        std::unique_ptr<ITwitterTokenStore> store = MakeTwitterTokenStore(settings);
        ASSERT_TRUE(store->Save("tok", "sec"));
    }
    struct stat info {};
    ASSERT_EQ(::stat((settings / kTokenFolderName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadFile(settings / kTokenFolderName / CFileTokenStore::kFileName), "tok\nsec");
    EXPECT_FALSE(std::filesystem::exists(settings / CFileTokenStore::kFileName));

    // Group access, access for others and both are each enough for a refusal, even with the
    // owner's rights intact.
    for (const mode_t mode : {0750, 0705, 0777}) {
        ::chmod((settings / kTokenFolderName).c_str(), mode);
        CFileTokenStore store(settings / kTokenFolderName);
        std::string token;
        std::string secret;
        EXPECT_FALSE(store.Load(&token, &secret)) << std::oct << mode;
        EXPECT_FALSE(store.Save("tok2", "sec2")) << std::oct << mode;
    }
    ::chmod((settings / kTokenFolderName).c_str(), 0700);
    // The pair is unchanged, so the refused saves wrote nothing.
    EXPECT_EQ(ReadFile(settings / kTokenFolderName / CFileTokenStore::kFileName), "tok\nsec");
}
