// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/portal/screencastportal.h"
#include "platform/screensource.h"
#include "platform/sourcechoice.h"
#include "present/pixelpresenter.h"

#include <QString>

#include <memory>
#include <string>

class DeferredScreen;
class GnomeShellScreen;
class OverlayScreen;
class PortalColorPicker;
class PortalScreen;
class TfrmMain;
struct TDesktopServices;

// Looks at the displays before the toolkit starts: the plan says which platform the toolkit
// opens and how the screen will be read.
StartPlan PlanFromEnvironment();

// The screen source the plan asks for, falling back to no live reading (with a notice for the
// magnifier and a line on stderr) where it cannot be had. On a Wayland desktop: Tintwise's GNOME
// Shell extension when it answers (asked on GNOME, or where its file says it is on), else the
// portal's screen cast, which is asked for only once the window shows (ConnectScreen), since its
// dialog needs a window the user can see.
struct ChosenScreen {
    std::unique_ptr<ScreenSource> screen;
    // shows the window's changed widgets without the toolkit's repaint (on Wayland through the
    // toolkit's flush); none with the plain paint switched on
    std::unique_ptr<PixelPresenter> output;
    GnomeShellScreen* shell = nullptr; // the screen, when the shell's extension reads it
    DeferredScreen* deferred = nullptr; // the screen, when the portal's cast is still to be asked for
    PortalScreen* portal = nullptr; // the cast, once granted
    OverlayScreen* overlay = nullptr; // the screen, when it is read by picking on an overlay
    // the portal, probed, and the stored grant, read, for the request once the window shows
    std::unique_ptr<ScreenCastPortal> castPortal;
    std::string restoreToken;
    bool dialogExpected = false; // no stored grant: the portal will show its dialog
    QString extensionHint; // how the user may spare the screen cast; empty when not on GNOME
    QString notice; // why live reading is not available; empty when it is
};
ChosenScreen OpenScreen(const StartPlan& plan);

// Ties the window to the screen: the one-shot picker for Ctrl+G; the portal asked once the
// window shows, after a notice that says why its dialog comes; a cast that ends, or an extension
// switched off, leaves the window picking one colour at a time (until the extension is back).
void ConnectScreen(ChosenScreen& chosen, TfrmMain& window);
void AddColorPicker(TDesktopServices& services, PortalColorPicker& picker);
// Ctrl+G starts the overlay's picking mode instead, with the window tracking its probe.
void AddOverlayPicker(TDesktopServices& services, OverlayScreen& overlay);
