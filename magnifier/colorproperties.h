// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string_view>

// What the program asks of a colour reference 0x00BBGGRR. Blue is the whole upper half, so a
// value with a non-zero top byte has a blue channel above 255, as the magnifier reports it.
constexpr std::uint32_t BlueOf(std::uint32_t c)
{
    return c >> 16;
}
constexpr std::uint32_t GreenOf(std::uint32_t c)
{
    return (c >> 8) - (BlueOf(c) << 8);
}
constexpr std::uint32_t RedOf(std::uint32_t c)
{
    return c - (BlueOf(c) << 16) - (GreenOf(c) << 8);
}

// Every channel a multiple of 51: 00, 33, 66, 99, CC, FF.
constexpr bool IsWebSafe(std::uint32_t c)
{
    return RedOf(c) % 51 + GreenOf(c) % 51 + BlueOf(c) % 51 == 0;
}

// Dark enough for white text.
constexpr bool IsDarkColor(std::uint32_t c)
{
    return RedOf(c) + GreenOf(c) + BlueOf(c) <= 350 && GreenOf(c) <= 200 && RedOf(c) <= 200;
}

// The colour's name among the named colours of HTML and CSS, or empty; exact match only.
std::string_view NameOfColor(std::uint32_t c);

struct NamedColor {
    std::string_view name;
    std::uint32_t rrggbb; // as written, red in the high byte
};
// The 138 named colours in their listed order.
std::size_t NamedColorCount();
const NamedColor& NamedColorAt(std::size_t index);
