// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// What start-up found out about the displays it could use.
struct DisplayFacts {
    bool x11 = false; // an X server answers on DISPLAY
    bool x11RootReadable = false; // and its root window's pixels can be read (not a rootless XWayland)
    bool wayland = false; // a Wayland compositor answers
    std::string platformAsked; // QT_QPA_PLATFORM as the user set it, empty when not
    bool shellExtension = false; // Tintwise's GNOME Shell extension is on (it keeps the window above)
};

enum class ScreenKind {
    X11, // the X server's root window
    Portal, // the desktop portal's screen cast, when it offers the pointer as metadata
    None, // no live reading: colours are picked one at a time
};

// How the program starts on those displays.
struct StartPlan {
    bool start = false; // false: there is nothing to show the window on; `message` says so
    std::string platform; // the toolkit's platform
    ScreenKind screen = ScreenKind::None;
    bool shellExtension = false; // as the facts said: the screen may be read through the extension
    std::string message;
};

// The window stays an X window wherever an X server answers (XWayland included), since staying
// on top works there; the screen is read from the X server only where its root window can be
// read, and through the screen cast on a Wayland desktop or a rootless XWayland. Where Tintwise's
// GNOME Shell extension is on, the window is a Wayland one, which the extension keeps above the
// others: every frame of an XWayland window costs the compositor a repaint of the whole screen.
StartPlan PlanStart(const DisplayFacts& facts);

// Whether a Wayland compositor answers on WAYLAND_DISPLAY (a name in XDG_RUNTIME_DIR, or a path;
// wayland-0 when unset), as a Wayland client would connect.
bool WaylandAnswers();

// Whether Tintwise's GNOME Shell extension says it is on: the file it keeps in XDG_RUNTIME_DIR
// while enabled names a shell process that still runs.
bool ShellExtensionOn();
