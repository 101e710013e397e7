// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbscreen.h"

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/sync.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <sys/ipc.h>
#include <sys/shm.h>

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

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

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
    for (; mask != 0; mask &= mask - 1)
        ++n;
    return n;
}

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
        xcb_disconnect(connection_);
        throw std::runtime_error("Cannot connect to the X display");
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && it.rem > 1; ++i)
        xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    root_ = screen->root;
    rootWidth_ = screen->width_in_pixels;
    rootHeight_ = screen->height_in_pixels;
    msbFirst_ = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;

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
    plainBgrx_ = bitsPerPixel_ == 32 && !msbFirst_ && red_.mask == 0xFF0000u && green_.mask == 0xFF00u
        && blue_.mask == 0xFFu;

    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection_, &xcb_input_id);
    if (input && input->present) {
        Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr));
        if (version && version->major_version >= 2)
            inputOpcode_ = input->major_opcode;
    }
}

XcbScreen::~XcbScreen()
{
    if (windowPicture_ != 0)
        xcb_render_free_picture(connection_, windowPicture_);
    if (blockPixmap_ != 0) {
        xcb_render_free_picture(connection_, blockPicture_);
        xcb_free_pixmap(connection_, blockPixmap_);
    }
    Detach(shown_);
    Detach(read_);
    if (gc_ != 0)
        xcb_free_gc(connection_, gc_);
    xcb_disconnect(connection_);
}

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
        throw EPointerError("The pointer position cannot be read");
    Replied(cookie.sequence);
    const ScreenPoint p { reply->root_x, reply->root_y };
    motionSeen_ = DrainEvents(false) || motionSeen_;
    if (p.x >= rootWidth_ || p.y >= rootHeight_)
        RefreshRootSize(); // the screen has grown since we last looked
    return p;
}

void XcbScreen::SetPointerPos(ScreenPoint p)
{
    const std::int32_t x = std::clamp(p.x, 0, std::max(rootWidth_ - 1, 0));
    const std::int32_t y = std::clamp(p.y, 0, std::max(rootHeight_ - 1, 0));
    xcb_warp_pointer(
        connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    xcb_flush(connection_);
}

void XcbScreen::ReadBlock(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::uint32_t* out)
{
    DropReadAhead(); // its answer would land in the same segment, before this one's
    if (width <= 0 || height <= 0)
        return;
    std::fill(out, out + static_cast<std::size_t>(width) * height, kOffScreenColor);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::int32_t x0 = std::max(left, 0);
        const std::int32_t y0 = std::max(top, 0);
        const std::int32_t x1 = std::min(left + width, rootWidth_);
        const std::int32_t y1 = std::min(top + height, rootHeight_);
        if (x0 >= x1 || y0 >= y1)
            return;
        if (ReadInside(x0, y0, x1 - x0, y1 - y0, x0 - left, y0 - top, width, out))
            return;
        RefreshRootSize(); // the root may have shrunk under us; clip again and retry once
    }
}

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
    if (bitsPerPixel_ <= 32 && read_.size < bytes && !shmRefused_)
        Attach(read_, std::max<std::size_t>(bytes, 1u << 20), true);
    return bytes;
}

XcbScreen::ImageRequest XcbScreen::RequestImage(
    std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    ImageRequest request;
    const std::size_t bytes = PrepareReadSegment(width, height);
    if (read_.name != 0 && bytes <= read_.size) {
        request.shared = true;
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
    xcb_discard_reply(connection_, request.sequence);
}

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
            length = std::min<std::size_t>(shared->size, read_.size);
        }
    } else {
        plain.reset(xcb_get_image_reply(connection_, xcb_get_image_cookie_t { request.sequence }, &error));
        if (plain) {
            data = xcb_get_image_data(plain.get());
            length = static_cast<std::size_t>(xcb_get_image_data_length(plain.get()));
        }
    }
    std::free(error);
    Replied(request.sequence);
    if (!data)
        return false;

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
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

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

XcbScreen::GuessedRead XcbScreen::GuessBlock(const ReadArguments& a) const
{
    GuessedRead read;
    read.x0 = std::max(a.guess.x + a.dx - a.margin, 0);
    read.y0 = std::max(a.guess.y + a.dy - a.margin, 0);
    read.x1 = std::min(a.guess.x + a.dx + a.width + a.margin, rootWidth_);
    read.y1 = std::min(a.guess.y + a.dy + a.height + a.margin, rootHeight_);
    read.guessed = a.width > 0 && a.height > 0 && read.x0 < read.x1 && read.y0 < read.y1;
    return read;
}

void XcbScreen::RequestGuessed(GuessedRead& read)
{
    read.pointer = xcb_query_pointer(connection_, root_);
    if (read.guessed)
        read.image = RequestImage(read.x0, read.y0, read.x1 - read.x0, read.y1 - read.y0);
}

void XcbScreen::ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
    std::int32_t width, std::int32_t height, std::int32_t delayMs)
{
    DropReadAhead();
    if (!syncLooked_) {
        syncLooked_ = true;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_sync_id);
        if (extension && extension->present) {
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
    ahead_.read = GuessBlock(ahead_.arguments);
    // nothing that waits for a reply may come after the wait: the segment is made first
    if (ahead_.read.guessed)
        PrepareReadSegment(ahead_.read.x1 - ahead_.read.x0, ahead_.read.y1 - ahead_.read.y0);
    xcb_sync_waitcondition_t wait {};
    wait.trigger.counter = serverTime_;
    wait.trigger.wait_type = XCB_SYNC_VALUETYPE_RELATIVE;
    wait.trigger.wait_value = { 0, static_cast<std::uint32_t>(ahead_.delayMs) };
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
    const auto dropGuess = [&] {
        if (guessed)
            DropImage(imageRequest);
    };

    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(connection_, pointerCookie, nullptr));
    if (!reply) {
        dropGuess();
        throw EPointerError("The pointer position cannot be read");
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
    const std::int32_t x0 = std::max(left, 0);
    const std::int32_t y0 = std::max(top, 0);
    const std::int32_t x1 = std::min(left + width, knownWidth);
    const std::int32_t y1 = std::min(top + height, knownHeight);
    const bool sameRoot = knownWidth == rootWidth_ && knownHeight == rootHeight_;
    if (guessed && sameRoot && x0 < x1 && y0 < y1 && x0 >= gx0 && y0 >= gy0 && x1 <= gx1 && y1 <= gy1) {
        std::fill(out, out + static_cast<std::size_t>(width) * height, kOffScreenColor);
        if (CopyImage(imageRequest, gx1 - gx0, gy1 - gy0, x0 - gx0, y0 - gy0, x1 - x0, y1 - y0, x0 - left,
                y0 - top, width, out))
            return p;
    } else {
        dropGuess();
    }
    ReadBlock(left, top, width, height, out);
    return p;
}

int XcbScreen::MotionFd() const
{
    return inputOpcode_ ? xcb_get_file_descriptor(connection_) : -1;
}

void XcbScreen::WatchMotion(bool on)
{
    if (!inputOpcode_)
        return;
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
    const bool motion = DrainEvents(true) || motionSeen_;
    motionSeen_ = false;
    return motion;
}

bool XcbScreen::DrainEvents(bool readSocket)
{
    bool motion = false;
    while (xcb_generic_event_t* event
        = readSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_)) {
        if ((event->response_type & 0x7F) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            motion = motion
                || (generic->extension == inputOpcode_ && generic->event_type == XCB_INPUT_RAW_MOTION);
        }
        std::free(event);
    }
    return motion;
}

std::uint32_t XcbScreen::Decode(std::uint32_t pixel) const
{
    const auto channel = [pixel](const Channel& c) { return scaleTo8((pixel & c.mask) >> c.shift, c.bits); };
    return channel(red_) | (channel(green_) << 8) | (channel(blue_) << 16);
}

void XcbScreen::PrepareToPresent(std::uint32_t window)
{
    presentTo_ = window;
    presentable_ = false;
    if (windowPicture_ != 0) {
        xcb_render_free_picture(connection_, windowPicture_); // an error if the window has gone: ignored
        windowPicture_ = 0;
    }
    windowFormat_ = 0;
    windowClip_.clear();
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection_, window);
    const xcb_get_window_attributes_cookie_t attributesCookie
        = xcb_get_window_attributes(connection_, window);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
    if (!geometry || !attributes || msbFirst_)
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    bool pixels32 = false;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == geometry->depth)
            pixels32 = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    bool plainVisual = false;
    for (xcb_screen_iterator_t sc = xcb_setup_roots_iterator(setup); sc.rem; xcb_screen_next(&sc))
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(sc.data); d.rem; xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
                 xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual)
                    plainVisual = v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u
                        && v.data->blue_mask == 0xFFu
                        && (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR
                            || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR);
    if (!pixels32 || !plainVisual)
        return;
    if (gc_ != 0 && presentDepth_ != geometry->depth) {
        xcb_free_gc(connection_, gc_);
        gc_ = 0;
        if (blockPixmap_ != 0) {
            xcb_render_free_picture(connection_, blockPicture_);
            xcb_free_pixmap(connection_, blockPixmap_);
            blockPixmap_ = blockPicture_ = 0;
            blockWidth_ = blockHeight_ = transformShrink_ = 0;
        }
    }
    if (gc_ == 0) {
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    presentDepth_ = geometry->depth;
    // in bytes, less the request's own header
    maxRequestBytes_ = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4
        - sizeof(xcb_put_image_request_t);
    presentable_ = true;
}

bool XcbScreen::CanPresent(std::uint32_t window)
{
    if (window == 0)
        return false;
    if (window != presentTo_)
        PrepareToPresent(window); // round trips once for each window
    return presentable_;
}

bool XcbScreen::PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (!CanPresent(window))
        return false;
    PutPixels(window, x, y, width, height, pixels, stride);
    return true;
}

void XcbScreen::PutPixels(std::uint32_t drawable, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    if (segmentUsed_ == 0 && bytes > shown_.size && !shmRefused_)
        Attach(shown_, std::max<std::size_t>(bytes * 2, 1u << 20), false);
    if (shown_.name != 0 && segmentUsed_ + bytes <= shown_.size) {
        std::uint8_t* const to = shown_.base + segmentUsed_;
        if (stride == rowBytes) {
            std::memcpy(to, pixels, bytes);
        } else {
            for (std::int32_t r = 0; r < height; ++r)
                std::memcpy(to + rowBytes * static_cast<std::size_t>(r),
                    pixels + stride * static_cast<std::size_t>(r), rowBytes);
        }
        const auto w = static_cast<std::uint16_t>(width);
        const auto h = static_cast<std::uint16_t>(height);
        lastShmPut_ = xcb_shm_put_image(connection_, drawable, gc_, w, h, 0, 0, w, h,
            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), presentDepth_,
            XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shown_.name, static_cast<std::uint32_t>(segmentUsed_))
                          .sequence;
        segmentUsed_ += bytes;
        return;
    }
    const std::int32_t bandRows
        = static_cast<std::int32_t>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
    for (std::int32_t top = 0; top < height; top += bandRows) {
        const std::int32_t rows = std::min(bandRows, height - top);
        band_.resize(rowBytes * static_cast<std::size_t>(rows));
        for (std::int32_t r = 0; r < rows; ++r)
            std::memcpy(band_.data() + rowBytes * static_cast<std::size_t>(r),
                pixels + stride * static_cast<std::size_t>(top + r), rowBytes);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
            static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(x),
            static_cast<std::int16_t>(y + top), 0, presentDepth_, static_cast<std::uint32_t>(band_.size()),
            band_.data());
    }
}

// The server samples destination pixel d of a run that starts at b at the 16.16 position
// round(shrink * (b + 1/2)) + (d - b) * shrink, less its smallest step so that a half rounds down,
// and takes the source pixel that position falls in.
std::int32_t XcbScreen::ExactShrink(std::int32_t scale, std::int32_t length)
{
    if (length > 4096)
        return 0; // the check would take too long for a view nobody makes
    const auto exact = [scale, length](std::int64_t shrink) {
        for (std::int64_t b = 0; b < length; ++b) {
            std::int64_t at = shrink * b + ((shrink * 0x8000 + 0x8000) >> 16) - 1;
            for (std::int64_t d = b; d < length; ++d, at += shrink)
                if ((at >> 16) != d / scale)
                    return false;
        }
        return true;
    };
    const std::int64_t low = 65536 / scale;
    for (const std::int64_t shrink : { low, low + 1 })
        if (shrink > 0 && exact(shrink))
            return static_cast<std::int32_t>(shrink);
    return 0;
}

bool XcbScreen::PrepareWindowPicture()
{
    if (!renderLooked_) {
        renderLooked_ = true;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_render_id);
        if (extension && extension->present) {
            Reply<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(
                connection_, xcb_render_query_version(connection_, 0, 11), nullptr));
            // transforms and filters came with 0.6
            renderable_ = version && (version->major_version > 0 || version->minor_version >= 6);
        }
    }
    if (!renderable_)
        return false;
    if (windowFormat_ == 0) {
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, presentTo_), nullptr));
        Reply<xcb_render_query_pict_formats_reply_t> formats(xcb_render_query_pict_formats_reply(
            connection_, xcb_render_query_pict_formats(connection_), nullptr));
        if (!attributes || !formats)
            return false;
        for (auto sc = xcb_render_query_pict_formats_screens_iterator(formats.get()); sc.rem;
             xcb_render_pictscreen_next(&sc))
            for (auto d = xcb_render_pictscreen_depths_iterator(sc.data); d.rem;
                 xcb_render_pictdepth_next(&d))
                for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                     xcb_render_pictvisual_next(&v))
                    if (v.data->visual == attributes->visual)
                        windowFormat_ = v.data->format;
        if (windowFormat_ == 0)
            return false;
        windowPicture_ = xcb_generate_id(connection_);
        xcb_render_create_picture(connection_, windowPicture_, presentTo_, windowFormat_, 0, nullptr);
    }
    return true;
}

bool XcbScreen::PrepareToEnlarge(std::int32_t columns, std::int32_t rows)
{
    if (!PrepareWindowPicture())
        return false;
    if (columns > blockWidth_ || rows > blockHeight_) {
        if (blockPixmap_ != 0) {
            xcb_render_free_picture(connection_, blockPicture_);
            xcb_free_pixmap(connection_, blockPixmap_);
        }
        blockWidth_ = std::max(columns, blockWidth_);
        blockHeight_ = std::max(rows, blockHeight_);
        blockPixmap_ = xcb_generate_id(connection_);
        xcb_create_pixmap(connection_, presentDepth_, blockPixmap_, presentTo_,
            static_cast<std::uint16_t>(blockWidth_), static_cast<std::uint16_t>(blockHeight_));
        blockPicture_ = xcb_generate_id(connection_);
        xcb_render_create_picture(connection_, blockPicture_, blockPixmap_, windowFormat_, 0, nullptr);
        static const char nearest[] = "nearest";
        xcb_render_set_picture_filter(connection_, blockPicture_, sizeof nearest - 1, nearest, 0, nullptr);
        transformShrink_ = 0;
    }
    return true;
}

namespace
{

xcb_rectangle_t xcbRect(const ScreenRect& r)
{
    return { static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
        static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height) };
}

} // namespace

void XcbScreen::ClipWindowPicture(const std::vector<ScreenRect>& clip)
{
    if (clip == windowClip_)
        return;
    windowClip_ = clip;
    rects_.clear();
    for (const ScreenRect& r : clip)
        rects_.push_back(xcbRect(r));
    xcb_render_set_picture_clip_rectangles(
        connection_, windowPicture_, 0, 0, static_cast<std::uint32_t>(rects_.size()), rects_.data());
}

// The fills of one colour in a row go in one request, as many as a request can carry.
void XcbScreen::SendFills(const std::vector<ScreenFill>& fills)
{
    const std::size_t requestBytes = maxRequestBytes_ + sizeof(xcb_put_image_request_t);
    const std::size_t perRequest = std::max<std::size_t>(
        1, (requestBytes - sizeof(xcb_render_fill_rectangles_request_t)) / sizeof(xcb_rectangle_t));
    for (std::size_t first = 0; first < fills.size();) {
        const std::uint32_t rgb = fills[first].rgb;
        std::size_t end = first;
        rects_.clear();
        for (; end < fills.size() && fills[end].rgb == rgb && end - first < perRequest; ++end)
            rects_.push_back(xcbRect(fills[end].rect));
        const auto channel
            = [rgb](int shift) { return static_cast<std::uint16_t>(((rgb >> shift) & 0xFFu) * 0x101u); };
        const xcb_render_color_t color { channel(16), channel(8), channel(0), 0xFFFF };
        xcb_render_fill_rectangles(connection_, XCB_RENDER_PICT_OP_SRC, windowPicture_, color,
            static_cast<std::uint32_t>(rects_.size()), rects_.data());
        first = end;
    }
}

bool XcbScreen::PresentFills(
    std::uint32_t window, const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills)
{
    if (!CanPresent(window) || !PrepareWindowPicture())
        return false;
    ClipWindowPicture(clip);
    SendFills(fills);
    return true;
}

bool XcbScreen::PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
    const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows, const std::vector<ScreenRect>& clip,
    const std::vector<ScreenFill>& fills)
{
    if (scale < 1 || columns <= 0 || rows <= 0 || !CanPresent(window))
        return false;
    const std::int32_t width = columns * scale;
    const std::int32_t height = rows * scale;
    if (width > 0x7FFF || height > 0x7FFF)
        return false;
    if (scale != checkedScale_ || width != checkedWidth_ || height != checkedHeight_) {
        checkedScale_ = scale;
        checkedWidth_ = width;
        checkedHeight_ = height;
        blockShrink_ = ExactShrink(scale, std::max(width, height));
    }
    if (blockShrink_ == 0 || !PrepareToEnlarge(columns, rows))
        return false;
    if (blockShrink_ != transformShrink_) {
        const xcb_render_transform_t transform { blockShrink_, 0, 0, 0, blockShrink_, 0, 0, 0, 65536 };
        xcb_render_set_picture_transform(connection_, blockPicture_, transform);
        transformShrink_ = blockShrink_;
    }
    ClipWindowPicture(clip);
    PutPixels(blockPixmap_, 0, 0, columns, rows, reinterpret_cast<const std::uint8_t*>(pixels),
        static_cast<std::size_t>(columns) * 4);
    xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, blockPicture_, XCB_RENDER_PICTURE_NONE,
        windowPicture_, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
        static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    SendFills(fills);
    return true;
}

void XcbScreen::Replied(unsigned int sequence)
{
    // sequence numbers wrap: compare by difference
    if (segmentUsed_ != 0 && static_cast<int>(sequence - lastShmPut_) > 0)
        segmentUsed_ = 0;
}

// A private segment (this user only), attached by the server (read-only when it only reads it)
// and marked for removal at once, so that nothing is left behind when the program ends in any way.
bool XcbScreen::Attach(Segment& segment, std::size_t bytes, bool serverWrites)
{
    Detach(segment);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (!extension || !extension->present) {
        shmRefused_ = true;
        return false;
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        shmRefused_ = true;
        return false;
    }
    void* const base = shmat(id, nullptr, 0);
    if (base == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        shmRefused_ = true;
        return false;
    }
    const std::uint32_t name = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(connection_,
        xcb_shm_attach_checked(connection_, name, static_cast<std::uint32_t>(id), serverWrites ? 0 : 1));
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // a server on another machine, or one that may not see our memory
        std::free(error);
        shmdt(base);
        shmRefused_ = true;
        return false;
    }
    segment.name = name;
    segment.base = static_cast<std::uint8_t*>(base);
    segment.size = bytes;
    return true;
}

void XcbScreen::Detach(Segment& segment)
{
    if (segment.name == 0)
        return;
    xcb_shm_detach(connection_, segment.name);
    xcb_flush(connection_);
    shmdt(segment.base);
    segment = Segment {};
}

void XcbScreen::Flush()
{
    if (ahead_.waiting)
        SendReadAhead();
    xcb_flush(connection_);
}
