// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The collapsible panels, the stored window geometry and the status-bar link.
#include "main/frmmain.h"

#include "options/tintwiseoptions.h"
#include "platform/filelocations.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

QString TfrmMain::OptionsFilePath() const
{
    return QDir(optionsFolder_).filePath(QStringLiteral("Tintwise.ini"));
}

void TfrmMain::OpenOptions()
{
    AppOptions
        = std::make_unique<TTintwiseOptions>(QDir::toNativeSeparators(OptionsFilePath()).toStdString());
    // the width rule holds for the user's dragging too
    setMinimumWidth(std::max(MinWindowWidth - kFrameWidth, 0));

    QPoint position(AppOptions->X, AppOptions->Y);
    // A window stored on a monitor that is gone would open where nobody can reach it.
    const QRect stored(position, QSize(std::max(AppOptions->Width, 1), std::max(AppOptions->Height, 1)));
    bool onAScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onAScreen = onAScreen || screen->geometry().intersects(stored);
    if (!onAScreen && !QGuiApplication::screens().isEmpty())
        position = QPoint(200, 150);
    move(position);
    SetOuterSize(AppOptions->Width, OuterHeight());
    SetOuterSize(OuterWidth(), AppOptions->Height);

    const bool closed[4] = { AppOptions->Panel1Closed, AppOptions->Panel2Closed, AppOptions->Panel3Closed,
        AppOptions->Panel4Closed };
    TToggleImage* images[4] = { imgTogglePalettes, imgToggleChips, imgToggleColor, imgToggleMagnify };
    for (int i = 0; i < 4; ++i)
        if (closed[i])
            TogglePanel(images[i], false);
}

void TfrmMain::imgTogglerClick(TToggleImage* Sender)
{
    TogglePanel(Sender, true);
}

void TfrmMain::TogglePanel(TToggleImage* image, bool adjustWindow)
{
    auto* panel = static_cast<TGroupBox*>(image->parentWidget());
    if (image->Tag == 1) {
        image->Tag = 0;
        panel->resize(panel->width(), panel->Tag);
        image->SetGlyph(1);
        LayoutPanels();
        if (adjustWindow)
            SetOuterHeight(OuterHeight() + panel->Tag - kClosedPanelHeight);
    } else {
        image->Tag = 1;
        panel->Tag = panel->height() == kClosedPanelHeight ? kFallbackRestoreHeight : panel->height();
        panel->resize(panel->width(), kClosedPanelHeight);
        image->SetGlyph(0);
        LayoutPanels();
        if (adjustWindow)
            SetOuterHeight(OuterHeight() - panel->Tag + kClosedPanelHeight);
    }
}

void TfrmMain::FormClose()
{
    AppOptions->X = pos().x();
    AppOptions->Y = pos().y();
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
