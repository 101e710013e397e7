// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The palette commands on whatever document the parser accepts: applying, storing, renaming,
// appending and deleting either work or fail with PaletteError, and after every one of them the
// file Tintwise would write loads again with the palettes the document holds.
#include "palettes/palettedocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// The document as saved, loaded again: it must load, hold the same palettes and write the same.
void CheckSaved(const TPaletteDocument& doc)
{
    const std::string text = doc.Serialise();
    std::unique_ptr<TPaletteDocument> again;
    try {
        again = TPaletteDocument::Parse(text);
    } catch (const PaletteError&) {
        std::abort();
    }
    if (again->Serialise() != text)
        std::abort();
    std::vector<std::string> names, namesAgain;
    bool nameless = false;
    try {
        names = doc.PaletteNames();
    } catch (const PaletteError&) {
        nameless = true;
    }
    try {
        namesAgain = again->PaletteNames();
        if (nameless || names != namesAgain)
            std::abort();
    } catch (const PaletteError&) {
        if (!nameless)
            std::abort();
    }
}

// Runs a command; PaletteError is the one failure a command may report.
template <typename F> void Command(TPaletteDocument& doc, F&& command)
{
    try {
        command();
    } catch (const PaletteError&) {
    }
    CheckSaved(doc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<TPaletteDocument> doc;
    try {
        doc = TPaletteDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const PaletteError&) {
        return 0;
    }
    std::vector<std::string> names;
    try {
        names = doc->PaletteNames();
    } catch (const PaletteError&) {
        names.clear(); // a nameless palette: the commands still run on the names before it
    }
    names.push_back(""); // the empty selection
    if (names.size() > 4)
        names.resize(4);

    const std::uint32_t seed = static_cast<std::uint32_t>(size * 2654435761u);
    for (const std::string& name : names) {
        std::vector<std::uint32_t> colors;
        Command(*doc, [&] {
            doc->WalkPalette(
                name,
                [&](int counter, const std::string& value) {
                    if (counter < 1 || counter > 16)
                        std::abort();
                    colors.push_back(ReadColorValue(value));
                },
                [] {});
        });
        colors.push_back(seed | 0xFF000000u); // a colour with its top byte set is stored without it
        Command(*doc, [&] { doc->StoreColors(name, colors); });
        const std::string renamed
            = CleanPaletteName(name + "&\"<>\x01" + std::string(1, static_cast<char>(seed)));
        Command(*doc, [&] { doc->Rename(name, renamed); });
        Command(*doc, [&] { doc->Append(CleanPaletteName(name)); });
        Command(*doc, [&] { doc->Delete(renamed); });
    }
    return 0;
}
