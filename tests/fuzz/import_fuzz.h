// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// Any file handed to the import: refused with a message, or read into palettes that the palette
// document takes whole and that the same format gives back unchanged.
#include "palettes/palettedocument.h"
#include "palettes/paletteexchange.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

template <typename Read>
int FuzzImport(const std::uint8_t* data, std::size_t size, ExchangeFormat format, Read read)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ExchangePalette> palettes;
    try {
        palettes = read(bytes, "title");
    } catch (const PaletteImportError&) {
        return 0;
    }
    if (palettes.empty())
        std::abort();
    try {
        const auto document = TPaletteDocument::Parse("<Palettes></Palettes>");
        ImportPalettes(*document, palettes);
        TPaletteDocument::Parse(document->Serialise());
        if (read(WritePalettes(format, palettes), "title") != palettes)
            std::abort();
    } catch (const std::exception&) {
        std::abort();
    }
    return 0;
}
