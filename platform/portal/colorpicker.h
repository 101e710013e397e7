// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

// One colour picked from the screen by the desktop's own picker
// (org.freedesktop.portal.Screenshot.PickColor), for desktops where the screen cannot be read
// live. The answer comes later, through the callback, on the program's thread.
class PortalColorPicker : public QObject
{
    Q_OBJECT
public:
    // color: 0x00BBGGRR, or empty when the user cancelled or the pick failed (error says why;
    // empty for a cancel).
    using Done = std::function<void(std::optional<std::uint32_t> color, const QString& error)>;

    // On the session bus, connected at the first pick: on X11 the picker is only a fallback, and
    // a connection made at every start costs the start-up (with no bus, a launcher process).
    explicit PortalColorPicker(QObject* parent = nullptr);
    explicit PortalColorPicker(QDBusConnection bus, QObject* parent = nullptr);

    // Whether the desktop's portal has a colour picker at all, asked without picking; why not in
    // plain words when it has none.
    static bool Offered(QDBusConnection bus, QString& why);

    // Starts a pick; false (and done is not called) while one is already under way.
    bool Pick(const QString& parentWindow, Done done);
    bool Busy() const { return static_cast<bool>(done_); }

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    void Finish(std::optional<std::uint32_t> color, const QString& error);
    QDBusConnection& Bus();

    std::optional<QDBusConnection> bus_;
    QString requestPath_;
    Done done_;
    int serial_ = 0;
};
