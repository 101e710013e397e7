// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/portal/streamframes.h"
#include "platform/screensource.h"
#include "platform/wakeupfd.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct PipeWireApi;

// A stream of the screen cast and where its monitor lies among the desktop's monitors, in the
// desktop's units (0 x 0: the stream's own pixels). A scaled monitor's stream has more pixels
// than its size in those units; its position is scaled the same way, so that monitors of one
// scale lie side by side in the positions Tintwise shows.
struct StreamPlace {
    std::uint32_t node = 0;
    ScreenPoint origin;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The screen cast's video streams, received on a thread of their own. Each stream keeps only its
// newest buffer that carries pixels (the others go back at once), and the cursor metadata of
// every buffer says where the pointer is, so the pointer and the pixels come from the same
// buffers. Buffers stop coming while nothing changes: the last frame stays. An eventfd becomes
// readable when the pointer moves while motion is watched, and when the cast ends.
class PipeWireStreams
{
public:
    // fd: a PipeWire remote from the portal (taken over), or -1 for the user's own daemon.
    PipeWireStreams(int fd, const std::vector<StreamPlace>& places);
    ~PipeWireStreams();
    PipeWireStreams(const PipeWireStreams&) = delete;
    PipeWireStreams& operator=(const PipeWireStreams&) = delete;

    // Waits up to timeoutMs for the first frame of a stream, and a little longer for the others';
    // false when the cast ended or no stream sent one in that time (Error says why).
    bool WaitReady(int timeoutMs);

    // The probe point (the pointer plus what the arrow keys added) and, when out is given, the
    // block at (dx, dy) from it, read under one lock.
    ScreenPoint ReadAtProbe(
        std::int32_t dx, std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out) const;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) const;
    void MoveProbe(ScreenPoint p);

    bool Ended() const { return ended_.load(); }
    std::string Error() const;

    int EventFd() const { return wake_.Fd(); }
    void Watch(bool on) { watch_.store(on); }
    // Empties the eventfd; true when anything was signalled.
    bool Take() { return wake_.Take(); }

    // For the receiving thread.
    struct Stream;
    struct CoreHook;
    void Received(Stream& stream, bool frame, const ScreenPoint* pointer);
    void Dropped(Stream& stream);
    void End(const std::string& why);

private:
    ScreenRect BoundsLocked() const;

    const PipeWireApi* pw_ = nullptr; // the library, loaded at the first cast
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    std::unique_ptr<CoreHook> coreHook_;
    std::vector<std::unique_ptr<Stream>> streams_;
    mutable std::mutex mutex_;
    std::vector<StreamFrame> frames_; // one a stream, under mutex_
    ProbePoint probe_; // under mutex_
    std::string error_; // under mutex_
    std::atomic<bool> ended_ { false };
    std::atomic<bool> watch_ { false };
    WakeUpFd wake_;
};
