// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// Whole-file reads and safe replacement of the program's two files (no Qt).

enum class TReadResult {
    Read,
    Missing, // nothing at the path, or a link to nothing
    Failed, // something is there but could not be read as a regular file
};

// Reads the whole regular file at path (links followed) into text. A FIFO or device at the path
// is refused at once instead of being waited on.
TReadResult ReadWholeFile(const std::string& path, std::string& text);

// Replaces the file at path by text so that readers see either the old file or the whole new one,
// never a mix: the text goes to a new temporary file beside the real target, is synced, takes the
// old file's owner (where allowed) and permission bits, and is renamed over the target. A symbolic
// link is written through to its target and stays a link.
// A file or folder that nobody may write (no write permission bit at all, which holds for root
// too) or that this process may not write is left alone, as is anything that is not a regular
// file. False when nothing was replaced: the old file, or no file, is then as it was and no
// temporary file remains.
bool ReplaceFileAtomically(const std::string& path, std::string_view text);
