// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/portal/streamframes.h"
#include "platform/screensource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_display;

// Picking on a wlroots desktop (sway, Hyprland, river, labwc), where no client learns where the
// pointer is outside its own surfaces: one copy of every output (wlr-screencopy), shown unchanged
// in a full-screen overlay on that output (wlr-layer-shell, the overlay layer, the keyboard to
// itself) under a cross-hair, so that the pointer over the overlay is the probe point over the
// still screen. A left click, Return or Ctrl+G picks; Escape or the right button cancels. The
// session has a Wayland connection of its own, made at Start and closed when it ends: outside
// a session nothing is read and nothing is connected.
//
// Positions are those of the copies' pixels: each output's copy lies at its place in the
// desktop's layout times its pixels per layout unit, so that at a scale of 2 the probe lands on
// the device pixel under the pointer.
class PickOverlay
{
public:
    enum class State { Idle, Running, Picked, Cancelled, Failed };

    // Whether the compositor on WAYLAND_DISPLAY offers both protocols (a short connection).
    static bool Offered();

    PickOverlay();
    ~PickOverlay();
    PickOverlay(const PickOverlay&) = delete;
    PickOverlay& operator=(const PickOverlay&) = delete;

    // Copies every output and shows the overlays. `uncovered` (layout units; empty for none) is
    // left out of the overlays, so that the window there stays in sight and takes its own clicks.
    // False, with Error() saying why, when it cannot; the session is then over.
    bool Start(const ScreenRect& uncovered = {});
    // The connection's descriptor while a session runs (-1 otherwise): readable when the
    // compositor sent something, for Dispatch.
    int Fd() const;
    // Handles what arrived without waiting; when the session ends here, the overlays go and
    // `Ended` is called (once, after everything is torn down).
    void Dispatch();
    // Waits up to timeoutMs for something to arrive, then dispatches it (for a loop of its own).
    void DispatchWait(int timeoutMs);
    // While an arrow key is held: how soon Dispatch should run again to step the probe once
    // more (ms); -1 when nothing repeats.
    int NextRepeatMs() const;
    // Ends a running session with no pick.
    void Cancel();

    State Current() const { return state_; }
    bool Running() const { return state_ == State::Running; }
    const std::string& Error() const { return error_; }

    // The probe: the pointer's pixel plus what the arrow keys added; stays where it was while the
    // pointer is off the overlays.
    ScreenPoint Probe() const { return probe_.At(); }
    void MoveProbe(ScreenPoint p);
    // The colour at the probe (0x00BBGGRR): what a pick took, after the session ended Picked.
    std::uint32_t PickedColor() const { return picked_; }
    // Reads from the still copies as ScreenSource::ReadBlock does; off every copy (or with no
    // session) kOffScreenColor.
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) const;

    // Called on the probe's every move, and for F1..F16 (n 1..16) pressed over the overlay.
    std::function<void()> Moved;
    std::function<void(int n)> ChipKey;
    std::function<void()> Ended;

    struct Output;
    struct Session;

private:
    friend struct Session;
    void Finish(State how, const std::string& why = {});
    bool Fail(const std::string& why);
    void TearDown();
    void AfterDispatch();

    std::unique_ptr<Session> session_;
    State state_ = State::Idle;
    std::string error_;
    ProbePoint probe_;
    std::uint32_t picked_ = kOffScreenColor;
    std::vector<StreamFrame> frames_; // the copies, then the pixels under the uncovered part
};
