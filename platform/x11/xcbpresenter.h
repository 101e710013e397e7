// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/x11/xcbscreen.h"
#include "platform/x11/xcbshm.h"
#include "present/pixelpresenter.h"

#include <xcb/xcb.h>

#include <vector>

// Shows this program's windows on the X server. It shares the screen's connection: what it
// sends goes out with the screen's Flush at the end of the tick, in one write, and the replies
// the screen waits for on every tick tell when the server has read the shown segment.
//
// The pixels go through a shared memory segment when the server can attach one (the request is
// then a few bytes, whatever the size), else in put requests cut into bands when one would be
// too long. The window must be TrueColor with 8 bits a channel in 32-bit pixels, as the
// toolkit's image is. The server reads the segment while it carries out the request; any reply
// to a later request means it has done so. Every tick starts with a pointer read, so the segment
// is free again by the next refresh without a round trip of its own; when it is not, the pixels
// go in a put request instead.
class XcbPresenter : public PixelPresenter
{
public:
    explicit XcbPresenter(XcbScreen& screen);
    ~XcbPresenter() override;
    XcbPresenter(const XcbPresenter&) = delete;
    XcbPresenter& operator=(const XcbPresenter&) = delete;

    bool CanPresent(std::uint32_t window) override;
    bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride) override;
    // The server enlarges the block with the render extension: the block goes to a pixmap of
    // its own, which is drawn on the window through a scaling transform with nearest-pixel
    // sampling. A transform holds its scale in 16.16 fixed point, so it is only used at the
    // scales whose every sampled position falls into the square it must (all of the usual ones);
    // at any other, or on a server without the extension, this answers false.
    bool PresentEnlarged(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t scale,
        const std::uint32_t* pixels, std::int32_t columns, std::int32_t rows,
        const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills) override;
    bool PresentFills(std::uint32_t window, const std::vector<ScreenRect>& clip,
        const std::vector<ScreenFill>& fills) override;
    void Flush() override;

private:
    void FreeWindowPictures();
    void PrepareToPresent(std::uint32_t window);
    // Puts pixels on a drawable of the window's depth, through the shown segment when it can.
    void PutPixels(std::uint32_t drawable, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride);
    bool PrepareWindowPicture();
    bool PrepareToEnlarge(std::int32_t columns, std::int32_t rows);
    void ClipWindowPicture(const std::vector<ScreenRect>& clip);
    std::uint32_t PictureFor(const std::vector<ScreenRect>& clip, const std::vector<ScreenFill>& fills);
    void SendFills(std::uint32_t picture, const std::vector<ScreenFill>& fills);
    // The 16.16 scale of a transform that samples every pixel of `length` at `scale` from the
    // square it lies in, wherever a run of them starts; 0 when there is none.
    static std::int32_t ExactShrink(std::int32_t scale, std::int32_t length);

    XcbScreen& screen_;
    xcb_connection_t* connection_;
    std::uint32_t presentTo_ = 0; // the window PresentImage last looked at, and what it found
    bool presentable_ = false;
    bool msbFirst_ = false;
    std::uint8_t presentDepth_ = 0;
    std::uint32_t gc_ = 0;
    std::size_t maxRequestBytes_ = 0;
    std::vector<std::uint8_t> band_; // the rows of one put, without the image's padding
    bool shmRefused_ = false; // the server has no shared memory for us
    XcbSegment shown_; // what PresentImage puts
    std::size_t segmentUsed_ = 0; // bytes of puts the server may not have read yet
    unsigned int lastShmPut_ = 0; // the sequence number of the latest of them
    // the render extension, looked into the first time a block is enlarged
    bool renderLooked_ = false;
    bool renderable_ = false;
    std::uint32_t windowFormat_ = 0; // the picture format of presentTo_'s visual
    std::uint32_t windowPicture_ = 0; // on presentTo_, clipped to what of a widget shows
    std::uint32_t wholePicture_ = 0; // on presentTo_ too, never clipped
    std::vector<ScreenRect> windowClip_;
    std::uint32_t blockPixmap_ = 0;
    std::uint32_t blockPicture_ = 0;
    std::int32_t blockWidth_ = 0, blockHeight_ = 0;
    std::int32_t blockShrink_ = 0; // the 16.16 scale for the block now being shown
    std::int32_t transformShrink_ = 0; // the one the block's picture has
    std::int32_t checkedScale_ = 0, checkedWidth_ = 0, checkedHeight_ = 0; // of the last ExactShrink
    std::vector<xcb_rectangle_t> rects_; // of one request
};
