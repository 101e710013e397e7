// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/wlroots/overlayscreen.h"

#include <QCoreApplication>

#include <sys/eventfd.h>
#include <unistd.h>

std::unique_ptr<OverlayScreen> OverlayScreen::Open()
{
    if (!PickOverlay::Offered())
        return nullptr;
    return std::make_unique<OverlayScreen>();
}

OverlayScreen::OverlayScreen()
    : motionFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    overlay_.Moved = [this] {
        if (watching_ && motionFd_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = write(motionFd_, &one, sizeof one);
        }
    };
    overlay_.Ended = [this] { Ended(); };
    repeat_.setSingleShot(true);
    QObject::connect(&repeat_, &QTimer::timeout, &repeat_, [this] { Dispatch(); });
}

void OverlayScreen::Dispatch()
{
    overlay_.Dispatch();
    if (const int ms = overlay_.NextRepeatMs(); ms >= 0)
        repeat_.start(ms);
    else
        repeat_.stop();
}

OverlayScreen::~OverlayScreen()
{
    notifier_.reset();
    overlay_.Ended = nullptr;
    if (motionFd_ >= 0)
        close(motionFd_);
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
    done_ = std::move(done);
    notifier_ = std::make_unique<QSocketNotifier>(overlay_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Dispatch(); });
    return true;
}

void OverlayScreen::Cancel()
{
    overlay_.Cancel();
    Dispatch();
}

bool OverlayScreen::TakeMotion()
{
    std::uint64_t count = 0;
    return motionFd_ >= 0 && read(motionFd_, &count, sizeof count) == sizeof count && count > 0;
}

// The connection is closed by now: its notifier goes before the loop looks at the descriptor
// again, and the answer leaves this call stack first.
void OverlayScreen::Ended()
{
    if (notifier_) {
        notifier_->setEnabled(false);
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
