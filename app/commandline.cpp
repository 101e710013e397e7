// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/commandline.h"

#include "translations/translations.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace
{

// Options the toolkit takes out of the command line itself once the application object exists.
// They are accepted here and left alone, so that "tintwise -display :1" works as with any Qt
// program. true: the option takes a value.
const struct {
    // Written without dashes, as QCommandLineOption expects it, and in Latin-1, since
    // ParseCommandLine converts it with fromLatin1().
    const char* name;
    // A wrong false here would leave the value behind as a positional argument: ":1" after
    // "-display" would then be refused as unexpected.
    bool takesValue;
} kToolkitOptions[] = {
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "qmljsdebugger", true },
    { "session", true },
    // the X11 forms
    { "display", true },
    { "geometry", true },
    { "title", true },
    { "icon", true },
    { "name", true },
    { "visual", true },
    { "style", true },
    { "stylesheet", true },
    { "reverse", false },
    { "widgetcount", false },
    { "nograb", false },
    { "dograb", false },
    { "sync", false },
};

// Ends with a newline because fail() puts it last in the text for standard error, and main prints
// that with fputs(), which adds none.
QString usageHint()
{
    return ProgramText("CommandLine", "Try 'tintwise --help' for more information.") + QLatin1Char('\n');
}

} // namespace

// The two literals are joined at compile time, so TINTWISE_VERSION has to be a quoted string.
QString VersionText()
{
    return QStringLiteral("Tintwise " TINTWISE_VERSION);
}

// Declares the options, parses once, then checks from the general to the particular: parse errors,
// --help, --version, options that do not go together, and last the values of the one command left.
// The first problem found decides the result. Texts are translated as they are built, so main
// calls UseEarlyTranslator() before this.
TCommandLine ParseCommandLine(const QStringList& arguments, const QString& filesNote)
{
    QCommandLineParser parser;
    // "-display :1" and the other toolkit options take one dash; so "-h" and "-v" stay whole words
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(ProgramText("CommandLine",
        "An always-on-top screen colour picker: a magnifier follows the mouse pointer and\n"
        "shows the colour under it in every form; Ctrl+G grabs it into a chip."));

    // To the parser these two are ordinary options: parse() only records them, and the isSet()
    // checks further down act on them.
    const QCommandLineOption help(
        QStringList { "h", "help", "?" }, ProgramText("CommandLine", "Show this help and exit."));
    const QCommandLineOption version(
        QStringList { "v", "version" }, ProgramText("CommandLine", "Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption pick(QStringLiteral("pick"),
        ProgramText("CommandLine",
            "Pick one colour: click a pixel anywhere on the screen and its colour is printed "
            "(Esc cancels and exits with 1)."));
    // The last argument, the value's name, is what makes the option take a value. Without it,
    // "hex" in "--format hex" would count as a positional argument.
    const QCommandLineOption format(QStringLiteral("format"),
        ProgramText("CommandLine",
            "The form --pick prints: hash (#RRGGBB, the default), hex, 0x, rgb, hsl, oklch or "
            "channels."),
        ProgramText("CommandLine", "F"));
    // Only FORMAT belongs to the option; FILE is positional. "--export css out.css" gives the
    // value "css" and the positional argument "out.css".
    const QCommandLineOption exportTo(QStringLiteral("export"),
        ProgramText("CommandLine",
            "Write the palettes as gpl, css, json or ase to FILE, or to standard output when no "
            "FILE is given."),
        ProgramText("CommandLine", "FORMAT"));
    const QCommandLineOption palette(QStringLiteral("palette"),
        ProgramText("CommandLine", "With --export: only the palette named NAME."),
        ProgramText("CommandLine", "NAME"));
    const QCommandLineOption importFrom(QStringLiteral("import"),
        ProgramText("CommandLine", "Add the palettes of a .gpl or .ase file to the palette file in use."),
        ProgramText("CommandLine", "FILE"));
    for (const QCommandLineOption* option : { &pick, &format, &exportTo, &palette, &importFrom })
        parser.addOption(*option);
    // This only feeds the help text. The parser does not limit positional arguments by it, so
    // their number is checked by hand below.
    parser.addPositionalArgument(ProgramText("CommandLine", "FILE"),
        ProgramText("CommandLine", "With --export: the file to write."),
        ProgramText("CommandLine", "[FILE]"));

    for (const auto& option : kToolkitOptions) {
        // Without a value name an option is a plain switch; setting one is what makes it take a
        // value. The word itself is not shown, as the option is hidden from the help.
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }

    TCommandLine result;
    // Turns the result into a usage error and returns a copy, so that "return fail(...)" ends the
    // parse in one statement. A lone "--format hex" gives "tintwise: --format goes with --pick.",
    // the hint on the next line, and exit code 2.
    const auto fail = [&result](const QString& message) {
        result.action = TCommandLine::Action::Exit;
        result.exitCode = kUsageExitCode;
        result.standardError = QStringLiteral("tintwise: ") + message + QLatin1Char('\n') + usageHint();
        return result;
    };

    // Unlike process(), parse() returns false on an unknown option or a missing value instead of
    // ending the program. As it comes first, "--help --bogus" is an error, not a help text.
    if (!parser.parse(arguments))
        return fail(TranslatedMessage(parser.errorText()));
    // Asked before the checks on combinations, so --help wins over --version and over commands
    // that would otherwise be refused together.
    if (parser.isSet(help)) {
        // The parser names the program by its path (or a placeholder): the usage line is ours.
        QString text = parser.helpText();
        // Cuts the parser's usage line with its newline. Were there no newline, indexOf() would
        // give -1 and the count 0, and nothing would be cut.
        text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
        text.prepend(ProgramText("CommandLine",
                         "Usage: tintwise [options]\n"
                         "       tintwise --pick [--format F]\n"
                         "       tintwise --export FORMAT [--palette NAME] [FILE]\n"
                         "       tintwise --import FILE")
            + QLatin1Char('\n'));
        // the parser's own headings, in the language of the rest
        text.replace(QStringLiteral("\nOptions:\n"),
            QLatin1Char('\n') + ProgramText("CommandLine", "Options:") + QLatin1Char('\n'));
        // The newlines on both sides limit the match to a line that is only the heading, and both
        // are put back. A heading that reads otherwise does not match and stays as it is.
        text.replace(QStringLiteral("\nArguments:\n"),
            QLatin1Char('\n') + ProgramText("CommandLine", "Arguments:") + QLatin1Char('\n'));
        if (!filesNote.isEmpty())
            text += QLatin1Char('\n') + TranslatedMessage(filesNote);
        // The note may come with or without a final newline; the shell's prompt should start on a
        // fresh line either way.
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
    const QStringList positional = parser.positionalArguments();
    // Each bool counts as 0 or 1: "--pick --import a.gpl" gives 1 + 0 + 1 = 2 and is refused. A
    // count of 0 is fine and leaves the action at RunWindow.
    const int commands
        = int(parser.isSet(pick)) + int(parser.isSet(exportTo)) + int(parser.isSet(importFrom));
    if (commands > 1)
        return fail(ProgramText("CommandLine", "--pick, --export and --import cannot be combined."));
    // Options without their command are refused rather than ignored, so a forgotten --pick does
    // not quietly open the window.
    if (parser.isSet(format) && !parser.isSet(pick))
        return fail(ProgramText("CommandLine", "--format goes with --pick."));
    if (parser.isSet(palette) && !parser.isSet(exportTo))
        return fail(ProgramText("CommandLine", "--palette goes with --export."));
    if (!positional.isEmpty() && (!parser.isSet(exportTo) || positional.size() > 1))
        return fail(ProgramText("CommandLine", "unexpected argument '%1'.").arg(positional.constLast()));
    // At most one of the three commands is set by now, so the order of these branches does not
    // matter.
    if (parser.isSet(pick)) {
        // Set before the format is checked, which does no harm: fail() overwrites the action with
        // Exit.
        result.action = TCommandLine::Action::Pick;
        if (parser.isSet(format)) {
            const std::optional<ColorFormat> f = ParseColorFormat(parser.value(format).toStdString());
            if (!f)
                return fail(ProgramText(
                    "CommandLine", "unknown format '%1' (hash, hex, 0x, rgb, hsl, oklch or channels).")
                                .arg(parser.value(format)));
            // Without --format the default of TCommandLine stays, which is HashHex.
            result.pickFormat = *f;
        }
    } else if (parser.isSet(exportTo)) {
        const std::optional<ExchangeFormat> f = ParseExchangeFormat(parser.value(exportTo).toStdString());
        if (!f)
            return fail(ProgramText("CommandLine", "unknown palette format '%1' (gpl, css, json or ase).")
                            .arg(parser.value(exportTo)));
        result.action = TCommandLine::Action::Export;
        result.exportFormat = *f;
        // Absent and empty differ: without --palette the optional stays unset and every palette is
        // exported, while an empty NAME is still a name to look for.
        if (parser.isSet(palette))
            result.paletteName = parser.value(palette);
        // value(0) gives an empty string when the list is empty, and an empty file means standard
        // output to the export command.
        result.file = positional.value(0);
    } else if (parser.isSet(importFrom)) {
        result.action = TCommandLine::Action::Import;
        result.file = parser.value(importFrom);
    }
    return result;
}
