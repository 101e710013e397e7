// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "bench/micro_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>

#include <cstdio>

// Sets up and drives the window that benchmarks share. Constructing a BenchWindow paints the fake
// screen, writes a palette file, creates the main window over both, waits for it to become active
// and exposed, then shows and flushes one colour so that timing starts from a settled state.
// Repaints are delivered by hand through FlushPaints, which RunShowCurrentColor uses to keep them
// out of the measured time.
void PaintBenchScreen(FakeScreen& screen)
{
    // One step right adds 37 to red and 5 to green, modulo 256: (0,0) gives 0x000000 and (1,0)
    // gives 0x030525.
    screen.Fill([](std::int32_t x, std::int32_t y) {
        const auto r = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF);
        const auto g = static_cast<std::uint32_t>((x * 5 + y * 29) & 0xFF);
        const auto b = static_cast<std::uint32_t>(((x ^ y) * 3) & 0xFF);
        return r | (g << 8) | (b << 16);
    });
}

std::string GeneratePaletteFile(int palettes, int colours)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Palettes>\n";
    char value[8];
    for (int p = 1; p <= palettes; ++p) {
        xml += "  <Palette name=\"Palette " + std::to_string(p) + "\">";
        for (int c = 0; c < colours; ++c) {
            // The mask keeps six digits, which with the terminator fit the buffer. Palette 1
            // starts with 010101, then 040608.
            std::snprintf(
                value, sizeof value, "%06X", static_cast<unsigned>((p * 0x10101 + c * 0x30507) & 0xFFFFFF));
            xml += "<Color COLOR=\"#" + std::string(value) + "\"></Color>";
        }
        xml += "</Palette>\n";
    }
    xml += "</Palettes>\n";
    return xml;
}

void FlushPaints(QWidget& window)
{
    // Posted events go first, since handling them can mark more of the window dirty before the
    // update request paints it.
    QCoreApplication::sendPostedEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

BenchWindow::BenchWindow()
    : screen(kScreenWidth, kScreenHeight)
{
    PaintBenchScreen(screen);
    screen.MovePointer({ kScreenWidth / 2, kScreenHeight / 2 });
    {
        // The enclosing block closes the file, flushing its buffer, before the window is created
        // on this folder.
        QFile file(dir.filePath(QStringLiteral("palettes.xml")));
        if (!file.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "bench_micro: cannot write %s\n", qPrintable(file.fileName()));
        file.write(QByteArray::fromStdString(GeneratePaletteFile(50, 16)));
    }

    TDesktopServices services;
    services.InputQuery
        = [](QWidget*, const QString&, const QString&) -> std::optional<QString> { return {}; };
    services.ChooseColor = [](QWidget*, std::uint32_t) -> std::optional<std::uint32_t> { return {}; };
    services.ShowError = [](QWidget*, const QString& message) {
        std::fprintf(stderr, "bench_micro: the window reported: %s\n", qPrintable(message));
    };
    services.OpenUrl = [](const QUrl&) {};
    window = std::make_unique<TfrmMain>(screen, dir.path(), services, &output);
    window->timTintwise.stop();

    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Until the first expose is through, the platform drops paints asked for outside its own
    // update requests, and FlushPaints would measure nothing.
    QElapsedTimer waited;
    waited.start();
    while ((!window->isActiveWindow() || !window->windowHandle()->isExposed()) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Shares the clock with the loop above: events run for at least 300 ms in total, and a longer
    // first wait skips this one.
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->timTintwise.stop();
    if (!window->isActiveWindow() || !window->windowHandle()->isExposed())
        std::fprintf(stderr, "bench_micro: the window did not become active and exposed\n");

    // The first palette fills every chip; a held current chip would freeze the readout, so the
    // benchmarks start, as the program does with its starter file, on a chip that follows the pointer.
    window->SetChipHeld(false);
    window->ShowCurrentColor(true);
    FlushPaints(*window);
}

BenchWindow::~BenchWindow()
{
    // Destroyed while the screen, presenter and folder it was built on still exist.
    window.reset();
}

namespace
{
std::unique_ptr<BenchWindow> shared;
}

BenchWindow& SharedWindow()
{
    // Callers all get the same window, so a setting one benchmark changes stays for the next
    // unless put back.
    if (!shared)
        shared = std::make_unique<BenchWindow>();
    return *shared;
}

void ReleaseSharedWindow()
{
    shared.reset();
}

void RunShowCurrentColor(benchmark::State& state, TfrmMain& w, bool changed, const std::uint32_t (&colors)[2])
{
    int next = 0;
    // Shows colors[0] before timing, so an unchanged run repeats it and a changing run starts with
    // a real change to colors[1].
    w.pntMagnify->SetCurColor(colors[0]);
    w.ShowCurrentColor(true);
    FlushPaints(w);
    for (auto _ : state) {
        if (changed) {
            next ^= 1;
            w.pntMagnify->SetCurColor(colors[next]);
        }
        w.ShowCurrentColor(true);
        if (changed) {
            state.PauseTiming();
            FlushPaints(w);
            state.ResumeTiming();
        }
    }
}
