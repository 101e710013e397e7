// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/uiscale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

// Picks a whole-number interface scale and converts positions between logical and device pixels.
// ChooseScale tries Qt's variables first, then the Xft.dpi resource, then falls back to kMinScale.
// Text from either source goes through positiveNumber, so a malformed value counts as absent.
std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A whole text that is a finite number above zero.
std::optional<double> positiveNumber(std::string_view text)
{
    text = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" and stops quietly at trailing text, so both are ruled out
    // here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)
        || value <= 0)
        return std::nullopt;
    return value;
}

int clamped(double scale)
{
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(scale, double(kMinScale), double(kMaxScale)));
}

// Division that rounds towards minus infinity, for positions left of or above a screen's corner.
int floorDiv(int a, int b)
{
    // Plain division truncates towards zero: -1 / 2 gives 0, and the correction makes it -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

} // namespace

std::optional<int> ScaleFromQtVariables(const char* scaleFactor, const char* screenScaleFactors)
{
    std::optional<double> global = scaleFactor ? positiveNumber(scaleFactor) : std::nullopt;
    std::optional<double> screen;
    if (screenScaleFactors) {
        std::string_view first(screenScaleFactors);
        // Only the first screen's entry counts, with or without a name: "DP-1=2;HDMI-1=1" yields
        // "2".
        first = first.substr(0, first.find(';'));
        if (const auto named = first.find('='); named != std::string_view::npos)
            first.remove_prefix(named + 1);
        screen = positiveNumber(first);
    }
    if (!global && !screen)
        return std::nullopt;
    // The two factors multiply, a missing one counting as 1: 1.5 and 1.5 make 2.25, rounded to 2.
    return clamped(std::round(global.value_or(1.0) * screen.value_or(1.0)));
}

std::optional<double> XftDpi(std::string_view resources)
{
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources.remove_prefix(end == std::string_view::npos ? resources.size() : end + 1);
        const auto colon = line.find(':');
        // The first Xft.dpi line decides, even when its value is unusable.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == "Xft.dpi")
            return positiveNumber(line.substr(colon + 1));
    }
    return std::nullopt;
}

int ChooseScale(
    const char* scaleFactor, const char* screenScaleFactors, const std::function<std::string()>& resources)
{
    if (const std::optional<int> asked = ScaleFromQtVariables(scaleFactor, screenScaleFactors))
        return *asked;
    // The resources are fetched only once the variables gave nothing. Rounding goes down here, so
    // 144 dpi (1.5) becomes 1 before clamping and 192 becomes 2.
    if (const std::optional<double> dpi = XftDpi(resources()))
        return clamped(std::floor(*dpi / 96.0));
    return kMinScale;
}

int DeviceFromLogical(int logical, int origin, int scale)
{
    return origin + (logical - origin) * scale;
}

int LogicalFromDevice(int device, int origin, int scale)
{
    // Flooring maps the device pixels of one logical pixel back to it on both sides of origin:
    // with origin 100 and scale 2, devices 98 and 99 both give 99.
    return origin + floorDiv(device - origin, scale);
}
