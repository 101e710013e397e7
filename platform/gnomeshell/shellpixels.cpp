// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/gnomeshell/shellpixels.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace
{

constexpr const char* kService = "org.tintwise.Tintwise.Pixels";
constexpr const char* kPath = "/org/tintwise/Tintwise/Pixels";
constexpr const char* kInterface = "org.tintwise.Tintwise.Pixels";
// the shell answers within a frame or two; this bounds a shell that hangs
constexpr int kCallTimeoutMs = 1000;

bool isGone(const std::string& name)
{
    return name == DBUS_ERROR_SERVICE_UNKNOWN || name == DBUS_ERROR_NAME_HAS_NO_OWNER
        || name == DBUS_ERROR_UNKNOWN_OBJECT;
}

void fillOff(std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (out && width > 0 && height > 0)
        std::fill(
            out, out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOffScreenColor);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

bool is(DBusMessage* m, const char* interface, const char* member)
{
    return dbus_message_is_signal(m, interface, member);
}

} // namespace

GnomeShellScreen::Opened GnomeShellScreen::Open()
{
    Opened result;
    std::string error;
    std::unique_ptr<ShellBus> bus = ShellBus::Open(error);
    if (!bus) {
        result.message = QStringLiteral("there is no session bus (%1)").arg(text(error));
        return result;
    }
    // the name's owner is watched before it is asked for, so that no change goes unseen
    bus->AddMatch(std::string("type='signal',sender='" DBUS_SERVICE_DBUS "',interface='" DBUS_INTERFACE_DBUS
                              "',member='NameOwnerChanged',arg0='")
        + kService + "'");
    ShellBus::Message ask
        = ShellBus::MethodCall(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner");
    ShellBus::AppendString(ask.get(), kService);
    const ShellBus::Reply owner = bus->Call(std::move(ask), kCallTimeoutMs);
    ShellBusReader ownerName(owner.message.get());
    const std::string name = ownerName.String();
    if (!owner || !ownerName.Ok()) {
        result.message = QStringLiteral("Tintwise's GNOME Shell extension is not on");
        return result;
    }
    auto screen = std::make_unique<GnomeShellScreen>(std::move(bus), name);
    const ShellBus::Reply reply = screen->Call(screen->Method("Pointer"));
    if (!reply) {
        if (reply.errorName == DBUS_ERROR_ACCESS_DENIED) {
            result.answer = Answer::Refused;
            result.message
                = QStringLiteral("Tintwise's GNOME Shell extension does not answer this program (%1)")
                      .arg(text(reply.errorMessage));
        } else {
            result.answer = isGone(reply.errorName) ? Answer::Absent : Answer::Failed;
            result.message = QStringLiteral("Tintwise's GNOME Shell extension did not answer (%1)")
                                 .arg(text(reply.errorMessage));
        }
        return result;
    }
    ShellBusReader at(reply.message.get());
    const ScreenPoint p { at.Int(), at.Int() };
    if (at.Ok())
        screen->Pointer(p);
    result.answer = Answer::Answers;
    result.screen = std::move(screen);
    return result;
}

GnomeShellScreen::GnomeShellScreen(std::unique_ptr<ShellBus> bus, std::string owner)
    : bus_(std::move(bus))
    , owner_(std::move(owner))
{
    // what comes unasked: the extension's reports, and its name going and coming back
    if (bus_->Fd() >= 0) {
        notifier_ = new QSocketNotifier(bus_->Fd(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            bus_->ReadNow();
            TakeMessages();
        });
    }
}

// the connection's end tells the extension that its watches and windows are ours no more
GnomeShellScreen::~GnomeShellScreen() = default;

ShellBus::Message GnomeShellScreen::Method(const char* name) const
{
    return ShellBus::MethodCall(kService, kPath, kInterface, name);
}

ShellBus::Reply GnomeShellScreen::Call(ShellBus::Message call)
{
    ShellBus::Reply reply = bus_->Call(std::move(call), kCallTimeoutMs);
    if (!reply) {
        if (isGone(reply.errorName))
            Gone(QStringLiteral("Tintwise's GNOME Shell extension was switched off"));
        else if (reply.errorName == DBUS_ERROR_ACCESS_DENIED)
            Gone(QStringLiteral("Tintwise's GNOME Shell extension no longer answers this program (%1)")
                     .arg(text(reply.errorMessage)));
    }
    TakeMessages(); // and a connection that closed is told there
    return reply;
}

void GnomeShellScreen::TakeMessages()
{
    while (ShellBus::Message m = bus_->TakeMessage()) {
        DBusMessage* const message = m.get();
        if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL)
            continue;
        const char* sender = dbus_message_get_sender(message);
        if (is(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") && sender
            && std::strcmp(sender, DBUS_SERVICE_DBUS) == 0) {
            ShellBusReader args(message);
            const std::string name = args.String();
            args.String();
            const std::string owner = args.String();
            if (args.Ok() && name == kService)
                NameChanged(owner);
            continue;
        }
        // only the extension's own reports count
        if (!sender || owner_ != sender || gone_)
            continue;
        if (is(message, kInterface, "Moved") && motionArmed_) {
            motionArmed_ = false;
            moved_ = true;
            wake_.Signal();
        } else if (is(message, kInterface, "Changed") && watchingChanges_) {
            changed_ = true;
            wake_.Signal();
        }
    }
    if (!bus_->Connected()) {
        if (notifier_)
            notifier_->setEnabled(false); // a closed socket reads as ready for ever
        Gone(QStringLiteral("the session bus closed the connection"));
    }
}

void GnomeShellScreen::NameChanged(const std::string& owner)
{
    if (owner.empty()) {
        Gone(QStringLiteral("Tintwise's GNOME Shell extension was switched off"));
        return;
    }
    owner_ = owner;
    if (!gone_)
        return;
    // back on (the screen unlocked, the user switched it on again): nothing is watched there yet
    gone_ = false;
    motionArmed_ = false;
    watchingChanges_ = false;
    QTimer::singleShot(0, this, [this] {
        if (gone_)
            return;
        if (keepAbove_)
            KeepAbove(true);
        if (back_)
            back_();
    });
}

void GnomeShellScreen::Gone(const QString& why)
{
    if (gone_)
        return;
    gone_ = true;
    motionArmed_ = false;
    watchingChanges_ = false;
    if (ended_)
        QTimer::singleShot(0, this, [this, why] {
            if (gone_ && ended_)
                ended_(why);
        });
}

void GnomeShellScreen::KeepAbove(bool on)
{
    keepAbove_ = on;
    if (gone_)
        return;
    ShellBus::Message call = Method("KeepAbove");
    ShellBus::AppendBool(call.get(), on);
    Call(std::move(call));
}

void GnomeShellScreen::Pointer(ScreenPoint p)
{
    probe_.PointerAt(p);
}

ScreenPoint GnomeShellScreen::PointerPos()
{
    // while the shell watches the pointer for us, a position it did not report moved is current
    if (gone_ || motionArmed_)
        return probe_.At();
    const ShellBus::Reply reply = Call(Method("Pointer"));
    ShellBusReader at(reply.message.get());
    const ScreenPoint p { at.Int(), at.Int() };
    if (at.Ok())
        Pointer(p);
    return probe_.At();
}

void GnomeShellScreen::SetPointerPos(ScreenPoint p)
{
    probe_.MoveTo(p, bounds_);
}

void GnomeShellScreen::Unpack(ShellBusReader& reply, std::int32_t left, std::int32_t top, std::int32_t width,
    std::int32_t height, std::uint32_t* out)
{
    const ScreenRect area = reply.Rect();
    int length = 0;
    const std::uint8_t* png = reply.Bytes(length);
    const std::vector<ScreenRect> monitors = reply.Rects();
    if (!reply.Ok()) {
        fillOff(width, height, out);
        return;
    }
    if (!monitors.empty()) {
        std::int32_t x0 = monitors[0].x, y0 = monitors[0].y;
        std::int32_t x1 = x0 + monitors[0].width, y1 = y0 + monitors[0].height;
        for (const ScreenRect& m : monitors) {
            x0 = std::min(x0, m.x);
            y0 = std::min(y0, m.y);
            x1 = std::max(x1, m.x + m.width);
            y1 = std::max(y1, m.y + m.height);
        }
        bounds_ = { x0, y0, x1 - x0, y1 - y0 };
    }
    block_.Decode(png, static_cast<std::size_t>(length), area);
    block_.CopyTo(monitors, left, top, width, height, out);
}

void GnomeShellScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (gone_) {
        fillOff(width, height, out);
        return;
    }
    ShellBus::Message call = Method("ReadBlock");
    ShellBus::AppendInts(call.get(), { left, top, width, height });
    const ShellBus::Reply reply = Call(std::move(call));
    if (!reply) {
        fillOff(width, height, out);
        return;
    }
    ShellBusReader args(reply.message.get());
    Unpack(args, left, top, width, height, out);
}

// The shell reads the pointer and the block around it in one call; the guess is not needed.
ScreenPoint GnomeShellScreen::ReadAtPointer(ScreenPoint /*guess*/, std::int32_t /*margin*/, std::int32_t dx,
    std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (gone_) {
        fillOff(width, height, out);
        return probe_.At();
    }
    const ScreenPoint before = probe_.At();
    const ScreenPoint offset = { before.x - probe_.Pointer().x, before.y - probe_.Pointer().y };
    const std::array<std::int32_t, 4> asked { offset.x + dx, offset.y + dy, width, height };
    if (!readAtPointer_ || asked != readAtPointerArgs_) {
        readAtPointer_ = Method("ReadAtPointer");
        ShellBus::AppendInts(readAtPointer_.get(), { asked[0], asked[1], asked[2], asked[3] });
        readAtPointerArgs_ = asked;
    }
    const ShellBus::Reply reply = Call(ShellBus::Copy(readAtPointer_));
    ShellBusReader args(reply.message.get());
    const ScreenPoint pointer { args.Int(), args.Int() };
    if (!reply || !args.Ok()) {
        fillOff(width, height, out);
        return probe_.At();
    }
    Pointer(pointer);
    const ScreenPoint p = probe_.At();
    if (!(p.x == pointer.x + offset.x && p.y == pointer.y + offset.y)) {
        // the pointer moved, and its move ended the keys' offset: the block is read where it is
        ReadBlock(p.x + dx, p.y + dy, width, height, out);
        return p;
    }
    Unpack(args, p.x + dx, p.y + dy, width, height, out);
    return p;
}

// The shell reports the next motion, once; its answer is the pointer now, so that a motion
// made before the watch began is seen as well.
void GnomeShellScreen::ArmMotion()
{
    if (motionArmed_)
        return;
    // armed before the answer comes: a report that comes with it counts
    motionArmed_ = true;
    moved_ = false;
    ShellBus::Message call = Method("WatchMotion");
    ShellBus::AppendBool(call.get(), true);
    const ShellBus::Reply reply = Call(std::move(call));
    ShellBusReader at(reply.message.get());
    const ScreenPoint p { at.Int(), at.Int() };
    if (!reply || !at.Ok()) {
        motionArmed_ = false; // nobody watches: the next read asks
        return;
    }
    if (!(p == probe_.Pointer())) {
        moved_ = true; // it moved before the watch began
        wake_.Signal();
    }
    Pointer(p);
}

// The shell stops the reports nobody asks for any more: motion reports are kept while the loop
// asks for them or while a still pointer's block is watched.
void GnomeShellScreen::DisarmMotionIfUnwanted()
{
    if (!motionArmed_ || motionWanted_ || watchingChanges_)
        return;
    motionArmed_ = false;
    ShellBus::Message call = Method("WatchMotion");
    ShellBus::AppendBool(call.get(), false);
    bus_->Send(std::move(call));
}

void GnomeShellScreen::WatchMotion(bool on)
{
    motionWanted_ = on;
    if (gone_)
        return;
    if (on)
        ArmMotion();
    else
        DisarmMotionIfUnwanted();
}

bool GnomeShellScreen::TakeMotion()
{
    return wake_.Take() && moved_ && motionWanted_;
}

// While a still pointer's block is watched, the pointer is too: a tick then asks the shell
// nothing until it reports a motion or a paint there.
bool GnomeShellScreen::WatchChanges(const ScreenRect& area)
{
    changed_ = false;
    if (gone_ || PlainRead())
        return false;
    if (area.width <= 0 || area.height <= 0) {
        if (watchingChanges_) {
            watchingChanges_ = false;
            ShellBus::Message call = Method("WatchChanges");
            ShellBus::AppendInts(call.get(), { 0, 0, 0, 0 }); // an empty block ends the watch
            bus_->Send(std::move(call));
            DisarmMotionIfUnwanted();
        }
        return false;
    }
    ShellBus::Message call = Method("WatchChanges");
    ShellBus::AppendInts(call.get(), { area.x, area.y, area.width, area.height });
    watchingChanges_ = true; // a report that comes with the answer counts
    if (!Call(std::move(call)) || gone_) {
        watchingChanges_ = false; // an extension without the watch: the caller reads at every tick
        return false;
    }
    ArmMotion();
    return true;
}

bool GnomeShellScreen::TakeChanged()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}
