// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/screenchoice.h"

#include "main/frmmain.h"
#include "platform/nullscreen.h"
#include "platform/portal/colorpicker.h"
#include "platform/portal/portalscreen.h"
#include "platform/wlroots/overlayscreen.h"
#include "platform/x11/xcbpresenter.h"
#include "platform/x11/xcbscreen.h"
#include "platform/x11/xdisplayprobe.h"
#include "present/directpaint.h"
#include "translations/translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>

#include <cstdio>

namespace
{

QString pickHint()
{
    return ProgramText("ScreenChoice", "Ctrl+G picks one colour from the screen.");
}
QString overlayNotice()
{
    return ProgramText("ScreenChoice",
        "This desktop tells no program where the pointer is. Ctrl+G starts picking: the screen holds still, "
        "the magnifier follows the pointer, a click grabs and Escape ends.");
}

void say(const QString& line)
{
    std::fprintf(stderr, "tintwise: %s\n", qPrintable(line));
}

} // namespace

StartPlan PlanFromEnvironment()
{
    DisplayFacts facts;
    const XDisplayProbe x = ProbeXDisplay();
    facts.x11 = x.answers;
    facts.x11RootReadable = x.rootReadable;
    facts.wayland = WaylandAnswers();
    facts.platformAsked = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    return PlanStart(facts);
}

ChosenScreen OpenScreen(ScreenKind kind)
{
    ChosenScreen chosen;
    if (kind == ScreenKind::X11) {
        try {
            auto screen = std::make_unique<XcbScreen>();
            if (!PlainPaint())
                chosen.output = std::make_unique<XcbPresenter>(*screen);
            chosen.screen = std::move(screen);
            return chosen;
        } catch (const std::exception& e) {
            say(ProgramText("ScreenChoice", "the X screen cannot be read: %1")
                    .arg(TranslatedMessage(e.what())));
        }
        kind = ScreenKind::Portal;
    }
    if (kind == ScreenKind::Portal) {
        PortalScreen::Opened opened = PortalScreen::Open(RestoreTokenFile(RestoreTokenFile::DefaultPath()));
        if (opened.screen) {
            chosen.portal = opened.screen.get();
            chosen.screen = std::move(opened.screen);
            return chosen;
        }
        // wlroots desktops cast no pointer, but let a client copy the screen and take the
        // pointer over an overlay of its own
        if (auto overlay = OverlayScreen::Open()) {
            say(ProgramText("ScreenChoice",
                "live reading is not available (%1); Ctrl+G starts picking on a still copy of the screen")
                    .arg(opened.message));
            chosen.notice = overlayNotice();
            chosen.overlay = overlay.get();
            chosen.screen = std::move(overlay);
            return chosen;
        }
        using Outcome = ScreenCastPortal::Outcome;
        if (opened.outcome == Outcome::Refused) {
            say(ProgramText(
                "ScreenChoice", "reading the screen was not allowed; colours are picked one at a time"));
            chosen.notice
                = ProgramText("ScreenChoice",
                      "Reading the screen was not allowed, so the magnifier cannot follow the pointer. ")
                + pickHint();
        } else {
            say(ProgramText(
                "ScreenChoice", "live reading is not available (%1); colours are picked one at a time")
                    .arg(opened.message));
            chosen.notice
                = ProgramText("ScreenChoice", "Live reading of the screen is not available on this desktop. ")
                + pickHint();
        }
    } else {
        say(ProgramText("ScreenChoice", "this display cannot be read; colours are picked one at a time"));
        chosen.notice
            = ProgramText("ScreenChoice", "Live reading of the screen is not available on this desktop. ")
            + pickHint();
    }
    chosen.screen = std::make_unique<NullScreen>();
    return chosen;
}

void AddColorPicker(TDesktopServices& services, PortalColorPicker& picker)
{
    services.PickScreenColor = [&picker](QWidget* owner, TDesktopServices::PickDone done) {
        // the picker's dialog belongs to our window where the desktop can tell which it is
        QString parent;
        if (owner && QGuiApplication::platformName() == QLatin1String("xcb"))
            parent = QStringLiteral("x11:%1").arg(owner->winId(), 0, 16);
        picker.Pick(parent, [done](std::optional<std::uint32_t> color, const QString& error) {
            if (!error.isEmpty())
                say(error);
            done(color, error);
        });
    };
}

void AddOverlayPicker(TDesktopServices& services, OverlayScreen& overlay)
{
    services.PickScreenColor = [&overlay](QWidget* owner, TDesktopServices::PickDone done) {
        QPointer<TfrmMain> window(qobject_cast<TfrmMain*>(owner));
        // The window stays in sight and takes its clicks: X's root pixels are the layout's units.
        // The desktop draws its title bar and borders outside the X window and tells X clients
        // nothing of them: a margin takes in the usual ones, so that the caption shows live too.
        ScreenRect uncovered;
        if (owner && QGuiApplication::platformName() == QLatin1String("xcb")) {
            const QRect r = owner->frameGeometry().adjusted(-4, -32, 4, 4);
            const qreal s = owner->devicePixelRatioF();
            uncovered
                = { qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s) };
        }
        const auto chipKey = [window](int n) {
            if (window)
                window->SelectChip(n);
        };
        QString error;
        const bool started = overlay.Pick(
            uncovered, chipKey,
            [window, done, &overlay](std::optional<std::uint32_t> color, const QString& failure) {
                if (!failure.isEmpty())
                    say(ProgramText("ScreenChoice", "picking failed: %1").arg(failure));
                else if (!color && !overlay.EndReason().isEmpty())
                    say(ProgramText("ScreenChoice", "picking ended: %1").arg(overlay.EndReason()));
                done(color, failure);
                if (window)
                    window->SetPickingLive(false);
            },
            error);
        if (!started) {
            say(ProgramText("ScreenChoice", "picking cannot start: %1").arg(error));
            done(std::nullopt, error);
            return;
        }
        if (window)
            window->SetPickingLive(true);
    };
}

void ConnectScreen(ChosenScreen& chosen, TfrmMain& window)
{
    if (!chosen.notice.isEmpty())
        window.SetLiveUnavailable(chosen.notice);
    if (chosen.portal) {
        chosen.portal->OnEnded([&window](const QString& why) {
            say(ProgramText("ScreenChoice", "%1; colours are picked one at a time from now on").arg(why));
            window.SetLiveUnavailable(
                ProgramText("ScreenChoice", "The screen cast ended (%1). ").arg(why) + pickHint());
        });
    }
}
