// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "present/fakepresenter.h"

bool FakePresenter::PresentImage(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t width,
    std::int32_t height, const std::uint8_t* pixels, std::size_t /*stride*/)
{
    if (!presents_ || !pixels)
        return false;
    shown_.push_back({ window, x, y, width, height });
    return true;
}
