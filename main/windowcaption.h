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
// while the colour keeps changing the names are written at most once an interval; a change that
// comes sooner is written when the interval is over, so the last colour always shows.
class TWindowCaption : public QObject
{
public:
    static constexpr int kIntervalMs = 100;

    explicit TWindowCaption(QWidget& window, int intervalMs = kIntervalMs);

    // The names to show: at once when the last write is an interval old, else at its end.
    void Show(const QString& title, const QString& iconText);
    // The names to show now, whatever was written last (the window is being minimised).
    void ShowNow(const QString& title, const QString& iconText);
    QString Title() const { return title_; }
    QString IconText() const { return iconText_; }
    // True while a change waits for its interval to end.
    bool Pending() const { return trailing_.isActive(); }

private:
    void Write();

    QWidget& window_;
    int intervalMs_;
    QString title_;
    QString iconText_;
    QTimer trailing_;
    QElapsedTimer sinceWrite_;
};
