// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The collapsible panels, the stored window geometry and the status-bar link.
#include "main/frmmain.h"

#include "main/accessiblenames.h"
#include "options/tintwiseoptions.h"
#include "platform/filelocations.h"
#include "platform/filestore.h"
#include "platform/uiscale.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

QString TfrmMain::OptionsFilePath() const
{
    if (optionsFolder_.isEmpty())
        return {}; // the options are not kept
    return QDir(optionsFolder_).filePath(QStringLiteral("Tintwise.ini"));
}

int TfrmMain::Scale() const
{
    return std::max(1, qRound(devicePixelRatio()));
}

// The stored position is the screen's, in device pixels; the toolkit places windows in pixels of
// the design, scaled from the top-left corner of the screen they are on.
QPoint TfrmMain::FromDevicePixels(QPoint device) const
{
    const int n = Scale();
    QPoint origin;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        if (QRect(g.topLeft(), g.size() * n).contains(device)) {
            origin = g.topLeft();
            break;
        }
    }
    return { LogicalFromDevice(device.x(), origin.x(), n), LogicalFromDevice(device.y(), origin.y(), n) };
}

QPoint TfrmMain::ToDevicePixels(QPoint logical) const
{
    const int n = Scale();
    const QPoint origin = screen() ? screen()->geometry().topLeft() : QPoint();
    return { DeviceFromLogical(logical.x(), origin.x(), n), DeviceFromLogical(logical.y(), origin.y(), n) };
}

void TfrmMain::OpenOptions()
{
    RemoveStaleTemporaries(QDir::toNativeSeparators(OptionsFilePath()).toStdString());
    AppOptions
        = std::make_unique<TTintwiseOptions>(QDir::toNativeSeparators(OptionsFilePath()).toStdString());
    // the width rule holds for the user's dragging too, and a window keeps a line of its client
    setMinimumWidth(std::max(MinWindowWidth - kFrameWidth, 0));
    setMinimumHeight(1);

    // A stored size outside what the window can show is brought within it: a window with no
    // client area is never mapped, and one larger than every screen only costs memory.
    QSize largest(INT_MAX, INT_MAX);
    if (!QGuiApplication::screens().isEmpty()) {
        largest = QSize(0, 0);
        for (const QScreen* screen : QGuiApplication::screens())
            largest = largest.expandedTo(screen->geometry().size());
    }
    const int minHeight = kFrameHeight + minimumHeight();
    const int outerWidth
        = std::clamp(AppOptions->Width, MinWindowWidth, std::max(largest.width(), MinWindowWidth));
    const int outerHeight = std::clamp(AppOptions->Height, minHeight, std::max(largest.height(), minHeight));

    QPoint position = FromDevicePixels(QPoint(AppOptions->X, AppOptions->Y));
    if (!QGuiApplication::screens().isEmpty() && !TopEdgeOnAScreen(position, outerWidth))
        position = FromDevicePixels(QPoint(200, 150));
    else
        storedPlace_ = { QPoint(AppOptions->X, AppOptions->Y), position };
    SetOuterSize(outerWidth, OuterHeight());
    SetOuterSize(OuterWidth(), outerHeight);
    move(WithinItsScreen(position, QSize(OuterWidth(), OuterHeight())));

    const bool closed[4] = { AppOptions->Panel1Closed, AppOptions->Panel2Closed, AppOptions->Panel3Closed,
        AppOptions->Panel4Closed };
    TToggleImage* images[4] = { imgTogglePalettes, imgToggleChips, imgToggleColor, imgToggleMagnify };
    for (int i = 0; i < 4; ++i)
        if (closed[i])
            TogglePanel(images[i], false);
}

// The whole window on the screen its top edge is on, where it fits there: the first start's
// place at twice the scale would leave its bottom below the screen's edge.
QPoint TfrmMain::WithinItsScreen(QPoint position, QSize outer)
{
    // the screen that holds most of the top edge
    const QRect edge(position, QSize(outer.width(), 1));
    const QScreen* best = nullptr;
    int most = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const int on = screen->geometry().intersected(edge).width();
        if (on > most) {
            most = on;
            best = screen;
        }
    }
    if (!best)
        return position;
    const QRect area = best->geometry();
    if (outer.width() <= area.width())
        position.setX(std::clamp(position.x(), area.left(), area.right() + 1 - outer.width()));
    if (outer.height() <= area.height())
        position.setY(std::clamp(position.y(), area.top(), area.bottom() + 1 - outer.height()));
    return position;
}

// A window stored on a monitor that is gone, or mostly off every screen, would open where nobody
// can reach it: enough of its top edge to drag it by must lie on one screen.
bool TfrmMain::TopEdgeOnAScreen(QPoint position, int outerWidth)
{
    constexpr std::int64_t kGripWidth = 40;
    constexpr std::int64_t kGripHeight = 20;
    const std::int64_t left = position.x();
    const std::int64_t top = position.y();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const std::int64_t x0 = std::max<std::int64_t>(left, area.x());
        const std::int64_t x1
            = std::min<std::int64_t>(left + outerWidth, std::int64_t(area.x()) + area.width());
        const std::int64_t y0 = std::max<std::int64_t>(top, area.y());
        const std::int64_t y1
            = std::min<std::int64_t>(top + kGripHeight, std::int64_t(area.y()) + area.height());
        if (x1 - x0 >= kGripWidth && y1 - y0 >= kGripHeight)
            return true;
    }
    return false;
}

void TfrmMain::imgTogglerClick(TToggleImage* Sender)
{
    TogglePanel(Sender, true);
}

void TfrmMain::TogglePanel(TToggleImage* image, bool adjustWindow)
{
    auto* panel = static_cast<TGroupBox*>(image->parentWidget());
    if (image->Tag == 1) {
        // a closed Magnify panel leaves empty room below it in a window made taller meanwhile:
        // opening it takes that room first
        const int room = panel == grpMagnify ? statusBar->y() - grpMagnify->y() : kClosedPanelHeight;
        image->Tag = 0;
        panel->resize(panel->width(), panel->Tag);
        image->SetGlyph(1);
        LayoutPanels();
        if (adjustWindow)
            SetOuterHeight(OuterHeight() + std::max(panel->Tag - room, 0));
    } else {
        image->Tag = 1;
        panel->Tag = panel->height() == kClosedPanelHeight ? kFallbackRestoreHeight : panel->height();
        panel->resize(panel->width(), kClosedPanelHeight);
        image->SetGlyph(0);
        LayoutPanels();
        if (adjustWindow)
            SetOuterHeight(OuterHeight() - panel->Tag + kClosedPanelHeight);
    }
    accessibleNames_->Changed(image);
}

void TfrmMain::FormClose()
{
    // a window left where the stored position put it keeps that position to the pixel, even one
    // that the toolkit's coarser pixels at a scale above 1 could not reach exactly
    const QPoint device
        = storedPlace_ && storedPlace_->second == pos() ? storedPlace_->first : ToDevicePixels(pos());
    AppOptions->X = device.x();
    AppOptions->Y = device.y();
    AppOptions->Width = OuterWidth();
    AppOptions->Height = OuterHeight();
    AppOptions->Panel1Closed = grpPalettes->height() == kClosedPanelHeight;
    AppOptions->Panel2Closed = grpChips->height() == kClosedPanelHeight;
    AppOptions->Panel3Closed = grpColor->height() == kClosedPanelHeight;
    AppOptions->Panel4Closed = grpMagnify->height() == kClosedPanelHeight;
    // a per-user folder is made on first need; when it cannot be, the save below fails silently
    MakeFolder(QFile::encodeName(optionsFolder_).toStdString());
    AppOptions->Save();
}

TfrmMain* TfrmMain::unclosedWindow_ = nullptr;

// The toolkit ends the program with exit() when its own X connection breaks (the X server went
// away): the window that never saw its close writes its options then.
void TfrmMain::WriteOptionsAtExit()
{
    static const bool registered = std::atexit([] {
        if (unclosedWindow_ && !unclosedWindow_->closed_) {
            unclosedWindow_->closed_ = true;
            unclosedWindow_->FormClose();
        }
    }) == 0;
    if (registered)
        unclosedWindow_ = this;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        timTintwise.stop();
        FormClose();
    }
    event->accept();
}

void TfrmMain::statusBarClick()
{
    services_.OpenUrl(QUrl(QStringLiteral(TINTWISE_MAKER_URL "/link.asp?app=Tintwise&ver=3&minorver=1")));
}
