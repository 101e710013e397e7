// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/gnomeshell/shellpixels.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

namespace
{

const QString kService = QStringLiteral("org.tintwise.Tintwise.Pixels");
const QString kPath = QStringLiteral("/org/tintwise/Tintwise/Pixels");
const QString kInterface = QStringLiteral("org.tintwise.Tintwise.Pixels");
// the shell answers within a frame or two; this bounds a shell that hangs
constexpr int kCallTimeoutMs = 1000;

ScreenRect readRect(const QVariant& v)
{
    ScreenRect r;
    if (!v.canConvert<QDBusArgument>())
        return r;
    const QDBusArgument arg = v.value<QDBusArgument>();
    int x = 0, y = 0, w = 0, h = 0;
    arg.beginStructure();
    arg >> x >> y >> w >> h;
    arg.endStructure();
    return { x, y, w, h };
}

std::vector<ScreenRect> readRects(const QVariant& v)
{
    std::vector<ScreenRect> rects;
    if (!v.canConvert<QDBusArgument>())
        return rects;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        int x = 0, y = 0, w = 0, h = 0;
        arg.beginStructure();
        arg >> x >> y >> w >> h;
        arg.endStructure();
        rects.push_back({ x, y, w, h });
    }
    arg.endArray();
    return rects;
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b)
{
    const std::int32_t x0 = std::max(a.x, b.x);
    const std::int32_t y0 = std::max(a.y, b.y);
    const std::int32_t x1 = std::min(a.x + a.width, b.x + b.width);
    const std::int32_t y1 = std::min(a.y + a.height, b.y + b.height);
    return x1 > x0 && y1 > y0 ? ScreenRect { x0, y0, x1 - x0, y1 - y0 } : ScreenRect {};
}

bool isGone(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject");
}

void fillOff(std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (out && width > 0 && height > 0)
        std::fill(
            out, out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kOffScreenColor);
}

} // namespace

GnomeShellScreen::Opened GnomeShellScreen::Open(QDBusConnection bus)
{
    Opened result;
    if (!bus.isConnected()) {
        result.message = QStringLiteral("there is no session bus");
        return result;
    }
    if (!bus.interface()->isServiceRegistered(kService)) {
        result.message = QStringLiteral("Tintwise's GNOME Shell extension is not on");
        return result;
    }
    auto screen = std::make_unique<GnomeShellScreen>(bus);
    const QDBusMessage reply = screen->Call(QStringLiteral("Pointer"), {});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")) {
            result.answer = Answer::Refused;
            result.message
                = QStringLiteral("Tintwise's GNOME Shell extension does not answer this program (%1)")
                      .arg(reply.errorMessage());
        } else {
            result.answer = isGone(reply) ? Answer::Absent : Answer::Failed;
            result.message = QStringLiteral("Tintwise's GNOME Shell extension did not answer (%1)")
                                 .arg(reply.errorMessage());
        }
        return result;
    }
    result.answer = Answer::Answers;
    result.screen = std::move(screen);
    return result;
}

GnomeShellScreen::GnomeShellScreen(QDBusConnection bus)
    : bus_(std::move(bus))
    , eventFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    watcher_ = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& owner) {
            if (owner.isEmpty()) {
                Gone(QStringLiteral("Tintwise's GNOME Shell extension was switched off"));
            } else if (gone_) {
                // back on (the screen unlocked, the user switched it on again)
                gone_ = false;
                watching_ = false;
                if (keepAbove_)
                    Call(QStringLiteral("KeepAbove"), { true });
                if (back_)
                    QTimer::singleShot(0, this, [this] {
                        if (!gone_ && back_)
                            back_();
                    });
            }
        });
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Moved"), this, SLOT(onMoved()));
}

GnomeShellScreen::~GnomeShellScreen()
{
    bus_.disconnect(kService, kPath, kInterface, QStringLiteral("Moved"), this, SLOT(onMoved()));
    if (watching_ && !gone_)
        bus_.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("WatchMotion"))
                << false,
            QDBus::NoBlock);
    if (eventFd_ >= 0)
        close(eventFd_);
}

QDBusMessage GnomeShellScreen::Call(const QString& method, const QList<QVariant>& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(args);
    QDBusMessage reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (isGone(reply))
            Gone(QStringLiteral("Tintwise's GNOME Shell extension was switched off"));
        else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
            Gone(QStringLiteral("Tintwise's GNOME Shell extension no longer answers this program (%1)")
                     .arg(reply.errorMessage()));
    }
    return reply;
}

void GnomeShellScreen::Gone(const QString& why)
{
    if (gone_)
        return;
    gone_ = true;
    if (ended_)
        QTimer::singleShot(0, this, [this, why] {
            if (gone_ && ended_)
                ended_(why);
        });
}

void GnomeShellScreen::KeepAbove(bool on)
{
    keepAbove_ = on;
    if (!gone_)
        Call(QStringLiteral("KeepAbove"), { on });
}

void GnomeShellScreen::Pointer(ScreenPoint p)
{
    probe_.PointerAt(p);
}

ScreenPoint GnomeShellScreen::PointerPos()
{
    // while the shell watches the pointer for us, a position it did not report moved is current
    if (gone_ || (watching_ && !moved_))
        return probe_.At();
    const QDBusMessage reply = Call(QStringLiteral("Pointer"), {});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
        Pointer({ reply.arguments()[0].toInt(), reply.arguments()[1].toInt() });
    return probe_.At();
}

void GnomeShellScreen::SetPointerPos(ScreenPoint p)
{
    probe_.MoveTo(p, bounds_);
}

void GnomeShellScreen::Unpack(const QDBusMessage& reply, int first, std::int32_t left, std::int32_t top,
    std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    const QList<QVariant> args = reply.arguments();
    if (args.size() < first + 3) {
        fillOff(width, height, out);
        return;
    }
    const ScreenRect area = readRect(args[first]);
    const std::vector<ScreenRect> monitors = readRects(args[first + 2]);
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
    image_ = QImage();
    if (area.width > 0 && area.height > 0 && image_.loadFromData(args[first + 1].toByteArray(), "PNG")) {
        image_ = image_.convertToFormat(QImage::Format_RGB32);
        // a scaled monitor paints more pixels than its units: one of each unit's is taken
        if (image_.width() != area.width || image_.height() != area.height)
            image_ = image_.scaled(area.width, area.height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // each monitor's part of the block; what lies between and beyond them is off the screen
    std::vector<StreamFrame> frames;
    if (!image_.isNull()) {
        for (const ScreenRect& m : monitors) {
            const ScreenRect part = intersect(m, area);
            if (part.width <= 0)
                continue;
            StreamFrame f;
            f.origin = { part.x, part.y };
            f.width = part.width;
            f.height = part.height;
            f.stride = static_cast<std::size_t>(image_.bytesPerLine());
            f.pixels = image_.constBits() + static_cast<std::size_t>(part.y - area.y) * f.stride
                + static_cast<std::size_t>(part.x - area.x) * 4;
            frames.push_back(f);
        }
    }
    fillOff(width, height, out);
    CopyBlock(frames, left, top, width, height, out);
}

void GnomeShellScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    if (gone_) {
        fillOff(width, height, out);
        return;
    }
    const QDBusMessage reply = Call(QStringLiteral("ReadBlock"), { left, top, width, height });
    if (reply.type() != QDBusMessage::ReplyMessage) {
        fillOff(width, height, out);
        return;
    }
    Unpack(reply, 0, left, top, width, height, out);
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
    const QDBusMessage reply
        = Call(QStringLiteral("ReadAtPointer"), { offset.x + dx, offset.y + dy, width, height });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 5) {
        fillOff(width, height, out);
        return probe_.At();
    }
    const ScreenPoint pointer { reply.arguments()[0].toInt(), reply.arguments()[1].toInt() };
    Pointer(pointer);
    const ScreenPoint p = probe_.At();
    if (!(p.x == pointer.x + offset.x && p.y == pointer.y + offset.y)) {
        // the pointer moved, and its move ended the keys' offset: the block is read where it is
        ReadBlock(p.x + dx, p.y + dy, width, height, out);
        return p;
    }
    Unpack(reply, 2, p.x + dx, p.y + dy, width, height, out);
    return p;
}

void GnomeShellScreen::WatchMotion(bool on)
{
    if (on == watching_ || gone_)
        return;
    watching_ = on;
    moved_ = false;
    const QDBusMessage reply = Call(QStringLiteral("WatchMotion"), { on });
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        moved_ = true; // nobody watches: the next read asks
        return;
    }
    const ScreenPoint p { reply.arguments()[0].toInt(), reply.arguments()[1].toInt() };
    if (on && !(p == probe_.Pointer())) {
        moved_ = true; // it moved before the watch began
        Signal();
    }
    Pointer(p);
}

void GnomeShellScreen::onMoved()
{
    if (!watching_)
        return;
    moved_ = true;
    Signal();
}

void GnomeShellScreen::Signal()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = write(eventFd_, &one, sizeof(one));
}

bool GnomeShellScreen::TakeMotion()
{
    std::uint64_t count = 0;
    const bool any = read(eventFd_, &count, sizeof(count)) == sizeof(count) && count > 0;
    return any && moved_;
}
