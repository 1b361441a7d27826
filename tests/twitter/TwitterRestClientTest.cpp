/*
 * Drives the REST client over real sockets, mostly against a loopback server that checks
 * signatures and records requests. The sign-in path runs request token, PIN verifier, access token
 * and verification, with the client's OAuth object carrying the values from one step to the next;
 * tests about other matters put a finished token in directly. For verification and uploads the
 * return value tells whether the transfer completed, and the reply kind tells whether the service
 * agreed. The later tests make transfers fail through certificates, a protocol mismatch, a
 * time-out or a cancel.
 */
#include "twitter/CTwitterRestClient.h"

#include "support/TempFolder.h"
#include "twitter/LoopbackTwitterServer.h"
#include "twitter/TestCertificates.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using twitter_test::LoopbackTwitterServer;

// One server plays both the REST and the upload host. The limits are short so that a stuck
// transfer fails the test within seconds.
STwitterEndpoints LoopbackEndpoints(const std::string& host, bool plainHttp) {
    STwitterEndpoints endpoints;
    endpoints.restHost = host;
    endpoints.uploadHost = host;
    endpoints.plainHttp = plainHttp;
    endpoints.connectTimeoutMs = 2000;
    endpoints.transferTimeoutMs = 5000;
    endpoints.lowSpeedSeconds = 3;
    return endpoints;
}

// Puts in the same token pair that the access token step yields, so a test can make signed calls
// without going through the PIN steps.
void SignedInWithAccessToken(CTwitterRestClient& client) {
    client.GetOAuth().SetConsumerKey("ckey");
    client.GetOAuth().SetConsumerSecret("csecret");
    client.GetOAuth().SetTokenKey("acctok");
    client.GetOAuth().SetTokenSecret("accsecret");
}

TEST(TwitterRestClientTest, TheTokenStepsAndThePostsAreSignedAndAccepted) {
    LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    CTwitterRestClient client(LoopbackEndpoints(server.Host(), true));
    client.GetOAuth().SetConsumerKey("ckey");
    client.GetOAuth().SetConsumerSecret("csecret");

    std::string authorizeUrl;
    ASSERT_TRUE(client.RequestToken(authorizeUrl));
    EXPECT_EQ(authorizeUrl, "http://" + server.Host() + "/oauth/authorize?oauth_token=reqtok");

    client.GetOAuth().SetVerifier(server.pin);
    ASSERT_TRUE(client.RequestAccessToken());
    std::string token;
    std::string secret;
    client.GetOAuth().GetTokenKey(token);
    client.GetOAuth().GetTokenSecret(secret);
    EXPECT_EQ(token, "acctok");
    EXPECT_EQ(secret, "accsecret");
    EXPECT_EQ(client.GetOAuth().ScreenName(), "tester");
    // The verifier belongs to the access token step alone, so it is cleared before the next signed
    // call.
    client.GetOAuth().SetVerifier("");

    ASSERT_TRUE(client.VerifyCredentials());
    EXPECT_EQ(client.LastReplyKind(), ETwitterReplyKind::kSuccess);

    // The explicit length copies 18 bytes of the literal, which makes a picture of 3018 bytes. The
    // loop drops i bytes from its end, so the uploads are 3018, 3017, 3016 and 3015 bytes long and
    // the last can be told from the others.
    const std::string picture = std::string("\xFF\xD8\xFF\xE0 picture bytes ", 18) + std::string(3000, '\x7f');
    std::string ids[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(client.UploadMedia(picture.data(), picture.size() - static_cast<size_t>(i), ids[i]));
        EXPECT_EQ(ids[i], std::to_string(710511363345354000LL + i));
    }
    ASSERT_EQ(server.Uploads().size(), 4u);
    EXPECT_EQ(server.Uploads()[3], picture.substr(0, picture.size() - 3));

    // The ampersand, equals sign, space and percent sign must be escaped both in the body and in
    // the signed text; a slip would split the field or spoil the signature.
    ASSERT_TRUE(client.UpdateStatusWithMedia("a&b=c 100%", ids, 4));
    EXPECT_EQ(client.LastReplyKind(), ETwitterReplyKind::kSuccess);
    const auto form = server.LastStatusForm();
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[0], std::make_pair(std::string("status"), std::string("a&b=c 100%")));
    // The four ids travel as one comma-separated field, hence two fields in all.
    EXPECT_EQ(form[1].second, ids[0] + "," + ids[1] + "," + ids[2] + "," + ids[3]);

    ASSERT_TRUE(client.UpdateStatus("reply", "12345"));
    EXPECT_EQ(server.LastStatusForm().back(), std::make_pair(std::string("in_reply_to_status_id"), std::string("12345")));

    EXPECT_EQ(server.BadSignatures(), 0);
    // Three sign-in calls, four uploads and two posts make nine.
    EXPECT_EQ(server.Requests().size(), 9u);
}

// The request-token call signs oauth_callback="oob" (the PIN flow); no other call carries a callback.
TEST(TwitterRestClientTest, OnlyTheRequestTokenCallNamesTheOutOfBandCallback) {
    LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    CTwitterRestClient client(LoopbackEndpoints(server.Host(), true));
    client.GetOAuth().SetConsumerKey("ckey");
    client.GetOAuth().SetConsumerSecret("csecret");
    std::string authorizeUrl;
    ASSERT_TRUE(client.RequestToken(authorizeUrl));
    client.GetOAuth().SetVerifier(server.pin);
    ASSERT_TRUE(client.RequestAccessToken());
    client.GetOAuth().SetVerifier("");
    ASSERT_TRUE(client.VerifyCredentials());
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        const auto callback = request.oauth.find("oauth_callback");
        if (request.path == "/oauth/request_token") {
            ASSERT_NE(callback, request.oauth.end());
            EXPECT_EQ(callback->second, "oob");
        } else {
            EXPECT_EQ(callback, request.oauth.end()) << request.path;
        }
    }
    EXPECT_EQ(server.BadSignatures(), 0);
}

TEST(TwitterRestClientTest, ABadSignatureIsAnAuthorisationFailureNotASuccess) {
    LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    CTwitterRestClient client(LoopbackEndpoints(server.Host(), true));
    SignedInWithAccessToken(client);
    // Only the token secret is wrong, so the request is well formed and reaches the server, which
    // finds a signature that doesn't match.
    client.GetOAuth().SetTokenSecret("wrong");
    ASSERT_TRUE(client.VerifyCredentials());  // the transfer completed...
    EXPECT_EQ(client.LastHttpStatus(), 401);
    EXPECT_EQ(client.LastReplyKind(), ETwitterReplyKind::kAuthorisationFailed);  // ...but was refused
    std::string id = "stale";
    // An upload follows the same convention: true for a completed transfer, while the emptied id
    // shows that no media was accepted.
    EXPECT_TRUE(client.UploadMedia("x", 1, id));
    EXPECT_EQ(id, "");
    EXPECT_EQ(server.BadSignatures(), 2);
}

TEST(TwitterRestClientTest, AFailedTokenStepGivesNoAuthorisePage) {
    LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    CTwitterRestClient client(LoopbackEndpoints(server.Host(), true));
    client.GetOAuth().SetConsumerKey("ckey");
    client.GetOAuth().SetConsumerSecret("not the secret");
    // The old address must be wiped, or a caller could open a page for a token that was never
    // granted.
    std::string authorizeUrl = "old";
    EXPECT_FALSE(client.RequestToken(authorizeUrl));
    EXPECT_EQ(authorizeUrl, "");
    std::string token;
    client.GetOAuth().GetTokenKey(token);
    EXPECT_EQ(token, "");
}

TEST(TwitterRestClientTest, HttpsIsVerifiedAgainstTheGivenAuthorityOnly) {
    test_support::TempFolder folder;
    const auto trusted = twitter_test::MakeTestCertificates(folder.Path(), "trusted");
    const auto unknown = twitter_test::MakeTestCertificates(folder.Path(), "unknown");
    ASSERT_TRUE(trusted.ok && unknown.ok);
    // The server presents the certificate of the trusted set; the second set has an authority of
    // its own that didn't sign it.
    LoopbackTwitterServer server(trusted.serverCertFile, trusted.serverKeyFile);
    ASSERT_TRUE(server.Valid());

    STwitterEndpoints endpoints = LoopbackEndpoints(server.Host(), false);
    endpoints.caFile = trusted.caFile;
    CTwitterRestClient client(endpoints);
    SignedInWithAccessToken(client);
    ASSERT_TRUE(client.VerifyCredentials());
    EXPECT_EQ(client.LastReplyKind(), ETwitterReplyKind::kSuccess);

    endpoints.caFile = unknown.caFile;
    CTwitterRestClient refusing(endpoints);
    SignedInWithAccessToken(refusing);
    EXPECT_FALSE(refusing.VerifyCredentials());
    EXPECT_EQ(refusing.LastReplyKind(), ETwitterReplyKind::kFailed);
    std::string error;
    refusing.GetLastError(error);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(refusing.LastCertificateRefused());
    // The flag belongs to one client, so the first client's stays clear after the second one's
    // refusal.
    EXPECT_FALSE(client.LastCertificateRefused());
    EXPECT_EQ(server.Requests().size(), 1u);  // the refused client never sent its request
}

TEST(TwitterRestClientTest, PlainHttpIsRefusedWhenHttpsIsExpected) {
    LoopbackTwitterServer server;
    ASSERT_TRUE(server.Valid());
    // The client speaks TLS to a port that serves plain HTTP, so the handshake fails before a
    // request could be sent.
    CTwitterRestClient client(LoopbackEndpoints(server.Host(), false));
    SignedInWithAccessToken(client);
    EXPECT_FALSE(client.VerifyCredentials());
    EXPECT_TRUE(server.Requests().empty());
}

TEST(TwitterRestClientTest, ASilentServerTimesOut) {
    // A socket that listens and never answers: the connection is made, the reply never comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero, so the kernel picks a free one, and getsockname reads it back for
    // the client's address.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    STwitterEndpoints endpoints = LoopbackEndpoints("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), true);
    // Half a second replaces the 5000 ms of the helper, so this limit ends the wait before the 3
    // second low-speed one.
    endpoints.transferTimeoutMs = 500;
    CTwitterRestClient client(endpoints);
    SignedInWithAccessToken(client);
    EXPECT_FALSE(client.UpdateStatus("hello", ""));
    std::string error;
    client.GetLastError(error);
    EXPECT_FALSE(error.empty());
    ::close(listener);
}

}  // namespace

// A host that takes the connection and never answers: a cancel from another thread ends the transfer
// within a second, long before any time-out, and the client then refuses further requests at once.
TEST(TwitterRestClientCancelTest, ACancelEndsATransferToASilentHostAtOnce) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    STwitterEndpoints endpoints;
    endpoints.restHost = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    endpoints.plainHttp = true;
    // Set far above the 2500 ms bound checked below, so that this limit can't be what ends the
    // transfer.
    endpoints.transferTimeoutMs = 20000;
    CTwitterRestClient client(endpoints);
    // The thread holds the client by reference and must be joined before the client goes. Nothing
    // before the join may return early, since destroying a joinable thread ends the program.
    std::thread canceller([&client] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        client.Cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.VerifyCredentials());
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_FALSE(client.LastTransferCompleted());
    EXPECT_TRUE(client.IsCancelled());
    EXPECT_FALSE(client.VerifyCredentials());
    ::close(listener);
}
