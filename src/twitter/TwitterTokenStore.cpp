#include "twitter/TwitterTokenStore.h"

#include "twitter/COAuthContext.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

const SecretSchema* TokenSchema() {
    static const SecretSchema schema = {
        "org.varn.KavrelVornet.TwitterToken",
        SECRET_SCHEMA_NONE,
        {{"kind", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

constexpr const char* kTokenKind = "access-token";

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the folder for the user alone when it is missing (an existing folder keeps its mode).
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    std::filesystem::create_directories(folder.parent_path(), error);
    return ::mkdir(folder.c_str(), 0700) == 0 || std::filesystem::is_directory(folder, error);
}

}  // namespace

bool ParseTokenPairText(const std::string& text, std::string* token, std::string* secret) {
    token->clear();
    secret->clear();
    std::istringstream words(text);
    std::string first;
    std::string second;
    std::string extra;
    if (!(words >> first >> second) || (words >> extra))
        return false;
    if (!COAuthContext::IsTokenText(first) || !COAuthContext::IsTokenText(second))
        return false;
    *token = first;
    *secret = second;
    return true;
}

bool CFileTokenStore::Load(std::string* token, std::string* secret) {
    token->clear();
    secret->clear();
    const int fd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    std::string text;
    char buffer[512];
    bool tooLong = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() >= kMaxFileBytes) {
            tooLong = true;
            break;
        }
    }
    ::close(fd);
    return !tooLong && ParseTokenPairText(text, token, secret);
}

bool CFileTokenStore::Save(const std::string& token, const std::string& secret) {
    if (!COAuthContext::IsTokenText(token) || !COAuthContext::IsTokenText(secret) || m_folder.empty() ||
        !EnsurePrivateFolder(m_folder))
        return false;
    const std::filesystem::path target = FilePath();
    const std::filesystem::path temporary = m_folder / (std::string(kFileName) + ".tmp");
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The mode does not depend on the umask.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, token + "\n" + secret) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int folderFd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

void CFileTokenStore::Delete() {
    ::unlink(FilePath().c_str());
}

bool SecretServiceAnswers() {
    // Never let GLib start a bus (autolaunch): only a bus that is already there counts.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == 0) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (runtime == nullptr || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))
            return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    bool answers = false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
        &error);
    if (reply != nullptr) {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        answers = owned != FALSE;
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    if (!answers) {
        reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                            "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                            G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (reply != nullptr) {
            GVariantIter* names = nullptr;
            g_variant_get(reply, "(as)", &names);
            const gchar* name = nullptr;
            while (g_variant_iter_loop(names, "&s", &name))
                if (g_strcmp0(name, "org.freedesktop.secrets") == 0)
                    answers = true;
            g_variant_iter_free(names);
            g_variant_unref(reply);
        }
        g_clear_error(&error);
    }
    g_object_unref(bus);
    return answers;
}

CKeyringTokenStore::CKeyringTokenStore(std::unique_ptr<ITwitterTokenStore> fallback)
    : m_fallback(std::move(fallback)), m_keyring(SecretServiceAnswers()) {}

bool CKeyringTokenStore::Load(std::string* token, std::string* secret) {
    if (!m_keyring)
        return m_fallback->Load(token, secret);
    token->clear();
    secret->clear();
    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync(TokenSchema(), nullptr, &error, "kind", kTokenKind, nullptr);
    g_clear_error(&error);
    if (stored == nullptr)
        return m_fallback->Load(token, secret);  // kept there while no keyring answered
    const std::string text = stored;
    secret_password_free(stored);
    return ParseTokenPairText(text, token, secret);
}

bool CKeyringTokenStore::Save(const std::string& token, const std::string& secret) {
    if (!m_keyring)
        return m_fallback->Save(token, secret);
    if (!COAuthContext::IsTokenText(token) || !COAuthContext::IsTokenText(secret))
        return false;
    GError* error = nullptr;
    const std::string text = token + "\n" + secret;
    const gboolean stored = secret_password_store_sync(TokenSchema(), SECRET_COLLECTION_DEFAULT,
                                                       "Kavrel Vornet: Twitter access token", text.c_str(), nullptr,
                                                       &error, "kind", kTokenKind, nullptr);
    g_clear_error(&error);
    if (stored == FALSE)
        return m_fallback->Save(token, secret);
    // An older copy in the file is no longer wanted.
    m_fallback->Delete();
    return true;
}

void CKeyringTokenStore::Delete() {
    if (m_keyring) {
        GError* error = nullptr;
        secret_password_clear_sync(TokenSchema(), nullptr, &error, "kind", kTokenKind, nullptr);
        g_clear_error(&error);
    }
    m_fallback->Delete();
}
