// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// The window's title and the name it goes by while minimised, written through the toolkit.
// Every write makes the window manager redraw the title bar and the X server repaint it, so
// while the colour keeps changing the names are written at most once an interval. A colour that
// has held for the settling time is written at once (the pointer came to rest: its colour shows
// within about 50 ms), and so is the first change after an interval without writes.
class TWindowCaption : public QObject
{
public:
    static constexpr int kIntervalMs = 250;
    static constexpr int kSettleMs = 40;

    explicit TWindowCaption(QWidget& window, int intervalMs = kIntervalMs, int settleMs = kSettleMs);

    // The names to show: at once after a quiet interval, else when they have held for the
    // settling time or the interval since the last write is over, whichever comes first.
    void Show(const QString& title, const QString& iconText);
    // The names to show now, whatever was written last (the window is being minimised).
    void ShowNow(const QString& title, const QString& iconText);
    QString Title() const { return title_; }
    QString IconText() const { return iconText_; }
    // True while a change waits to be written.
    bool Pending() const { return due_.isActive(); }

private:
    void Write();

    QWidget& window_;
    int intervalMs_;
    int settleMs_;
    QString title_;
    QString iconText_;
    QTimer due_;
    QElapsedTimer sinceWrite_;
};
