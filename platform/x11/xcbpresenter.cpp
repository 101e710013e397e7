// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbpresenter.h"

#include <xcb/render.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// Draws images, enlarged blocks of pixels and colour fills on X windows over the connection that
// XcbScreen owns. Each kind of drawing first goes through CanPresent, which examines a window once
// and keeps the answer until another window comes. Pixels then pass through PutPixels, either
// straight to the window or into a pixmap that the render extension scales up, while fills go to a
// picture on the window. Requests are carried out in the order they are made, so a block must be
// put before it is composited, and fills come after it to lie on top. The graphics context, depth
// and request limit that the drawing steps share are set by PrepareToPresent. The screen must
// outlive the presenter.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

XcbPresenter::XcbPresenter(XcbScreen& screen)
    : screen_(screen)
    , connection_(screen.Connection())
{
    msbFirst_ = xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
}

// The pictures go before the pixmap, and the whole cleanup runs on the screen's connection, which
// must still be open.
XcbPresenter::~XcbPresenter()
{
    FreeWindowPictures();
    if (blockPixmap_ != 0) {
        xcb_render_free_picture(connection_, blockPicture_);
        xcb_free_pixmap(connection_, blockPixmap_);
    }
    DetachSegment(connection_, shown_);
    if (gc_ != 0)
        xcb_free_gc(connection_, gc_);
    // The connection lives on with the screen, so the frees are sent now instead of waiting for
    // its next flush.
    xcb_flush(connection_);
}

// Both pictures on the window go together; an error if the window has gone is ignored.
void XcbPresenter::FreeWindowPictures()
{
    // One id stands for both, as PrepareWindowPicture creates the two together.
    if (windowPicture_ == 0)
        return;
    xcb_render_free_picture(connection_, windowPicture_);
    xcb_render_free_picture(connection_, wholePicture_);
    windowPicture_ = wholePicture_ = 0;
}

// Finds out whether a window can take our pixels as they are, and sets up what drawing on it
// needs. A refusal is remembered too: presentable_ stays false until CanPresent is asked about a
// different window.
void XcbPresenter::PrepareToPresent(std::uint32_t window)
{
    presentTo_ = window;
    presentable_ = false;
    FreeWindowPictures();
    // A format of 0 makes PrepareWindowPicture build new pictures for this window. Those start
    // without a clip, so the remembered clip has to go as well, or ClipWindowPicture could take it
    // for already set.
    windowFormat_ = 0;
    windowClip_.clear();
    // Both requests are sent before either reply is awaited, which makes one round trip of two.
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
    // With 32-bit pixels padded to 32 bits a row has no filler at its end, so PutPixels may count
    // on exactly width * 4 bytes.
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == geometry->depth)
            pixels32 = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    bool plainVisual = false;
    // The window may use a visual other than the root's, so its own is looked up among those of
    // every screen.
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
    // A graphics context and a pixmap serve one depth only. This must come before presentDepth_
    // takes the new value, as the old one is what they were made for. At an equal depth both are
    // kept for the new window.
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

bool XcbPresenter::CanPresent(std::uint32_t window)
{
    // 0 is also what presentTo_ holds before the first window, so it has to be refused before the
    // comparison.
    if (window == 0)
        return false;
    if (window != presentTo_)
        PrepareToPresent(window); // round trips once for each window
    return presentable_;
}

// False means that nothing was drawn. The stride is in bytes and may be more than width * 4.
bool XcbPresenter::PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (!CanPresent(window))
        return false;
    PutPixels(window, x, y, width, height, pixels, stride);
    return true;
}

// Copies the pixels behind earlier puts in the shared segment if they fit there, else sends them
// inside requests, band by band. CanPresent must have accepted a window first, since gc_,
// presentDepth_ and maxRequestBytes_ come from there.
void XcbPresenter::PutPixels(std::uint32_t drawable, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (width <= 0 || height <= 0)
        return;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
    // any reply the screen took after the last put means the server has read the segment
    if (segmentUsed_ != 0 && static_cast<int>(screen_.LastReplied() - lastShmPut_) > 0)
        segmentUsed_ = 0;
    // The segment is replaced only while no put may still be read from it. Twice the size leaves
    // room for a second put of the same kind: 800 x 600 pixels are 1920000 bytes, so 3840000 are
    // asked for. One refusal ends the attempts for good.
    if (segmentUsed_ == 0 && bytes > shown_.size && !shmRefused_)
        shmRefused_ = !AttachSegment(connection_, shown_, std::max<std::size_t>(bytes * 2, 1u << 20), false);
    // Puts lie one after another. In a segment of 3840000 bytes two puts of 1920000 fit, and a
    // third goes in bands unless the server has read the others by then.
    if (shown_.name != 0 && segmentUsed_ + bytes <= shown_.size) {
        std::uint8_t* const to = shown_.base + segmentUsed_;
        // Rows are packed without gaps, as the put below names w as the full width of the image in
        // the segment.
        if (stride == rowBytes) {
            std::memcpy(to, pixels, bytes);
        } else {
            for (std::int32_t r = 0; r < height; ++r)
                std::memcpy(to + rowBytes * static_cast<std::size_t>(r),
                    pixels + stride * static_cast<std::size_t>(r), rowBytes);
        }
        const auto w = static_cast<std::uint16_t>(width);
        const auto h = static_cast<std::uint16_t>(height);
        // The 0 before the segment's name asks for no completion event; the sequence number kept
        // here is compared with later replies instead.
        lastShmPut_ = xcb_shm_put_image(connection_, drawable, gc_, w, h, 0, 0, w, h,
            static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), presentDepth_,
            XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shown_.name, static_cast<std::uint32_t>(segmentUsed_))
                          .sequence;
        segmentUsed_ += bytes;
        return;
    }
    // Rows of 800 pixels take 3200 bytes, so 262116 bytes carry 81 of them and an image of 600
    // rows goes in 8 bands, the last with 33. At least one row is taken, or the loop would not
    // advance.
    const std::int32_t bandRows
        = static_cast<std::int32_t>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
    for (std::int32_t top = 0; top < height; top += bandRows) {
        const std::int32_t rows = std::min(bandRows, height - top);
        // The buffer can be filled again for the next band, because xcb has written or copied the
        // data when the put returns.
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
std::int32_t XcbPresenter::ExactShrink(std::int32_t scale, std::int32_t length)
{
    // The check takes about length * length / 2 steps for a candidate, some 8.4 million at 4096.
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
    // 65536 / scale is rarely whole, so the values on both sides of it are tried. At scale 100,
    // 655 holds for 1000 pixels; at 1100, pixel 1000 is sampled at 655327, just short of the
    // 655360 where its square starts, and 656 fails earlier, at pixel 599, so the answer is 0.
    const std::int64_t low = 65536 / scale;
    for (const std::int64_t shrink : { low, low + 1 })
        if (shrink > 0 && exact(shrink))
            return static_cast<std::int32_t>(shrink);
    return 0;
}

// Makes the two pictures on presentTo_, so CanPresent has to come first. Whether the extension is
// there is asked once; a missing reply about the formats leaves windowFormat_ at 0, and the next
// call tries again.
bool XcbPresenter::PrepareWindowPicture()
{
    if (!renderLooked_) {
        renderLooked_ = true;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_render_id);
        if (extension && extension->present) {
            // The extension expects the client to state its version before other requests.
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
        // No attributes are given, so both pictures start unclipped, in step with the emptied
        // windowClip_.
        xcb_render_create_picture(connection_, windowPicture_, presentTo_, windowFormat_, 0, nullptr);
        wholePicture_ = xcb_generate_id(connection_);
        xcb_render_create_picture(connection_, wholePicture_, presentTo_, windowFormat_, 0, nullptr);
    }
    return true;
}

bool XcbPresenter::PrepareToEnlarge(std::int32_t columns, std::int32_t rows)
{
    if (!PrepareWindowPicture())
        return false;
    // The pixmap only grows, by the larger of each side: a block of 40 x 30 followed by one of 30
    // x 50 leaves it at 40 x 50. Smaller blocks use its top left corner.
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
        // The length leaves out the closing zero. The filter belongs to the picture, so it is set
        // again whenever the pixmap is replaced.
        xcb_render_set_picture_filter(connection_, blockPicture_, sizeof nearest - 1, nearest, 0, nullptr);
        // A new picture has no scaling yet; 0 makes PresentEnlarged send the transform.
        transformShrink_ = 0;
    }
    return true;
}

namespace
{

xcb_rectangle_t xcbRect(const ScreenRect& r)
{
    // X rectangles are 16-bit and the casts do not clamp, so positions must lie in -32768..32767
    // and sizes in 0..65535.
    return { static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
        static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height) };
}

} // namespace

namespace
{

bool inside(const ScreenRect& r, const ScreenRect& in)
{
    return r.x >= in.x && r.y >= in.y && r.x + r.width <= in.x + in.width
        && r.y + r.height <= in.y + in.height;
}

} // namespace

// A widget that shows whole is drawn through a picture without a clip (its fills lie inside it,
// and a composite is cut to it), so that no clip goes to the server for each; a partly covered
// one through the picture clipped to what of it shows.
std::uint32_t XcbPresenter::PictureFor(
    const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills)
{
    // With no fills the test holds for any single clip rectangle. PresentEnlarged relies on this
    // answer meaning that clip[0] exists.
    if (clip.size() == 1 && std::all_of(fills.begin(), fills.end(), [&](const ScreenFill& f) {
            return inside(f.rect, clip[0]);
        }))
        return wholePicture_;
    ClipWindowPicture(clip);
    return windowPicture_;
}

void XcbPresenter::ClipWindowPicture(const std::vector<ScreenRect>& clip)
{
    // The server still has this clip from the last time, so nothing is sent.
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
void XcbPresenter::SendFills(std::uint32_t picture, const std::vector<ScreenFill>& fills)
{
    // maxRequestBytes_ has a put's header taken off; it is added back to subtract the fill's own.
    // Of 262140 bytes, 20 are header and the rest holds 32765 rectangles of 8.
    const std::size_t requestBytes = maxRequestBytes_ + sizeof(xcb_put_image_request_t);
    const std::size_t perRequest = std::max<std::size_t>(
        1, (requestBytes - sizeof(xcb_render_fill_rectangles_request_t)) / sizeof(xcb_rectangle_t));
    for (std::size_t first = 0; first < fills.size();) {
        const std::uint32_t rgb = fills[first].rgb;
        std::size_t end = first;
        rects_.clear();
        // Only neighbours are joined, since a later fill may cover an earlier one: colours A A B A
        // make three requests. The first fill matches itself, so end moves on each time.
        for (; end < fills.size() && fills[end].rgb == rgb && end - first < perRequest; ++end)
            rects_.push_back(xcbRect(fills[end].rect));
        // Repeats the byte to fill 16 bits: 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
        const auto channel
            = [rgb](int shift) { return static_cast<std::uint16_t>(((rgb >> shift) & 0xFFu) * 0x101u); };
        // Red is taken from bits 16 to 23, the reverse of the colours XcbScreen reads.
        const xcb_render_color_t color { channel(16), channel(8), channel(0), 0xFFFF };
        xcb_render_fill_rectangles(connection_, XCB_RENDER_PICT_OP_SRC, picture, color,
            static_cast<std::uint32_t>(rects_.size()), rects_.data());
        first = end;
    }
}

bool XcbPresenter::PresentFills(
    std::uint32_t window, const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills)
{
    if (!CanPresent(window) || !PrepareWindowPicture())
        return false;
    SendFills(PictureFor(clip, fills), fills);
    return true;
}

bool XcbPresenter::PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
    const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows, const std::vector<ScreenRect>& clip,
    const std::vector<ScreenFill>& fills)
{
    // Refusals come before anything is drawn, so a caller that gets false can draw the view
    // another way.
    if (scale < 1 || columns <= 0 || rows <= 0 || !CanPresent(window))
        return false;
    const std::int32_t width = columns * scale;
    const std::int32_t height = rows * scale;
    if (width > 0x7FFF || height > 0x7FFF)
        return false;
    // ExactShrink is slow, so its answer, 0 included, is kept while scale and size stay the same.
    // The longer side is checked, which covers the shorter one too.
    if (scale != checkedScale_ || width != checkedWidth_ || height != checkedHeight_) {
        checkedScale_ = scale;
        checkedWidth_ = width;
        checkedHeight_ = height;
        blockShrink_ = ExactShrink(scale, std::max(width, height));
    }
    if (blockShrink_ == 0 || !PrepareToEnlarge(columns, rows))
        return false;
    if (blockShrink_ != transformShrink_) {
        // The transform leads from the destination back to the source, so it shrinks: scale 8
        // gives 8192, an eighth of 65536. The last entry is 1.0 in the same fixed point.
        const xcb_render_transform_t transform { blockShrink_, 0, 0, 0, blockShrink_, 0, 0, 0, 65536 };
        xcb_render_set_picture_transform(connection_, blockPicture_, transform);
        transformShrink_ = blockShrink_;
    }
    const std::uint32_t picture = PictureFor(clip, fills);
    PutPixels(blockPixmap_, 0, 0, columns, rows, reinterpret_cast<const std::uint8_t*>(pixels),
        static_cast<std::size_t>(columns) * 4);
    // the block's last column and row reach past the view: a view that shows whole is drawn to
    // its edge only (the scale holds wherever a run of pixels starts)
    ScreenRect to { x, y, width, height };
    if (picture == wholePicture_)
        to = to.Intersected(clip[0]);
    // The source offset moves with the cut edge, so the picture does not shift: with x at 100 and
    // a clip from 110, sampling starts 10 enlarged pixels in.
    xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, blockPicture_, XCB_RENDER_PICTURE_NONE, picture,
        static_cast<std::int16_t>(to.x - x), static_cast<std::int16_t>(to.y - y), 0, 0,
        static_cast<std::int16_t>(to.x), static_cast<std::int16_t>(to.y),
        static_cast<std::uint16_t>(to.width), static_cast<std::uint16_t>(to.height));
    SendFills(picture, fills);
    return true;
}

void XcbPresenter::Flush()
{
    // The screen's Flush also sends a read ahead that is waiting, behind the drawing queued here.
    screen_.Flush();
}
