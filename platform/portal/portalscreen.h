// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/portal/pipewirestream.h"
#include "platform/portal/restoretoken.h"
#include "platform/portal/screencastportal.h"
#include "platform/screensource.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

// The screen as the desktop portal's screen cast shows it: every monitor's newest frame, and the
// pointer from the cursor metadata of the same buffers. A client may not move the pointer, so
// SetPointerPos moves a probe point instead: reads and PointerPos answer the pointer plus that
// offset, until the pointer itself moves. Only reads; the window reaches the screen through the
// toolkit.
class PortalScreen : public ScreenSource
{
public:
    struct Opened {
        std::unique_ptr<PortalScreen> screen; // set when the cast runs
        ScreenCastPortal::Outcome outcome = ScreenCastPortal::Outcome::Failed;
        QString message; // why not, in plain words
    };
    // Asks portal (probed already or not; null for a new one) for the cast, with the dialog,
    // which belongs to parentWindow, unless token (what tokens held) lets it skip it; stores the
    // newest token in tokens, and waits for the first frames.
    static Opened Open(std::unique_ptr<ScreenCastPortal> portal, const std::string& token,
        const RestoreTokenFile& tokens, const QString& parentWindow = QString());

    PortalScreen(
        std::unique_ptr<ScreenCastPortal> portal, int remoteFd, const std::vector<StreamPlace>& places);
    ~PortalScreen() override;

    bool WaitReady(int timeoutMs) { return streams_.WaitReady(timeoutMs); }
    QString Error() const { return QString::fromStdString(streams_.Error()); }

    // Called once, on the program's thread and outside any read, when the cast ends while the
    // program runs (the user stopped it, PipeWire or the compositor went away).
    void OnEnded(std::function<void(const QString& why)> ended) { ended_ = std::move(ended); }

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    int MotionFd() const override { return streams_.EventFd(); }
    void WatchMotion(bool on) override { streams_.Watch(on); }
    bool TakeMotion() override;

private:
    void CheckEnded();

    std::unique_ptr<ScreenCastPortal> portal_;
    PipeWireStreams streams_;
    std::function<void(const QString&)> ended_;
    bool endReported_ = false;
};
