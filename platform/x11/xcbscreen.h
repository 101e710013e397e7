// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"
#include "platform/x11/xcbshm.h"

#include <xcb/xcb.h>

// The real screen: the root window of an X display, read over an xcb connection of its own, so
// that no reply wakes the toolkit's event thread.
// A block read is one GetImage request clipped to the root window, through a shared memory
// segment when the server can attach one (the reply is then a few bytes that come with the
// pointer's, where a reply with the pixels comes in pieces and wakes the program for each); a
// pointer read is one QueryPointer. Nothing is cached between calls but the root's size and
// pixel format.
class XcbScreen : public ScreenSource
{
public:
    // Opens a connection of its own to the display the environment names and uses its default
    // screen. Throws std::runtime_error when there is no display to connect to.
    XcbScreen();
    ~XcbScreen() override;
    XcbScreen(const XcbScreen&) = delete;
    XcbScreen& operator=(const XcbScreen&) = delete;

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;
    // The pointer query and the read of the guessed block go out together and are answered in
    // one round trip; a second read follows only when the pointer is not where the guess put it.
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    // The read ahead goes out at the next Flush, after everything else sent before it, behind a
    // wait of the synchronisation extension on the server's millisecond clock; that wait holds
    // back this connection's later requests too (never for more than delayMs).
    void ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::int32_t delayMs) override;
    // Raw motion events of the X input extension: every move of a pointing device, whichever
    // window it is over (a warp by a program is not one; polling still finds those).
    int MotionFd() const override;
    void WatchMotion(bool on) override;
    bool TakeMotion() override;
    // The damage extension on the root window: every drawing on the screen that reaches the
    // watched area is reported, whichever window it is in. Reports come for each part of the
    // screen that changes first since the watch began, and the watched area is taken back from
    // the damage each time a change there is taken, so that drawing elsewhere that repeats
    // (a clock, a video) reports once, and the watched area every time. TINTWISE_PLAIN_READ=1,
    // or a server without the extension, answers false: the view then reads to find changes.
    bool WatchChanges(const ScreenRect& area) override;
    bool TakeChanged() override;
    bool ChangePending() const override { return changeSeen_ && damage_ != 0; }

    // Sends the read ahead asked for, then everything this connection holds.
    void Flush() override;

    // For the window's presenter, which shares this connection (platform/x11/xcbpresenter.h):
    // the connection, and the sequence number of the latest request whose reply has come.
    xcb_connection_t* Connection() const { return connection_; }
    unsigned int LastReplied() const { return lastReplied_; }

private:
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0; // of the mask's lowest bit
        int bits = 0; // in the mask
    };
    void RefreshRootSize();
    [[noreturn]] void PointerUnanswered() const;
    bool ReadInside(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::int32_t outLeft, std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out);
    struct ImageRequest {
        bool shared = false; // the pixels come in the read segment
        unsigned int sequence = 0;
    };
    std::size_t PrepareReadSegment(std::int32_t width, std::int32_t height);
    ImageRequest RequestImage(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    void DropImage(const ImageRequest& request);
    // Waits for the image and decodes its part at (fromX, fromY), width x height, into out.
    bool CopyImage(const ImageRequest& request, std::int32_t imageWidth, std::int32_t imageHeight,
        std::int32_t fromX, std::int32_t fromY, std::int32_t width, std::int32_t height, std::int32_t outLeft,
        std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out);
    std::uint32_t Decode(std::uint32_t pixel) const;
    void DropReadAhead();
    void SendReadAhead();
    // A reply to the request of this sequence number has come: everything before it is done.
    void Replied(unsigned int sequence);
    // Takes the events waiting on the connection (reading the socket first when asked); true
    // when raw motion was among them. A damage report inside the watched area is kept.
    bool DrainEvents(bool readSocket);
    bool PrepareDamage();
    void RepairWatched(); // the watched area's damage is taken back: its next change reports

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    std::int32_t rootWidth_ = 0;
    std::int32_t rootHeight_ = 0;
    int bitsPerPixel_ = 32;
    int scanlinePad_ = 32;
    bool msbFirst_ = false;
    bool plainBgrx_ = true; // 24-bit TrueColor in 32-bit pixels, least significant byte first
    bool motionSeen_ = false; // raw motion drained before TakeMotion asked for it
    bool shmRefused_ = false; // the server has no shared memory for us
    XcbSegment read_; // what the block reads get, one at a time
    unsigned int lastReplied_ = 0;
    // A pointer query with the read of the block around a guess: the block's corners (clipped to
    // the root), whether there is one, and the two requests.
    struct GuessedRead {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool guessed = false;
        xcb_query_pointer_cookie_t pointer {};
        ImageRequest image;
    };
    struct ReadArguments {
        ScreenPoint guess;
        std::int32_t margin = 0, dx = 0, dy = 0, width = 0, height = 0;
        friend bool operator==(const ReadArguments&, const ReadArguments&) = default;
    };
    GuessedRead GuessBlock(const ReadArguments& a) const; // the corners only
    void RequestGuessed(GuessedRead& read);
    // the read ahead: what it was asked with, and its requests once sent
    struct Ahead {
        bool waiting = false; // asked for, to go out at the next Flush
        bool armed = false; // sent
        std::int32_t delayMs = 0;
        ReadArguments arguments;
        GuessedRead read;
        std::int64_t dueMs = 0; // on the steady clock: later than this, it is stale
    } ahead_;
    bool syncLooked_ = false;
    std::uint32_t serverTime_ = 0; // the SERVERTIME counter, 0 when the server has none
    std::uint8_t inputOpcode_ = 0; // of the X input extension 2, 0 when the server has none
    // the damage watch: looked into the first time it is asked for
    bool damageLooked_ = false;
    std::uint8_t damageEvent_ = 0; // the damage extension's first event, 0 when it is not used
    std::uint32_t damage_ = 0; // on the root while an area is watched
    std::uint32_t repair_ = 0; // an XFixes region of the watched area
    ScreenRect watched_;
    bool changeSeen_ = false; // a damage report inside watched_, not yet taken
    Channel red_, green_, blue_;
};
