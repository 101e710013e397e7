// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbscreen.h"

#include <xcb/damage.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace
{

// Reads the pointer and blocks of pixels from the X root window, and notices pointer motion and
// drawing in a watched area. ReadAtPointer asks for the pointer and a block around a guessed
// position together, and falls back on ReadBlock when the guess does not cover what is wanted.
// ReadAhead prepares that same pair of requests for the next Flush, which sends them behind a wait
// on the server's clock. Shared reads all land at the start of one segment, so an outstanding
// request must be copied or dropped before another is made. Events found along the way set
// motionSeen_ and changeSeen_, which TakeMotion and TakeChanged report and clear.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The position of the lowest set bit, 8 for 0xFF00; an empty mask gives 0 instead of looping on.
int lowestBit(std::uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int bitCount(std::uint32_t mask)
{
    int n = 0;
    // Each round clears the lowest set bit, so the loop runs once for each bit that is set.
    for (; mask != 0; mask &= mask - 1)
        ++n;
    return n;
}

// Brings a channel of any width to 0..255. Wider ones lose their low bits, 1023 in 10 bits
// becoming 255; narrower ones are scaled and rounded to the nearest, so 16 in 5 bits gives (4080 +
// 15) / 31 = 132.
std::uint32_t scaleTo8(std::uint32_t value, int bits)
{
    if (bits >= 8)
        return value >> (bits - 8);
    if (bits <= 0)
        return 0;
    const std::uint32_t max = (1u << bits) - 1;
    return (value * 255u + max / 2) / max;
}

} // namespace

XcbScreen::XcbScreen()
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        // The destructor does not run when the constructor throws, so the failed connection is
        // released here.
        xcb_disconnect(connection_);
        throw std::runtime_error("Cannot connect to the X display");
    }
    // whether each extension this connection uses is there, asked all at once: one round trip at
    // the first answer wanted instead of one for each
    for (xcb_extension_t* extension :
        { &xcb_input_id, &xcb_shm_id, &xcb_render_id, &xcb_damage_id, &xcb_xfixes_id, &xcb_sync_id })
        xcb_prefetch_extension_data(connection_, extension);
    const xcb_setup_t* setup = xcb_get_setup(connection_);

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // Stops on the last screen, so that it.data stays on a real one.
    for (int i = 0; i < screenNumber && it.rem > 1; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    root_ = screen->root;
    rootWidth_ = screen->width_in_pixels;
    rootHeight_ = screen->height_in_pixels;
    msbFirst_ = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;

    // The size and padding of root pixels, from which CopyImage works out the length of a row.
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            bitsPerPixel_ = f.data->bits_per_pixel;
            scanlinePad_ = f.data->scanline_pad;
        }
    }
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
             xcb_visualtype_next(&v)) {
            if (v.data->visual_id != screen->root_visual)
                continue;
            red_ = { v.data->red_mask, lowestBit(v.data->red_mask), bitCount(v.data->red_mask) };
            green_ = { v.data->green_mask, lowestBit(v.data->green_mask), bitCount(v.data->green_mask) };
            blue_ = { v.data->blue_mask, lowestBit(v.data->blue_mask), bitCount(v.data->blue_mask) };
        }
    }
    // Bytes in the order blue, green, red, unused: CopyImage then picks them directly instead of
    // going through masks and shifts.
    plainBgrx_ = bitsPerPixel_ == 32 && !msbFirst_ && red_.mask == 0xFF0000u && green_.mask == 0xFF00u
        && blue_.mask == 0xFFu;

    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection_, &xcb_input_id);
    if (input && input->present) {
        // A client states the XInput 2 version it speaks before it selects events. Without
        // agreement inputOpcode_ is not set, and MotionFd and WatchMotion treat motion as
        // unavailable.
        Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr));
        if (version && version->major_version >= 2)
            inputOpcode_ = input->major_opcode;
    }
}

XcbScreen::~XcbScreen()
{
    // What was made on the connection is released first; the disconnect has to be last, since the
    // other steps send on it.
    if (damage_ != 0)
        xcb_damage_destroy(connection_, damage_);
    if (repair_ != 0)
        xcb_xfixes_destroy_region(connection_, repair_);
    DetachSegment(connection_, read_);
    xcb_disconnect(connection_);
}

// A pointer query that got no answer: on a connection that is gone, none ever will.
void XcbScreen::PointerUnanswered() const
{
    if (xcb_connection_has_error(connection_))
        throw EScreenLost("The connection to the X display is lost");
    throw EPointerError("The pointer position cannot be read");
}

// The size in the connection's setup dates from when it was opened, so the server is asked for the
// present one. Without an answer the old size stays.
void XcbScreen::RefreshRootSize()
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (geometry) {
        rootWidth_ = geometry->width;
        rootHeight_ = geometry->height;
    }
}

ScreenPoint XcbScreen::PointerPos()
{
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection_, root_);
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(connection_, cookie, nullptr));
    if (!reply)
        PointerUnanswered();
    // Recorded for the presenter, which learns from it that the server has carried out earlier
    // puts.
    Replied(cookie.sequence);
    const ScreenPoint p { reply->root_x, reply->root_y };
    // The drain stands first so that it runs even if motion was already seen. It takes just the
    // events that came in with the reply, and the flag keeps their motion for TakeMotion.
    motionSeen_ = DrainEvents(false) || motionSeen_;
    if (p.x >= rootWidth_ || p.y >= rootHeight_)
        RefreshRootSize(); // the screen has grown since we last looked
    return p;
}

void XcbScreen::SetPointerPos(ScreenPoint p)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    const std::int32_t x = std::clamp(p.x, 0, std::max(rootWidth_ - 1, 0));
    const std::int32_t y = std::clamp(p.y, 0, std::max(rootHeight_ - 1, 0));
    xcb_warp_pointer(
        connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    xcb_flush(connection_);
}

// Fills width * height colours at out, row after row. Whatever lies outside the root, or cannot be
// read in two attempts, keeps kOffScreenColor.
void XcbScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    DropReadAhead(); // its answer would land in the same segment, before this one's
    if (width <= 0 || height <= 0)
        return;
    std::fill(out, out + static_cast<std::size_t>(width) * height, kOffScreenColor);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The server refuses an image that reaches outside the root, so only the part inside is
        // asked for. With left at -10 and a width of 100, 90 columns are read from 0 and land from
        // column 10 of out.
        const ScreenRect in
            = ScreenRect { left, top, width, height }.Intersected({ 0, 0, rootWidth_, rootHeight_ });
        if (in.Empty())
            return;
        if (ReadInside(in.x, in.y, in.width, in.height, in.x - left, in.y - top, width, out))
            return;
        RefreshRootSize(); // the root may have shrunk under us; clip again and retry once
    }
}

// Asks for one image and waits for it. The rectangle must already be clipped to the root; false
// means that out was left untouched.
bool XcbScreen::ReadInside(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
    std::int32_t outLeft, std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out)
{
    return CopyImage(RequestImage(left, top, width, height), width, height, 0, 0, width, height, outLeft,
        outTop, outWidth, out);
}

// Through the read segment when the server has one for us: the reply is then a few bytes, which
// the server sends with the pointer's, instead of the pixels in pieces, each waking the program.
// A read segment large enough for the block, when the server can attach one (a round trip the
// first time); answers the block's size in bytes.
std::size_t XcbScreen::PrepareReadSegment(std::int32_t width, std::int32_t height)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Four bytes a pixel is the most a depth of up to 32 bits needs. The segment is at least 1
    // MiB, so 100 x 100 pixels, 40000 bytes, leave room for larger blocks without a new one. After
    // one refusal the plain path is used for what does not fit.
    if (bitsPerPixel_ <= 32 && read_.size < bytes && !shmRefused_)
        shmRefused_ = !AttachSegment(connection_, read_, std::max<std::size_t>(bytes, 1u << 20), true);
    return bytes;
}

// Sends the request without waiting for the answer. Each request must end in one call of CopyImage
// or DropImage, or its reply stays with the connection.
XcbScreen::ImageRequest XcbScreen::RequestImage(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    ImageRequest request;
    const std::size_t bytes = PrepareReadSegment(width, height);
    if (read_.name != 0 && bytes <= read_.size) {
        request.shared = true;
        // The image goes to offset 0 of the segment each time, so a second shared read would
        // overwrite one not yet copied.
        request.sequence = xcb_shm_get_image(connection_, root_, static_cast<std::int16_t>(left),
            static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, read_.name, 0)
                               .sequence;
        return request;
    }
    request.sequence = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
        static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::uint16_t>(width),
        static_cast<std::uint16_t>(height), ~0u)
                           .sequence;
    return request;
}

void XcbScreen::DropImage(const ImageRequest& request)
{
    // The server still carries the request out and may still write the segment; only the reply is
    // thrown away.
    xcb_discard_reply(connection_, request.sequence);
}

// Waits for a requested image and copies a part of it to out as 0x00BBGGRR. imageWidth and
// imageHeight must be those of the request, as the row length follows from them; the part starts
// at fromX, fromY and must lie inside. False comes before anything is written.
bool XcbScreen::CopyImage(const ImageRequest& request, std::int32_t imageWidth, std::int32_t imageHeight,
    std::int32_t fromX, std::int32_t fromY, std::int32_t width, std::int32_t height, std::int32_t outLeft,
    std::int32_t outTop, std::int32_t outWidth, std::uint32_t* out)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_image_reply_t> plain;
    Reply<xcb_shm_get_image_reply_t> shared;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    if (request.shared) {
        shared.reset(
            xcb_shm_get_image_reply(connection_, xcb_shm_get_image_cookie_t { request.sequence }, &error));
        if (shared) {
            data = read_.base;
            // The size the server reports is held to what is mapped here.
            length = std::min<std::size_t>(shared->size, read_.size);
        }
    } else {
        plain.reset(xcb_get_image_reply(connection_, xcb_get_image_cookie_t { request.sequence }, &error));
        if (plain) {
            data = xcb_get_image_data(plain.get());
            length = static_cast<std::size_t>(xcb_get_image_data_length(plain.get()));
        }
    }
    // Null unless the request failed; the error is ours to free.
    std::free(error);
    Replied(request.sequence);
    if (!data)
        return false;

    // Rows are filled up to the scanline pad: 5 pixels of 24 bits are 120 bits, which a pad of 32
    // makes 128, or 16 bytes.
    const std::size_t stride
        = ((static_cast<std::size_t>(imageWidth) * bitsPerPixel_ + scanlinePad_ - 1) / scanlinePad_)
        * scanlinePad_ / 8;
    if (length < stride * static_cast<std::size_t>(imageHeight))
        return false;

    const int bytesPerPixel = bitsPerPixel_ / 8;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint8_t* src
            = data + stride * (fromY + row) + static_cast<std::size_t>(fromX) * bytesPerPixel;
        std::uint32_t* dst = out + static_cast<std::size_t>(outTop + row) * outWidth + outLeft;
        if (plainBgrx_) {
            for (std::int32_t col = 0; col < width; ++col, src += 4)
                dst[col] = src[2] | (static_cast<std::uint32_t>(src[1]) << 8)
                    | (static_cast<std::uint32_t>(src[0]) << 16);
            continue;
        }
        for (std::int32_t col = 0; col < width; ++col, src += bytesPerPixel) {
            std::uint32_t pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // The pixel is built from its most significant byte down, which is the last one in
                // memory on an LSB-first server.
                const int index = msbFirst_ ? b : bytesPerPixel - 1 - b;
                pixel = (pixel << 8) | src[index];
            }
            dst[col] = Decode(pixel);
        }
    }
    return true;
}

namespace
{

std::int64_t steadyMs()
{
    // A steady clock, so that setting the system's time cannot move the deadline of a read ahead.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Gives up a read ahead in either state: waiting, when nothing has been sent, or armed, when the
// replies have to be discarded. A wait already sent still runs on the server, and later requests
// on this connection queue behind it.
void XcbScreen::DropReadAhead()
{
    ahead_.waiting = false;
    if (!ahead_.armed)
        return;
    ahead_.armed = false;
    xcb_discard_reply(connection_, ahead_.read.pointer.sequence);
    if (ahead_.read.guessed)
        DropImage(ahead_.read.image);
}

// The block at the guessed pointer, widened by the margin on all sides and clipped to the root. A
// guess of x = 500 with dx = -20, a width of 41 and a margin of 8 gives 472 up to, but not
// including, 529.
XcbScreen::GuessedRead XcbScreen::GuessBlock(const ReadArguments& a) const
{
    GuessedRead read;
    const ScreenRect wanted { a.guess.x + a.dx - a.margin, a.guess.y + a.dy - a.margin,
        a.width + 2 * a.margin, a.height + 2 * a.margin };
    const ScreenRect in = wanted.Intersected({ 0, 0, rootWidth_, rootHeight_ });
    read.x0 = in.x;
    read.y0 = in.y;
    read.x1 = in.x + in.width;
    read.y1 = in.y + in.height;
    // The width and height are tested by themselves, since the margin would make a rectangle even
    // of an empty block.
    read.guessed = a.width > 0 && a.height > 0 && !in.Empty();
    return read;
}

void XcbScreen::RequestGuessed(GuessedRead& read)
{
    // The pointer goes first, with the image right behind it, so the two are taken close together.
    read.pointer = xcb_query_pointer(connection_, root_);
    if (read.guessed)
        read.image = RequestImage(read.x0, read.y0, read.x1 - read.x0, read.y1 - read.y0);
}

// Notes a read to be sent at the next Flush. Without the server's clock counter, or with no delay,
// nothing is noted and ReadAtPointer asks when it is called.
void XcbScreen::ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
    std::int32_t width, std::int32_t height, std::int32_t delayMs)
{
    DropReadAhead();
    if (!syncLooked_) {
        syncLooked_ = true;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_sync_id);
        if (extension && extension->present) {
            // The sync extension requires this exchange before its other requests.
            Reply<xcb_sync_initialize_reply_t> version(
                xcb_sync_initialize_reply(connection_, xcb_sync_initialize(connection_, 3, 1), nullptr));
            Reply<xcb_sync_list_system_counters_reply_t> counters(xcb_sync_list_system_counters_reply(
                connection_, xcb_sync_list_system_counters(connection_), nullptr));
            if (version && counters) {
                for (auto it = xcb_sync_list_system_counters_counters_iterator(counters.get()); it.rem;
                     xcb_sync_systemcounter_next(&it)) {
                    // the name follows name_len on the wire; the C struct is padded past that, and
                    // xcb_sync_systemcounter_name() looks two bytes too far
                    const char* const at = reinterpret_cast<const char*>(it.data)
                        + offsetof(xcb_sync_systemcounter_t, name_len) + sizeof it.data->name_len;
                    // The name has no closing zero, so its length is passed along.
                    if (std::string(at, it.data->name_len) == "SERVERTIME")
                        serverTime_ = it.data->counter;
                }
            }
        }
    }
    if (serverTime_ == 0 || delayMs <= 0)
        return;
    ahead_ = {};
    ahead_.arguments = { guess, margin, dx, dy, width, height };
    ahead_.delayMs = delayMs;
    ahead_.waiting = true; // it goes out at the next Flush, behind everything else of this refresh
}

// Sends the read ahead asked for: a wait until the server's clock is delayMs past what it reads
// when it comes to the wait, then the pointer query and the block read.
void XcbScreen::SendReadAhead()
{
    ahead_.waiting = false;
    // Clipped to the root size known at sending, which may be newer than when ReadAhead was
    // called.
    ahead_.read = GuessBlock(ahead_.arguments);
    // nothing that waits for a reply may come after the wait: the segment is made first
    if (ahead_.read.guessed)
        PrepareReadSegment(ahead_.read.x1 - ahead_.read.x0, ahead_.read.y1 - ahead_.read.y0);
    xcb_sync_waitcondition_t wait {};
    wait.trigger.counter = serverTime_;
    wait.trigger.wait_type = XCB_SYNC_VALUETYPE_RELATIVE;
    // The value is split into a high and a low half. The counter runs in milliseconds, so the
    // delay fits the low half as it is.
    wait.trigger.wait_value = { 0, static_cast<std::uint32_t>(ahead_.delayMs) };
    // Holds once the counter has reached the value, so the wait ends even if that moment has
    // already passed.
    wait.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    xcb_sync_await(connection_, 1, &wait);
    RequestGuessed(ahead_.read);
    // a tick that comes much later than this one expected reads afresh
    ahead_.dueMs = steadyMs() + ahead_.delayMs + 10;
    ahead_.armed = true;
}

ScreenPoint XcbScreen::ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
    std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    const ReadArguments arguments { guess, margin, dx, dy, width, height };
    GuessedRead read;
    // The answer fits only the very same arguments, and only until its deadline; otherwise it is
    // dropped and the pair is requested anew.
    if (ahead_.armed && ahead_.arguments == arguments && steadyMs() <= ahead_.dueMs) {
        // asked for ahead: the answer has come, or comes soon
        ahead_.armed = false;
        read = ahead_.read;
    } else {
        DropReadAhead();
        // the block around the guess, with the margin, clipped to the root: asked for with the pointer
        read = GuessBlock(arguments);
        RequestGuessed(read);
    }
    const bool guessed = read.guessed;
    const std::int32_t gx0 = read.x0, gy0 = read.y0, gx1 = read.x1, gy1 = read.y1;
    const xcb_query_pointer_cookie_t pointerCookie = read.pointer;
    const ImageRequest imageRequest = read.image;
    // For the paths that do not copy the guessed image. The one that throws needs it too, before
    // PointerUnanswered leaves the method.
    const auto dropGuess = [&] {
        if (guessed)
            DropImage(imageRequest);
    };

    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(connection_, pointerCookie, nullptr));
    if (!reply) {
        dropGuess();
        PointerUnanswered();
    }
    Replied(pointerCookie.sequence);
    const ScreenPoint p { reply->root_x, reply->root_y };
    motionSeen_ = DrainEvents(false) || motionSeen_;
    const std::int32_t knownWidth = rootWidth_;
    const std::int32_t knownHeight = rootHeight_;
    if (p.x >= rootWidth_ || p.y >= rootHeight_)
        RefreshRootSize();

    // the block wanted, clipped to the root as it was when the guess was clipped
    const std::int32_t left = p.x + dx;
    const std::int32_t top = p.y + dy;
    const ScreenRect in
        = ScreenRect { left, top, width, height }.Intersected({ 0, 0, knownWidth, knownHeight });
    // A changed root size means that the guess was clipped to an outdated edge, so the block is
    // read again.
    const bool sameRoot = knownWidth == rootWidth_ && knownHeight == rootHeight_;
    // The wanted block must lie wholly in the guessed one. With a guess covering 472 to 529, a
    // pointer at 505 wants 485 to 526 and is served; one at 509 wants 489 to 530 and is not.
    if (guessed && sameRoot && !in.Empty() && in.x >= gx0 && in.y >= gy0 && in.x + in.width <= gx1
        && in.y + in.height <= gy1) {
        std::fill(out, out + static_cast<std::size_t>(width) * height, kOffScreenColor);
        // The image starts at gx0, gy0, so the copy starts that much further in. If it fails, its
        // reply is already used up, and control goes on to ReadBlock without a drop.
        if (CopyImage(imageRequest, gx1 - gx0, gy1 - gy0, in.x - gx0, in.y - gy0, in.width, in.height,
                in.x - left, in.y - top, width, out))
            return p;
    } else {
        dropGuess();
    }
    ReadBlock(left, top, width, height, out);
    return p;
}

int XcbScreen::MotionFd() const
{
    // The connection's own socket, so it becomes readable for other traffic too; TakeMotion tells
    // whether there was motion. -1 means that motion cannot be watched.
    return inputOpcode_ ? xcb_get_file_descriptor(connection_) : -1;
}

void XcbScreen::WatchMotion(bool on)
{
    if (!inputOpcode_)
        return;
    // The request reads the mask words directly behind the header, so the two are laid out
    // together; the 1 counts those words. A mask of 0 ends the watching.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection { { XCB_INPUT_DEVICE_ALL_MASTER, 1 },
        on ? static_cast<std::uint32_t>(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u };
    xcb_input_xi_select_events(connection_, root_, 1, &selection.head);
    xcb_flush(connection_);
}

bool XcbScreen::TakeMotion()
{
    // Reads the socket, unlike the drains after a reply, and adds the motion that those have put
    // aside.
    const bool motion = DrainEvents(true) || motionSeen_;
    if (xcb_connection_has_error(connection_))
        throw EScreenLost("The connection to the X display is lost"); // its socket reads as ready for ever
    motionSeen_ = false;
    return motion;
}

// Takes the pending events off the queue, frees them and answers whether there was raw motion.
// With readSocket false it looks only at events xcb has already read. Drawing in the watched area
// is noted in changeSeen_ instead of being answered.
bool XcbScreen::DrainEvents(bool readSocket)
{
    bool motion = false;
    while (xcb_generic_event_t* event
        = readSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_)) {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_GE_GENERIC) {
            // Events of newer extensions share one type, so the extension's opcode and its own
            // event number tell them apart.
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            motion = motion
                || (generic->extension == inputOpcode_ && generic->event_type == XCB_INPUT_RAW_MOTION);
        } else if (damageEvent_ != 0 && type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            // a report of a watch that has ended, or of drawing elsewhere, changes nothing here
            const auto* report = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            const xcb_rectangle_t& a = report->area;
            // Rectangles that merely touch do not count: with a watched area from 100 to 200,
            // drawing that starts at 200 is passed over.
            changeSeen_ = changeSeen_
                || (report->damage == damage_ && a.x < watched_.x + watched_.width
                    && watched_.x < a.x + a.width && a.y < watched_.y + watched_.height
                    && watched_.y < a.y + a.height);
        }
        std::free(event);
    }
    return motion;
}

// Looks for the damage and fixes extensions once. Each early return leaves damageEvent_ at 0,
// which later calls read as a no.
bool XcbScreen::PrepareDamage()
{
    if (damageLooked_)
        return damageEvent_ != 0;
    damageLooked_ = true;
    if (PlainRead())
        return false;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (!damage || !damage->present || !fixes || !fixes->present)
        return false;
    // each extension is used only after its version is agreed on this connection
    const auto fixesCookie = xcb_xfixes_query_version(connection_, 2, 0);
    const auto damageCookie = xcb_damage_query_version(connection_, 1, 1);
    Reply<xcb_xfixes_query_version_reply_t> fixesVersion(
        xcb_xfixes_query_version_reply(connection_, fixesCookie, nullptr));
    Reply<xcb_damage_query_version_reply_t> damageVersion(
        xcb_damage_query_version_reply(connection_, damageCookie, nullptr));
    if (!fixesVersion || fixesVersion->major_version < 2 || !damageVersion
        || damageVersion->major_version < 1)
        return false;
    // One region serves every repair; RepairWatched sets it anew each time.
    repair_ = xcb_generate_id(connection_);
    xcb_xfixes_create_region(connection_, repair_, 0, nullptr);
    damageEvent_ = damage->first_event;
    return true;
}

// Starts, moves or, with an empty area, ends the watch. False means that changes cannot be
// reported. The requests go out with the next flush.
bool XcbScreen::WatchChanges(const ScreenRect& area)
{
    if (!PrepareDamage())
        return false;
    changeSeen_ = false;
    if (area.width <= 0 || area.height <= 0) {
        // no damage is kept while nothing is watched: drawing costs the server nothing for us
        if (damage_ != 0)
            xcb_damage_destroy(connection_, damage_);
        damage_ = 0;
        watched_ = {};
        return true;
    }
    // Has to be worked out before watched_ takes the new area.
    const bool moved = !(area == watched_);
    watched_ = area;
    if (damage_ == 0) {
        damage_ = xcb_generate_id(connection_);
        xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
    } else if (moved) {
        // The server reports drawing only where the damage grows. What was already damaged in the
        // new area would stay silent, so it is cleared there.
        RepairWatched();
    }
    return true;
}

void XcbScreen::RepairWatched()
{
    const xcb_rectangle_t r { static_cast<std::int16_t>(watched_.x), static_cast<std::int16_t>(watched_.y),
        static_cast<std::uint16_t>(watched_.width), static_cast<std::uint16_t>(watched_.height) };
    xcb_xfixes_set_region(connection_, repair_, 1, &r);
    // Takes the watched area out of the damage; with no region named for the removed parts, the
    // server keeps no copy of them.
    xcb_damage_subtract(connection_, damage_, repair_, XCB_NONE);
}

bool XcbScreen::TakeChanged()
{
    // Looks only at events already read from the socket, so it depends on the replies and reads of
    // other calls to bring them in.
    motionSeen_ = DrainEvents(false) || motionSeen_;
    if (!changeSeen_ || damage_ == 0)
        return false;
    changeSeen_ = false;
    // Without this, further drawing in the same place would not grow the damage and so would not
    // be reported.
    RepairWatched();
    xcb_flush(connection_); // what is drawn there from now on reports again
    return true;
}

std::uint32_t XcbScreen::Decode(std::uint32_t pixel) const
{
    // Masks a channel out, moves it down to bit 0 and scales it; red then goes in the low byte and
    // blue in the third.
    const auto channel = [pixel](const Channel& c) { return scaleTo8((pixel & c.mask) >> c.shift, c.bits); };
    return channel(red_) | (channel(green_) << 8) | (channel(blue_) << 16);
}

void XcbScreen::Replied(unsigned int sequence)
{
    lastReplied_ = sequence;
}

void XcbScreen::Flush()
{
    // The wait must come after the drawing queued for this refresh, as it holds up whatever
    // follows it on the connection.
    if (ahead_.waiting)
        SendReadAhead();
    xcb_flush(connection_);
}
