// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The options file's text form must be stable: whatever a file holds, the text written from it
// reads back as the same document. Build and run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address -Ioptions -Iplatform \
//     tests/fuzz/options_fuzz.cpp options/inidocument.cpp platform/strtoint.cpp -o options_fuzz
//   ./options_fuzz tests/fuzz/corpus/options
#include "options/inidocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TIniDocument doc;
    doc.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string first = doc.GetText();

    TIniDocument again;
    again.SetText(first);
    if (again.GetText() != first)
        std::abort();

    // what Save writes into such a document must read back as written
    const auto value = static_cast<std::int32_t>(size * 2654435761u);
    again.WriteInteger("Options", "X", value);
    again.WriteBool("Panel1", "Closed", (size & 1) != 0);
    TIniDocument saved;
    saved.SetText(again.GetText());
    if (saved.ReadInteger("options", "x", 0) != value
        || saved.ReadBool("PANEL1", "closed", false) != ((size & 1) != 0)
        || saved.GetText() != again.GetText())
        std::abort();
    return 0;
}
