// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Tintwise: an always-on-top screen colour picker.
#include "app/commandline.h"
#include "app/commands.h"
#include "app/fontconfigwarmup.h"
#include "app/screenchoice.h"
#include "main/application.h"
#include "main/frmmain.h"
#include "main/quitsignals.h"
#include "platform/filelocations.h"
#include "platform/portal/colorpicker.h"
#include "platform/uiscale.h"
#include "platform/x11/windowtype.h"
#include "platform/x11/xcbglobalkey.h"
#include "platform/x11/xresources.h"
#include "translations/translations.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QStyleFactory>
#include <QToolTip>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// The window's icon, from the plain pixels the build makes of the PNGs it renders from its SVG,
// read where the program carries them: an image reader would look through every image plugin
// first (each opened to read what it handles). The largest size is left out: the window carries
// every size as one property of uncompressed pixels, and desktops take their large icons from
// the icon theme.
QIcon programIcon()
{
    const QResource resource(QStringLiteral(":/icons/pixels"));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar* const pixels = resource.data();
    const qint64 length = resource.size();
    QIcon icon;
    for (qint64 at = 0; at + 8 <= length;) {
        std::uint32_t size[2];
        std::memcpy(size, pixels + at, sizeof size);
        at += sizeof size;
        const qint64 bytes = qint64(size[0]) * size[1] * 4;
        if (size[0] == 0 || size[0] > 1024 || size[1] == 0 || size[1] > 1024 || at + bytes > length)
            break;
        const QImage image(
            pixels + at, int(size[0]), int(size[1]), int(size[0]) * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image.copy()));
        at += bytes;
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::filesystem::path programFolder = ProgramFolder();
    const TFileLocations files = ChooseFileLocations(programFolder, ProcessUserFolders());
    // our texts in the user's language, for --help and the commands too
    const std::unique_ptr<QTranslator> ownTexts = LoadProgramTranslations(QLocale(),
        ProgramTranslationFolders(
            QFile::decodeName(programFolder.c_str()), QStringLiteral(TINTWISE_DATA_FROM_BIN)));
    UseEarlyTranslator(ownTexts.get());
    const TCommandLine commandLine
        = ParseCommandLine(arguments, QString::fromStdString(DescribeFileLocations(files, programFolder)));
    if (commandLine.action == TCommandLine::Action::Exit) {
        std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
        return commandLine.exitCode;
    }
    if (!files.problem.empty() && commandLine.action != TCommandLine::Action::Pick)
        TellProblem(files.problem);
    if (commandLine.action != TCommandLine::Action::RunWindow) {
        // the per-user palette file is made on the first start, for a command too
        std::string problem;
        if (commandLine.action == TCommandLine::Action::Import
            && CopyStarterPalettes(files, StarterPaletteFiles(programFolder, TINTWISE_DATA_FROM_BIN),
                   BuiltInStarterPalettes(), problem)
                == TStarterCopy::Failed)
            TellProblem(problem);
        return RunCommand(commandLine, files);
    }

    // The window stays an X window wherever an X server answers (XWayland included: staying on
    // top works there); the toolkit would abort without a display, so it is looked for first.
    const StartPlan plan = PlanFromEnvironment();
    if (!plan.start) {
        TellProblem(plan.message);
        return 1;
    }

    // One whole-number scale for the window, so that every line and magnified cell is a crisp
    // block of device pixels. The toolkit scales by exactly that: its own guess from the screen's
    // resolution is off, and its style and fonts take 96 dpi whatever resolution the desktop sets.
    const int scale
        = ChooseScale(std::getenv("QT_SCALE_FACTOR"), std::getenv("QT_SCREEN_SCALE_FACTORS"), ReadXResources);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    // Fonts given in points (menus, dialogs, message boxes) would otherwise take the desktop's
    // Xft.dpi on top of the scale and come out twice as large again.
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(plan.platform));

    FontConfigWarmUp fontConfig; // meanwhile the toolkit starts
    qInstallMessageHandler(ExitOnStartFailure);
    TApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    fontConfig.ToolkitStarted();
    // a fixed style, so that the tight layout looks the same under every desktop theme
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // and its colours: the designed light look holds on a dark desktop too, tooltips included
    app.setPalette(DesignPalette(*app.style()));
    QToolTip::setPalette(app.palette());
    app.setWindowIcon(programIcon());
    // the desktop file, the metainfo and the icon carry this id; the window's class (WM_CLASS) too
    app.setApplicationName(QStringLiteral(TINTWISE_APP_ID));
    app.setDesktopFileName(QStringLiteral(TINTWISE_APP_ID));
    const auto translations = LoadToolkitTranslations(QLocale());
    if (ownTexts)
        QCoreApplication::installTranslator(ownTexts.get());
    const TQuitSignals quitSignals; // logout, kill and Ctrl+C close the window as Alt+F4 does

    ChosenScreen screen = OpenScreen(plan);
    std::string problem;
    if (CopyStarterPalettes(files, StarterPaletteFiles(programFolder, TINTWISE_DATA_FROM_BIN),
            BuiltInStarterPalettes(), problem)
        == TStarterCopy::Failed)
        TellProblem(problem);
    PortalColorPicker picker;
    TDesktopServices services = TDesktopServices::Standard();
    AddColorPicker(services, picker);
    if (screen.overlay)
        AddOverlayPicker(services, *screen.overlay);
    fontConfig.Wait();
    try {
        TfrmMain frmMain(*screen.screen, QFile::decodeName(files.optionsFolder.c_str()),
            QFile::decodeName(files.paletteFolder.c_str()), services, screen.output.get());
        ConnectScreen(screen, frmMain);
        // a small tool beside the work: floated, not tiled across the screen
        if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>())
            MarkAsFloatingTool(x11->connection(), static_cast<std::uint32_t>(frmMain.winId()));
        frmMain.show();
        frmMain.OpenPaletteFiles(commandLine.openFiles); // tintwise FILE...: a file manager's open
        // the global grab key is off unless Tintwise.ini names one
        std::unique_ptr<XcbGlobalKey> globalKey;
        if (!frmMain.GlobalGrabKey().isEmpty()) {
            globalKey = std::make_unique<XcbGlobalKey>();
            frmMain.UseGlobalKey(*globalKey);
        }
        return app.exec();
    } catch (const EPointerError& e) {
        // the X server went away while the window was being made
        TellProblem(e.what());
        return 1;
    }
}
