/*
 * Builds the client's connection settings from the store: a configured host must pass a character
 * and port check before it replaces its default, while the CA file path and the consumer pair are
 * copied as they stand.
 */
#include "twitter/TwitterEndpoints.h"

#include "platform/settings/SettingsStore.h"

#include <optional>

bool IsPlainHostName(const std::string& host) {
    if (host.empty() || host.size() > 253)
        return false;
    const size_t colon = host.find(':');
    // Without a colon, find gives npos and substr takes the whole host.
    const std::string name = host.substr(0, colon);
    if (name.empty() || name.front() == '-' || name.front() == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    if (colon == std::string::npos)
        return true;
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5)
        return false;
    for (char c : port)
        if (c < '0' || c > '9')
            return false;
    // At most five digits reach stoi, so it cannot throw; "65535" passes, while "0" and "65536"
    // are refused.
    return std::stoi(port) > 0 && std::stoi(port) < 65536;
}

STwitterSettings ReadTwitterSettings(const platform::SettingsStore& settings) {
    STwitterSettings out;
    if (std::optional<std::string> host = settings.ReadString(kTwitterSettingsSection, "RestHost");
        host && IsPlainHostName(*host))
        out.endpoints.restHost = *host;
    if (std::optional<std::string> host = settings.ReadString(kTwitterSettingsSection, "UploadHost");
        host && IsPlainHostName(*host))
        out.endpoints.uploadHost = *host;
    if (std::optional<std::string> file = settings.ReadString(kTwitterSettingsSection, "CaFile"))
        out.endpoints.caFile = *file;
    // A missing value becomes an empty string, so callers cannot tell absent from blank.
    out.consumerKey = settings.ReadString(kTwitterSettingsSection, "ConsumerKey").value_or("");
    out.consumerSecret = settings.ReadString(kTwitterSettingsSection, "ConsumerSecret").value_or("");
    return out;
}
