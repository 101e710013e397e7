// Tintwise: an always-on-top screen colour picker.
#include "application.h"
#include "frmmain.h"
#include "xcbscreen.h"

#include <QGuiApplication>
#include <QStyleFactory>
#include <qguiapplication_platform.h>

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

    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        std::fprintf(stderr, "tintwise: an X display is needed to read the screen\n");
        return 1;
    }
    XcbScreen screen(x11->connection());
    TfrmMain frmMain(screen, QCoreApplication::applicationDirPath());
    frmMain.show();
    return app.exec();
}
