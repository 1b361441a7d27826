/*
 * Writes Twitter settings to a store in a temporary folder and reads them back with
 * ReadTwitterSettings, first with nothing stored and then with several values set. A host that is
 * not a plain name gives way to the default, while the good values beside it are kept. The host
 * rule is then tried by itself through IsPlainHostName.
 */
#include "twitter/TwitterEndpoints.h"

#include "platform/settings/SettingsStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(TwitterSettingsTest, HostsAreTakenOnlyWhenPlainAndNoKeyIsBuiltIn) {
    test_support::TempFolder temp;
    platform::SettingsStore settings(temp.Path());

    STwitterSettings none = ReadTwitterSettings(settings);
    EXPECT_EQ(none.consumerKey, "");
    EXPECT_EQ(none.consumerSecret, "");
    EXPECT_EQ(none.endpoints.restHost, "api.twitter.com");
    EXPECT_FALSE(none.endpoints.plainHttp);

    ASSERT_TRUE(settings.WriteString(kTwitterSettingsSection, "ConsumerKey", "key"));
    ASSERT_TRUE(settings.WriteString(kTwitterSettingsSection, "ConsumerSecret", "secret"));
    ASSERT_TRUE(settings.WriteString(kTwitterSettingsSection, "RestHost", "api.example.test:8443"));
    // The path and query make this more than a host name, so the read below gives the default
    // upload host.
    ASSERT_TRUE(settings.WriteString(kTwitterSettingsSection, "UploadHost", "evil.test/path?x="));
    ASSERT_TRUE(settings.WriteString(kTwitterSettingsSection, "CaFile", "/etc/ssl/extra.pem"));
    const STwitterSettings read = ReadTwitterSettings(settings);
    EXPECT_EQ(read.consumerKey, "key");
    EXPECT_EQ(read.consumerSecret, "secret");
    EXPECT_EQ(read.endpoints.restHost, "api.example.test:8443");
    EXPECT_EQ(read.endpoints.uploadHost, "upload.twitter.com");
    EXPECT_EQ(read.endpoints.caFile, "/etc/ssl/extra.pem");
    EXPECT_FALSE(read.endpoints.plainHttp);

    // A port of 0, one above 65535 and an empty one after the colon are all refused.
    for (const char* host : {"", "a b", "http://x", "x:0", "x:99999", "x:", "-x", "x@y", "[::1]"})
        EXPECT_FALSE(IsPlainHostName(host)) << host;
    for (const char* host : {"127.0.0.1:8080", "api.twitter.com", "a-b.c"})
        EXPECT_TRUE(IsPlainHostName(host)) << host;
}

}  // namespace
