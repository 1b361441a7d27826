/*
 * Owns the portal's bus name over a private connection and plays one OpenFile exchange for each
 * call that comes in. The constructor connects and starts the thread, where Serve takes messages
 * off the bus and hands OpenFile calls to Answer. Answer has Read turn the message into a
 * PortalCall, records it, replies with a request path and then sends the Response signal on that
 * path. After construction the connection belongs to the thread until the destructor has joined
 * it; the recorded calls are shared with the test under a lock.
 */
#pragma once
// The desktop portal's file chooser, played on a private message bus for the tests: it answers OpenFile from a
// thread of its own with the URIs it was given, and keeps what it was asked.

#include <dbus/dbus.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// What the fake portal was asked, and how it answers.
struct PortalAnswer {
    // First argument of the Response signal; in the portal protocol 0 means success and 1 that the
    // user cancelled. The URIs are sent whatever the value.
    dbus_uint32_t response = 0;
    std::vector<std::string> uris;
    bool ownRequestPath = false;  // answer on a path of its own making, as older portals do
    bool silent = false;          // drop its name instead of answering
};

// An option the caller left out keeps its string or list empty here, and options other than the
// three that are read are skipped.
struct PortalCall {
    std::string parent;
    std::string title;
    std::string token;
    std::string filterName;
    std::vector<std::string> patterns;
    std::string currentFilterName;
};

// The desktop portal's file chooser on the private bus, answering OpenFile from a thread of its own.
class FakePortal {
public:
    // On failure ready stays false and no thread runs, so a test must check it first. The name is
    // requested without queueing: if another connection owns it, the request fails at once instead
    // of waiting for its turn.
    FakePortal(const std::string& address, PortalAnswer answer) : m_answer(std::move(answer)) {
        DBusError error;
        dbus_error_init(&error);
        m_bus = dbus_connection_open_private(address.c_str(), &error);
        if (m_bus == nullptr || !dbus_bus_register(m_bus, &error) ||
            dbus_bus_request_name(m_bus, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
                DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            dbus_error_free(&error);
            return;
        }
        ready = true;
        // Started last, when the connection and the name are in place, because Serve uses both
        // without further checks.
        m_thread = std::thread([this] { Serve(); });
    }
    // The thread must be joined before the connection goes, since it may still be reading from it.
    // Its wait on the bus is 20 ms at a time, so it soon sees the stop flag. libdbus wants a
    // private connection closed before its last reference is dropped.
    ~FakePortal() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_bus != nullptr) {
            dbus_connection_close(m_bus);
            dbus_connection_unref(m_bus);
        }
    }
    // Returns a copy, so the test can look through it while the thread records further calls.
    std::vector<PortalCall> Calls() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    bool ready = false;

private:
    // Reads a filter, a structure of a name and a list of (kind, pattern) pairs. With null
    // patterns it stops after the name. The strings libdbus hands out lie inside the message, so
    // they are copied.
    static void ReadFilter(DBusMessageIter* filter, std::string& name, std::vector<std::string>* patterns) {
        DBusMessageIter fields;
        dbus_message_iter_recurse(filter, &fields);
        const char* text = nullptr;
        dbus_message_iter_get_basic(&fields, &text);
        name = text;
        if (patterns == nullptr)
            return;
        dbus_message_iter_next(&fields);
        DBusMessageIter list;
        dbus_message_iter_recurse(&fields, &list);
        for (; dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&list)) {
            DBusMessageIter item;
            dbus_message_iter_recurse(&list, &item);
            dbus_message_iter_next(&item);  // the kind: 0, a glob
            dbus_message_iter_get_basic(&item, &text);
            patterns->push_back(text);
        }
    }

    // Expects the arguments of OpenFile in their order: parent window, title, then a dictionary of
    // options. The types are not checked.
    PortalCall Read(DBusMessage* message) {
        PortalCall call;
        DBusMessageIter args;
        dbus_message_iter_init(message, &args);
        const char* text = nullptr;
        dbus_message_iter_get_basic(&args, &text);
        call.parent = text;
        dbus_message_iter_next(&args);
        dbus_message_iter_get_basic(&args, &text);
        call.title = text;
        dbus_message_iter_next(&args);
        DBusMessageIter options;
        dbus_message_iter_recurse(&args, &options);
        for (; dbus_message_iter_get_arg_type(&options) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&options)) {
            DBusMessageIter entry;
            DBusMessageIter value;
            dbus_message_iter_recurse(&options, &entry);
            const char* key = nullptr;
            dbus_message_iter_get_basic(&entry, &key);
            dbus_message_iter_next(&entry);
            // The dictionary's values are variants, so one more level has to be entered to reach
            // the value itself.
            dbus_message_iter_recurse(&entry, &value);
            const std::string name = key;
            if (name == "handle_token") {
                dbus_message_iter_get_basic(&value, &text);
                call.token = text;
            } else if (name == "filters") {
                // Entering the array lands on its first filter, and the iterator is not moved on:
                // further filters are not recorded.
                DBusMessageIter filters;
                dbus_message_iter_recurse(&value, &filters);
                ReadFilter(&filters, call.filterName, &call.patterns);
            } else if (name == "current_filter") {
                ReadFilter(&value, call.currentFilterName, nullptr);
            }
        }
        return call;
    }

    void Answer(DBusMessage* message) {
        PortalCall call = Read(message);
        // Builds the request path a caller can work out beforehand: the leading colon of its
        // unique name is dropped and dots become underscores, so ":1.42" with token "t1" ends in
        // "/1_42/t1".
        std::string sender = dbus_message_get_sender(message) + 1;
        for (char& c : sender)
            if (c == '.')
                c = '_';
        const std::string path = m_answer.ownRequestPath ? "/org/freedesktop/portal/desktop/request/portal/other"
                                                          : "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.token;
        {
            // Recorded before the reply goes out, so a caller that has the reply will find its
            // call in Calls().
            std::lock_guard<std::mutex> lock(m_lock);
            m_calls.push_back(call);
        }
        DBusMessage* reply = dbus_message_new_method_return(message);
        const char* handle = path.c_str();
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
        dbus_connection_send(m_bus, reply, nullptr);
        dbus_message_unref(reply);
        // The method call has had its reply by now. What the caller misses is the Response signal,
        // and the loss of the name's owner is its one sign that none will come.
        if (m_answer.silent) {
            DBusError error;
            dbus_error_init(&error);
            dbus_bus_release_name(m_bus, "org.freedesktop.portal.Desktop", &error);
            dbus_error_free(&error);
            return;
        }
        DBusMessage* response = dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
        DBusMessageIter args;
        DBusMessageIter results;
        DBusMessageIter entry;
        DBusMessageIter variant;
        DBusMessageIter uris;
        dbus_message_iter_init_append(response, &args);
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &m_answer.response);
        // The results are a dictionary with one entry, "uris", whose variant holds an array of
        // strings. Containers have to be closed from the inside out, in the reverse of the order
        // they were opened.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        const char* key = "uris";
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
        dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
        for (const std::string& uri : m_answer.uris) {
            const char* text = uri.c_str();
            dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &text);
        }
        dbus_message_iter_close_container(&variant, &uris);
        dbus_message_iter_close_container(&entry, &variant);
        dbus_message_iter_close_container(&results, &entry);
        dbus_message_iter_close_container(&args, &results);
        dbus_connection_send(m_bus, response, nullptr);
        dbus_connection_flush(m_bus);
        dbus_message_unref(response);
    }

    // Ends on the stop flag or when the connection is lost, as the read then returns false. Each
    // popped message is owned here and must be released; those other than OpenFile calls are
    // dropped without an answer.
    void Serve() {
        while (!m_stop && dbus_connection_read_write(m_bus, 20)) {
            while (DBusMessage* message = dbus_connection_pop_message(m_bus)) {
                if (dbus_message_is_method_call(message, "org.freedesktop.portal.FileChooser", "OpenFile"))
                    Answer(message);
                dbus_message_unref(message);
            }
        }
    }

    // Not changed after construction, so the thread reads it without the lock.
    PortalAnswer m_answer;
    DBusConnection* m_bus = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<PortalCall> m_calls;
};

}  // namespace test_support
