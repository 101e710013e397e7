// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// What starting the picking overlay costs on the wlroots desktop of WAYLAND_DISPLAY: the time
// from asking to the copies shown (the start's median and worst over the rounds), and the memory
// a session holds while it runs: the shared memory of its copies, as this process maps it, and
// what the compositor's resident set grew by. Prints one figure a line.
// usage: overlay_start COMPOSITOR_PID [ROUNDS]
#include "platform/wlroots/pickoverlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// A "Name:   123 kB" line of a /proc file, in kB.
long field(const std::string& file, const std::string& name)
{
    std::ifstream in(file);
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == name + ":") {
            in >> value;
            return value;
        }
        std::getline(in, key);
    }
    return -1;
}

// The size of this process's mappings of the overlay's shared memory, in kB.
long overlayMappings()
{
    std::ifstream in("/proc/self/smaps");
    std::string line;
    long total = 0;
    bool ours = false;
    while (std::getline(in, line)) {
        if (line.find("memfd:tintwise-pick") != std::string::npos)
            ours = true;
        else if (ours && line.rfind("Size:", 0) == 0) {
            total += std::atol(line.c_str() + 5);
            ours = false;
        }
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: overlay_start COMPOSITOR_PID [ROUNDS]\n");
        return 2;
    }
    const std::string compositor = std::string("/proc/") + argv[1] + "/status";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    std::vector<double> ms;
    long shmem = 0, rss = 0;
    for (int i = 0; i < rounds; ++i) {
        const long rssBefore = field(compositor, "VmRSS");
        PickOverlay overlay;
        const auto t0 = std::chrono::steady_clock::now();
        if (!overlay.Start()) {
            std::fprintf(stderr, "overlay_start: %s\n", overlay.Error().c_str());
            return 1;
        }
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // the compositor takes the copies in over its next frames
        for (int k = 0; k < 10; ++k)
            overlay.DispatchWait(20);
        shmem = std::max(shmem, overlayMappings());
        rss = std::max(rss, field(compositor, "VmRSS") - rssBefore);
        overlay.Cancel();
        overlay.Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::sort(ms.begin(), ms.end());
    std::printf("overlay_start_median: %.1f ms\n", ms[ms.size() / 2]);
    std::printf("overlay_start_max: %.1f ms\n", ms.back());
    std::printf("overlay_copies_memory: %.1f MB\n", static_cast<double>(shmem) / 1024.0);
    std::printf("overlay_compositor_rss: %.1f MB\n", static_cast<double>(rss) / 1024.0);
    return 0;
}
