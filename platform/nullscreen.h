// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <algorithm>

// The screen where nothing can be read live: every pixel is off the screen, the pointer stays
// where it was put.
class NullScreen : public ScreenSource
{
public:
    ScreenPoint PointerPos() override { return pointer_; }
    void SetPointerPos(ScreenPoint p) override { pointer_ = p; }
    void ReadBlock(std::int32_t /*left*/, std::int32_t /*top*/, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override
    {
        if (width > 0 && height > 0)
            std::fill(out, out + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                kOffScreenColor);
    }

private:
    ScreenPoint pointer_;
};
