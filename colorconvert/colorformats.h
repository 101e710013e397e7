// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What web and design tools read: text forms of a colour, OKLab, contrast between two colours and
// the nearest named colour. Colours are colour references 0x00BBGGRR; only the low three bytes
// count. Everything here is plain double-precision maths with no state.

// sRGB channels (gamma-encoded, 0 to 1) to linear light, and back.
double SrgbToLinear(double channel);
double LinearToSrgb(double linear);

// OKLab and its polar form OKLCH, through linear sRGB, CIE XYZ (D65) and the cone responses, with
// the matrices CSS Color 4 uses. L is 0 to 1; the hue is in degrees, 0 to below 360.
struct Oklab {
    double L;
    double a;
    double b;
};
struct Oklch {
    double L;
    double C;
    double h;
};
Oklab OklabFromSrgb(double red, double green, double blue);
Oklab OklabOfColor(std::uint32_t color);
Oklch OklchFromOklab(const Oklab& lab);

// HSL proper (not the readout's hue, saturation and value): hue in degrees, 0 to below 360,
// saturation and lightness 0 to 1.
struct Hsl {
    double h;
    double s;
    double l;
};
Hsl HslOfColor(std::uint32_t color);

// The forms the copy menus offer, in their menu order.
enum class ColorFormat {
    HashHex, // #2E8B57
    Hex, // 2E8B57
    ZeroXHex, // 0x2E8B57
    CssRgb, // rgb(46 139 87)
    CssHsl, // hsl(146.4 50.3% 36.3%)
    CssOklch, // oklch(56.85% 0.11871 154.95)
    Channels, // 46, 139, 87
};
inline constexpr ColorFormat kColorFormats[]
    = { ColorFormat::HashHex, ColorFormat::Hex, ColorFormat::ZeroXHex, ColorFormat::CssRgb,
          ColorFormat::CssHsl, ColorFormat::CssOklch, ColorFormat::Channels };

std::string FormatColor(std::uint32_t color, ColorFormat format);
// The menu's text for a format: "#RRGGBB", "rgb(R G B)" and so on.
std::string_view FormatLabel(ColorFormat format);
// The name a format goes by on the command line and in files: hash, hex, 0x, rgb, hsl, oklch,
// channels.
std::string_view FormatKey(ColorFormat format);
// A format by its key or its label, letter case ignored; nullopt for anything else.
std::optional<ColorFormat> ParseColorFormat(std::string_view text);

// WCAG 2.2: relative luminance, and the contrast ratio (lighter + 0.05) / (darker + 0.05), from 1
// to 21, either order of the two colours.
double RelativeLuminance(std::uint32_t color);
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The success criteria the ratio meets; the exact ratio counts, never a rounded one.
struct WcagLevels {
    bool aaNormal; // 4.5
    bool aaLarge; // 3
    bool aaaNormal; // 7
    bool aaaLarge; // 4.5
};
WcagLevels WcagLevelsOf(double ratio);
// "4.54:1": two decimals, rounded to nearest, except that a ratio that falls short of a level is
// never shown as reaching it (4.4999 shows "4.49:1", not "4.50:1").
std::string ContrastRatioText(double ratio);

// APCA-W3 0.0.98G: the lightness contrast Lc of text on a background, about -108 to 106.
// Positive for dark text on a light background, negative for light on dark, 0 below the floor.
double ApcaContrast(std::uint32_t text, std::uint32_t background);

// The named colour of the readout's table nearest in OKLab (the plain distance there); ties go to
// the entry listed first.
struct NearestName {
    std::string_view name;
    bool exact; // the colour is that entry's own
    double distance;
};
NearestName NearestColorName(std::uint32_t color);
