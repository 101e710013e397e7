// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbpresenter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace
{

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

XcbPresenter::XcbPresenter()
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw std::runtime_error("Cannot connect to the X display");
    }
    // in bytes, less the request's own header
    maxRequestBytes_ = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4
        - sizeof(xcb_put_image_request_t);
}

XcbPresenter::~XcbPresenter()
{
    if (gc_ != 0)
        xcb_free_gc(connection_, gc_);
    xcb_disconnect(connection_);
}

void XcbPresenter::LookAt(std::uint32_t window)
{
    window_ = window;
    presentable_ = false;
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection_, window);
    const xcb_get_window_attributes_cookie_t attributesCookie
        = xcb_get_window_attributes(connection_, window);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (!geometry || !attributes || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return;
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
    if (gc_ != 0 && depth_ != geometry->depth) {
        xcb_free_gc(connection_, gc_);
        gc_ = 0;
    }
    if (gc_ == 0) {
        gc_ = xcb_generate_id(connection_);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    depth_ = geometry->depth;
    presentable_ = true;
}

bool XcbPresenter::CanPresent(std::uint32_t window)
{
    if (window == 0)
        return false;
    if (window != window_)
        LookAt(window);
    return presentable_;
}

bool XcbPresenter::PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t stride)
{
    if (!CanPresent(window))
        return false;
    if (width <= 0 || height <= 0)
        return true;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const std::int32_t bandRows
        = static_cast<std::int32_t>(std::max<std::size_t>(1, maxRequestBytes_ / rowBytes));
    for (std::int32_t top = 0; top < height; top += bandRows) {
        const std::int32_t rows = std::min(bandRows, height - top);
        const std::uint8_t* data = pixels + stride * static_cast<std::size_t>(top);
        if (stride != rowBytes) {
            band_.resize(rowBytes * static_cast<std::size_t>(rows));
            for (std::int32_t r = 0; r < rows; ++r)
                std::memcpy(band_.data() + rowBytes * static_cast<std::size_t>(r),
                    pixels + stride * static_cast<std::size_t>(top + r), rowBytes);
            data = band_.data();
        }
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(x),
            static_cast<std::int16_t>(y + top), 0, depth_,
            static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)), data);
    }
    return true;
}

void XcbPresenter::Flush()
{
    xcb_flush(connection_);
}
