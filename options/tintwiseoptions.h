// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "options/inidocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The window's position and size and the closed state of its four panels, kept in an INI file
// from one run to the next. Read once when made, written once by Save; neither ever throws.
class TTintwiseOptions
{
public:
    std::string FileName;
    std::int32_t X = 200;
    std::int32_t Y = 150;
    std::int32_t Width = 284; // the window's design size
    std::int32_t Height = 463;
    bool Panel1Closed = false; // Palettes
    bool Panel2Closed = false; // Chips
    bool Panel3Closed = false; // Color
    bool Panel4Closed = false; // Magnify
    // The key that grabs from any window, as "Ctrl+Alt+G" in section [GlobalKeys], key Grab;
    // empty (the default) for none. Only the user writes it: Save leaves the section as it is.
    std::string GlobalGrabKey;

    // A file larger than this holds no window's options: it is not read, and never overwritten.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // A missing file, section or key, or a value that is not an integer, gives that field's
    // default; so does a file that cannot be read or is larger than kMaxFileBytes.
    explicit TTintwiseOptions(std::string fileName);

    // Merges the fields into the document read at start-up and replaces the file by it. A failure
    // is dropped and leaves the old file, or no file, as it was.
    void Save();

private:
    TIniDocument FDocument;
    // Something is at FileName that could not be read: writing over it would lose what it holds.
    bool FUnreadable = false;
};
