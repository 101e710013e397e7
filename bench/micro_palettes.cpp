// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Storing the held chips and writing the palette file, the work of every grab, release and edit.
#include "bench/micro_support.h"
#include "palettes/palettedocument.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

std::vector<std::uint32_t> SixteenColors(std::uint32_t seed)
{
    std::vector<std::uint32_t> colors;
    for (std::uint32_t c = 0; c < 16; ++c)
        colors.push_back((seed * 0x010203u + c * 0x0A0B0Cu) & 0xFFFFFFu);
    return colors;
}

// range(0): 1 the file is saved after each store (temporary file, fsync, rename), 0 it is only
// serialised, which leaves the document's own share of the work.
void BM_PaletteStoreAndSave(benchmark::State& state)
{
    const bool save = state.range(0) != 0;
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath(QStringLiteral("palettes.xml")).toStdString();
    const std::unique_ptr<TPaletteDocument> document = TPaletteDocument::Parse(GeneratePaletteFile(50, 16));
    std::uint32_t seed = 0;
    for (auto _ : state) {
        document->StoreColors("Palette 25", SixteenColors(++seed));
        if (save)
            document->Save(file);
        else
            benchmark::DoNotOptimize(document->Serialise());
    }
    if (save && !std::filesystem::exists(file))
        state.SkipWithError("the palette file was not written");
}
BENCHMARK(BM_PaletteStoreAndSave)
    ->ArgName("save")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinTime);

// The same through the window: its held chips into the selected palette, then the save.
void BM_WindowStoreAndSave(benchmark::State& state)
{
    TfrmMain& w = *SharedWindow().window;
    for (auto _ : state) {
        w.StoreChipsInPalette();
        w.SavePalettes();
    }
    if (!w.HasPaletteDocument() || w.cboPalettes->currentText() != QStringLiteral("Palette 1"))
        state.SkipWithError("the window has no palette document");
}
BENCHMARK(BM_WindowStoreAndSave)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);

} // namespace
