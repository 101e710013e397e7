// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, as a plain result that main() acts on. The parser runs before
// the application object exists, so that --help and --version work without a display.
struct TCommandLine {
    enum class Action {
        RunWindow, // start the window
        Exit, // print the texts below and end with exitCode
    };
    Action action = Action::RunWindow;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// The exit code of a command line that cannot be understood.
inline constexpr int kUsageExitCode = 2;

// arguments: the whole command line, the program's name first (QCoreApplication::arguments()
// form). filesNote: the text that --help ends with (which files are in use).
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& filesNote = {});

// "Tintwise 3.1": the version from the build.
QString VersionText();
