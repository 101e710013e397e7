// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "main/frmmain.h"
#include "platform/fakescreen.h"
#include "present/fakepresenter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// Time each benchmark runs for at least: enough for steady figures, and the whole table stays well
// under half a minute.
inline constexpr double kMinTime = 0.2;

// The desktop the benchmarks look at: neighbouring pixels always differ, so a pointer moved by
// one pixel changes every readout.
inline constexpr std::int32_t kScreenWidth = 1920;
inline constexpr std::int32_t kScreenHeight = 1080;
void PaintBenchScreen(FakeScreen& screen);

// A palette file of `palettes` palettes named "Palette 1", "Palette 2", ... holding `colours`
// colours each, laid out as the program writes it.
std::string GeneratePaletteFile(int palettes, int colours);

// Paints what the work so far has marked dirty in the window and hands it to the platform, as the
// event loop does on the update request that follows a tick. Qt delivers that request from a
// platform timer, so waiting for posted events alone would leave the paint out.
void FlushPaints(QWidget& window);

// The measured loop of a readout refresh: `changed` false shows colors[0] again every call, true
// swaps between the two; the repaints are delivered outside the measured time.
void RunShowCurrentColor(
    benchmark::State& state, TfrmMain& window, bool changed, const std::uint32_t (&colors)[2]);

// One window, shown and active over a fake screen, in a folder of its own holding a palette file
// of 50 palettes with 16 colours each. Its timer is stopped: the benchmarks drive the ticks.
struct BenchWindow {
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    FakeScreen screen;
    FakePresenter output;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
};

// Made on first use; released by main before the application object goes.
BenchWindow& SharedWindow();
void ReleaseSharedWindow();
