// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/portal/streamframes.h"
#include "platform/screensource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDBusServiceWatcher;

// The screen as Tintwise's GNOME Shell extension shows it: the shell tells where the pointer is
// and paints the block asked for, as its own colour picker reads a pixel, so nothing is cast
// while nobody reads. The extension answers only this program and only while the user has it
// switched on; GNOME switches it off while the screen is locked, and on again after. A client may
// not move the pointer, so SetPointerPos moves a probe point, as on the portal's cast.
class GnomeShellScreen : public QObject, public ScreenSource
{
    Q_OBJECT
public:
    enum class Answer {
        Answers,
        Absent, // the extension is not on (not installed, switched off, or not GNOME)
        Refused, // it does not take this program for Tintwise
        Failed,
    };
    struct Opened {
        std::unique_ptr<GnomeShellScreen> screen; // set when the extension answers
        Answer answer = Answer::Absent;
        QString message; // why not, in plain words
    };
    static Opened Open(QDBusConnection bus = QDBusConnection::sessionBus());

    explicit GnomeShellScreen(QDBusConnection bus);
    ~GnomeShellScreen() override;

    // Called on the program's thread, outside any read: the extension went away (switched off,
    // the screen locked, the shell ended), and came back.
    void OnEnded(std::function<void(const QString& why)> ended) { ended_ = std::move(ended); }
    void OnBack(std::function<void()> back) { back_ = std::move(back); }

    // Keeps this program's windows above the others (those it has and those it opens).
    void KeepAbove(bool on);

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    int MotionFd() const override { return eventFd_; }
    void WatchMotion(bool on) override;
    bool TakeMotion() override;

private Q_SLOTS:
    void onMoved();

private:
    QDBusMessage Call(const QString& method, const QList<QVariant>& args);
    void Pointer(ScreenPoint p);
    // Puts the reply's block into out (width x height at left, top); what it lacks is off the screen.
    void Unpack(const QDBusMessage& reply, int first, std::int32_t left, std::int32_t top, std::int32_t width,
        std::int32_t height, std::uint32_t* out);
    void Gone(const QString& why);
    void Signal();

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    ProbePoint probe_;
    ScreenRect bounds_; // of the monitors, as the last read gave them
    bool watching_ = false;
    bool moved_ = false; // a Moved signal came while watching
    bool gone_ = false;
    bool keepAbove_ = false;
    int eventFd_ = -1;
    QImage image_; // the last block's pixels, kept for the frames that point into it
    std::function<void(const QString&)> ended_;
    std::function<void()> back_;
};
