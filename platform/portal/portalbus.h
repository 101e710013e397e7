// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QString>
#include <QVariant>

#include <optional>

// What the screen cast and the colour picker ask of the desktop portal alike.
namespace PortalBus
{

extern const QString kService;
extern const QString kPath;

// A property of one of the portal's interfaces; none, and the error's name in errorName, when
// the portal does not answer with it.
std::optional<QVariant> Property(
    QDBusConnection& bus, const QString& interface, const QString& name, int timeoutMs, QString& errorName);
// Whether the error says that nobody runs the portal.
bool NoPortal(const QString& errorName);
// The object a request's Response comes on: its path follows from our name on the bus and the
// request's handle token, so that the signal can be listened for before the call.
QString RequestPath(const QDBusConnection& bus, const QString& token);

} // namespace PortalBus
