// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/colorpicker.h"

#include "platform/portal/portalbus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace
{

using PortalBus::kPath;
using PortalBus::kService;
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// The clamp keeps a value a little outside 0 to 1 from spilling into the neighbouring byte once
// the channels are packed. Halves round away from zero, so 0.5 gives 127.5 and then 128.
std::uint32_t channel(double v)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

} // namespace

PortalColorPicker::PortalColorPicker(QObject* parent)
    : QObject(parent)
{
}

PortalColorPicker::PortalColorPicker(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus))
{
}

bool PortalColorPicker::Offered(QDBusConnection bus, QString& why)
{
    if (!bus.isConnected()) {
        why = QStringLiteral("there is no session bus");
        return false;
    }
    // the portal shows an interface only where a back end of the desktop carries it
    QString name;
    // Any portal that has the interface can answer for its version, so a successful read is proof
    // enough and no picker opens. On failure, name lets NoPortal tell a missing portal from a
    // missing interface.
    if (PortalBus::Property(bus, kScreenshot, QStringLiteral("version"), 5000, name))
        return true;
    why = PortalBus::NoPortal(name) ? QStringLiteral("there is no desktop portal")
                                    : QStringLiteral("the desktop portal has no colour picker");
    return false;
}

QDBusConnection& PortalColorPicker::Bus()
{
    // A bus handed to the constructor is kept; otherwise the session bus is fetched on first use
    // and kept for later picks.
    if (!bus_)
        bus_ = QDBusConnection::sessionBus();
    return *bus_;
}

bool PortalColorPicker::Pick(const QString& parentWindow, Done done)
{
    // done_ doubles as the busy flag: it is set from here until Finish clears it.
    if (done_)
        return false;
    done_ = std::move(done);
    if (!Bus().isConnected()) {
        // Here done runs before Pick returns, and the result is still true because the callback
        // was used.
        Finish(std::nullopt, QStringLiteral("there is no session bus"));
        return true;
    }
    const QString token
        = QStringLiteral("tintwisepick%1_%2").arg(++serial_).arg(QRandomGenerator::global()->generate());
    // The request's path is worked out from the token beforehand, so the Response signal is
    // subscribed to before the call goes out and a quick answer is not missed.
    requestPath_ = PortalBus::RequestPath(*bus_, token);
    bus_->connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    call << parentWindow << options;
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    // The reply to the call only matters when it is an error; the colour itself comes with the
    // Response signal. If that signal has already finished the pick, done_ is empty and a late
    // error is dropped.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError() && done_)
            Finish(std::nullopt,
                QStringLiteral("the desktop offers no colour picker (%1)").arg(w->error().message()));
    });
    return true;
}

void PortalColorPicker::onResponse(uint response, const QVariantMap& results)
{
    if (!done_)
        return;
    // Response 1 is the user's cancel, told by an empty colour with an empty error.
    if (response == 1) {
        Finish(std::nullopt, QString());
        return;
    }
    const QVariant color = results.value(QStringLiteral("color"));
    // QtDBus leaves the structure of three doubles as an undecoded QDBusArgument. A missing colour
    // gives an invalid variant, which fails the same test.
    if (response != 0 || !color.canConvert<QDBusArgument>()) {
        Finish(std::nullopt, QStringLiteral("the desktop's colour picker failed"));
        return;
    }
    const QDBusArgument arg = color.value<QDBusArgument>();
    double r = 0, g = 0, b = 0;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    // Red goes in the lowest byte: (1.0, 0.5, 0.0) becomes 255, 128, 0 and so 0x000080FF.
    Finish(channel(r) | (channel(g) << 8) | (channel(b) << 16), QString());
}

void PortalColorPicker::Finish(std::optional<std::uint32_t> color, const QString& error)
{
    bus_->disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap)));
    // The callback is moved out and done_ cleared before the call, so that the callback can start
    // another pick at once.
    Done done = std::move(done_);
    done_ = nullptr;
    done(color, error);
}
