// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/commandline.h"
#include "platform/filelocations.h"

#include <string>

// The commands that run without the window: --pick, --export and --import. Each prints what it
// gives to standard output and what went wrong to standard error, and returns the exit code:
// 0 done, 1 cancelled (--pick) or failed.
int RunCommand(const TCommandLine& commandLine, const TFileLocations& files);

// Tells a problem on standard error as "tintwise: <problem>", in the user's language; problem: in
// English, as the libraries make it.
void TellProblem(const std::string& problem);
