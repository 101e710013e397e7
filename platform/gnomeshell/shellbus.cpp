// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/gnomeshell/shellbus.h"

#include <chrono>

// Talks to the session bus over a private libdbus connection and unpacks the arguments of what
// arrives. A call is sent, then the incoming queue is drained until the message answering its
// serial turns up; the rest is set aside in taken_, which TakeMessage empties before it asks
// libdbus for more. ShellBusReader walks one message with a single iterator, so its reads must
// follow the order of the arguments, and one mismatch makes the later reads fail too. A caller can
// therefore read the whole message and test Ok() once at the end.
std::unique_ptr<ShellBus> ShellBus::Open(std::string& error)
{
    // the toolkit's D-Bus module uses the same library from its own thread
    dbus_threads_init_default();
    DBusError e;
    dbus_error_init(&e);
    // A private connection is not shared with other users of libdbus in the process, so popping
    // messages here cannot take theirs.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
    if (!connection) {
        error = e.message ? e.message : "no session bus";
        dbus_error_free(&e);
        return nullptr;
    }
    // a bus that goes away ends the live view, not the program
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return std::unique_ptr<ShellBus>(new ShellBus(connection));
}

ShellBus::ShellBus(DBusConnection* connection)
    : connection_(connection)
{
}

ShellBus::~ShellBus()
{
    // libdbus wants the owner of a private connection to close it before the last reference goes.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

ShellBus::Message ShellBus::MethodCall(
    const char* destination, const char* path, const char* interface, const char* method)
{
    return Message(dbus_message_new_method_call(destination, path, interface, method));
}

void ShellBus::AppendInts(DBusMessage* message, std::initializer_list<std::int32_t> values)
{
    // Appending starts after the arguments already there, so these helpers can be chained in the
    // order of the method's signature.
    DBusMessageIter it;
    dbus_message_iter_init_append(message, &it);
    for (std::int32_t v : values) {
        const dbus_int32_t value = v;
        dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &value);
    }
}

ShellBus::Message ShellBus::Copy(const Message& call)
{
    // The copy carries no serial and gets its own when sent, so one built call can serve many
    // times. A null call gives a null copy, which Call reports as out of memory and Send ignores.
    return Message(call ? dbus_message_copy(call.get()) : nullptr);
}

void ShellBus::AppendBool(DBusMessage* message, bool value)
{
    // libdbus reads a four-byte dbus_bool_t through the pointer, so the address of a C++ bool
    // would not do.
    const dbus_bool_t b = value ? TRUE : FALSE;
    dbus_message_append_args(message, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
}

void ShellBus::AppendString(DBusMessage* message, const std::string& value)
{
    const char* s = value.c_str();
    dbus_message_append_args(message, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID);
}

// The reply is waited for on the socket and picked out of what comes by its serial; whatever else
// comes meanwhile keeps its order for TakeMessage. libdbus's own blocking call would make a
// pending call, with a timeout and a ready-made "no reply" error, for every call.
ShellBus::Reply ShellBus::Call(Message call, int timeoutMs)
{
    Reply reply;
    dbus_uint32_t serial = 0;
    if (!call || !dbus_connection_send(connection_, call.get(), &serial)) {
        reply.errorName = DBUS_ERROR_NO_MEMORY;
        return reply;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (Message m { dbus_connection_pop_message(connection_) }) {
            // Both the type and the serial must match: an answer to an earlier call that timed out
            // has another serial and is set aside like a signal.
            const int type = dbus_message_get_type(m.get());
            if ((type != DBUS_MESSAGE_TYPE_METHOD_RETURN && type != DBUS_MESSAGE_TYPE_ERROR)
                || dbus_message_get_reply_serial(m.get()) != serial) {
                taken_.push_back(std::move(m));
                continue;
            }
            if (type == DBUS_MESSAGE_TYPE_ERROR) {
                const char* name = dbus_message_get_error_name(m.get());
                reply.errorName = name ? name : DBUS_ERROR_FAILED;
                const char* text = nullptr;
                if (dbus_message_get_args(m.get(), nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)
                    && text)
                    reply.errorMessage = text;
            } else {
                reply.message = std::move(m);
            }
            return reply;
        }
        // Rounded up, so 0.4 ms left still waits 1 ms; rounded down it would be 0 and end the call
        // early.
        const auto left
            = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Tested only after the queue is drained, so a reply that came just before the connection
        // closed is still returned.
        if (!dbus_connection_get_is_connected(connection_)) {
            reply.errorName = DBUS_ERROR_DISCONNECTED;
            reply.errorMessage = "the session bus closed the connection";
            return reply;
        }
        // This also keeps a negative wait from reaching libdbus, where -1 means no time limit.
        if (left.count() <= 0) {
            reply.errorName = DBUS_ERROR_NO_REPLY;
            reply.errorMessage = "no reply in time";
            return reply;
        }
        // writes what is queued, then waits until something can be read, at most until the deadline
        dbus_connection_read_write(connection_, static_cast<int>(left.count()));
    }
}

void ShellBus::Send(Message call)
{
    if (!call)
        return;
    // The flag has to be set before sending, which locks the message.
    dbus_message_set_no_reply(call.get(), TRUE);
    dbus_connection_send(connection_, call.get(), nullptr);
    dbus_connection_flush(connection_);
}

bool ShellBus::AddMatch(const std::string& rule)
{
    DBusError e;
    dbus_error_init(&e);
    // Passing an error makes libdbus wait for the bus's answer, so a refused rule is seen here.
    dbus_bus_add_match(connection_, rule.c_str(), &e);
    const bool ok = !dbus_error_is_set(&e);
    dbus_error_free(&e);
    return ok;
}

int ShellBus::Fd() const
{
    int fd = -1;
    return dbus_connection_get_unix_fd(connection_, &fd) ? fd : -1;
}

void ShellBus::ReadNow()
{
    dbus_connection_read_write(connection_, 0);
}

ShellBus::Message ShellBus::TakeMessage()
{
    // These were popped during a call and are older than what libdbus still queues. They no longer
    // make the socket readable, so after a Call they have to be taken without waiting for Fd().
    if (!taken_.empty()) {
        Message m = std::move(taken_.front());
        taken_.pop_front();
        return m;
    }
    return Message(dbus_connection_pop_message(connection_));
}

bool ShellBus::Connected() const
{
    return dbus_connection_get_is_connected(connection_);
}

ShellBusReader::ShellBusReader(DBusMessage* message)
{
    // A null message or one without arguments leaves ok_ false from the start. The iterator points
    // into the message, which must outlive the reader.
    ok_ = message && dbus_message_iter_init(message, &it_);
}

bool ShellBusReader::Expect(int type)
{
    ok_ = ok_ && dbus_message_iter_get_arg_type(&it_) == type;
    return ok_;
}

std::int32_t ShellBusReader::Int()
{
    dbus_int32_t v = 0;
    if (!Expect(DBUS_TYPE_INT32))
        return 0;
    dbus_message_iter_get_basic(&it_, &v);
    dbus_message_iter_next(&it_);
    return v;
}

std::string ShellBusReader::String()
{
    const char* s = nullptr;
    if (!Expect(DBUS_TYPE_STRING))
        return {};
    dbus_message_iter_get_basic(&it_, &s);
    dbus_message_iter_next(&it_);
    return s ? s : "";
}

namespace
{

// Reads four int32 fields in order, so (10, 20, 300, 200) gives x 10, y 20, width 300, height 200.
// The caller moves the outer iterator on, and must drop r on failure, as it may be partly filled.
bool readRect(DBusMessageIter& it, ScreenRect& r)
{
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRUCT)
        return false;
    DBusMessageIter field;
    dbus_message_iter_recurse(&it, &field);
    std::int32_t* parts[] = { &r.x, &r.y, &r.width, &r.height };
    for (std::int32_t* part : parts) {
        if (dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_INT32)
            return false;
        dbus_int32_t v = 0;
        dbus_message_iter_get_basic(&field, &v);
        *part = v;
        dbus_message_iter_next(&field);
    }
    return true;
}

} // namespace

ScreenRect ShellBusReader::Rect()
{
    ScreenRect r;
    ok_ = ok_ && readRect(it_, r);
    if (ok_)
        dbus_message_iter_next(&it_);
    return ok_ ? r : ScreenRect {};
}

std::vector<ScreenRect> ShellBusReader::Rects()
{
    std::vector<ScreenRect> rects;
    if (!Expect(DBUS_TYPE_ARRAY))
        return rects;
    DBusMessageIter item;
    dbus_message_iter_recurse(&it_, &item);
    while (dbus_message_iter_get_arg_type(&item) != DBUS_TYPE_INVALID) {
        ScreenRect r;
        if (!readRect(item, r)) {
            // One bad element discards the whole list; an empty array also gives an empty list,
            // but leaves Ok() true.
            ok_ = false;
            return {};
        }
        rects.push_back(r);
        dbus_message_iter_next(&item);
    }
    dbus_message_iter_next(&it_);
    return rects;
}

const std::uint8_t* ShellBusReader::Bytes(int& length)
{
    length = 0;
    if (!Expect(DBUS_TYPE_ARRAY))
        return nullptr;
    DBusMessageIter item;
    dbus_message_iter_recurse(&it_, &item);
    const std::uint8_t* bytes = nullptr;
    // An empty array has no element type to find here: it gives nullptr and length 0 with Ok()
    // still true, while elements of another type make it false.
    if (dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_BYTE)
        dbus_message_iter_get_fixed_array(&item, &bytes, &length);
    else if (dbus_message_iter_get_arg_type(&item) != DBUS_TYPE_INVALID)
        ok_ = false;
    dbus_message_iter_next(&it_);
    return ok_ ? bytes : nullptr;
}
