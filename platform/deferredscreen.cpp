// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/deferredscreen.h"

#include <sys/epoll.h>
#include <unistd.h>

// Forwards calls to a placeholder until Become hands over the real screen, with one epoll
// descriptor serving watchers before and after.
DeferredScreen::DeferredScreen()
    : epollFd_(epoll_create1(EPOLL_CLOEXEC))
{
}

DeferredScreen::~DeferredScreen()
{
    real_.reset();
    if (epollFd_ >= 0)
        close(epollFd_);
}

void DeferredScreen::Become(std::unique_ptr<ScreenSource> screen)
{
    real_ = std::move(screen);
    if (real_ && epollFd_ >= 0 && real_->MotionFd() >= 0) {
        epoll_event e {};
        e.events = EPOLLIN;
        epoll_ctl(epollFd_, EPOLL_CTL_ADD, real_->MotionFd(), &e);
    }
    // A watch requested before the hand-over was only remembered in watching_, so the new screen
    // is told now.
    if (real_ && watching_)
        real_->WatchMotion(true);
}

void DeferredScreen::WatchMotion(bool on)
{
    watching_ = on;
    if (real_)
        real_->WatchMotion(on);
}
