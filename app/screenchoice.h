// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"
#include "platform/sourcechoice.h"
#include "present/pixelpresenter.h"

#include <QString>

#include <memory>

class OverlayScreen;
class PortalColorPicker;
class PortalScreen;
class TfrmMain;
struct TDesktopServices;

// Looks at the displays before the toolkit starts: the plan says which platform the toolkit
// opens and how the screen will be read.
StartPlan PlanFromEnvironment();

// The screen source the plan asks for, falling back to no live reading (with a notice for the
// magnifier and a line on stderr) where it cannot be had.
struct ChosenScreen {
    std::unique_ptr<ScreenSource> screen;
    // shows the window's changed widgets without the toolkit's repaint; none on the portal's
    // cast, or with the plain paint switched on
    std::unique_ptr<PixelPresenter> output;
    PortalScreen* portal = nullptr; // the screen, when it is the portal's cast
    OverlayScreen* overlay = nullptr; // the screen, when it is read by picking on an overlay
    QString notice; // why live reading is not available; empty when it is
};
ChosenScreen OpenScreen(ScreenKind kind);

// Ties the window to the screen: the one-shot picker for Ctrl+G, and a cast that ends while the
// program runs leaves the window picking one colour at a time.
void ConnectScreen(ChosenScreen& chosen, TfrmMain& window);
void AddColorPicker(TDesktopServices& services, PortalColorPicker& picker);
// Ctrl+G starts the overlay's picking mode instead, with the window tracking its probe.
void AddOverlayPicker(TDesktopServices& services, OverlayScreen& overlay);
