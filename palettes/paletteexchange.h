// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Palettes as other programs keep them: GIMP and Inkscape palettes (.gpl), CSS custom properties,
// JSON and Adobe swatch exchange files (.ase). Pure text and bytes in and out; the window and the
// command line read and write the files.

// One palette on its way in or out: a name and colour references 0x00BBGGRR.
struct ExchangePalette {
    std::string name;
    std::vector<std::uint32_t> colors;

    friend bool operator==(const ExchangePalette&, const ExchangePalette&) = default;
};

// A file that cannot be imported; the message is the one users see ("line 4: ...").
class PaletteImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ExchangeFormat { Gpl, Css, Json, Ase };
inline constexpr ExchangeFormat kExchangeFormats[]
    = { ExchangeFormat::Gpl, ExchangeFormat::Css, ExchangeFormat::Json, ExchangeFormat::Ase };

// gpl, css, json, ase: the command line's names and the files' extensions.
std::string_view ExchangeFormatKey(ExchangeFormat format);
// A format by its key, letter case ignored.
std::optional<ExchangeFormat> ParseExchangeFormat(std::string_view key);

// The file's bytes for these palettes, in the order given. A .gpl file holds one palette: several
// go into one named "Tintwise", each after a comment line with its name. CSS gives one :root
// block of --name-n properties, JSON {"palettes": [{"name", "colors"}]}, and .ase one group per
// palette. Each colour is named #RRGGBB where the format names colours.
std::string WritePalettes(ExchangeFormat format, std::span<const ExchangePalette> palettes);

// The palettes of a .gpl or .ase file, told apart by their first bytes; `title` (the file's name
// without its folder and extension) names a palette the file leaves unnamed. A .gpl file gives one
// palette named by its "Name:" line; an .ase file one palette per group and one for the swatches
// outside any group. Throws PaletteImportError, and gives nothing, for a file that is not one of
// the two, is cut short, or has a line or block it cannot read.
std::vector<ExchangePalette> ReadPalettes(std::string_view bytes, std::string_view title);
std::vector<ExchangePalette> ReadGpl(std::string_view bytes, std::string_view title);
std::vector<ExchangePalette> ReadAse(std::string_view bytes, std::string_view title);

// Palettes fit for the chips: one of more than `size` colours becomes several, "Name 1",
// "Name 2" and so on, so that every colour can be reached and none is lost at the next grab.
std::vector<ExchangePalette> SplitForChips(std::vector<ExchangePalette> palettes, std::size_t size = 16);

class TPaletteDocument;

// The palettes of the document as they go out: all of them, or those named `name` (PaletteError
// when none is). Every colour entry counts, the ones beyond sixteen too.
std::vector<ExchangePalette> ExportedPalettes(
    const TPaletteDocument& document, const std::string* name = nullptr);

// Appends the palettes to the document, each split for the chips, and gives the names they got:
// a name that a palette of the document (or one imported before it) has already gets " (2)",
// " (3)" and so on, since the palette commands act on every palette of a name; an empty name is
// "Imported". Names must be valid UTF-8 that XML can carry, as the readers give them.
std::vector<std::string> ImportPalettes(
    TPaletteDocument& document, const std::vector<ExchangePalette>& palettes);

// ImportPalettes into the palette file at `paletteFile` as a window's command does it: under the
// file's lock, into what the file holds when it is written (another window's palettes stay). A
// palette file that does not load is left alone: PaletteError; PaletteSaveError when it cannot
// be written.
std::vector<std::string> ImportIntoPaletteFile(
    const std::filesystem::path& paletteFile, const std::vector<ExchangePalette>& palettes);

// The palettes of the file at `file`, named after the file where it names none. PaletteImportError
// with the file's name for a file that cannot be read, is larger than 16 MB or does not read.
std::vector<ExchangePalette> ReadPaletteFile(const std::filesystem::path& file);

// Writes the palettes to `file` in that form, replacing it whole or not at all (as the palette
// file is saved). PaletteSaveError "Cannot create file <file>" when it cannot be written.
void WritePaletteFile(
    const std::filesystem::path& file, ExchangeFormat format, std::span<const ExchangePalette> palettes);
