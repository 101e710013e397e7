// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Whatever the palette parser accepts must be written in a form that it accepts again and that
// writes back to the same bytes: the file Tintwise saves is the file it loads next time.
#include "palettes/palettedocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<TPaletteDocument> doc;
    try {
        doc = TPaletteDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const PaletteError&) {
        return 0;
    }
    const std::string first = doc->Serialise();
    std::string second;
    try {
        second = TPaletteDocument::Parse(first)->Serialise();
    } catch (const PaletteError&) {
        std::abort();
    }
    if (first != second) {
        std::abort();
    }
    return 0;
}
