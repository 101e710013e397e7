// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/wakeupfd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

// Keeps wake-ups in a non-blocking eventfd counter: Signal adds one, and Take reads and zeroes the
// whole count, so several signals before one Take give a single true.
WakeUpFd::WakeUpFd()
    : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

WakeUpFd::~WakeUpFd()
{
    if (fd_ >= 0)
        close(fd_);
}

void WakeUpFd::Signal()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = write(fd_, &one, sizeof(one));
}

bool WakeUpFd::Take()
{
    std::uint64_t count = 0;
    return read(fd_, &count, sizeof(count)) == sizeof(count) && count > 0;
}
