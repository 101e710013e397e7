// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A connection of its own to the session bus, used on the program's thread alone: a call waits
// for its reply on this connection's socket, so no other thread wakes for it (the toolkit's D-Bus
// connection hands every call to a thread of its own and back, twice a tick while the pointer
// moves). Signals that come meanwhile wait in the connection until taken.
class ShellBus
{
public:
    struct MessageUnref {
        void operator()(DBusMessage* m) const { dbus_message_unref(m); }
    };
    using Message = std::unique_ptr<DBusMessage, MessageUnref>;

    // nullptr, with the reason, where there is no session bus
    static std::unique_ptr<ShellBus> Open(std::string& error);
    ~ShellBus();
    ShellBus(const ShellBus&) = delete;
    ShellBus& operator=(const ShellBus&) = delete;

    static Message MethodCall(
        const char* destination, const char* path, const char* interface, const char* method);
    static void AppendInts(DBusMessage* message, std::initializer_list<std::int32_t> values);
    static void AppendBool(DBusMessage* message, bool value);
    static void AppendString(DBusMessage* message, const std::string& value);
    // A copy to send of a call built once: building one costs more than copying it, since each
    // argument appended rewrites the header's signature.
    static Message Copy(const Message& call);

    // A method's return, or why there is none (an error answered, no answer in time, the
    // connection gone).
    struct Reply {
        Message message;
        std::string errorName;
        std::string errorMessage;
        explicit operator bool() const { return message != nullptr; }
    };
    Reply Call(Message call, int timeoutMs);
    // A call whose answer nobody waits for.
    void Send(Message call);
    bool AddMatch(const std::string& rule);

    // The socket, readable when something came; ReadNow takes in what is there without waiting,
    // TakeMessage then hands out what came, one message at a time (nullptr when none is left).
    int Fd() const;
    void ReadNow();
    Message TakeMessage();
    bool Connected() const;

private:
    explicit ShellBus(DBusConnection* connection);
    DBusConnection* connection_;
    std::deque<Message> taken_; // what came during a call, besides its reply, in order
};

// A message's arguments read in order; one of another type makes Ok() false, and every read
// after it gives nothing.
class ShellBusReader
{
public:
    explicit ShellBusReader(DBusMessage* message);
    std::int32_t Int();
    std::string String();
    ScreenRect Rect(); // (iiii)
    std::vector<ScreenRect> Rects(); // a(iiii)
    // ay: the bytes stay the message's
    const std::uint8_t* Bytes(int& length);
    bool Ok() const { return ok_; }

private:
    bool Expect(int type);
    DBusMessageIter it_ {};
    bool ok_ = false;
};
