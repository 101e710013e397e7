// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/commands.h"

#include "palettes/palettedocument.h"
#include "platform/portal/colorpicker.h"
#include "platform/wlroots/pickoverlay.h"
#include "platform/x11/xcbpick.h"
#include "translations/translations.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace
{

// Reports and gives the exit code in one step, for "return failed(...)". The message is passed in
// English, since TellProblem() translates it.
int failed(const std::string& message)
{
    TellProblem(message);
    return 1;
}

// Goes through the file system's own encoding, so that a name with accents reaches the same file
// the user typed.
std::filesystem::path pathOf(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Either sign is enough. A WAYLAND_DISPLAY that is set but empty counts as not set, and then the
// session type decides.
bool underWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland");
}

// The X server of a Wayland session sees only the windows of X programs: there the desktop's
// own picker chooses the pixel, through the portal.
int pickThroughPortal(const TCommandLine& commandLine)
{
    // QCoreApplication keeps references to argc and argv, so they must outlive it: declared before
    // it, they are destroyed after it.
    int argc = 1;
    char name[] = "tintwise";
    char* argv[] = { name, nullptr };
    // main runs the commands before it makes its own application object, so the event loop for the
    // portal's answer has to come from here.
    QCoreApplication app(argc, argv);
    std::optional<std::uint32_t> picked;
    QString problem;
    bool finished = false;
    PortalColorPicker picker;
    // The callback may run inside Pick() or later from the loop. It writes to the locals above by
    // reference, so they must last until the answer is in.
    const bool started
        = picker.Pick(QString(), [&](std::optional<std::uint32_t> color, const QString& error) {
              picked = color;
              problem = error;
              finished = true;
              QCoreApplication::quit();
          });
    if (!started)
        return failed("cannot pick a colour: the desktop's colour picker did not start");
    // quit() has no effect before exec() runs, so entering the loop after an early answer would
    // wait for a quit that has already passed.
    if (!finished) // an answer that came at once needs no loop
        QCoreApplication::exec();
    if (picked) {
        std::printf("%s\n", FormatColor(*picked, commandLine.pickFormat).c_str());
        return 0;
    }
    if (problem.isEmpty())
        return 1; // cancelled
    return failed("cannot pick a colour: " + problem.toStdString());
}

// wlroots desktops: the still screen in an overlay, clicked where the colour is.
int pickThroughOverlay(const TCommandLine& commandLine)
{
    PickOverlay overlay;
    if (!overlay.Start())
        return failed("cannot pick a colour: " + overlay.Error());
    while (overlay.Running()) {
        const int repeat = overlay.NextRepeatMs();
        // A wait of 30 ms is passed on as 30; a negative one, meaning none is due, becomes 1000.
        overlay.DispatchWait(repeat >= 0 ? repeat : 1000);
    }
    switch (overlay.Current()) {
    case PickOverlay::State::Picked:
        std::printf("%s\n", FormatColor(overlay.PickedColor(), commandLine.pickFormat).c_str());
        return 0;
    case PickOverlay::State::Failed:
        return failed("cannot pick a colour: " + overlay.Error());
    // Any other end gives 1 as well: silently for a plain cancel, with a line on standard error
    // when the overlay has a reason to tell.
    default:
        if (!overlay.Error().empty())
            std::fprintf(stderr, "tintwise: picking ended: %s\n", overlay.Error().c_str());
        return 1;
    }
}

int pick(const TCommandLine& commandLine)
{
    // Asked before X is tried, because a Wayland session often has an X server too, whose picture
    // lacks the Wayland windows.
    if (underWayland())
        return PickOverlay::Offered() ? pickThroughOverlay(commandLine) : pickThroughPortal(commandLine);
    const TPickResult picked = PickColorOnce();
    switch (picked.outcome) {
    case TPickResult::Outcome::Picked:
        std::printf("%s\n", FormatColor(picked.color, commandLine.pickFormat).c_str());
        return 0;
    case TPickResult::Outcome::Cancelled:
        return 1;
    case TPickResult::Outcome::Failed:
        break;
    }
    return failed("cannot pick a colour: " + picked.message);
}

int exportPalettes(const TCommandLine& commandLine, const TFileLocations& files)
{
    if (files.paletteFolder.empty())
        return 1; // main said why
    // Loading, converting and writing share one handler: an exception from any of them becomes one
    // line on standard error and exit code 1.
    try {
        const auto document = TPaletteDocument::Load(files.PaletteFile());
        const std::string name = commandLine.paletteName.value_or(QString()).toStdString();
        // A null pointer asks for all palettes, a pointer for those of that name. The name is a
        // local of its own so that its address stays valid during the call.
        const std::vector<ExchangePalette> palettes
            = ExportedPalettes(*document, commandLine.paletteName ? &name : nullptr);
        if (commandLine.file.isEmpty()) {
            const std::string bytes = WritePalettes(commandLine.exportFormat, palettes);
            // Written by length, as ase is a binary format and may hold zero bytes. The flush is
            // checked too, because a full disk may show only when the buffer is written out.
            if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()
                || std::fflush(stdout) != 0)
                return failed("cannot write to standard output");
        } else {
            WritePaletteFile(pathOf(commandLine.file), commandLine.exportFormat, palettes);
        }
        return 0;
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

int importPalettes(const TCommandLine& commandLine, const TFileLocations& files)
{
    if (files.paletteFolder.empty())
        return 1; // main said why
    // Read in full before the palette file in use is touched, so an input that cannot be read
    // changes nothing there.
    std::vector<ExchangePalette> read;
    try {
        read = ReadPaletteFile(pathOf(commandLine.file));
    } catch (const std::exception& e) {
        return failed(std::string("cannot import palettes from ") + e.what());
    }
    try {
        // the palette file in use, shared with any window open on it; one that does not load is left alone
        const std::vector<std::string> names = ImportIntoPaletteFile(files.PaletteFile(), read);
        // Reached only once the import has returned, so a failed one puts no names on standard
        // output.
        for (const std::string& n : names)
            std::printf("%s\n", n.c_str());
        return 0;
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

} // namespace

int RunCommand(const TCommandLine& commandLine, const TFileLocations& files)
{
    switch (commandLine.action) {
    case TCommandLine::Action::Pick:
        return pick(commandLine);
    case TCommandLine::Action::Export:
        return exportPalettes(commandLine, files);
    case TCommandLine::Action::Import:
        return importPalettes(commandLine, files);
    // main deals with these two itself before it calls this. Naming them instead of using a
    // default lets the compiler warn when a new action is not handled.
    case TCommandLine::Action::RunWindow:
    case TCommandLine::Action::Exit:
        break;
    }
    return 1;
}

void TellProblem(const std::string& problem)
{
    std::fprintf(stderr, "tintwise: %s\n", TranslatedMessageBytes(problem).c_str());
}
