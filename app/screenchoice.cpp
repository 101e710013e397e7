// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/screenchoice.h"

#include "main/frmmain.h"
#include "platform/deferredscreen.h"
#include "platform/gnomeshell/shellpixels.h"
#include "platform/nullscreen.h"
#include "platform/portal/colorpicker.h"
#include "platform/portal/portalscreen.h"
#include "platform/wlroots/overlayscreen.h"
#include "platform/x11/xcbpresenter.h"
#include "platform/x11/xcbscreen.h"
#include "platform/x11/xdisplayprobe.h"
#include "present/directpaint.h"
#include "present/toolkitflush.h"
#include "translations/translations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace
{

using Outcome = ScreenCastPortal::Outcome;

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

enum class Desktop { Gnome, Kde, Other };

Desktop desktop()
{
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    if (names.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return Desktop::Gnome;
    if (names.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        return Desktop::Kde;
    return Desktop::Other;
}

// Whether Ctrl+G can pick a colour through the desktop, asked once and only when needed.
bool pickOffered(QString& why)
{
    static QString reason;
    static const bool offered = PortalColorPicker::Offered(QDBusConnection::sessionBus(), reason);
    why = reason;
    return offered;
}

// What the stderr line and the notice say after why live reading is not available.
QString pickClause(bool forStderr)
{
    QString why;
    if (pickOffered(why))
        return forStderr
            ? ProgramText("ScreenChoice", "; colours are picked one at a time")
            : QLatin1Char(' ') + ProgramText("ScreenChoice", "Ctrl+G picks one colour from the screen.");
    if (forStderr)
        return ProgramText("ScreenChoice",
            "; the desktop offers no colour picker either (%1), so no colour can be picked from the screen")
            .arg(why);
    return QLatin1Char(' ')
        + ProgramText("ScreenChoice",
            "The desktop offers no colour picker either, so no colour can be picked from the screen.");
}

// The line on stderr and the notice, each saying what happened.
void notLive(ChosenScreen& chosen, Outcome outcome, const QString& detail)
{
    QString line;
    QString notice;
    switch (outcome) {
    case Outcome::Refused:
        line = ProgramText("ScreenChoice", "reading the screen was not allowed");
        notice = ProgramText("ScreenChoice",
            "Reading the screen was not allowed, so the magnifier cannot follow the pointer.");
        break;
    case Outcome::CouldNotAsk:
        line = ProgramText(
            "ScreenChoice", "the desktop could not ask whether Tintwise may read the screen (%1)")
                   .arg(detail);
        notice = ProgramText("ScreenChoice",
            "The desktop could not ask whether Tintwise may read the screen, so the magnifier cannot follow "
            "the "
            "pointer.");
        break;
    case Outcome::NoScreenCast:
        line = ProgramText("ScreenChoice", "the desktop has no screen cast (%1)").arg(detail);
        notice = ProgramText("ScreenChoice",
            "This desktop has no screen cast to read, so the magnifier cannot follow the pointer.");
        break;
    case Outcome::NoPointer:
        line = ProgramText("ScreenChoice", "the desktop's screen cast does not tell where the pointer is");
        notice = ProgramText("ScreenChoice",
            "This desktop's screen cast does not tell where the pointer is, so the magnifier cannot follow "
            "it.");
        break;
    case Outcome::Failed:
    case Outcome::Granted:
        line = ProgramText("ScreenChoice", "the screen cast could not be started (%1)").arg(detail);
        notice = ProgramText("ScreenChoice",
            "The desktop's screen cast could not be started, so the magnifier cannot follow the pointer.");
        break;
    }
    say(line + pickClause(true));
    chosen.notice = notice + pickClause(false);
}

// Before the portal's dialog: why it comes, and what its remember switch does.
QString firstStartNotice(const ChosenScreen& chosen)
{
    switch (desktop()) {
    case Desktop::Gnome:
        return ProgramText("ScreenChoice",
                   "GNOME will now ask whether Tintwise may see the screen, so that the magnifier can follow "
                   "the "
                   "pointer. With \"Remember this selection\" ticked it will not ask again.")
            + (chosen.extensionHint.isEmpty() ? QString() : QStringLiteral("\n\n") + chosen.extensionHint);
    case Desktop::Kde:
        return ProgramText("ScreenChoice",
            "KDE will now ask whether Tintwise may see the screen, so that the magnifier can follow the "
            "pointer. "
            "With \"Allow restoring on future sessions\" ticked it will not ask again.");
    case Desktop::Other:
        break;
    }
    return ProgramText("ScreenChoice",
        "The desktop will now ask whether Tintwise may see the screen, so that the magnifier can follow the "
        "pointer. If it offers to remember the choice, take it: later starts then skip the question.");
}

QString parentWindow(QWidget& window)
{
    // the portal's dialogs belong to our window where the desktop can tell which it is
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QStringLiteral("x11:%1").arg(window.winId(), 0, 16);
    return QString();
}

void whenCastEnds(PortalScreen& portal, TfrmMain& window)
{
    portal.OnEnded([&window](const QString& why) {
        say(ProgramText("ScreenChoice", "%1; colours are picked one at a time from now on").arg(why));
        window.SetLiveUnavailable(
            ProgramText("ScreenChoice", "The screen cast ended (%1).").arg(why) + pickClause(false));
    });
}

// The portal's request, dialog and all, once the window shows.
void askPortal(ChosenScreen& chosen, TfrmMain& window)
{
    QPointer<TfrmMain> w(&window);
    // GNOME's portal ties its dialog to our X window and shows it beside; KDE's cannot (its
    // dialog is a Wayland window), and it would open under our window while that stays on top:
    // the window lets it above for the while.
    const QString parent = parentWindow(window);
    QPointer<QWindow> handle(window.windowHandle());
    const bool onTop = handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint)
        && !(desktop() == Desktop::Gnome && !parent.isEmpty());
    if (onTop)
        handle->setFlag(Qt::WindowStaysOnTopHint, false);
    PortalScreen::Opened opened = PortalScreen::Open(std::move(chosen.castPortal), chosen.restoreToken,
        RestoreTokenFile(RestoreTokenFile::DefaultPath()), parent);
    if (onTop && handle)
        handle->setFlag(Qt::WindowStaysOnTopHint, true);
    // closed while the desktop asked (the program is ending): nothing more to say
    if (!w || !w->isVisible())
        return;
    if (opened.screen) {
        chosen.portal = opened.screen.get();
        chosen.deferred->Become(std::move(opened.screen));
        whenCastEnds(*chosen.portal, window);
        window.SetLiveAvailable();
        return;
    }
    notLive(chosen, opened.outcome, opened.message);
    window.SetLiveUnavailable(chosen.notice);
}

// Waits until the window is on the screen (the user sees it, and the notice, before the dialog).
void askWhenShown(ChosenScreen& chosen, TfrmMain& window, int triesLeft)
{
    QPointer<TfrmMain> w(&window);
    QTimer::singleShot(triesLeft == 100 ? 0 : 20, &window, [&chosen, w, triesLeft] {
        if (!w)
            return;
        const QWindow* handle = w->windowHandle();
        if (handle && !handle->isExposed() && triesLeft > 0) {
            askWhenShown(chosen, *w, triesLeft - 1);
            return;
        }
        askPortal(chosen, *w);
    });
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
    facts.shellExtension = facts.wayland && ShellExtensionOn();
    return PlanStart(facts);
}

ChosenScreen OpenScreen(const StartPlan& plan)
{
    ChosenScreen chosen;
    ScreenKind kind = plan.screen;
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
        const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
        // a Wayland window reaches the screen as the toolkit's own buffers: the changed widgets are
        // painted there, and only their rectangles committed
        if (!PlainPaint() && wayland)
            chosen.output = std::make_unique<TToolkitFlush>();
        // only GNOME Shell runs the extension: asked where the desktop names itself GNOME, or
        // where the extension's file says it is on (a session that names no desktop)
        GnomeShellScreen::Opened shell;
        if (desktop() == Desktop::Gnome || plan.shellExtension)
            shell = GnomeShellScreen::Open();
        if (shell.screen) {
            chosen.shell = shell.screen.get();
            chosen.screen = std::move(shell.screen);
            // a Wayland window has no way of its own to stay above the others on GNOME
            if (wayland)
                chosen.shell->KeepAbove(true);
            return chosen;
        }
        if (shell.answer != GnomeShellScreen::Answer::Absent)
            say(ProgramText("ScreenChoice", "%1; the screen cast is asked for instead").arg(shell.message));
        else if (desktop() == Desktop::Gnome)
            chosen.extensionHint = ProgramText("ScreenChoice",
                "Switching on Tintwise in GNOME's Extensions spares this question and most of the "
                "desktop's work.");
        // what needs no dialog is asked now; the dialog waits for the window
        auto probe = std::make_unique<ScreenCastPortal>();
        const Outcome probed = probe->Probe();
        if (probed == Outcome::Granted) {
            auto deferred = std::make_unique<DeferredScreen>();
            chosen.deferred = deferred.get();
            chosen.screen = std::move(deferred);
            chosen.castPortal = std::move(probe);
            chosen.restoreToken = RestoreTokenFile(RestoreTokenFile::DefaultPath()).Load();
            chosen.dialogExpected = chosen.restoreToken.empty();
            return chosen;
        }
        // wlroots desktops cast no pointer, but let a client copy the screen and take the
        // pointer over an overlay of its own
        if (auto overlay = OverlayScreen::Open()) {
            say(ProgramText("ScreenChoice",
                "live reading is not available (%1); Ctrl+G starts picking on a still copy of the screen")
                    .arg(probe->Error()));
            chosen.notice = overlayNotice();
            chosen.overlay = overlay.get();
            chosen.screen = std::move(overlay);
            return chosen;
        }
        notLive(chosen, probed, probe->Error());
    } else {
        say(ProgramText("ScreenChoice", "this display cannot be read") + pickClause(true));
        chosen.notice
            = ProgramText("ScreenChoice", "Live reading of the screen is not available on this desktop.")
            + pickClause(false);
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
    if (chosen.shell) {
        chosen.shell->OnEnded([&window](const QString& why) {
            say(ProgramText("ScreenChoice", "%1; colours are picked one at a time until it is back")
                    .arg(why));
            window.SetLiveUnavailable(
                ProgramText("ScreenChoice",
                    "Tintwise's extension of GNOME Shell is off (switched off, or the screen is "
                    "locked), so the magnifier cannot follow the pointer.")
                + pickClause(false));
        });
        chosen.shell->OnBack([&window] {
            say(ProgramText("ScreenChoice",
                "Tintwise's GNOME Shell extension is back; the magnifier follows the pointer again"));
            window.SetLiveAvailable();
        });
    }
    if (chosen.deferred) {
        // with a stored grant the cast starts in a moment, and no dialog is expected
        window.SetScreenNotice(chosen.dialogExpected
                ? firstStartNotice(chosen)
                : ProgramText("ScreenChoice", "Starting the desktop's screen cast…"));
        askWhenShown(chosen, window, 100);
    }
}
