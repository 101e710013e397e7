// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The colour maths the readout runs on every change of colour.
#include "bench/micro_support.h"
#include "colorconvert/colorconvert.h"
#include "magnifier/colorproperties.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{

// A spread of colours over all six hue sectors, greys and the extremes.
std::vector<std::uint32_t> SpreadOfColors()
{
    std::vector<std::uint32_t> colors;
    for (std::uint32_t r = 0; r < 256; r += 51)
        for (std::uint32_t g = 0; g < 256; g += 37)
            for (std::uint32_t b = 0; b < 256; b += 29)
                colors.push_back(r | (g << 8) | (b << 16));
    return colors;
}

void BM_RgbToHsv(benchmark::State& state)
{
    const std::vector<std::uint32_t> colors = SpreadOfColors();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::uint32_t c = colors[i];
        i = (i + 1) % colors.size();
        float h = 0;
        float s = 0;
        float v = 0;
        RgbToHsv(RedOf(c), GreenOf(c), BlueOf(c), h, s, v);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_RgbToHsv)->MinTime(kMinTime);

// range(0): 1 every colour looked up is a named one (all of them in turn), 0 none is.
void BM_NameOfColor(benchmark::State& state)
{
    const bool hits = state.range(0) != 0;
    std::vector<std::uint32_t> colors;
    for (std::size_t n = 0; n < NamedColorCount(); ++n) {
        const std::uint32_t rrggbb = NamedColorAt(n).rrggbb;
        const std::uint32_t ref = ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
        colors.push_back(hits ? ref : ref ^ 0x010000u);
    }
    for (const std::uint32_t c : colors) {
        if (NameOfColor(c).empty() == hits) {
            state.SkipWithError(hits ? "a named colour has no name" : "an unnamed colour has a name");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NameOfColor(colors[i]));
        i = (i + 1) % colors.size();
    }
}
BENCHMARK(BM_NameOfColor)->ArgName("hits")->Arg(1)->Arg(0)->MinTime(kMinTime);

} // namespace
