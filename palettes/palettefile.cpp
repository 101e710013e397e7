// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettefile.h"

#include "platform/filestore.h"

#include <utility>

TPaletteFile::TPaletteFile(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::unique_ptr<TPaletteDocument> TPaletteFile::Load()
{
    std::string bytes;
    switch (ReadWholeFile(file_.string(), bytes, TPaletteDocument::kMaxFileBytes)) {
    case TReadResult::Read:
        break;
    case TReadResult::TooLarge:
        throw PaletteError("The palette file " + file_.string() + " is larger than Tintwise reads");
    default:
        throw PaletteError("Cannot read the palette file " + file_.string());
    }
    std::unique_ptr<TPaletteDocument> document = TPaletteDocument::Parse(bytes);
    known_ = std::move(bytes);
    return document;
}

bool TPaletteFile::Save(std::unique_ptr<TPaletteDocument>& document, const TChange& change)
{
    const TFileLock lock(file_.string());
    std::string onDisk;
    const TReadResult read = ReadWholeFile(file_.string(), onDisk, TPaletteDocument::kMaxFileBytes);
    std::unique_ptr<TPaletteDocument> newer;
    if (read != TReadResult::Read || onDisk != known_) {
        // Another window or program changed the file since: this window's change goes into what
        // the file holds now, never over it. A file that is not there or not well-formed stays
        // as it is for the user to mend.
        if (read != TReadResult::Read)
            throw PaletteError("The palette file " + file_.string() + " cannot be read again");
        newer = TPaletteDocument::Parse(onDisk);
        if (change)
            change(*newer);
    }
    const TPaletteDocument& saved = newer ? *newer : *document;
    std::string text = saved.Serialise();
    if (!ReplaceFileAtomically(file_.string(), text))
        throw PaletteSaveError("Cannot create file " + file_.string());
    known_ = std::move(text);
    if (!newer)
        return false;
    document = std::move(newer);
    return true;
}
