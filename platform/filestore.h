// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// Whole-file reads and safe replacement of the program's two files (no Qt).

enum class TReadResult {
    Read,
    Missing, // nothing at the path, or a link to nothing
    Failed, // something is there but could not be read as a regular file
    TooLarge, // a regular file of more than the bytes allowed; nothing of it is kept
};

// Reads the whole regular file at path (links followed) into text. A FIFO or device at the path
// is refused at once instead of being waited on, as is a file larger than maxBytes (before it is
// read, so that a huge file costs no memory).
TReadResult ReadWholeFile(const std::string& path, std::string& text,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Replaces the file at path by text so that readers see either the old file or the whole new one,
// never a mix: the text goes to a new temporary file beside the real target (unnamed until just
// before the rename where the file system allows, else named and locked while it is written), is
// synced, takes the old file's owner (where allowed) and permission bits, and is renamed over the
// target. A symbolic link is written through to its target and stays a link, but only when the
// target is a file of the user running this (root included), or, for a dangling link, when every
// link on the way and the folder it points into are.
// A file or folder that nobody may write (no write permission bit at all, which holds for root
// too) or that this process may not write is left alone, as is anything that is not a regular
// file. False when nothing was replaced: the old file, or no file, is then as it was and no
// temporary file remains.
bool ReplaceFileAtomically(const std::string& path, std::string_view text);

// Removes the temporary files that saves of the file at path left behind when they were killed
// (where the file system cannot make unnamed files): ours by their name, regular, of this user,
// and held by no live writer.
void RemoveStaleTemporaries(const std::string& path);

// An advisory lock on the file at path itself (links followed), held while the object lives, so
// that the read, compare and replacement of one save is not mixed with another program's. Each
// save puts a new file at the path, so the lock is taken on whatever file is there once it is had.
// Where there is no regular file, or it is not had within a few seconds, the save goes on
// without it.
class TFileLock
{
public:
    explicit TFileLock(const std::string& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
