// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// What the contrast display adds to a refresh: its figures alone, and the readout refresh with a
// background chip marked (against BM_ShowCurrentColor without one).
#include "bench/micro_support.h"

#include "colorconvert/colorformats.h"
#include "main/colortools.h"

#include <benchmark/benchmark.h>

namespace
{

// The ratio, the levels, APCA and the nearest name of a new colour every call.
void BM_ContrastFigures(benchmark::State& state)
{
    std::uint32_t color = 0x123456;
    double sink = 0;
    for (auto _ : state) {
        color = (color * 1103515245u + 12345u) & 0xFFFFFFu;
        const double ratio = ContrastRatio(color, 0xFFFFFFu);
        sink += ratio + ApcaContrast(color, 0xFFFFFFu) + static_cast<double>(WcagLevelsOf(ratio).aaNormal)
            + NearestColorName(color).distance;
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ContrastFigures)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime);

// range(0): 0 the colour shown already, 1 a new colour every call, as BM_ShowCurrentColor. The
// display's repaints are delivered outside the measured time.
void BM_ShowCurrentColorWithContrast(benchmark::State& state)
{
    TfrmMain& w = *SharedWindow().window;
    w.ColorTools().SetBackgroundChip(w.txtColor[15]);
    const bool changed = state.range(0) != 0;
    const std::uint32_t colors[2] = { 0x00D7FFu, 0x996633u };
    RunShowCurrentColor(state, w, changed, colors);
    w.ColorTools().SetBackgroundChip(nullptr);
    FlushPaints(w);
}
BENCHMARK(BM_ShowCurrentColorWithContrast)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinTime);

} // namespace
