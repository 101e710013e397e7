// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/pixelpresenter.h"

#include <xcb/xcb.h>

#include <vector>

// Shows pixels of this program's windows with plain put requests on an X connection of its own:
// no reply to wait for, and nothing that wakes the toolkit. The window must be TrueColor with
// 8 bits a channel in 32-bit pixels, as the toolkit's image is.
class XcbPresenter : public PixelPresenter
{
public:
    // Throws std::runtime_error when there is no display to connect to.
    XcbPresenter();
    ~XcbPresenter() override;
    XcbPresenter(const XcbPresenter&) = delete;
    XcbPresenter& operator=(const XcbPresenter&) = delete;

    // One round trip the first time it is asked about a window.
    bool CanPresent(std::uint32_t window) override;
    // Cut into bands when one request would be too long.
    bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride) override;
    void Flush() override;

private:
    void LookAt(std::uint32_t window);

    xcb_connection_t* connection_;
    std::uint32_t window_ = 0; // the window last looked at, and what was found
    bool presentable_ = false;
    std::uint8_t depth_ = 0;
    std::uint32_t gc_ = 0;
    std::size_t maxRequestBytes_ = 0;
    std::vector<std::uint8_t> band_; // the rows of one put, without the image's padding
};
