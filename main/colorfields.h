// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The readout's text forms of a colour reference 0x00BBGGRR and the tests of its value fields,
// free of any widget so that the window and its tests share them.

// Upper-case hexadecimal with at least two digits: "0F", "FF", and "1FF" for a blue channel that
// holds the whole upper half of a colour reference.
std::string HexChannel(std::uint32_t value);

// Unsigned decimal: white shows as 16777215.
std::string DecimalText(std::uint32_t value);

// RRGGBB: the three channel texts joined, as the RGB field, the caption and the clipboard show it.
std::string RgbText(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// Hue in whole degrees, saturation and lightness (the value of the hexcone model) in whole percent.
// A hue just short of a full turn shows as 360.
struct HsvDisplay {
    long hue;
    long saturation;
    long lightness;

    friend bool operator==(const HsvDisplay&, const HsvDisplay&) = default;
};
HsvDisplay HsvForDisplay(std::uint32_t red, std::uint32_t green, std::uint32_t blue);

// The value fields' tests. Each gives the colour the entry means, or nullopt when the entry is
// refused and must change nothing. Every accepted colour has a zero top byte: negative numbers and
// packed values above 16777215 are refused, since they would borrow from or carry into the
// neighbouring channels and leave a colour no user typed.

// The R, G and B hex fields: each exactly two hexadecimal digits, either case.
std::optional<std::uint32_t> ColorFromHexParts(
    std::string_view red, std::string_view green, std::string_view blue);
// The RGB field: exactly six hexadecimal digits RRGGBB, either case.
std::optional<std::uint32_t> ColorFromRRGGBB(std::string_view rgb);
// The decimal channel fields: each an integer from 0 to 255.
std::optional<std::uint32_t> ColorFromDecParts(
    std::string_view red, std::string_view green, std::string_view blue);
// Hue 0 to 360 degrees, saturation and lightness 0 to 100 percent.
std::optional<std::uint32_t> ColorFromHsvParts(
    std::string_view hue, std::string_view saturation, std::string_view lightness);
// The packed decimal field: the whole colour reference, 0 to 16777215.
std::optional<std::uint32_t> ColorFromDecimal(std::string_view text);

// The nearest multiple of 51 for 0 to 255 (152 gives 153); a remainder of 25 or less rounds down.
// Other values follow the same rule on the quotient truncated towards zero.
std::int32_t SnapChannel(std::int32_t value);
