// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/gnomeshell/shellblock.h"
#include "platform/gnomeshell/shellbus.h"
#include "platform/portal/streamframes.h"
#include "platform/screensource.h"
#include "platform/wakeupfd.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

// The screen as Tintwise's GNOME Shell extension shows it: the shell tells where the pointer is
// and paints the block asked for, as its own colour picker reads a pixel, so nothing is cast
// while nobody reads. The extension answers only this program and only while the user has it
// switched on; GNOME switches it off while the screen is locked, and on again after. A client may
// not move the pointer, so SetPointerPos moves a probe point, as on the portal's cast.
//
// Under a still pointer the shell reports a motion and a paint over the watched block, each once
// when asked, so a still pointer costs neither side anything until one comes.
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
    static Opened Open();

    GnomeShellScreen(std::unique_ptr<ShellBus> bus, std::string owner);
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
    int MotionFd() const override { return wake_.Fd(); }
    void WatchMotion(bool on) override;
    bool TakeMotion() override;
    bool WatchChanges(const ScreenRect& area) override;
    bool TakeChanged() override;

private:
    ShellBus::Reply Call(ShellBus::Message call);
    ShellBus::Message Method(const char* name) const;
    void DisarmMotionIfUnwanted();
    // the extension's signals and the bus's word of its name, also those that came during a call
    void TakeMessages();
    void NameChanged(const std::string& owner);
    void Pointer(ScreenPoint p);
    void ArmMotion();
    // Puts the reply's block (its area, PNG and the monitors, read from where the reader is) into
    // out (width x height at left, top); what it lacks is off the screen.
    void Unpack(ShellBusReader& reply, std::int32_t left, std::int32_t top, std::int32_t width,
        std::int32_t height, std::uint32_t* out);
    void Gone(const QString& why);

    std::unique_ptr<ShellBus> bus_;
    std::string owner_; // the extension's unique name on the bus: its signals are told by it
    QSocketNotifier* notifier_ = nullptr;
    ProbePoint probe_;
    ScreenRect bounds_; // of the monitors, as the last read gave them
    bool motionWanted_ = false; // the loop asked for motion reports
    bool motionArmed_ = false; // the shell reports the next motion: until then the pointer is where it was
    bool moved_ = false; // the shell reported a motion since the watch began
    bool watchingChanges_ = false;
    bool changed_ = false; // the shell reported a paint over the watched block
    bool gone_ = false;
    bool keepAbove_ = false;
    WakeUpFd wake_;
    ShellBlock block_; // the last block, its buffers kept for the next
    // the read of the block around the pointer, built for the last offset and size asked
    ShellBus::Message readAtPointer_;
    std::array<std::int32_t, 4> readAtPointerArgs_ {};
    std::function<void(const QString&)> ended_;
    std::function<void()> back_;
};
