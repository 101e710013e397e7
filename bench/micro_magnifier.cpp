// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The magnifier alone at the design size: one sampling and paint per pointer move, and the tick
// that finds the pointer where it was.
#include "bench/micro_support.h"
#include "magnifier/magnifier.h"

#include <benchmark/benchmark.h>

namespace
{

// Both benchmarks build the same fixture, a magnifier over a painted fake screen with the pointer
// at the centre, and its constructor renders once before timing starts. The moving case then
// shifts the pointer, samples through pickColor and renders in each pass. The idle case calls
// pickColor alone and compares the screen's block read counter before and after the loop.
constexpr int kDesignWidth = 270;
constexpr int kDesignHeight = 125;

struct MagnifierOverFakeScreen {
    explicit MagnifierOverFakeScreen(int magnification, bool grid)
        : screen(kScreenWidth, kScreenHeight)
        , magnifier(screen, nullptr)
    {
        PaintBenchScreen(screen);
        screen.MovePointer(pointer);
        magnifier.resize(kDesignWidth, kDesignHeight);
        magnifier.SetMagnification(magnification);
        magnifier.SetHiLite(true);
        magnifier.SetHiLiteColor(clMaroon);
        magnifier.SetGrid(grid);
        magnifier.SetGridColor(clNavy);
        magnifier.Render();
    }

    // Declared before the magnifier, which is constructed on it: members are destroyed in reverse
    // order, so the screen outlives its user.
    FakeScreen screen;
    TMagnifier magnifier;
    ScreenPoint pointer { kScreenWidth / 2, kScreenHeight / 2 };
};

// range(0): magnification; range(1): grid on.
void BM_MagnifierSampleAndPaint(benchmark::State& state)
{
    MagnifierOverFakeScreen m(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        // Flips the lowest bit, so x alternates between 960 and 961 and never drifts towards the
        // screen's edge.
        m.pointer.x ^= 1;
        m.screen.MovePointer(m.pointer);
        benchmark::DoNotOptimize(m.magnifier.pickColor(false));
        benchmark::DoNotOptimize(m.magnifier.Render().constBits());
    }
    state.counters["cells"] = static_cast<double>((m.magnifier.MaxCol() + 1) * (m.magnifier.MaxRow() + 1));
}
BENCHMARK(BM_MagnifierSampleAndPaint)
    ->ArgNames({ "mag", "grid" })
    ->Args({ 2, 0 })
    ->Args({ 2, 1 })
    ->Args({ 10, 0 })
    ->Args({ 10, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinTime);

// range(0): magnification.
void BM_MagnifierIdleTick(benchmark::State& state)
{
    MagnifierOverFakeScreen m(static_cast<int>(state.range(0)), false);
    // Taken after the fixture's first render, so reads made during setup do not count.
    const int readsBefore = m.screen.BlockReads();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.magnifier.pickColor(false));
    if (m.screen.BlockReads() != readsBefore)
        state.SkipWithError("an idle tick read the screen");
}
BENCHMARK(BM_MagnifierIdleTick)->ArgName("mag")->Arg(2)->Arg(10)->MinTime(kMinTime);

} // namespace
