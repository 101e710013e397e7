// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Any failure of work on the palette document: a file that cannot be read or is not well-formed,
// a Palette without a name, a bad colour value, a removal the document refuses. The window shows
// every one of them as the same error line, so the message is for developers only.
class PaletteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The palette file could not be written; the message is the one users see:
// "Cannot create file <path as given>".
class PaletteSaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The parsed palette file, the only model of the palettes while Tintwise runs. The document keeps
// everything inside the root element that the palette commands do not change (whitespace text,
// comments, processing instructions, CDATA, other elements and attributes) and writes it back.
//
// Palettes are all elements named exactly "Palette" below the root, at any depth, in document
// order; the root itself never counts. They are found by their "name" attribute, compared byte
// for byte; several palettes may share a name, and every operation then acts on all of them.
// A Palette without a name stops every walk that reaches it with PaletteError, after the
// palettes before it have been dealt with.
//
// Nothing here recurses as deep as the file nests, so any nesting that the parser takes is safe.
class TPaletteDocument
{
public:
    // Refuses, with PaletteError, a missing or unreadable file (a folder too) and any text that is
    // not well-formed XML 1.0. UTF-8 with or without a byte-order mark, UTF-16 and UTF-32, and
    // Latin-1 when the declaration names it are read; a file declaring any other encoding is read
    // only while it is plain ASCII. Entities that the file's document type declares are expanded
    // within bounds (see CheckAndExpand in xmltree.h); external ones are refused, never read.
    // A file larger than kMaxFileBytes is refused the same way, before it is read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    static std::unique_ptr<TPaletteDocument> Load(const std::filesystem::path& file);
    static std::unique_ptr<TPaletteDocument> Parse(std::string_view bytes);

    ~TPaletteDocument();
    TPaletteDocument(const TPaletteDocument&) = delete;
    TPaletteDocument& operator=(const TPaletteDocument&) = delete;

    // The names of all palettes in document order, for the palette list.
    std::vector<std::string> PaletteNames() const;

    // For each palette named `name`, in document order: `colour` for each of its colour entries,
    // then `paletteDone`. A colour entry is a direct child element of any name that carries an
    // attribute named exactly "COLOR"; only the first sixteen of a palette count, `counter` runs
    // from 1 and `value` is the attribute's text as it stands (see ReadColorValue). Exceptions
    // from the callbacks pass through and end the walk.
    void WalkPalette(const std::string& name,
        const std::function<void(int counter, const std::string& value)>& colour,
        const std::function<void()>& paletteDone) const;

    // Every palette in document order: its name and the values of all its colour entries, the
    // ones beyond sixteen too, as they stand (see ReadColorValue).
    struct Entries {
        std::string name;
        std::vector<std::string> values;
    };
    std::vector<Entries> AllPalettes() const;

    // Replaces all children of each palette named `name` (text and comments too) by one
    // <Color COLOR="#RRGGBB"> element per colour, in the order given, with no whitespace between.
    // The last keepLast[i] colour entries of the i-th palette of the name (the colours the chips
    // could not show, see ColorsBeyondChips) stay after them, in their order and as they were.
    void StoreColors(const std::string& name, const std::vector<std::uint32_t>& heldColors,
        const std::vector<std::size_t>& keepLast = {});

    // For each palette named `name`, in document order: how many of its colour entries lie beyond
    // the sixteen that WalkPalette gives.
    std::vector<std::size_t> ColorsBeyondChips(const std::string& name) const;

    // Gives every palette named `oldName` the name `newName`. Rename and Append refuse, with
    // PaletteError and before any change, a name that is not valid UTF-8 or that holds a character
    // XML 1.0 cannot carry, since the file would not load again; CleanPaletteName's result is
    // always accepted.
    void Rename(const std::string& oldName, const std::string& newName);

    // Removes every palette named `name`, from the last to the first. A matching palette that is
    // not a direct child of the root cannot be removed: PaletteError there, with the palettes
    // after it already gone.
    void Delete(const std::string& name);

    // Appends a new <Palette name="..."> as the root's last child, holding `colors` as
    // StoreColors writes them (none: an empty palette).
    void Append(const std::string& name, const std::vector<std::uint32_t>& colors = {});

    // The file's text: the document type declaration as it was read, if any, and the root element
    // with its subtree, UTF-8 without byte-order mark or declaration, no empty-element tags and no
    // whitespace of its own.
    std::string Serialise() const;

    // Replaces the file's content with Serialise() so that the file is never left half-written:
    // through a temporary file in the same folder that is renamed over the target. A symbolic link
    // is written through and kept. A read-only file (one without any write permission bit, or
    // one the user may not write) or folder fails with PaletteSaveError and stays as it was.
    void Save(const std::filesystem::path& file) const;

private:
    struct Impl;
    explicit TPaletteDocument(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A colour value of the file as a colour reference 0x00BBGGRR. Counting characters from 1, the
// first is skipped whatever it is, 2-3 are red, 4-5 green and 6-7 blue, and the rest is ignored;
// the digits are read as "$00" followed by blue, green and red, so a short value reads as it
// stands ("#12" is red 0x12). Hexadecimal digits of either case; any other character in the
// three groups throws PaletteError.
std::uint32_t ReadColorValue(std::string_view text);

// "#RRGGBB" in upper case from the low three bytes of a colour reference 0x00BBGGRR.
std::string WriteColorValue(std::uint32_t color);

// A typed palette name made fit for the file: at most 255 characters (code points) as the name
// box allows, every "&" removed, and every character that XML 1.0 cannot carry (most control
// characters, U+FFFE, U+FFFF, bytes that are not UTF-8) dropped.
std::string CleanPaletteName(std::string_view typedUtf8);
