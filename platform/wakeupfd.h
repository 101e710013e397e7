// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// A descriptor that wakes the resting loop (an eventfd): Signal makes it readable, from any
// thread, and Take empties it. Fd is -1 when the system gave none; then nothing ever wakes.
class WakeUpFd
{
public:
    WakeUpFd();
    ~WakeUpFd();
    WakeUpFd(const WakeUpFd&) = delete;
    WakeUpFd& operator=(const WakeUpFd&) = delete;

    int Fd() const { return fd_; }
    void Signal();
    // True when it was signalled since it was last taken.
    bool Take();

private:
    int fd_ = -1;
};
