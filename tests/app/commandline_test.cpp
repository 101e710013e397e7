// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/commandline.h"

#include <gtest/gtest.h>

namespace
{

// Checks how argument lists become a TCommandLine: the action, the exit code, the two output
// texts, and the files and formats chosen. Each list goes through this helper, which puts a
// program path in front, so the cases hold only what a user would type after it. Most tests walk a
// table and attach the joined arguments to a failure, so that the failing row can be told from the
// others. Messages are compared whole, so a change of wording has to be made here too.
TCommandLine parse(QStringList arguments, const QString& filesNote = {})
{
    arguments.prepend(QStringLiteral("/usr/bin/tintwise"));
    return ParseCommandLine(arguments, filesNote);
}

} // namespace

// The toolkit's options must be accepted with one dash or two, with or without a value, and not be
// reported as unknown. A lone "--" with nothing after it counts as no arguments.
TEST(CommandLine, RunsTheWindowWithNoArgumentsOrOnlyTheToolkitsOwn)
{
    const QStringList cases[] = {
        {},
        { "-display", ":1" },
        { "-platform", "offscreen", "-reverse" },
        { "--style", "Fusion" },
        { "-geometry", "300x200+0+0", "-name", "picker" },
        { "--" },
    };
    for (const QStringList& arguments : cases) {
        const TCommandLine c = parse(arguments);
        EXPECT_EQ(c.action, TCommandLine::Action::RunWindow) << arguments.join(' ').toStdString();
        // Starting the window prints nothing on either stream.
        EXPECT_TRUE(c.standardOutput.isEmpty());
        EXPECT_TRUE(c.standardError.isEmpty());
    }
}

// The files keep the order typed and are passed on as written, with no path added. The toolkit's
// option in the third row must leave neither its name nor its value ":1" among them.
TEST(CommandLine, FilesWithoutACommandAreOpenedByTheWindowInTheirOrder)
{
    const struct {
        QStringList arguments;
        QStringList files;
    } cases[] = {
        { {}, {} },
        { { "Tango.gpl" }, { "Tango.gpl" } },
        { { "/home/u/b.ase", "a.gpl", "-display", ":1" }, { "/home/u/b.ase", "a.gpl" } },
        // after "--" a file may begin with a dash
        { { "--", "-odd.gpl" }, { "-odd.gpl" } },
    };
    for (const auto& t : cases) {
        const TCommandLine c = parse(t.arguments);
        EXPECT_EQ(c.action, TCommandLine::Action::RunWindow) << t.arguments.join(' ').toStdString();
        EXPECT_EQ(c.openFiles, t.files) << t.arguments.join(' ').toStdString();
        EXPECT_TRUE(c.standardError.isEmpty());
    }
    // A file that belongs to a command is not one for the window to open; the export test below
    // finds it in file instead.
    EXPECT_TRUE(parse({ "--export", "gpl", "out.gpl" }).openFiles.isEmpty());
}

TEST(CommandLine, HelpPrintsUsageOptionsAndTheFilesAndExitsWithZero)
{
    for (const char* option : { "--help", "-h", "-?" }) {
        const TCommandLine c
            = parse({ option }, QStringLiteral("Files:\n  /home/u/.config/tintwise/Tintwise.ini\n"));
        EXPECT_EQ(c.action, TCommandLine::Action::Exit);
        EXPECT_EQ(c.exitCode, 0);
        EXPECT_TRUE(c.standardError.isEmpty());
        const QString& out = c.standardOutput;
        // The usage line has the bare name, although parse passes a full path as the program.
        EXPECT_TRUE(out.startsWith("Usage: tintwise [options] [FILE...]\n")) << out.toStdString();
        EXPECT_TRUE(out.contains("--help")) << out.toStdString();
        EXPECT_TRUE(out.contains("--version"));
        EXPECT_TRUE(out.endsWith("Files:\n  /home/u/.config/tintwise/Tintwise.ini\n")) << out.toStdString();
        // the toolkit's options are taken but not advertised
        EXPECT_FALSE(out.contains("display"));
        EXPECT_FALSE(out.contains("executable_name"));
    }
}

// The version macro is a string literal joined to its neighbours at compile time. The printed text
// ends in a newline, while VersionText gives the same words without one.
TEST(CommandLine, VersionComesFromTheBuild)
{
    for (const char* option : { "--version", "-v" }) {
        const TCommandLine c = parse({ option });
        EXPECT_EQ(c.action, TCommandLine::Action::Exit);
        EXPECT_EQ(c.exitCode, 0);
        EXPECT_EQ(c.standardOutput, QStringLiteral("Tintwise " TINTWISE_VERSION "\n"));
        EXPECT_TRUE(c.standardError.isEmpty());
    }
    EXPECT_EQ(VersionText(), QStringLiteral("Tintwise " TINTWISE_VERSION));
}

// Unknown options are named without their dashes, while messages about values keep them as typed.
TEST(CommandLine, WhatCannotBeUnderstoodIsNamedAndExitsWithTwo)
{
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        { { "--bogus" }, "tintwise: Unknown option 'bogus'.\n" },
        { { "-x" }, "tintwise: Unknown option 'x'.\n" },
        { { "-display" }, "tintwise: Missing value after '-display'.\n" },
        { { "--help=yes" }, "tintwise: Unexpected value after '--help'.\n" },
        // an unknown option wins over help: the user typed something wrong
        { { "--help", "--bogus" }, "tintwise: Unknown option 'bogus'.\n" },
    };
    for (const auto& t : cases) {
        const TCommandLine c = parse(t.arguments);
        const std::string args = t.arguments.join(' ').toStdString();
        EXPECT_EQ(c.action, TCommandLine::Action::Exit) << args;
        EXPECT_EQ(c.exitCode, kUsageExitCode) << args;
        // The number itself is checked besides the constant, so that changing the constant cannot
        // alter the exit code unnoticed.
        EXPECT_EQ(c.exitCode, 2);
        EXPECT_TRUE(c.standardOutput.isEmpty()) << args;
        // One line says what is wrong and a second points to the help, both on standard error,
        // while standard output stays empty for whoever reads it.
        EXPECT_EQ(c.standardError.toStdString(),
            std::string(t.message) + "Try 'tintwise --help' for more information.\n")
            << args;
    }
}

TEST(CommandLine, PickExportAndImportWithTheirValues)
{
    TCommandLine c = parse({ "--pick" });
    EXPECT_EQ(c.action, TCommandLine::Action::Pick);
    // With no format given, picking falls back to the hash form, which the help text checked below
    // also calls the default.
    EXPECT_EQ(c.pickFormat, ColorFormat::HashHex);
    c = parse({ "--pick", "--format", "oklch" });
    EXPECT_EQ(c.pickFormat, ColorFormat::CssOklch);
    // Format names ignore case, a value may follow an equals sign, and the option may come before
    // the command it belongs to.
    c = parse({ "--format=RGB", "--pick" });
    EXPECT_EQ(c.pickFormat, ColorFormat::CssRgb);

    c = parse({ "--export", "gpl" });
    EXPECT_EQ(c.action, TCommandLine::Action::Export);
    EXPECT_EQ(c.exportFormat, ExchangeFormat::Gpl);
    // No palette option leaves the name unset, which differs from the empty name that "--palette="
    // gives further down. A missing file is an empty string instead.
    EXPECT_EQ(c.paletteName, std::nullopt);
    EXPECT_EQ(c.file, "");
    c = parse({ "--export", "ASE", "--palette", "My Warm", "out.ase" });
    EXPECT_EQ(c.exportFormat, ExchangeFormat::Ase);
    EXPECT_EQ(c.paletteName, std::optional<QString>("My Warm"));
    EXPECT_EQ(c.file, "out.ase");
    c = parse({ "--palette=", "--export=css" });
    EXPECT_EQ(c.paletteName, std::optional<QString>(""));

    c = parse({ "--import", "Tango.gpl" });
    EXPECT_EQ(c.action, TCommandLine::Action::Import);
    EXPECT_EQ(c.file, "Tango.gpl");

    // The help must show each command's form and the default format, so it has to change along
    // with the options tested above.
    const QString help = parse({ "--help" }).standardOutput;
    for (const char* line :
        { "tintwise --pick [--format F]", "tintwise --export FORMAT [--palette NAME] [FILE]",
            "tintwise --import FILE", "hash (#RRGGBB, the default)" })
        EXPECT_TRUE(help.contains(line)) << line << "\n" << help.toStdString();
}

// These rows fail on how options combine or on a value's meaning. Export and import take one file
// at most, so the second is the one named; picking takes none, so its first is refused.
TEST(CommandLine, CommandsThatCannotGoTogetherExitWithTwo)
{
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        { { "--pick", "--format", "lab" },
            "unknown format 'lab' (hash, hex, 0x, rgb, hsl, oklch or channels)." },
        { { "--format", "hex" }, "--format goes with --pick." },
        { { "--export", "pdf" }, "unknown palette format 'pdf' (gpl, css, json or ase)." },
        { { "--export" }, "Missing value after '--export'." },
        { { "--palette", "Warm" }, "--palette goes with --export." },
        { { "--export", "gpl", "a.gpl", "b.gpl" }, "unexpected argument 'b.gpl'." },
        { { "--import", "a.gpl", "b.gpl" }, "unexpected argument 'b.gpl'." },
        { { "--pick", "a.gpl" }, "unexpected argument 'a.gpl'." },
        { { "--pick", "--import", "a.gpl" }, "--pick, --export and --import cannot be combined." },
        { { "--export", "css", "--import", "a.gpl" }, "--pick, --export and --import cannot be combined." },
    };
    for (const auto& t : cases) {
        const TCommandLine c = parse(t.arguments);
        const std::string args = t.arguments.join(' ').toStdString();
        EXPECT_EQ(c.action, TCommandLine::Action::Exit) << args;
        EXPECT_EQ(c.exitCode, kUsageExitCode) << args;
        // The rows leave out the program's name, which is added here in front of each message.
        EXPECT_EQ(c.standardError.toStdString(),
            "tintwise: " + std::string(t.message) + "\nTry 'tintwise --help' for more information.\n")
            << args;
    }
}
