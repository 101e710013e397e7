// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/portalbus.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace PortalBus
{

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

std::optional<QVariant> Property(
    QDBusConnection& bus, const QString& interface, const QString& name, int timeoutMs, QString& errorName)
{
    // The call blocks the calling thread for at most timeoutMs. errorName is written only on
    // failure, so a caller must not read it after a value came back.
    QDBusMessage m = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << interface << name;
    const QDBusMessage reply = bus.call(m, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        errorName = reply.errorName();
        return std::nullopt;
    }
    // Get wraps its answer in a D-Bus variant, unwrapped here. A reply without arguments still
    // gives a filled optional, holding an invalid QVariant.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

bool NoPortal(const QString& errorName)
{
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

QString RequestPath(const QDBusConnection& bus, const QString& token)
{
    // A bus name ":1.42" becomes "1_42", since an object path allows neither the colon nor the
    // dot; with token "t1" the path ends in "/request/1_42/t1".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace PortalBus
