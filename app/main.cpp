// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Tintwise: an always-on-top screen colour picker.
#include "main/application.h"
#include "main/frmmain.h"
#include "platform/x11/xcbpresenter.h"
#include "platform/x11/xcbscreen.h"
#include "present/directpaint.h"

#include <QConicalGradient>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

namespace
{

// The program's icon: a colour wheel behind a magnifier's ring, drawn at start-up.
QIcon makeIcon()
{
    QIcon icon;
    for (int size : { 16, 32, 64 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QConicalGradient wheel(size / 2.0, size / 2.0, 90);
        for (int i = 0; i <= 6; ++i)
            wheel.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 220, 255));
        const qreal margin = size / 16.0;
        p.setPen(QPen(QColor(40, 40, 40), size / 16.0));
        p.setBrush(wheel);
        p.drawEllipse(QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(size * 0.34, size * 0.34, size * 0.32, size * 0.32));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    // One magnifier cell is one device pixel: the toolkit must not scale the window.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    // The screen is read over X; under Wayland the X server of the session (XWayland) serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    TApplication app(argc, argv);
    // a fixed style, so that the tight layout looks the same under every desktop theme
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setWindowIcon(makeIcon());

    std::unique_ptr<XcbScreen> screen;
    std::unique_ptr<XcbPresenter> output; // none: the toolkit repaints everything
    try {
        screen = std::make_unique<XcbScreen>();
        if (!PlainPaint())
            output = std::make_unique<XcbPresenter>(*screen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tintwise: %s; an X display is needed to read the screen\n", e.what());
        return 1;
    }
    TfrmMain frmMain(
        *screen, QCoreApplication::applicationDirPath(), TDesktopServices::Standard(), output.get());
    frmMain.show();
    return app.exec();
}
