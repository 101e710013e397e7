// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/commandline.h"

#include <gtest/gtest.h>

namespace
{

TCommandLine parse(QStringList arguments, const QString& filesNote = {})
{
    arguments.prepend(QStringLiteral("/usr/bin/tintwise"));
    return ParseCommandLine(arguments, filesNote);
}

} // namespace

TEST(CommandLine, RunsTheWindowWithNoArgumentsOrOnlyTheToolkitsOwn)
{
    const QStringList cases[] = {
        {},
        { "-display", ":1" },
        { "-platform", "offscreen", "-reverse" },
        { "--style", "Fusion" },
        { "--" },
    };
    for (const QStringList& arguments : cases) {
        const TCommandLine c = parse(arguments);
        EXPECT_EQ(c.action, TCommandLine::Action::RunWindow) << arguments.join(' ').toStdString();
        EXPECT_TRUE(c.standardOutput.isEmpty());
        EXPECT_TRUE(c.standardError.isEmpty());
    }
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
        EXPECT_TRUE(out.startsWith("Usage: tintwise [options]\n")) << out.toStdString();
        EXPECT_TRUE(out.contains("--help")) << out.toStdString();
        EXPECT_TRUE(out.contains("--version"));
        EXPECT_TRUE(out.endsWith("Files:\n  /home/u/.config/tintwise/Tintwise.ini\n")) << out.toStdString();
        // the toolkit's options are taken but not advertised
        EXPECT_FALSE(out.contains("display"));
        EXPECT_FALSE(out.contains("executable_name"));
    }
}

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
        { { "palettes.xml" }, "tintwise: unexpected argument 'palettes.xml'.\n" },
        // an unknown option wins over help: the user typed something wrong
        { { "--help", "--bogus" }, "tintwise: Unknown option 'bogus'.\n" },
    };
    for (const auto& t : cases) {
        const TCommandLine c = parse(t.arguments);
        const std::string args = t.arguments.join(' ').toStdString();
        EXPECT_EQ(c.action, TCommandLine::Action::Exit) << args;
        EXPECT_EQ(c.exitCode, kUsageExitCode) << args;
        EXPECT_EQ(c.exitCode, 2);
        EXPECT_TRUE(c.standardOutput.isEmpty()) << args;
        EXPECT_EQ(c.standardError.toStdString(),
            std::string(t.message) + "Try 'tintwise --help' for more information.\n")
            << args;
    }
}
