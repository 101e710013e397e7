// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettefile.h"

#include "platform/filestore.h"

#include <chrono>
#include <utility>

TPaletteFile::TPaletteFile(std::filesystem::path file)
    : file_(std::move(file))
{
}

std::unique_ptr<TPaletteDocument> TPaletteFile::Load()
{
    const TStamp stamp = Stamp(); // before the read: a write after it shows as a change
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
    knownStamp_ = stamp;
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
    knownStamp_ = Stamp();
    if (!newer)
        return false;
    document = std::move(newer);
    return true;
}

TPaletteFile::TStamp TPaletteFile::Stamp() const
{
    std::error_code e;
    TStamp stamp;
    stamp.size = std::filesystem::file_size(file_, e);
    if (e)
        return {};
    stamp.changed = std::filesystem::last_write_time(file_, e);
    return e ? TStamp {} : stamp;
}

TPaletteFile::TNewer TPaletteFile::ReadNewer() const
{
    TNewer newer;
    const TStamp stamp = Stamp();
    // some file systems keep times to 2 s (FAT): a stamp that recent may hide a write after it
    constexpr auto kCoarsestTimes = std::chrono::seconds(3);
    if (stamp == knownStamp_ && stamp != TStamp {}
        && std::filesystem::file_time_type::clock::now() - stamp.changed > kCoarsestTimes)
        return newer;
    std::string text;
    if (ReadWholeFile(file_.string(), text, TPaletteDocument::kMaxFileBytes) != TReadResult::Read
        || text == known_)
        return newer;
    try {
        newer.document = TPaletteDocument::Parse(text);
    } catch (const std::exception&) {
        return newer;
    }
    newer.text = std::move(text);
    newer.stamp = stamp;
    return newer;
}

std::unique_ptr<TPaletteDocument> TPaletteFile::Take(TNewer newer)
{
    known_ = std::move(newer.text);
    knownStamp_ = newer.stamp;
    return std::move(newer.document);
}
