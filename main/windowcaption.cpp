// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/windowcaption.h"

#include <QWidget>

TWindowCaption::TWindowCaption(QWidget& window, int intervalMs)
    : window_(window)
    , intervalMs_(intervalMs)
{
    trailing_.setSingleShot(true);
    // a coarse timer may come 5 % late, which the caption's delay would show
    trailing_.setTimerType(Qt::PreciseTimer);
    connect(&trailing_, &QTimer::timeout, this, &TWindowCaption::Write);
}

void TWindowCaption::Show(const QString& title, const QString& iconText)
{
    title_ = title;
    iconText_ = iconText;
    if (trailing_.isActive())
        return; // the write at the interval's end takes the newest names
    if (window_.windowTitle() == title_ && window_.windowIconText() == iconText_)
        return;
    const qint64 since = sinceWrite_.isValid() ? sinceWrite_.elapsed() : intervalMs_;
    if (since >= intervalMs_)
        Write();
    else
        trailing_.start(static_cast<int>(intervalMs_ - since));
}

void TWindowCaption::ShowNow(const QString& title, const QString& iconText)
{
    title_ = title;
    iconText_ = iconText;
    Write();
}

void TWindowCaption::Write()
{
    trailing_.stop();
    // the toolkit writes a name only when it differs
    window_.setWindowTitle(title_);
    window_.setWindowIconText(iconText_);
    sinceWrite_.start();
}
