// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "app/fontconfigwarmup.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        thread_ = std::thread([this] {
            FcInit();
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return toolkitStarted_ || abandoned_; });
            if (abandoned_)
                return;
            lock.unlock();
            (void)QFontDatabase::families();
        });
    } catch (const std::system_error&) {
        // no thread to spare: the toolkit reads the configuration itself when it first needs it
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Wait();
}

void FontConfigWarmUp::ToolkitStarted()
{
    {
        const std::lock_guard lock(mutex_);
        toolkitStarted_ = true;
    }
    changed_.notify_all();
}

void FontConfigWarmUp::Wait()
{
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = !toolkitStarted_; // without an application object the toolkit lists nothing
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}
