#pragma once
#include <string>

namespace platform {
class SettingsStore;
}

// Where and how the REST client connects. The program reads the hosts, the consumer pair and an extra CA
// file from the settings; the program itself carries no key.
struct STwitterEndpoints {
    std::string restHost = "api.twitter.com";      // host[:port] of the API and of the token steps
    std::string uploadHost = "upload.twitter.com"; // host[:port] of the picture upload
    // Plain HTTP: the tests' loopback server only; never taken from the settings.
    bool plainHttp = false;
    std::string caFile;  // a CA bundle to trust instead of the system's (empty: the system's)
    long connectTimeoutMs = 15000;
    long transferTimeoutMs = 120000;
    // A transfer slower than this many bytes a second for lowSpeedSeconds is given up.
    long lowSpeedBytesPerSecond = 32;
    long lowSpeedSeconds = 30;
};

struct STwitterSettings {
    STwitterEndpoints endpoints;
    std::string consumerKey;
    std::string consumerSecret;
};

// The settings section of sharing and its value names.
inline constexpr const char* kTwitterSettingsSection = "VARN\\Kavrel Vornet\\Twitter";

// Reads the settings; a host that is not a plain host name (letters, digits, ".", "-", an optional
// ":port") keeps its default, so no setting can add a path or another scheme to the requests.
STwitterSettings ReadTwitterSettings(const platform::SettingsStore& settings);

bool IsPlainHostName(const std::string& host);
