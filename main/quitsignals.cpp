// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/quitsignals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// Carries termination signals into the event loop through a pipe: the handler writes to the
// file-wide descriptor, and a notifier on the read end runs the slot that closes the windows.
constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };
int writeEnd = -1;

void onSignal(int signal)
{
    // A failing write changes errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1); // full pipe: one is waiting
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals(QObject* parent)
    : QObject(parent)
{
    // Non-blocking, so a full pipe cannot stall the handler and the draining loop ends once the
    // pipe is empty. On failure no handler is installed.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TQuitSignals::Arrived);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TQuitSignals::~TQuitSignals()
{
    if (pipe_[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // Default actions return before the descriptors close, so no later signal writes to a closed
    // one.
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    writeEnd = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TQuitSignals::Arrived()
{
    char drained[16];
    // Bytes left unread would activate the notifier again; several waiting signals give one close.
    while (::read(pipe_[0], drained, sizeof drained) > 0) { }
    QApplication::closeAllWindows();
}
