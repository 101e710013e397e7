// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/pixelpresenter.h"

// The output where the toolkit's own image of the window is what reaches the screen (Wayland):
// TPresenter paints the changed widgets into that image and hands just their rectangles to the
// toolkit's flush, a commit of the window's buffer with that damage, instead of the toolkit's
// repaint of each widget (a paint event apiece, the style's drawing of every field and frame).
// It draws nothing itself.
class TToolkitFlush : public PixelPresenter
{
public:
    bool CanPresent(std::uint32_t /*window*/) override { return true; }
    bool PresentImage(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
        const std::uint8_t*, std::size_t) override
    {
        return false;
    }
    bool FlushesToolkitImage() const override { return true; }
    void Flush() override { }
};
