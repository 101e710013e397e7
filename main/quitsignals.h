// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C in a terminal) close the application's windows
// as Alt+F4 does, so that they write what they keep. The handler only writes a byte to a pipe;
// the closing happens in the event loop. One at a time; the handlers stay until it goes.
class TQuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit TQuitSignals(QObject* parent = nullptr);
    ~TQuitSignals() override;
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    void Arrived();

    int pipe_[2] = { -1, -1 };
    QSocketNotifier* notifier_ = nullptr;
};
