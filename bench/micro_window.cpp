// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The window's share of a tick: the readout refresh and the whole timer tick, with the repaint
// that a moved pointer asks for.
#include "bench/micro_support.h"

#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

namespace
{

// RRGGBB as a colour reference 0x00BBGGRR.
constexpr std::uint32_t colorRef(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

// range(0): 0 the colour shown already, 1 a new colour every call (every field, the name and the
// web-safe mark change). The repaints it asks for are delivered outside the measured time.
void BM_ShowCurrentColor(benchmark::State& state)
{
    TfrmMain& w = *SharedWindow().window;
    const bool changed = state.range(0) != 0;
    const std::uint32_t colors[2] = { colorRef(0xFFD700), colorRef(0x336699) }; // Gold; web-safe, unnamed
    RunShowCurrentColor(state, w, changed, colors);
    FlushPaints(w);
}
BENCHMARK(BM_ShowCurrentColor)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinTime);

// range(0): magnification; range(1): 1 when the pointer moves one pixel before every tick. The
// measured time includes the repaint of everything the tick changed.
void BM_TimerTick(benchmark::State& state)
{
    BenchWindow& b = SharedWindow();
    TfrmMain& w = *b.window;
    const bool moved = state.range(1) != 0;
    w.pntMagnify->SetMagnification(static_cast<int>(state.range(0)));
    ScreenPoint p { kScreenWidth / 2, kScreenHeight / 2 };
    b.screen.MovePointer(p);
    w.timTintwiseTimer();
    w.timTintwise.stop();
    FlushPaints(w);
    const int readsBefore = b.screen.BlockReads();
    for (auto _ : state) {
        if (moved) {
            p.x ^= 1;
            b.screen.MovePointer(p);
        }
        w.timTintwiseTimer();
        w.timTintwise.stop();
        FlushPaints(w);
    }
    if (!moved && b.screen.BlockReads() != readsBefore)
        state.SkipWithError("an idle tick read the screen");
    if (moved && b.screen.BlockReads() - readsBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("a tick after a move did not read the screen once");
    if (!w.windowTitle().startsWith(QStringLiteral("Tintwise - ")))
        state.SkipWithError("the caption does not show the colour");
}
BENCHMARK(BM_TimerTick)
    ->ArgNames({ "mag", "moved" })
    ->Args({ 2, 0 })
    ->Args({ 10, 0 })
    ->Args({ 2, 1 })
    ->Args({ 10, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(kMinTime);

// The same moving tick after 10 ms of sleep, as the real loop runs it: the processor's caches
// have gone cold between two ticks, so this is nearer what a live tick costs than the hot loop
// above (still without the X server's round trips). range(1): 1 when the presenter shows the
// changed widgets, enlarges the magnifier and fills the plain boxes, as the X side does, 0 when
// they go through the toolkit's repaint.
void BM_TimerTickAfterSleep(benchmark::State& state)
{
    BenchWindow& b = SharedWindow();
    TfrmMain& w = *b.window;
    b.output.SetPresents(state.range(1) != 0);
    b.output.SetDraws(state.range(1) != 0);
    w.pntMagnify->SetMagnification(static_cast<int>(state.range(0)));
    ScreenPoint p { kScreenWidth / 2, kScreenHeight / 2 };
    // one tick first: what a window makes once (its text copies among them) is not a tick's cost
    b.screen.MovePointer({ p.x + 1, p.y });
    w.timTintwiseTimer();
    w.timTintwise.stop();
    FlushPaints(w);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(TfrmMain::kTickMs));
        p.x ^= 1;
        b.screen.MovePointer(p);
        state.ResumeTiming();
        w.timTintwiseTimer();
        w.timTintwise.stop();
        FlushPaints(w);
    }
    b.output.SetPresents(false);
    b.output.SetDraws(false);
    b.output.ClearShown();
}
BENCHMARK(BM_TimerTickAfterSleep)
    ->ArgNames({ "mag", "direct" })
    ->Args({ 2, 1 })
    ->Args({ 10, 1 })
    ->Args({ 2, 0 })
    ->Args({ 10, 0 })
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

} // namespace
