// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/commandline.h"
#include "platform/filelocations.h"

// The commands that run without the window: --pick, --export and --import. Each prints what it
// gives to standard output and what went wrong to standard error, and returns the exit code:
// 0 done, 1 cancelled (--pick) or failed.
int RunCommand(const TCommandLine& commandLine, const TFileLocations& files);
