// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Tintwise: an always-on-top screen colour picker.
#include "app/screenchoice.h"
#include "main/application.h"
#include "main/frmmain.h"
#include "platform/portal/colorpicker.h"

#include <QConicalGradient>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

#include <cstdio>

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
    // The window stays an X window wherever an X server answers (XWayland included: staying on
    // top works there); the toolkit would abort without a display, so it is looked for first.
    const StartPlan plan = PlanFromEnvironment();
    if (!plan.start) {
        std::fprintf(stderr, "tintwise: %s\n", plan.message.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(plan.platform));

    TApplication app(argc, argv);
    // a fixed style, so that the tight layout looks the same under every desktop theme
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setWindowIcon(makeIcon());

    ChosenScreen screen = OpenScreen(app, plan.screen);
    PortalColorPicker picker;
    TDesktopServices services = TDesktopServices::Standard();
    AddColorPicker(services, picker);
    TfrmMain frmMain(*screen.screen, QCoreApplication::applicationDirPath(), services);
    ConnectScreen(screen, frmMain);
    frmMain.show();
    return app.exec();
}
