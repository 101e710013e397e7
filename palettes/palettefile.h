// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "palettes/palettedocument.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The palette file as one window shares it with other windows and programs: what the window last
// read or wrote of it, and saves that keep what the others wrote since.
class TPaletteFile
{
public:
    using TChange = std::function<void(TPaletteDocument&)>;

    explicit TPaletteFile(std::filesystem::path file);
    const std::filesystem::path& Path() const { return file_; }

    // TPaletteDocument::Load, remembering the text read.
    std::unique_ptr<TPaletteDocument> Load();

    // Saves `document`, to which `change` has just been made (an empty change: none). Saves are
    // serialised with those of other windows by a lock beside the file. When the file no longer
    // holds what was last read or written here, it is read again and `change` is made to that
    // instead, palettes found by their names as in the document; that is saved, replaces
    // `document`, and the result is true (the list must show it). A file that is gone, cannot be
    // read or is not well-formed is not written: PaletteError, with `document` as it was.
    // PaletteSaveError when the file cannot be written.
    bool Save(std::unique_ptr<TPaletteDocument>& document, const TChange& change);

    // the file's size and time of change: the same means the same text without reading it
    struct TStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed {};
        bool operator==(const TStamp&) const = default;
    };
    struct TNewer {
        std::unique_ptr<TPaletteDocument> document;
        std::string text;
        TStamp stamp; // taken before the text was read
    };
    // What the file holds, when another window or program changed it since it was last read or
    // written here; else no document (also when it cannot be read or is not well-formed: the
    // next command tells). Nothing counts as read here until Take.
    TNewer ReadNewer() const;
    std::unique_ptr<TPaletteDocument> Take(TNewer newer);

private:
    TStamp Stamp() const;

    std::filesystem::path file_;
    std::string known_; // the file's text as last read or written here
    TStamp knownStamp_;
};
