// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colorconvert/colorformats.h"
#include "palettes/paletteexchange.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for, as a plain result that main() acts on. The parser runs before
// the application object exists, so that --help and --version work without a display.
struct TCommandLine {
    enum class Action {
        RunWindow, // start the window, after importing openFiles
        Exit, // print the texts below and end with exitCode
        Pick, // --pick: one colour from the screen, printed in pickFormat
        Export, // --export: palettes to a file, or to standard output when file is empty
        Import, // --import: the palettes of file into the palette file in use
    };
    Action action = Action::RunWindow;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    ColorFormat pickFormat = ColorFormat::HashHex;
    ExchangeFormat exportFormat = ExchangeFormat::Gpl;
    std::optional<QString> paletteName; // --palette: export only the palettes of this name
    QString file;
    // Palette files given without a command, as a file manager opens them: imported into the
    // palette file in use, the first of their palettes shown in the window.
    QStringList openFiles;
};

// The exit code of a command line that cannot be understood.
inline constexpr int kUsageExitCode = 2;

// arguments: the whole command line, the program's name first (QCoreApplication::arguments()
// form). filesNote: the text that --help ends with (which files are in use).
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& filesNote = {});

// "Tintwise 3.1": the version from the build.
QString VersionText();
