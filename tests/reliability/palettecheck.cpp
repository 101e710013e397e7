// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Prints the palettes of a palette file as Tintwise loads it, one line each: the name, a colon and
// the colours as RRGGBB. Exits with 1 and a message when Tintwise could not load the file.
#include "palettes/palettedocument.h"

#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: palettecheck <palettes.xml>\n");
        return 2;
    }
    try {
        const auto doc = TPaletteDocument::Load(argv[1]);
        std::set<std::string> done;
        for (const std::string& name : doc->PaletteNames()) {
            if (!done.insert(name).second)
                continue;
            std::string line = name + ":";
            doc->WalkPalette(
                name,
                [&](int, const std::string& value) {
                    // appended piece by piece: GCC 12 at -O3 warns falsely on " " + std::string
                    line += ' ';
                    line += std::string_view(WriteColorValue(ReadColorValue(value))).substr(1);
                },
                [&] {
                    std::printf("%s\n", line.c_str());
                    line = name + ":";
                });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
