// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/portalscreen.h"

#include <QTimer>

namespace
{

constexpr int kFirstFrameMs = 10000;

std::vector<StreamPlace> placesOf(const std::vector<CastMonitor>& monitors)
{
    std::vector<StreamPlace> places;
    for (const CastMonitor& m : monitors)
        places.push_back({ m.node, { m.x, m.y }, m.width, m.height });
    return places;
}

} // namespace

PortalScreen::Opened PortalScreen::Open(std::unique_ptr<ScreenCastPortal> portal, const std::string& token,
    const RestoreTokenFile& tokens, const QString& parentWindow)
{
    Opened result;
    if (!portal)
        portal = std::make_unique<ScreenCastPortal>();
    // Blocks until the portal has answered every step, the user's dialog included. Any outcome but
    // Granted returns with no screen and the portal's own message.
    result.outcome = portal->Open(QString::fromStdString(token), parentWindow);
    if (result.outcome != ScreenCastPortal::Outcome::Granted) {
        result.message = portal->Error();
        return result;
    }
    // each start gives a new token; the old one is spent
    if (!portal->NewToken().isEmpty())
        tokens.Store(portal->NewToken().toStdString());
    // The descriptor and the monitors are taken before the portal is moved into the screen. From
    // the constructor on, the streams own the descriptor.
    const int fd = portal->TakeRemote();
    const std::vector<StreamPlace> places = placesOf(portal->Monitors());
    auto screen = std::make_unique<PortalScreen>(std::move(portal), fd, places);
    // On failure the message is copied out first; returning then destroys the screen, whose
    // destructor closes the session.
    if (!screen->WaitReady(kFirstFrameMs)) {
        result.outcome = ScreenCastPortal::Outcome::Failed;
        result.message = screen->Error();
        return result;
    }
    result.screen = std::move(screen);
    return result;
}

PortalScreen::PortalScreen(
    std::unique_ptr<ScreenCastPortal> portal, int remoteFd, const std::vector<StreamPlace>& places)
    : portal_(std::move(portal))
    , streams_(remoteFd, places)
{
}

PortalScreen::~PortalScreen()
{
    // This runs before the members are destroyed, so the session is asked to close while streams_
    // still exists.
    if (portal_)
        portal_->Close();
}

void PortalScreen::CheckEnded()
{
    // The end is noticed only when a read or TakeMotion comes by here, and it is reported once. A
    // callback set after that is not called.
    if (endReported_ || !streams_.Ended())
        return;
    endReported_ = true;
    // The lambda holds copies of the callback and the message and not this, so the callback may
    // destroy the screen. The zero timer runs it from the event loop, after the current read has
    // returned.
    if (ended_)
        QTimer::singleShot(0, [f = ended_, why = Error()] { f(why); });
}

ScreenPoint PortalScreen::PointerPos()
{
    CheckEnded();
    return streams_.ReadAtProbe(0, 0, 0, 0, nullptr);
}

void PortalScreen::SetPointerPos(ScreenPoint p)
{
    streams_.MoveProbe(p);
}

void PortalScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    streams_.ReadBlock(left, top, width, height, out);
}

// The frames are in this process already: the guess is not needed, and the pointer and the block
// come from the same buffers.
ScreenPoint PortalScreen::ReadAtPointer(ScreenPoint /*guess*/, std::int32_t /*margin*/, std::int32_t dx,
    std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    CheckEnded();
    return streams_.ReadAtProbe(dx, dy, width, height, out);
}

bool PortalScreen::TakeMotion()
{
    // The eventfd is emptied first, as it also wakes for the end of the cast; such a wake-up is
    // reported through CheckEnded and does not count as motion.
    const bool any = streams_.Take();
    CheckEnded();
    return any && !streams_.Ended();
}
