// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/pipewirestream.h"

#include "platform/portal/pipewireapi.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

// Room for the cursor's metadata with a bitmap of w x h: mutter sends its cursor with a bitmap of
// a fixed size (384 x 384) and none at all to a client whose largest size is smaller.
constexpr std::int32_t cursorMetaSize(std::int32_t w, std::int32_t h)
{
    // Four bytes for each bitmap pixel after the two headers: 64 x 64 needs 16384 bytes of pixels,
    // 384 x 384 needs 589824.
    return static_cast<std::int32_t>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + w * h * 4;
}

// after the first monitor's frame, how long the others' are waited for
constexpr int kOtherMonitorsMs = 500;
// the buffers asked of the compositor for each stream
constexpr int kBuffers = 4;

} // namespace

// One monitor's stream, handed to PipeWire as the callbacks' data. It lives on the heap behind a
// unique_ptr, so its address holds while streams_ grows, and it must outlive its listener. index
// names its entry in the owner's frames_, which is what readers see under the mutex; the fields
// here belong to the loop's side.
struct PipeWireStreams::Stream {
    PipeWireStreams* owner = nullptr;
    const PipeWireApi* pw = nullptr;
    std::size_t index = 0;
    pw_stream* stream = nullptr;
    spa_hook listener {};
    StreamPlace place;
    ScreenPoint origin; // of the stream's top-left pixel, in stream pixels
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool redFirst = false;
    pw_buffer* held = nullptr; // the newest buffer with pixels, kept until a newer one comes
};

// The core's listener together with the way back to the owner, in one heap object whose address
// PipeWire can keep.
struct PipeWireStreams::CoreHook {
    spa_hook listener {};
    PipeWireStreams* owner = nullptr;
};

namespace
{

void onParamChanged(void* data, uint32_t id, const spa_pod* param)
{
    auto* s = static_cast<PipeWireStreams::Stream*>(data);
    // A null param means the format was cleared, so there is nothing to parse.
    if (!param || id != SPA_PARAM_Format)
        return;
    spa_video_info_raw info {};
    if (spa_format_video_raw_parse(param, &info) < 0)
        return;
    // The size agreed on is in pixels, while the place may be in the desktop's scaled units.
    s->width = static_cast<std::int32_t>(info.size.width);
    s->height = static_cast<std::int32_t>(info.size.height);
    s->redFirst = info.format == SPA_VIDEO_FORMAT_RGBx || info.format == SPA_VIDEO_FORMAT_RGBA;
    // Turns a place's coordinate into stream pixels by the ratio of the two widths or heights. A
    // place at x 1280, 1280 units wide and streamed at 1920 pixels, starts at 1280 * 1920 / 1280 =
    // 1920. The product is taken in 64 bits against overflow, and an unknown size leaves the
    // coordinate as it is.
    const auto scaled = [](std::int32_t at, std::int32_t pixels, std::int32_t units) {
        return units > 0 && pixels > 0 ? static_cast<std::int32_t>(std::int64_t { at } * pixels / units) : at;
    };
    s->origin = { scaled(s->place.origin.x, s->width, s->place.width),
        scaled(s->place.origin.y, s->height, s->place.height) };

    std::uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[2];
    // Shared memory only: a frame mapped into this process, never a GPU buffer. Few of them: the
    // newest is held for reading and one more is enough for the compositor to fill, where the
    // compositor's own choice (mutter: 16 of the monitor's size) costs it over 1.5 GB at 4K.
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamBuffers,
        SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers, SPA_POD_CHOICE_RANGE_Int(kBuffers, kBuffers, kBuffers),
        SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
    // The cursor comes as metadata beside the frame, which is where onProcess finds the pointer.
    // The size is a range, so the compositor can settle on what its bitmap needs.
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_ParamMeta,
        SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size,
        SPA_POD_CHOICE_RANGE_Int(cursorMetaSize(64, 64), cursorMetaSize(1, 1), cursorMetaSize(1024, 1024))));
    s->pw->stream_update_params(s->stream, params, 2);
}

void onStateChanged(void* data, pw_stream_state old, pw_stream_state state, const char* error)
{
    auto* s = static_cast<PipeWireStreams::Stream*>(data);
    // An error ends the whole cast, even if only one of several streams had it. A stream starts
    // out unconnected, so only a fall back to that state counts as the end.
    if (state == PW_STREAM_STATE_ERROR)
        s->owner->End(std::string("the screen cast failed: ") + (error ? error : "unknown error"));
    else if (state == PW_STREAM_STATE_UNCONNECTED && old != PW_STREAM_STATE_UNCONNECTED)
        s->owner->End("the screen cast ended");
}

// Empties the stream's queue, keeps the newest buffer with pixels and passes it and the last
// pointer position seen to Received. With three full buffers waiting, the first two are queued
// again and the third becomes held.
void onProcess(void* data)
{
    auto* s = static_cast<PipeWireStreams::Stream*>(data);
    // only the newest buffer matters: older ones waiting behind it go back at once
    pw_buffer* newest = nullptr;
    ScreenPoint pointer;
    bool pointerSeen = false;
    bool frame = false;
    while (pw_buffer* b = s->pw->stream_dequeue_buffer(s->stream)) {
        spa_buffer* buf = b->buffer;
        if (auto* cursor = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(buf, SPA_META_Cursor, sizeof(spa_meta_cursor)));
            cursor && spa_meta_cursor_is_valid(cursor)) {
            // The cursor's position is relative to its stream; adding the origin puts the pointers
            // of all streams in one space. At origin 1920, position 10 is 1930.
            pointer = { s->origin.x + cursor->position.x, s->origin.y + cursor->position.y };
            pointerSeen = true;
        }
        const spa_data& d = buf->datas[0];
        const bool pixels = buf->n_datas > 0 && d.data && d.chunk && d.chunk->size > 0
            && !(d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED);
        if (!pixels) {
            s->pw->stream_queue_buffer(s->stream, b); // the pointer only: the frame before stays
            continue;
        }
        if (newest)
            s->pw->stream_queue_buffer(s->stream, newest);
        newest = b;
        frame = true;
    }
    if (!frame && !pointerSeen)
        return;
    // The old buffer goes back only after Received has pointed frames_ at the new one under the
    // mutex. Queued earlier, it could be refilled by the compositor while a reader still copies
    // from it.
    pw_buffer* old = nullptr;
    if (frame) {
        old = s->held;
        s->held = newest;
    }
    s->owner->Received(*s, frame, pointerSeen ? &pointer : nullptr);
    if (old)
        s->pw->stream_queue_buffer(s->stream, old);
}

// A buffer the stream takes back (on a new format, or when the cast ends) is no longer read.
void onRemoveBuffer(void* data, pw_buffer* b)
{
    auto* s = static_cast<PipeWireStreams::Stream*>(data);
    // Dropped takes the mutex, so it waits for a copy under way, and PipeWire unmaps the memory
    // only after this callback returns. The stream then has no picture until its next frame.
    if (b == s->held) {
        s->held = nullptr;
        s->owner->Dropped(*s);
    }
}

// PipeWire keeps a pointer to this table for as long as a listener is attached, hence its static
// lifetime. Events left null are not called.
const pw_stream_events streamEvents = [] {
    pw_stream_events e {};
    e.version = PW_VERSION_STREAM_EVENTS;
    e.state_changed = onStateChanged;
    e.param_changed = onParamChanged;
    e.process = onProcess;
    e.remove_buffer = onRemoveBuffer;
    return e;
}();

void onCoreError(void* data, uint32_t id, int /*seq*/, int res, const char* message)
{
    auto* hook = static_cast<PipeWireStreams::CoreHook*>(data);
    // Errors on other objects carry their own id and do not mean that the connection is lost.
    // Without a message, res is a negative errno value, which spa_strerror turns into text.
    if (id == PW_ID_CORE)
        hook->owner->End(std::string("PipeWire went away: ") + (message ? message : spa_strerror(res)));
}

const pw_core_events coreEvents = [] {
    pw_core_events e {};
    e.version = PW_VERSION_CORE_EVENTS;
    e.error = onCoreError;
    return e;
}();

} // namespace

// Connects to PipeWire through fd, or to the default daemon when fd is negative, and opens one
// stream for each place. It owns fd from the start: it closes it on failures before
// context_connect_fd, which takes it over and closes it even on error. A failure does not throw;
// it goes to End, so WaitReady returns false and Error tells why. The destructor then frees
// whatever had been made.
PipeWireStreams::PipeWireStreams(int fd, const std::vector<StreamPlace>& places)
    : coreHook_(std::make_unique<CoreHook>())
{
    // Sized before any callback can run, since Received and Dropped index it by the stream's
    // number.
    frames_.resize(places.size());
    coreHook_->owner = this;
    std::string why;
    pw_ = LoadPipeWire(why);
    if (!pw_) {
        if (fd >= 0)
            close(fd);
        End(why);
        return;
    }
    loop_ = pw_->thread_loop_new("tintwise-cast", nullptr);
    // Without the wake-up descriptor, neither a motion nor the end of the cast could be signalled.
    if (!loop_ || wake_.Fd() < 0) {
        if (fd >= 0)
            close(fd);
        End("PipeWire could not be started");
        return;
    }
    context_ = pw_->context_new(pw_->thread_loop_get_loop(loop_), nullptr, 0);
    // The loop's objects are to be touched only with its lock held, so each way out below unlocks
    // first.
    pw_->thread_loop_lock(loop_);
    if (context_)
        core_ = fd >= 0 ? pw_->context_connect_fd(context_, fd, nullptr, 0)
                        : pw_->context_connect(context_, nullptr, 0);
    else if (fd >= 0)
        close(fd);
    if (!core_) {
        pw_->thread_loop_unlock(loop_);
        End("PipeWire refused the connection");
        return;
    }
    pw_core_add_listener(core_, &coreHook_->listener, &coreEvents, coreHook_.get());

    std::uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    spa_rectangle sizeDefault { 1920, 1080 };
    spa_rectangle sizeMin { 1, 1 };
    spa_rectangle sizeMax { 16384, 16384 };
    spa_fraction rateDefault { 60, 1 };
    // A rate of 0/1 stands for a variable rate, which admits a source that sends frames only when
    // something changes.
    spa_fraction rateMin { 0, 1 };
    spa_fraction rateMax { 1000, 1 };
    // The first of the five formats is the default, repeated among the four choices. All four take
    // 4 bytes a pixel, which the stride's fallback in Received relies on; they differ in whether
    // red or blue comes first.
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(&b, SPA_TYPE_OBJECT_Format,
        SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
            SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&sizeDefault, &sizeMin, &sizeMax),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rateDefault, &rateMin, &rateMax)));

    for (std::size_t i = 0; i < places.size(); ++i) {
        auto s = std::make_unique<Stream>();
        s->owner = this;
        s->pw = pw_;
        s->index = i;
        s->place = places[i];
        s->origin = places[i].origin;
        s->stream = pw_->stream_new(core_, "Tintwise",
            pw_->properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (!s->stream) {
            pw_->thread_loop_unlock(loop_);
            End("PipeWire refused a stream");
            return;
        }
        // The listener is attached before connecting, so that the first state and format changes
        // are heard.
        pw_->stream_add_listener(s->stream, &s->listener, &streamEvents, s.get());
        const spa_pod* params[1] = { format };
        // MAP_BUFFERS has PipeWire map the shared memory, which gives onProcess its data pointer.
        if (pw_->stream_connect(s->stream, PW_DIRECTION_INPUT, places[i].node,
                static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params,
                1)
            < 0) {
            pw_->thread_loop_unlock(loop_);
            End("PipeWire refused the screen cast's stream");
            // The stream exists and its listener points into s, so it is still stored for the
            // destructor to destroy. If a state change has already reported an error, End keeps
            // that first reason.
            streams_.push_back(std::move(s));
            return;
        }
        streams_.push_back(std::move(s));
    }
    // The thread starts last, when all streams are set up, and with the lock released.
    pw_->thread_loop_unlock(loop_);
    if (pw_->thread_loop_start(loop_) < 0)
        End("PipeWire's thread could not be started");
}

PipeWireStreams::~PipeWireStreams()
{
    // Without a loop nothing below was made, and pw_ itself may be null. Streams go before the
    // core, and the core before its context. The removal callbacks may still call Dropped here,
    // which works because the mutex and frames_ outlive this body.
    if (loop_) {
        pw_->thread_loop_lock(loop_);
        for (auto& s : streams_) {
            if (s->stream)
                pw_->stream_destroy(s->stream); // its buffers, the held one too, go with it
        }
        if (core_)
            pw_->core_disconnect(core_);
        pw_->thread_loop_unlock(loop_);
        // Stopping joins the thread, which may be waiting for the loop's lock, so the lock must be
        // released before this.
        pw_->thread_loop_stop(loop_);
        if (context_)
            pw_->context_destroy(context_);
        pw_->thread_loop_destroy(loop_);
    }
}

// Polls frames_ every 5 ms until each stream has pixels, the time is up or the cast ends. With no
// streams at all it succeeds at once.
bool PipeWireStreams::WaitReady(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool any = false;
    // The pointer is not waited for: mutter sends it only once it has moved. Nor, for long, a
    // monitor on which nothing changes: mutter may send it no frame until something does, and
    // it reads as off the screen until then.
    while (!ended_.load()) {
        bool all = true;
        bool now = false;
        {
            const std::lock_guard lock(mutex_);
            for (const StreamFrame& f : frames_) {
                now = now || f.pixels;
                all = all && f.pixels;
            }
        }
        if (now && !any) {
            any = true;
            // The first frame can only shorten the wait. With a timeout of 5000 ms, a first frame
            // at 1200 ms moves the limit to 1700 ms, and one at 4800 ms leaves it at 5000 ms.
            until = std::min(until, Clock::now() + std::chrono::milliseconds(kOtherMonitorsMs));
        }
        if (all || (any && Clock::now() >= until))
            return true;
        if (Clock::now() >= until) {
            // A timeout sets only the message; the cast is not marked as ended.
            const std::lock_guard lock(mutex_);
            error_ = "the screen cast sent no picture";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Publishes a new frame, a new pointer position or both to the readers in one step under the
// mutex. The frame is not copied: pixels points into the held buffer, which is why that buffer
// must stay out of the queue.
void PipeWireStreams::Received(Stream& s, bool frame, const ScreenPoint* pointer)
{
    bool moved = false;
    {
        const std::lock_guard lock(mutex_);
        if (frame) {
            const spa_data& d = s.held->buffer->datas[0];
            StreamFrame& f = frames_[s.index];
            f.origin = s.origin;
            f.width = s.width;
            f.height = s.height;
            // A stride that is zero or negative is replaced by tightly packed rows of 4 bytes a
            // pixel.
            f.stride = d.chunk->stride > 0 ? static_cast<std::size_t>(d.chunk->stride)
                                           : static_cast<std::size_t>(s.width) * 4;
            f.redFirst = s.redFirst;
            // a chunk shorter than its rows would read past the mapping: trim the frame to it
            const std::size_t rows = f.stride ? d.chunk->size / f.stride : 0;
            f.height
                = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(s.height), rows));
            f.pixels = static_cast<const std::uint8_t*>(d.data) + d.chunk->offset;
        }
        if (pointer) {
            // The first position counts as a motion; a report of the same position again does not
            // wake the loop.
            moved = !probe_.Known() || !(probe_.Pointer() == *pointer);
            probe_.PointerAt(*pointer);
        }
    }
    if (moved && watch_.load())
        wake_.Signal();
}

void PipeWireStreams::Dropped(Stream& s)
{
    const std::lock_guard lock(mutex_);
    // Null pixels mark the stream as having no picture; WaitReady and BoundsLocked test for that
    // and ignore the old size.
    frames_[s.index].pixels = nullptr;
}

// Several failures may follow one another: the first reason is kept, and the exchange lets the
// loop be woken only once. The message is stored before ended_ is set, so whoever sees the end
// also finds a reason.
void PipeWireStreams::End(const std::string& why)
{
    {
        const std::lock_guard lock(mutex_);
        if (error_.empty())
            error_ = why;
    }
    if (!ended_.exchange(true))
        wake_.Signal();
}

std::string PipeWireStreams::Error() const
{
    // Returns a copy made under the lock, as PipeWire's thread may be writing the message.
    const std::lock_guard lock(mutex_);
    return error_;
}

// The smallest rectangle around the streams that have a picture. The caller must hold mutex_,
// which cannot be locked twice by one thread. 1920 x 1080 at (0, 0) beside 1280 x 1024 at (1920,
// 0) gives 3200 x 1080; with no picture the result is empty.
ScreenRect PipeWireStreams::BoundsLocked() const
{
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const StreamFrame& f : frames_) {
        if (!f.pixels)
            continue;
        // Starting from the first frame rather than from zero keeps (0, 0) out of the bounds when
        // no monitor covers it.
        if (!any) {
            x0 = f.origin.x;
            y0 = f.origin.y;
            x1 = f.origin.x + f.width;
            y1 = f.origin.y + f.height;
            any = true;
        }
        x0 = std::min(x0, f.origin.x);
        y0 = std::min(y0, f.origin.y);
        x1 = std::max(x1, f.origin.x + f.width);
        y1 = std::max(y1, f.origin.y + f.height);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

ScreenPoint PipeWireStreams::ReadAtProbe(
    std::int32_t dx, std::int32_t dy, std::int32_t width, std::int32_t height, std::uint32_t* out) const
{
    // One lock covers both the position and the copy, so the pixels belong to the point returned.
    // It also holds up onProcess in Received, so the buffer being read is not given back
    // meanwhile. A null out asks for the position alone.
    const std::lock_guard lock(mutex_);
    const ScreenPoint p = probe_.At();
    if (out)
        CopyBlock(frames_, p.x + dx, p.y + dy, width, height, out);
    return p;
}

void PipeWireStreams::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out) const
{
    const std::lock_guard lock(mutex_);
    CopyBlock(frames_, left, top, width, height, out);
}

void PipeWireStreams::MoveProbe(ScreenPoint p)
{
    const std::lock_guard lock(mutex_);
    // The bounds are computed under the same lock, so they match the frames present at the move.
    probe_.MoveTo(p, BoundsLocked());
}
