// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/screencastportal.h"

#include "platform/portal/portalbus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace
{

using PortalBus::kPath;
using PortalBus::kService;
const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
constexpr std::uint32_t kMonitors = 1;
constexpr std::uint32_t kCursorMetadata = 4;
constexpr std::uint32_t kPersistUntilRevoked = 2;
// the steps without a dialog answer at once; these bound a portal that hangs
constexpr int kStepTimeoutMs = 10000;
// A refusal sooner than this after the request came from no user: a dialog takes longer to
// show than this and a person longer still to answer it. It is a portal that could not show its
// dialog (KDE's without its QML modules says "cancelled" at once).
constexpr qint64 kNoDialogMs = 500;

QVariant castProperty(QDBusConnection& bus, const QString& name, QString& error)
{
    // Failure becomes an invalid QVariant, whose toUInt() is 0; error then holds the D-Bus error
    // name.
    return PortalBus::Property(bus, kScreenCast, name, kStepTimeoutMs, error).value_or(QVariant());
}

// A structure of two integers, as a stream's position and size come.
bool readPair(const QVariant& v, std::int32_t& a, std::int32_t& b)
{
    // When this returns false, a and b keep what they held, so a caller that ignores the result
    // keeps its defaults.
    if (!v.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg.beginStructure();
    int x = 0, y = 0;
    arg >> x >> y;
    arg.endStructure();
    a = x;
    b = y;
    return true;
}

} // namespace

ScreenCastPortal::ScreenCastPortal(QDBusConnection bus)
    : bus_(std::move(bus))
{
}

ScreenCastPortal::~ScreenCastPortal()
{
    if (remoteFd_ >= 0)
        ::close(remoteFd_);
}

ScreenCastPortal::Outcome ScreenCastPortal::Probe()
{
    // The outcome is remembered for Open, which then does not ask again. Calling Probe again does
    // ask again.
    probed_ = ProbeNow();
    return *probed_;
}

ScreenCastPortal::Outcome ScreenCastPortal::ProbeNow()
{
    if (!bus_.isConnected()) {
        error_ = QStringLiteral("there is no session bus");
        return Outcome::NoScreenCast;
    }
    QString err;
    const QVariant modes = castProperty(bus_, QStringLiteral("AvailableCursorModes"), err);
    if (!modes.isValid()) {
        if (PortalBus::NoPortal(err)) {
            error_ = QStringLiteral("there is no desktop portal");
            return Outcome::NoScreenCast;
        }
        // A portal that is there but silent is told apart from one without the interface: it gives
        // CouldNotAsk, the others NoScreenCast.
        if (err == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || err == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
            error_ = QStringLiteral("the desktop portal does not answer");
            return Outcome::CouldNotAsk;
        }
        error_ = QStringLiteral("the desktop portal has no screen cast");
        return Outcome::NoScreenCast;
    }
    // The property is a set of bits: 7 & 4 is 4 and passes, 3 & 4 is 0 and gives NoPointer.
    if (!(modes.toUInt() & kCursorMetadata)) {
        error_ = QStringLiteral("the desktop's screen cast does not tell where the pointer is");
        return Outcome::NoPointer;
    }
    // If the version cannot be read it becomes 0, and OpenSession then leaves out the options that
    // need version 4.
    version_ = castProperty(bus_, QStringLiteral("version"), err).toUInt();
    return Outcome::Granted;
}

void ScreenCastPortal::onResponse(uint response, const QVariantMap& results)
{
    // The answer is stored before the loop is told to quit, because Request reads these fields as
    // soon as exec returns. waiting_ is null when no loop runs.
    answered_ = true;
    response_ = response;
    results_ = results;
    if (waiting_)
        waiting_->quit();
}

// A portal request: the answer comes as a Response signal on the request's object, listened for
// before the call.
std::optional<QVariantMap> ScreenCastPortal::Request(
    const QString& method, QList<QVariant> args, QVariantMap options, int timeoutMs, Outcome& failure)
{
    // The serial number and the random part make each token new, so every request has a path of
    // its own and cannot receive the answer to an earlier one.
    const QString token
        = QStringLiteral("tintwise%1_%2").arg(++serial_).arg(QRandomGenerator::global()->generate());
    const QString requestPath = PortalBus::RequestPath(bus_, token);
    options.insert(QStringLiteral("handle_token"), token);
    args.append(options);

    // These fields are shared by all requests. Without the reset, the previous step's answer would
    // pass for this one's and the wait would be skipped.
    answered_ = false;
    response_ = 2;
    results_.clear();
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
    bus_.connect(kService, requestPath, requestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap)));
    // Runs on every return below, so that a late Response to a request already given up does not
    // overwrite the state of the next.
    const auto disconnect = qScopeGuard([&] {
        bus_.disconnect(kService, requestPath, requestInterface, QStringLiteral("Response"), this,
            SLOT(onResponse(uint, QVariantMap)));
    });

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenCast, method);
    call.setArguments(args);
    QElapsedTimer asked;
    asked.start();
    // This limit covers only the method's direct reply, which says that the request was accepted.
    // The user's answer comes later as the signal, so the limit holds even when timeoutMs is 0.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kStepTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error_ = QStringLiteral("the desktop portal refused %1: %2").arg(method, reply.errorMessage());
        failure = Outcome::CouldNotAsk;
        return std::nullopt;
    }

    QEventLoop loop;
    // With timeoutMs 0 no timer runs, and this watcher is what ends the wait if the portal dies
    // while its dialog is up.
    QDBusServiceWatcher watcher(kService, bus_, QDBusServiceWatcher::WatchForUnregistration);
    bool portalGone = false;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        portalGone = true;
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { loop.quit(); });
    if (timeoutMs > 0)
        timer.start(timeoutMs);
    // Set before the loop starts, so that onResponse can end it. If the answer is already in, exec
    // must be skipped: a quit sent before it has no effect, and the loop would wait for a signal
    // that has already come.
    waiting_ = &loop;
    if (!answered_)
        loop.exec();
    waiting_ = nullptr;
    if (!answered_) {
        error_ = portalGone ? QStringLiteral("the desktop portal went away")
                            : QStringLiteral("the desktop portal did not answer %1").arg(method);
        failure = Outcome::CouldNotAsk;
        return std::nullopt;
    }
    // Response 1 means cancelled. In a step with a time limit it is never the user's doing. In
    // Start, which has none, a cancel after 120 ms gives CouldNotAsk and one after 3000 ms falls
    // through to Refused.
    if (response_ == 1 && (timeoutMs > 0 || asked.elapsed() < kNoDialogMs)) {
        // only the step with a dialog is the user's to refuse
        error_ = QStringLiteral("the desktop could not show its dialog (the portal cancelled %1 by itself)")
                     .arg(method);
        failure = Outcome::CouldNotAsk;
        return std::nullopt;
    }
    if (response_ == 1) {
        error_ = QStringLiteral("reading the screen was not allowed");
        failure = Outcome::Refused;
        return std::nullopt;
    }
    if (response_ != 0) {
        error_ = QStringLiteral("the desktop portal could not %1").arg(method);
        failure = Outcome::CouldNotAsk;
        return std::nullopt;
    }
    return results_;
}

ScreenCastPortal::Outcome ScreenCastPortal::Open(const QString& restoreToken, const QString& parentWindow)
{
    // An earlier Probe is reused, whatever it found; only a portal not probed yet is asked here.
    if (const Outcome probed = probed_ ? *probed_ : Probe(); probed != Outcome::Granted)
        return probed;
    Outcome outcome = OpenSession(restoreToken, parentWindow);
    if (outcome == Outcome::CouldNotAsk && tokenRefused_) {
        // a token the portal will not take (another desktop's, a damaged file): ask afresh
        Close();
        // The second try cannot lead to a third: with an empty token, tokenRefused_ stays false.
        // The first session is closed before, as OpenSession overwrites its handle.
        outcome = OpenSession(QString(), parentWindow);
    }
    return outcome;
}

ScreenCastPortal::Outcome ScreenCastPortal::OpenSession(
    const QString& restoreToken, const QString& parentWindow)
{
    Outcome failure = Outcome::CouldNotAsk;
    tokenRefused_ = false;

    QVariantMap options;
    // This token names the session. Request adds a handle_token of its own to the same options,
    // which names the request.
    options.insert(QStringLiteral("session_handle_token"),
        QStringLiteral("tintwise%1").arg(QRandomGenerator::global()->generate()));
    const auto created = Request(QStringLiteral("CreateSession"), {}, options, kStepTimeoutMs, failure);
    if (!created)
        return failure;
    const QVariant handle = created->value(QStringLiteral("session_handle"));
    // The handle is accepted as an object path or as a plain string, whichever type the portal
    // sends.
    sessionHandle_ = handle.canConvert<QDBusObjectPath>() && !handle.value<QDBusObjectPath>().path().isEmpty()
        ? handle.value<QDBusObjectPath>().path()
        : handle.toString();
    if (sessionHandle_.isEmpty()) {
        error_ = QStringLiteral("the desktop portal gave no session");
        return Outcome::Failed;
    }
    const QVariant session = QVariant::fromValue(QDBusObjectPath(sessionHandle_));

    QVariantMap select;
    select.insert(QStringLiteral("types"), kMonitors);
    select.insert(QStringLiteral("multiple"), true);
    select.insert(QStringLiteral("cursor_mode"), kCursorMetadata);
    // Persisting and restore tokens came with version 4 of the interface. On an older portal the
    // saved token is not sent, and the dialog is to be expected at each start.
    if (version_ >= 4) {
        select.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
        if (!restoreToken.isEmpty())
            select.insert(QStringLiteral("restore_token"), restoreToken);
    }
    if (!Request(QStringLiteral("SelectSources"), { session }, select, kStepTimeoutMs, failure)) {
        // Only a failure of this step while a token was given counts against the token; Open then
        // retries without it.
        tokenRefused_ = !restoreToken.isEmpty() && failure == Outcome::CouldNotAsk;
        return failure;
    }

    // the user's dialog may be up: no time limit, but the portal's leaving the bus ends the wait
    const auto started = Request(QStringLiteral("Start"), { session, parentWindow }, {}, 0, failure);
    if (!started)
        return failure;
    // Empty when the portal hands out no token; a caller must check before it replaces a stored
    // one.
    newToken_ = started->value(QStringLiteral("restore_token")).toString();
    monitors_.clear();
    const QVariant streams = started->value(QStringLiteral("streams"));
    if (streams.canConvert<QDBusArgument>()) {
        // The streams are an array of structures, each a node id and a map of properties.
        // QDBusArgument is read strictly in order, so each begin needs its end and the fields must
        // be taken in this sequence.
        const QDBusArgument arg = streams.value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            CastMonitor m;
            uint node = 0;
            QVariantMap props;
            arg.beginStructure();
            arg >> node >> props;
            arg.endStructure();
            m.node = node;
            // Both properties may be absent. The monitor is kept even so, with the values
            // CastMonitor starts with.
            readPair(props.value(QStringLiteral("position")), m.x, m.y);
            readPair(props.value(QStringLiteral("size")), m.width, m.height);
            monitors_.push_back(m);
        }
        arg.endArray();
    }
    if (monitors_.empty()) {
        error_ = QStringLiteral("the desktop portal shared no monitor");
        return Outcome::Failed;
    }

    // This method answers directly with the descriptor and sends no Response signal, so it does
    // not go through Request. It needs a session that has been started.
    QDBusMessage call
        = QDBusMessage::createMethodCall(kService, kPath, kScreenCast, QStringLiteral("OpenPipeWireRemote"));
    call << session << QVariantMap();
    const QDBusMessage reply = bus_.call(call, QDBus::Block, kStepTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error_ = QStringLiteral("the desktop portal gave no PipeWire remote: %1").arg(reply.errorMessage());
        return Outcome::Failed;
    }
    const auto fd = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
    // the message's descriptor closes with it: keep a copy of our own
    remoteFd_ = fd.isValid() ? fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (remoteFd_ < 0) {
        error_ = QStringLiteral("the desktop portal gave no PipeWire remote");
        return Outcome::Failed;
    }
    return Outcome::Granted;
}

int ScreenCastPortal::TakeRemote()
{
    // Ownership passes to the caller, who must close the descriptor. The field becomes -1, so the
    // destructor leaves it alone and a second call returns -1.
    const int fd = remoteFd_;
    remoteFd_ = -1;
    return fd;
}

void ScreenCastPortal::Close()
{
    // Without a session there is nothing to close, which makes a repeated call harmless: the
    // handle is cleared below.
    if (sessionHandle_.isEmpty() || !bus_.isConnected())
        return;
    const QDBusMessage m = QDBusMessage::createMethodCall(
        kService, sessionHandle_, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"));
    // Nobody waits for the reply, so closing does not hold up a destructor or a retry when the
    // portal hangs.
    bus_.call(m, QDBus::NoBlock);
    sessionHandle_.clear();
}
