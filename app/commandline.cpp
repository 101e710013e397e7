// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace
{

// Options the toolkit takes out of the command line itself once the application object exists.
// They are accepted here and left alone, so that "tintwise -display :1" works as with any Qt
// program. true: the option takes a value.
const struct {
    const char* name;
    bool takesValue;
} kToolkitOptions[] = {
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "session", true },
    { "display", true },
    { "name", true },
    { "style", true },
    { "stylesheet", true },
    { "reverse", false },
    { "widgetcount", false },
    { "nograb", false },
    { "dograb", false },
    { "sync", false },
};

QString usageHint()
{
    return QStringLiteral("Try 'tintwise --help' for more information.\n");
}

} // namespace

QString VersionText()
{
    return QStringLiteral("Tintwise " TINTWISE_VERSION);
}

TCommandLine ParseCommandLine(const QStringList& arguments, const QString& filesNote)
{
    QCommandLineParser parser;
    // "-display :1" and the other toolkit options take one dash; so "-h" and "-v" stay whole words
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("An always-on-top screen colour picker: a magnifier follows the mouse pointer and\n"
                       "shows the colour under it in every form; Ctrl+G grabs it into a chip."));

    const QCommandLineOption help(
        QStringList { "h", "help", "?" }, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(
        QStringList { "v", "version" }, QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    // New options go here, with their effect set in the result below.

    for (const auto& option : kToolkitOptions) {
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }

    TCommandLine result;
    const auto fail = [&result](const QString& message) {
        result.action = TCommandLine::Action::Exit;
        result.exitCode = kUsageExitCode;
        result.standardError = QStringLiteral("tintwise: ") + message + QLatin1Char('\n') + usageHint();
        return result;
    };

    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        // The parser names the program by its path (or a placeholder): the usage line is ours.
        QString text = parser.helpText();
        text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
        text.prepend(QStringLiteral("Usage: tintwise [options]\n"));
        if (!filesNote.isEmpty())
            text += QLatin1Char('\n') + filesNote;
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        result.action = TCommandLine::Action::Exit;
        result.standardOutput = text;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = TCommandLine::Action::Exit;
        result.standardOutput = VersionText() + QLatin1Char('\n');
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    return result;
}
