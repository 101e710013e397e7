// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/wlroots/overlayscreen.h"

#include <QCoreApplication>

// Runs picking sessions from Qt's event loop. Pick starts the overlay and watches its connection
// with a notifier; each activation goes to Dispatch, which also sets the timer for a held arrow's
// next step. When the session ends, Ended drops the notifier and queues the answer for the
// program's loop.
std::unique_ptr<OverlayScreen> OverlayScreen::Open()
{
    if (!PickOverlay::Offered())
        return nullptr;
    return std::make_unique<OverlayScreen>();
}

OverlayScreen::OverlayScreen()
{
    overlay_.Moved = [this] {
        if (watching_)
            motion_.Signal();
    };
    overlay_.Ended = [this] { Ended(); };
    repeat_.setSingleShot(true);
    QObject::connect(&repeat_, &QTimer::timeout, &repeat_, [this] { Dispatch(); });
}

void OverlayScreen::Dispatch()
{
    overlay_.Dispatch();
    // Below 0 there is no held key to repeat, so a timer set earlier must not fire.
    if (const int ms = overlay_.NextRepeatMs(); ms >= 0)
        repeat_.start(ms);
    else
        repeat_.stop();
}

OverlayScreen::~OverlayScreen()
{
    notifier_.reset();
    overlay_.Ended = nullptr;
}

bool OverlayScreen::Pick(
    const ScreenRect& uncovered, std::function<void(int n)> chipKey, Done done, QString& error)
{
    if (overlay_.Running()) {
        error = QStringLiteral("picking is under way");
        return false;
    }
    overlay_.ChipKey = std::move(chipKey);
    if (!overlay_.Start(uncovered)) {
        error = QString::fromStdString(overlay_.Error());
        return false;
    }
    // Stored after Start has succeeded: a refused Pick answers with false and error, and done is
    // not called.
    done_ = std::move(done);
    notifier_ = std::make_unique<QSocketNotifier>(overlay_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Dispatch(); });
    return true;
}

void OverlayScreen::Cancel()
{
    overlay_.Cancel();
    // Cancel just records the state; this Dispatch closes the session and leads to Ended.
    Dispatch();
}

// The connection is closed by now: its notifier goes before the loop looks at the descriptor
// again, and the answer leaves this call stack first.
void OverlayScreen::Ended()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        // This can run inside the notifier's own activated signal, so deleting it here would pull
        // it from under its caller.
        notifier_.release()->deleteLater();
    }
    Done done = std::move(done_);
    done_ = nullptr;
    if (!done)
        return;
    std::optional<std::uint32_t> color;
    QString error;
    if (overlay_.Current() == PickOverlay::State::Picked)
        color = overlay_.PickedColor();
    else if (overlay_.Current() == PickOverlay::State::Failed)
        error = QString::fromStdString(overlay_.Error());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, color, error] { done(color, error); }, Qt::QueuedConnection);
}
