// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// A window of text cannot skip reading the fonts' configuration: fontconfig parses some sixty XML
// files and maps its caches (about 6 ms), and the toolkit then lists every installed font (about
// 2 ms). This does both on a thread of its own: fontconfig while the toolkit connects to the
// display (which asks for no font), the toolkit's list once ToolkitStarted() says the application
// object exists, while the rest of the start-up runs. Wait() (or the end of this object) joins
// it before the window asks for its first font. Both libraries guard their set-up for threads:
// a font asked for meanwhile waits for the one list.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void ToolkitStarted();
    void Wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool toolkitStarted_ = false;
    bool abandoned_ = false;
    std::thread thread_;
};
