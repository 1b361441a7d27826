/*
 * Asks the desktop portal over D-Bus to show a file chooser and turns the answer into a local
 * path. ChooseFile drives it: AskPortal connects to the session bus, subscribes to the signals it
 * needs, sends the OpenFile call and blocks until a Response comes, the portal leaves the bus or
 * the connection drops. The URI it brings back is decoded by PathFromFileUri and must name a
 * regular file. A failure before the portal has returned its request handle passes the question to
 * the fallback dialog; a later one counts as nothing chosen.
 */
#include "platform/dialog/PortalFileDialog.h"

#include "platform/dialog/SpawnedFileDialog.h"

#include <dbus/dbus.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform::dialog {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// A private connection has to be closed by its owner before the last reference is dropped, so the
// order of the two calls matters.
struct ConnectionCloser {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

struct Error {
    DBusError error;
    Error() { dbus_error_init(&error); }
    ~Error() { dbus_error_free(&error); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
};

bool AppendString(DBusMessageIter* iter, const std::string& text) {
    // libdbus takes the address of the char pointer, not the pointer itself, and copies the text
    // into the message. The text has to be valid UTF-8.
    const char* value = text.c_str();
    return dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value) != 0;
}

// One filter: (name, [(0, glob pattern)...]).
bool AppendFilter(DBusMessageIter* iter, const FileFilter& filter) {
    DBusMessageIter entry;
    DBusMessageIter patterns;
    // Containers are closed in the reverse order of opening. On false the message is left half
    // built, and OpenFileCall throws it away.
    if (!dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, nullptr, &entry) || !AppendString(&entry, filter.name) ||
        !dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, "(us)", &patterns))
        return false;
    // The patterns *.jpg and *.png become [(0, "*.jpg"), (0, "*.png")].
    for (const std::string& pattern : filter.patterns) {
        DBusMessageIter item;
        const dbus_uint32_t glob = 0;
        if (!dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &item) ||
            !dbus_message_iter_append_basic(&item, DBUS_TYPE_UINT32, &glob) || !AppendString(&item, pattern) ||
            !dbus_message_iter_close_container(&patterns, &item))
            return false;
    }
    return dbus_message_iter_close_container(&entry, &patterns) && dbus_message_iter_close_container(iter, &entry);
}

// One a{sv} entry whose value the writer appends inside the variant of the given signature.
template <typename Writer>
bool AppendOption(DBusMessageIter* options, const char* key, const char* signature, Writer write) {
    // The signature has to match what the writer appends, since the variant announces it to the
    // receiver. The chain runs the writer only once the variant is open.
    DBusMessageIter entry;
    DBusMessageIter variant;
    return dbus_message_iter_open_container(options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant) && write(&variant) &&
           dbus_message_iter_close_container(&entry, &variant) && dbus_message_iter_close_container(options, &entry);
}

Message OpenFileCall(const std::string& title, const FileFilter& filter, const std::string& token) {
    Message call(dbus_message_new_method_call(kPortalName, kPortalPath, kChooserInterface, "OpenFile"));
    if (!call)
        return nullptr;
    DBusMessageIter args;
    DBusMessageIter options;
    dbus_message_iter_init_append(call.get(), &args);
    // The appends follow the order of the method's arguments: parent window, title, options. One
    // failed step makes the whole chain false, and the message is then freed.
    const bool built =
        AppendString(&args, "") && AppendString(&args, title) &&
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options) &&
        AppendOption(&options, "handle_token", "s", [&](DBusMessageIter* v) { return AppendString(v, token); }) &&
        AppendOption(&options, "modal", "b",
                     [](DBusMessageIter* v) {
                         // libdbus reads a 32-bit dbus_bool_t through this address, so a C++ bool
                         // would not do.
                         const dbus_bool_t yes = TRUE;
                         return dbus_message_iter_append_basic(v, DBUS_TYPE_BOOLEAN, &yes) != 0;
                     }) &&
        AppendOption(&options, "filters", "a(sa(us))",
                     [&](DBusMessageIter* v) {
                         // The list holds just this one filter; current_filter below repeats it,
                         // because the preselected filter should match one in the list.
                         DBusMessageIter list;
                         return dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "(sa(us))", &list) &&
                                AppendFilter(&list, filter) && dbus_message_iter_close_container(v, &list);
                     }) &&
        AppendOption(&options, "current_filter", "(sa(us))", [&](DBusMessageIter* v) { return AppendFilter(v, filter); }) &&
        dbus_message_iter_close_container(&args, &options);
    return built ? std::move(call) : nullptr;
}

// The first URI of a Response's results (a{sv} with "uris" as an array of strings).
std::optional<std::string> FirstUri(DBusMessageIter* results) {
    // Reading or entering a value of the wrong type is a caller's error in libdbus, so each level
    // is checked before it is entered. An answer of another shape gives nothing.
    if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY)
        return std::nullopt;
    DBusMessageIter entries;
    dbus_message_iter_recurse(results, &entries);
    for (; dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&entries)) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING)
            continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        // The order of the tests matters: the iterator moves on from key to value only when the
        // key is the wanted one.
        if (std::string(key) != "uris" || !dbus_message_iter_next(&entry) ||
            dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT)
            continue;
        DBusMessageIter variant;
        dbus_message_iter_recurse(&entry, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY ||
            dbus_message_iter_get_element_type(&variant) != DBUS_TYPE_STRING)
            return std::nullopt;
        DBusMessageIter uris;
        dbus_message_iter_recurse(&variant, &uris);
        // An empty array also ends here, as its iterator has no valid type.
        if (dbus_message_iter_get_arg_type(&uris) != DBUS_TYPE_STRING)
            return std::nullopt;
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&uris, &uri);
        // Copied, because the pointer leads into the message, which AskPortal frees when it
        // returns.
        return std::string(uri);
    }
    return std::nullopt;
}

// Gives 0 to 15, or -1 for any other character, by which PathFromFileUri detects a broken escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

PortalFileDialog::PortalFileDialog() : PortalFileDialog(std::string(), std::make_unique<SpawnedFileDialog>()) {}

PortalFileDialog::PortalFileDialog(std::string busAddress, std::unique_ptr<IFileDialog> fallback)
    : m_busAddress(std::move(busAddress)), m_fallback(std::move(fallback)) {
    // Turns on libdbus's own locking before this object opens a connection; repeated calls do no
    // harm.
    dbus_threads_init_default();
}

PortalFileDialog::~PortalFileDialog() = default;

// The environment's address is taken as it stands; otherwise the socket in the runtime directory
// is used if it exists. An empty result makes AskPortal report NoPortal.
std::string PortalFileDialog::SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code error;
        if (std::filesystem::is_socket(socket, error)) {
            // A D-Bus address escapes every byte outside its safe set.
            std::string escaped = "unix:path=";
            // The byte has to be unsigned: isalnum is undefined for negative values, and the shift
            // below would index outside the table. A colon (0x3a) becomes %3a.
            for (unsigned char c : socket.string()) {
                if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '\\' || c == '*')
                    escaped += char(c);
                else {
                    static const char kHex[] = "0123456789abcdef";
                    escaped += '%';
                    escaped += kHex[c >> 4];
                    escaped += kHex[c & 15];
                }
            }
            return escaped;
        }
    }
    return {};
}

std::optional<std::string> PortalFileDialog::PathFromFileUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.size() < kScheme.size() || uri.compare(0, kScheme.size(), kScheme) != 0)
        return std::nullopt;
    const size_t pathStart = uri.find('/', kScheme.size());
    if (pathStart == std::string::npos)
        return std::nullopt;
    const std::string host = uri.substr(kScheme.size(), pathStart - kScheme.size());
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    std::string path;
    for (size_t i = pathStart; i < uri.size(); ++i) {
        const char c = uri[i];
        if (c == '?' || c == '#')
            return std::nullopt;  // a local file's URI has neither
        if (c != '%') {
            path += c;
            continue;
        }
        // Both digits must lie inside the string, so a URI ending in "%4" is refused.
        if (i + 2 >= uri.size())
            return std::nullopt;
        const int high = HexDigit(uri[i + 1]);
        const int low = HexDigit(uri[i + 2]);
        // %00 is refused as well, since a zero byte would cut the path short wherever it is passed
        // on as a C string.
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return std::nullopt;
        // %41 gives 4 * 16 + 1 = 65, the letter A. The loop's own step passes one of the three
        // characters, so two more are skipped here.
        path += char(high * 16 + low);
        i += 2;
    }
    return path;
}

// Returns NoPortal until the portal's reply has given a request handle, so that ChooseFile may
// turn to the fallback. After that it returns Answered, with uri left empty on a cancel, a
// malformed answer or a lost portal, and the user is not asked a second time.
PortalFileDialog::Outcome PortalFileDialog::AskPortal(const std::string& title, const FileFilter& filter,
                                                     std::optional<std::string>& uri) {
    uri.reset();
    // An address given at construction wins; otherwise the environment is read anew for each
    // question.
    const std::string address = m_busAddress.empty() ? SessionBusAddress() : m_busAddress;
    if (address.empty())
        return Outcome::NoPortal;
    // One error object serves the calls below. libdbus wants it clear on entry, which holds
    // because each failure that sets it returns at once.
    Error error;
    // A private connection has its own queue, so the loop below takes no messages from libdbus's
    // shared connection.
    Connection bus(dbus_connection_open_private(address.c_str(), &error.error));
    if (!bus)
        return Outcome::NoPortal;
    // With this off, a lost bus shows up as a failed read in the loop below instead of ending the
    // process.
    dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
    if (!dbus_bus_register(bus.get(), &error.error))
        return Outcome::NoPortal;

    // The request's object path is known before the call (our unique name and the token), so the match for
    // its Response is in place before the portal can answer.
    std::string sender = dbus_bus_get_unique_name(bus.get());
    if (!sender.empty() && sender.front() == ':')
        sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.')
            c = '_';
    const std::string token = "kavrel" + std::to_string(++m_requests);
    const std::string expected = std::string(kPortalPath) + "/request/" + sender + "/" + token;
    // The rule names no path, because the portal may choose another one than expected. The loop
    // sorts the signals by path and sender.
    const std::string responseRule =
        std::string("type='signal',interface='") + kRequestInterface + "',member='Response'";
    const std::string ownerRule = std::string("type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                                  kPortalName + "'";
    // Given an error object, this call blocks until the bus has answered, so both matches stand
    // before OpenFile is sent.
    dbus_bus_add_match(bus.get(), responseRule.c_str(), &error.error);
    if (dbus_error_is_set(&error.error))
        return Outcome::NoPortal;
    dbus_bus_add_match(bus.get(), ownerRule.c_str(), &error.error);
    if (dbus_error_is_set(&error.error))
        return Outcome::NoPortal;

    Message call = OpenFileCall(title, filter, token);
    if (!call)
        return Outcome::NoPortal;
    // Waits only until the portal has taken the request; the user's choice comes later as a
    // signal.
    Message reply(dbus_connection_send_with_reply_and_block(bus.get(), call.get(), DBUS_TIMEOUT_USE_DEFAULT, &error.error));
    if (!reply)
        return Outcome::NoPortal;  // no portal on the bus, or it refused the call
    const char* handlePath = nullptr;
    if (!dbus_message_get_args(reply.get(), &error.error, DBUS_TYPE_OBJECT_PATH, &handlePath, DBUS_TYPE_INVALID))
        return Outcome::NoPortal;
    // Older portals make their own request path: its Response counts too.
    const std::string handle = handlePath;
    // The unique name of the connection that replied. The loop drops Responses from other senders,
    // or skips that check when the name is unknown.
    std::string portalOwner = dbus_message_get_sender(reply.get()) != nullptr ? dbus_message_get_sender(reply.get()) : "";

    // The dialog is open: wait for its answer (as long as the user takes), or for the portal to go away.
    // What came in with the reply is looked at first, then each read.
    for (;;) {
        Message message{dbus_connection_pop_message(bus.get())};
        if (!message) {
            // Blocks without a timeout until the connection has something to do; false means it is
            // closed. It runs only with an empty queue, or a Response already received would sit
            // there until more traffic came.
            if (!dbus_connection_read_write(bus.get(), -1))
                break;
            continue;
        }
        if (dbus_message_is_signal(message.get(), "org.freedesktop.DBus", "NameOwnerChanged")) {
            const char* name = nullptr;
            const char* oldOwner = nullptr;
            const char* newOwner = nullptr;
            // Kept apart from the outer error, because a signal with other arguments is merely
            // skipped.
            Error ignored;
            // An empty new owner means that nobody holds the portal's name any more. If the name
            // merely passes to another owner, the wait goes on.
            if (dbus_message_get_args(message.get(), &ignored.error, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &oldOwner,
                                      DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) &&
                std::string(name) == kPortalName && *newOwner == '\0')
                return Outcome::Answered;  // the portal went away with its dialog: nothing chosen
            continue;
        }
        if (!dbus_message_is_signal(message.get(), kRequestInterface, "Response"))
            continue;
        const char* path = dbus_message_get_path(message.get());
        const char* from = dbus_message_get_sender(message.get());
        // Either path will do, the expected one or the one from the reply; signals for other
        // requests are passed over.
        if (path == nullptr || (expected != path && handle != path) ||
            (!portalOwner.empty() && (from == nullptr || portalOwner != from)))
            continue;
        DBusMessageIter args;
        if (!dbus_message_iter_init(message.get(), &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
            return Outcome::Answered;
        dbus_uint32_t response = 1;
        dbus_message_iter_get_basic(&args, &response);
        // Code 0 means that the user confirmed a choice, and the results follow it. Any other code
        // leaves uri empty, like a cancel.
        if (response == 0 && dbus_message_iter_next(&args))
            uri = FirstUri(&args);
        return Outcome::Answered;
    }
    return Outcome::Answered;  // the bus went away while the dialog was open
}

std::optional<std::string> PortalFileDialog::ChooseFile(const std::string& title, const FileFilter& filter) {
    std::optional<std::string> uri;
    // Cleared for each question, so that an earlier failure does not outlast it; only the fallback
    // branch can set it again.
    m_missing = false;
    if (AskPortal(title, filter, uri) == Outcome::NoPortal) {
        std::optional<std::string> chosen = m_fallback ? m_fallback->ChooseFile(title, filter) : std::nullopt;
        // Read after the fallback's ChooseFile, since ChooserMissing speaks of the last question
        // asked.
        m_missing = !m_fallback || m_fallback->ChooserMissing();
        return chosen;
    }
    if (!uri)
        return std::nullopt;
    const std::optional<std::string> path = PathFromFileUri(*uri);
    std::error_code error;
    // A directory or a file that has vanished gives nothing, like a cancel. The error_code form
    // keeps a failed lookup from throwing.
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    return path;
}

}  // namespace platform::dialog
