// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"
#include "platform/wakeupfd.h"
#include "platform/wlroots/pickoverlay.h"

#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The screen of a wlroots desktop for the window: nothing is read until the user starts picking;
// then, until the pick, the overlay's probe is the pointer and its still copies are the screen, so
// that the magnifier and the readouts follow the probe as they follow the pointer elsewhere.
// A client may not move the pointer: SetPointerPos moves the probe.
class OverlayScreen : public ScreenSource
{
public:
    // color: 0x00BBGGRR when picked, empty when cancelled or failed (error says why a session
    // failed; a cancel has none).
    using Done = std::function<void(std::optional<std::uint32_t> color, const QString& error)>;

    // Null where the desktop offers no screen copy and overlay.
    static std::unique_ptr<OverlayScreen> Open();
    OverlayScreen();
    ~OverlayScreen() override;

    // Starts a session (see PickOverlay::Start); false with `error` when it cannot. chipKey gets
    // F1..F16 pressed over the overlay; done comes once, on the program's thread, when it ends.
    bool Pick(const ScreenRect& uncovered, std::function<void(int n)> chipKey, Done done, QString& error);
    bool Picking() const { return overlay_.Running(); }
    // Why the last session ended when it was not the user (the screens changed, say); else empty.
    QString EndReason() const { return QString::fromStdString(overlay_.Error()); }
    void Cancel();

    ScreenPoint PointerPos() override { return overlay_.Probe(); }
    void SetPointerPos(ScreenPoint p) override { overlay_.MoveProbe(p); }
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override
    {
        overlay_.ReadBlock(left, top, width, height, out);
    }
    int MotionFd() const override { return motion_.Fd(); }
    void WatchMotion(bool on) override { watching_ = on; }
    bool TakeMotion() override { return motion_.Take(); }

private:
    void Ended();

    PickOverlay overlay_;
    void Dispatch();

    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer repeat_; // a held arrow key's next step
    Done done_;
    WakeUpFd motion_;
    bool watching_ = false;
};
