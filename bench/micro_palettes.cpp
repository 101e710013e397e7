// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Storing the held chips and writing the palette file, the work of every grab, release and edit.
#include "bench/micro_support.h"
#include "palettes/palettedocument.h"
#include "palettes/paletteexchange.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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

// `tintwise --import` of a large file: read, imported into the palette file and saved in one pass.
// range(0): 0 a GIMP palette of 1,000,000 colours (9.5 MB), 1 an Adobe swatch file of 100,000
// groups of one name with a colour each.
void BM_ImportLargeFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::string bytes;
    if (state.range(0) == 0) {
        bytes = "GIMP Palette\nName: Million\n";
        for (std::uint32_t c = 0; c < 1000000; ++c)
            bytes += std::to_string(c & 0xFF) + " " + std::to_string((c >> 8) & 0xFF) + " "
                + std::to_string((c >> 16) & 0xFF) + "\tcolour\n";
    } else {
        constexpr std::uint32_t kGroups = 100000;
        const auto u16 = [&](std::uint16_t v) {
            bytes += static_cast<char>(v >> 8);
            bytes += static_cast<char>(v & 0xFF);
        };
        const auto u32 = [&](std::uint32_t v) {
            u16(static_cast<std::uint16_t>(v >> 16));
            u16(static_cast<std::uint16_t>(v & 0xFFFF));
        };
        bytes = "ASEF";
        u16(1);
        u16(0);
        u32(kGroups * 3);
        for (std::uint32_t g = 0; g < kGroups; ++g) {
            u16(0xC001); // a group named "Group"
            u32(2 + 6 * 2);
            u16(6);
            for (const char ch : std::string("Group"))
                u16(static_cast<std::uint16_t>(ch));
            u16(0);
            u16(0x0001); // a colour without a name
            u32(2 + 2 + 4 + 12 + 2);
            u16(1);
            u16(0);
            bytes += "RGB ";
            for (int k = 0; k < 3; ++k)
                u32(0x3F000000); // 0.5
            u16(2);
            u16(0xC002); // the group's end
            u32(0);
        }
    }
    const std::filesystem::path source = folder / (state.range(0) == 0 ? "million.gpl" : "groups.ase");
    std::FILE* out = std::fopen(source.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::size_t imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::FILE* palettes = std::fopen((folder / "palettes.xml").c_str(), "wb");
        std::fputs("<Palettes><Palette name=\"Mine\"></Palette></Palettes>", palettes);
        std::fclose(palettes);
        state.ResumeTiming();
        imported = ImportIntoPaletteFile(folder / "palettes.xml", ReadPaletteFile(source)).size();
    }
    state.counters["palettes"] = static_cast<double>(imported);
}
BENCHMARK(BM_ImportLargeFile)->ArgName("ase")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
