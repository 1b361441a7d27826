#include "twitter/TwitterTokenStore.h"

#include "twitter/COAuthContext.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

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

// A cancellable that cancels itself after a bound, so that a keyring that holds its name on the bus but
// never answers cannot stop the game for the bus's default 25 seconds (or for ever).
class CBoundedCancellable {
public:
    explicit CBoundedCancellable(std::chrono::milliseconds bound) : m_cancellable(g_cancellable_new()) {
        m_timer = std::thread([this, bound] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, bound, [this] { return m_finished; }))
                g_cancellable_cancel(m_cancellable);
        });
    }
    ~CBoundedCancellable() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_timer.join();
        g_object_unref(m_cancellable);
    }
    CBoundedCancellable(const CBoundedCancellable&) = delete;
    CBoundedCancellable& operator=(const CBoundedCancellable&) = delete;
    GCancellable* Get() const { return m_cancellable; }

private:
    GCancellable* m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_timer;
};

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
// The folder is the user's own and no one else may list, enter or write it: a real directory (no link),
// owned by this user, without any group or other permission.
bool IsPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// Makes the folder at 0700 when it is missing (whatever the umask); one that exists must already be private:
// its mode is the user's choice and is not changed behind his back, so the token is refused instead.
bool EnsurePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) {
        std::filesystem::create_directories(folder.parent_path(), error);
        if (::mkdir(folder.c_str(), 0700) == 0)
            ::chmod(folder.c_str(), 0700);
    }
    return IsPrivateFolder(folder);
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
    // A token others could have read or put there is not used.
    if (!IsPrivateFolder(m_folder))
        return false;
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

bool SecretServiceAnswers(std::chrono::milliseconds bound) {
    // Never let GLib start a bus (autolaunch): only a bus that is already there counts. The check uses a
    // connection of its own, so nothing of it stays behind.
    std::string address;
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set != nullptr && *set != 0) {
        address = set;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (runtime == nullptr || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", error))
            return false;
        address = "unix:path=" + (std::filesystem::path(runtime) / "bus").string();
    }
    CBoundedCancellable cancellable(bound);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable.Get(), &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return false;
    }
    const int timeoutMs = static_cast<int>(bound.count());
    bool answers = false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs,
        cancellable.Get(), &error);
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
                                            G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, timeoutMs, cancellable.Get(),
                                            &error);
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
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return answers;
}

CKeyringTokenStore::CKeyringTokenStore(std::unique_ptr<ITwitterTokenStore> fallback, std::chrono::milliseconds bound)
    : m_fallback(std::move(fallback)), m_bound(bound), m_keyring(SecretServiceAnswers(bound)) {
    if (!m_keyring)
        return;
    // libsecret talks over GLib's shared session connection, which by default ends the process when the
    // bus goes away; a keyring that goes away must only cost the keyring.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }
}

bool CKeyringTokenStore::Load(std::string* token, std::string* secret) {
    if (!m_keyring)
        return m_fallback->Load(token, secret);
    token->clear();
    secret->clear();
    GError* error = nullptr;
    CBoundedCancellable cancellable(m_bound);
    gchar* stored =
        secret_password_lookup_sync(TokenSchema(), cancellable.Get(), &error, "kind", kTokenKind, nullptr);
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
    CBoundedCancellable cancellable(m_bound);
    const gboolean stored = secret_password_store_sync(TokenSchema(), SECRET_COLLECTION_DEFAULT,
                                                       "Kavrel Vornet: Twitter access token", text.c_str(),
                                                       cancellable.Get(), &error, "kind", kTokenKind, nullptr);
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
        CBoundedCancellable cancellable(m_bound);
        secret_password_clear_sync(TokenSchema(), cancellable.Get(), &error, "kind", kTokenKind, nullptr);
        g_clear_error(&error);
    }
    m_fallback->Delete();
}
