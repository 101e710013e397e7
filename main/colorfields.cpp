// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/colorfields.h"

#include "colorconvert/colorconvert.h"
#include "platform/strtoint.h"

#include <cmath>
#include <cstdio>

namespace
{

constexpr std::int32_t kWhite = 0x00FFFFFF;

// Text read as a number the way the platform reads it, refused when it is negative.
std::optional<std::int32_t> nonNegative(std::string_view text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value) || value < 0)
        return std::nullopt;
    return value;
}

// "$00" followed by the blue, green and red hex texts, read as one hexadecimal number: the form the
// program writes its colour constants in.
std::optional<std::uint32_t> colorFromHexTexts(
    std::string_view blue, std::string_view green, std::string_view red)
{
    std::string text = "$00";
    text.append(blue).append(green).append(red);
    std::int32_t value = 0;
    // Blanks, signs and "0x" are caught here: with the "$" in front they are not hexadecimal digits.
    if (!TryStrToInt(text, value))
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string HexChannel(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(value));
    return buffer;
}

std::string DecimalText(std::uint32_t value)
{
    return std::to_string(value);
}

std::string RgbText(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return HexChannel(red) + HexChannel(green) + HexChannel(blue);
}

HsvDisplay HsvForDisplay(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    float h = 0;
    float s = 0;
    float v = 0;
    RgbToHsv(red, green, blue, h, s, v);
    // The products at long double and ties to even: 255, 0, 1, just short of a full turn, shows 360.
    return { std::lrint(static_cast<long double>(h) * 360), std::lrint(static_cast<long double>(s) * 100),
        std::lrint(static_cast<long double>(v) * 100) };
}

std::optional<std::uint32_t> ColorFromHexParts(
    std::string_view red, std::string_view green, std::string_view blue)
{
    if (red.size() != 2 || green.size() != 2 || blue.size() != 2)
        return std::nullopt;
    return colorFromHexTexts(blue, green, red);
}

std::optional<std::uint32_t> ColorFromRRGGBB(std::string_view rgb)
{
    if (rgb.size() != 6)
        return std::nullopt;
    return colorFromHexTexts(rgb.substr(4, 2), rgb.substr(2, 2), rgb.substr(0, 2));
}

std::optional<std::uint32_t> ColorFromDecParts(
    std::string_view red, std::string_view green, std::string_view blue)
{
    if (red.empty() || green.empty() || blue.empty())
        return std::nullopt;
    const auto r = nonNegative(red);
    const auto g = nonNegative(green);
    const auto b = nonNegative(blue);
    if (!r || *r >= 256 || !g || *g >= 256 || !b || *b >= 256)
        return std::nullopt;
    return static_cast<std::uint32_t>(*b * 65536 + *g * 256 + *r);
}

std::optional<std::uint32_t> ColorFromHsvParts(
    std::string_view hue, std::string_view saturation, std::string_view lightness)
{
    if (hue.empty() || saturation.empty() || lightness.empty())
        return std::nullopt;
    const auto degrees = nonNegative(hue);
    const auto percentS = nonNegative(saturation);
    const auto percentV = nonNegative(lightness);
    if (!degrees || *degrees > 360 || !percentS || *percentS > 100 || !percentV || *percentV > 100)
        return std::nullopt;
    const float h = static_cast<float>(static_cast<long double>(*degrees) / 360);
    const float s = static_cast<float>(static_cast<long double>(*percentS) / 100);
    const float v = static_cast<float>(static_cast<long double>(*percentV) / 100);
    return static_cast<std::uint32_t>(HsvToColor(h, s, v) & 0xFFFFFFFF);
}

std::optional<std::uint32_t> ColorFromDecimal(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const auto value = nonNegative(text);
    if (!value || *value > kWhite)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::int32_t SnapChannel(std::int32_t value)
{
    const std::int32_t q = value / 51;
    const std::int32_t r = value % 51;
    return r <= 25 ? q * 51 : (q + 1) * 51;
}
