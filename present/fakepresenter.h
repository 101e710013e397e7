// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/pixelpresenter.h"

#include <vector>

// A presenter for tests and benchmarks: it refuses until told to show, and keeps the rectangle
// of every show.
class FakePresenter : public PixelPresenter
{
public:
    struct Presented {
        std::uint32_t window;
        std::int32_t x, y, width, height;
    };

    bool CanPresent(std::uint32_t /*window*/) override { return presents_; }
    bool PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
        std::int32_t height, const std::uint8_t* pixels, std::size_t stride) override;
    void Flush() override { ++flushes_; }

    void SetPresents(bool presents) { presents_ = presents; }
    const std::vector<Presented>& Shown() const { return shown_; }
    void ClearShown() { shown_.clear(); }
    int Flushes() const { return flushes_; }

private:
    bool presents_ = false;
    std::vector<Presented> shown_;
    int flushes_ = 0;
};
