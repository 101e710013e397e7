// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/gnomeshell/shellblock.h"

#include "platform/portal/streamframes.h"

#include <png.h>

#include <algorithm>
#include <cstring>

bool ShellBlock::Decode(const std::uint8_t* png, std::size_t length, const ScreenRect& area)
{
    bits_ = nullptr;
    area_ = area;
    if (!png || length == 0 || area.width <= 0 || area.height <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png, length))
        return false;
    image.format = PNG_FORMAT_BGRA; // as the screen casts' frames: blue first, the fourth byte unused
    // a block is a few thousand pixels; a picture of any other size is not one
    if (image.width == 0 || image.height == 0 || image.width > 4096 || image.height > 4096) {
        png_image_free(&image);
        return false;
    }
    decoded_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, decoded_.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    const auto iw = static_cast<std::int64_t>(image.width);
    const auto ih = static_cast<std::int64_t>(image.height);
    if (iw == area.width && ih == area.height) {
        bits_ = decoded_.data();
        return true;
    }
    // the pixel under the middle of each unit
    pixels_.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4);
    for (std::int32_t y = 0; y < area.height; ++y) {
        const std::int64_t sy = (2 * y + 1) * ih / (2 * area.height);
        for (std::int32_t x = 0; x < area.width; ++x) {
            const std::int64_t sx = (2 * x + 1) * iw / (2 * area.width);
            std::memcpy(&pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(area.width)
                                     + static_cast<std::size_t>(x))
                            * 4],
                &decoded_[static_cast<std::size_t>((sy * iw + sx) * 4)], 4);
        }
    }
    bits_ = pixels_.data();
    return true;
}

void ShellBlock::CopyTo(const std::vector<ScreenRect>& monitors, std::int32_t left, std::int32_t top,
    std::int32_t width, std::int32_t height, std::uint32_t* out) const
{
    if (!out || width <= 0 || height <= 0)
        return;
    std::vector<StreamFrame> frames;
    for (const ScreenRect& m : monitors) {
        if (!bits_)
            break; // no picture: all of the block is off the screen
        const ScreenRect part = m.Intersected(area_);
        if (part.Empty())
            continue;
        StreamFrame f;
        f.origin = { part.x, part.y };
        f.width = part.width;
        f.height = part.height;
        f.stride = static_cast<std::size_t>(area_.width) * 4;
        f.pixels = bits_ + static_cast<std::size_t>(part.y - area_.y) * f.stride
            + static_cast<std::size_t>(part.x - area_.x) * 4;
        frames.push_back(f);
    }
    CopyBlock(frames, left, top, width, height, out); // and off the screen where no frame is
}
