// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

// One monitor of a granted screen cast: its PipeWire node and its rectangle among the desktop's
// monitors (in the desktop's own units, which are the stream's pixels unless the monitor is
// scaled).
struct CastMonitor {
    std::uint32_t node = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Asks the desktop portal for a screen cast of every monitor with the pointer sent as metadata,
// remembered across runs through a restore token. The portal's requests answer by a signal; each
// step waits for its answer in a local event loop, bounded by a time limit except while the
// user's dialog may be up, and ended early when the portal leaves the bus.
class QEventLoop;

class ScreenCastPortal : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Granted,
        NoScreenCast, // no desktop portal, or one without the screen cast: nothing to ask
        NoPointer, // a screen cast that cannot send where the pointer is
        Refused, // the user said no
        CouldNotAsk, // the portal failed, or could not show its dialog
        Failed, // granted, but the cast could not be had; Error says why
    };

    explicit ScreenCastPortal(QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenCastPortal() override;

    // Whether the portal offers a screen cast with the pointer as metadata, without asking for one.
    Outcome Probe();
    // The whole request, with the probe unless one was made; on Granted, Monitors, TakeRemote and
    // NewToken hold what came of it. A token the portal refuses is dropped and the request made
    // again without it. parentWindow ("x11:<id>", or empty) is the window the desktop's dialog
    // belongs to.
    Outcome Open(const QString& restoreToken, const QString& parentWindow = QString());

    const std::vector<CastMonitor>& Monitors() const { return monitors_; }
    // The PipeWire remote's descriptor, owned by the caller from then on; -1 after the first call.
    int TakeRemote();
    QString NewToken() const { return newToken_; }
    QString Error() const { return error_; }
    // Ends the session; the portal ends it too when this program leaves the bus.
    void Close();

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    Outcome ProbeNow();
    Outcome OpenSession(const QString& restoreToken, const QString& parentWindow);
    std::optional<QVariantMap> Request(
        const QString& method, QList<QVariant> args, QVariantMap options, int timeoutMs, Outcome& failure);

    QDBusConnection bus_;
    std::optional<Outcome> probed_;
    std::uint32_t version_ = 0;
    QString sessionHandle_;
    bool tokenRefused_ = false;
    std::vector<CastMonitor> monitors_;
    int remoteFd_ = -1;
    QString newToken_;
    QString error_;
    // the answer of the request being waited for
    bool answered_ = false;
    uint response_ = 2;
    QVariantMap results_;
    int serial_ = 0;
    QEventLoop* waiting_ = nullptr;
};
