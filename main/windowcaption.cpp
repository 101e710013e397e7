// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/windowcaption.h"

#include <QWidget>

#include <algorithm>

TWindowCaption::TWindowCaption(QWidget& window, int intervalMs, int settleMs)
    : window_(window)
    , intervalMs_(intervalMs)
    , settleMs_(settleMs)
{
    due_.setSingleShot(true);
    // a coarse timer may come 5 % late, which the caption's delay would show
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, &TWindowCaption::Write);
}

void TWindowCaption::Show(const QString& title, const QString& iconText)
{
    title_ = title;
    iconText_ = iconText;
    if (window_.windowTitle() == title_ && window_.windowIconText() == iconText_) {
        due_.stop(); // back to what shows: nothing to write
        return;
    }
    const qint64 since = sinceWrite_.isValid() ? sinceWrite_.elapsed() : intervalMs_;
    if (!due_.isActive() && since >= intervalMs_) {
        Write();
        return;
    }
    // started again at every change, so that it comes when the names held for the settling time,
    // or at the end of the interval; no wake-up of its own while the colour keeps changing
    due_.start(static_cast<int>(std::clamp<qint64>(intervalMs_ - since, 0, settleMs_)));
}

void TWindowCaption::ShowNow(const QString& title, const QString& iconText)
{
    title_ = title;
    iconText_ = iconText;
    Write();
}

void TWindowCaption::Write()
{
    due_.stop();
    // the toolkit writes a name only when it differs
    window_.setWindowTitle(title_);
    window_.setWindowIconText(iconText_);
    sinceWrite_.start();
}
