// Tintwise: an always-on-top screen colour picker.
#include "application.h"
#include "frmmain.h"
#include "xcbscreen.h"

#include <QGuiApplication>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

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

    std::unique_ptr<XcbScreen> screen;
    try {
        screen = std::make_unique<XcbScreen>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tintwise: %s; an X display is needed to read the screen\n", e.what());
        return 1;
    }
    TfrmMain frmMain(*screen, QCoreApplication::applicationDirPath());
    frmMain.show();
    return app.exec();
}
