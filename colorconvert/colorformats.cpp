// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "colorconvert/colorformats.h"

#include "magnifier/colorproperties.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace
{

// Turns a packed colour into text, perceptual coordinates, contrast figures and the nearest named
// colour. channelsOf unpacks the bytes, and the text forms are assembled in FormatColor, with
// decimal and hueText writing the fractional numbers. The OKLCH form runs through OklabOfColor,
// OklabFromSrgb and OklchFromOklab, and NearestColorName measures distance in the same OKLab
// space. RelativeLuminance feeds ContrastRatio, while ApcaContrast computes a luminance of its
// own. The one thing kept between calls is the table NearestColorName builds on first use.
struct Rgb8 {
    int red;
    int green;
    int blue;
};

// Red sits in the lowest byte: 0x578B2E gives 46, 139, 87. The masks drop the top byte.
Rgb8 channelsOf(std::uint32_t color)
{
    return { static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
        static_cast<int>((color >> 16) & 0xFF) };
}

using Matrix = std::array<std::array<double, 3>, 3>;

// The matrix is indexed row first and v is taken as a column, so the constants below must be laid
// out by rows.
std::array<double, 3> times(const Matrix& m, const std::array<double, 3>& v)
{
    return { m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
        m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2], m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2] };
}

// Linear sRGB to CIE XYZ (D65), in the exact rational form CSS Color 4 gives it.
constexpr Matrix kLinearSrgbToXyz { { { 506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218 },
    { 87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545 },
    { 7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270 } } };
// XYZ to the cone responses, and the cube roots of those to OKLab.
constexpr Matrix kXyzToLms { { { 0.8190224379967030, 0.3619062600528904, -0.1288737815209879 },
    { 0.0329836539323885, 0.9292868615863434, 0.0361446663506424 },
    { 0.0481771893596242, 0.2642395317527308, 0.6335478284694309 } } };
// Within rounding the first row sums to 1 and the other two to 0, so three equal cube roots give
// that root as L, with a and b near 0.
constexpr Matrix kLmsToOklab { { { 0.2104542683093140, 0.7936177747023054, -0.0040720430116193 },
    { 1.9779985324311684, -2.4285922420485799, 0.4505937096174110 },
    { 0.0259040424655478, 0.7827717124575296, -0.8086757549230774 } } };

// A number with at most `places` decimals, without trailing zeros or a negative zero.
std::string decimal(double value, int places)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    std::string s = buffer;
    // Without a decimal point the zeros belong to the number: 100 at no decimals must not shrink
    // to 1.
    if (s.find('.') != std::string::npos) {
        // The point stops this loop at the latest: "50.0" becomes "50.", and the next test takes
        // the point away.
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative such as -0.04 prints as "-0.0" at one decimal and arrives here as "-0".
    if (s == "-0")
        s = "0";
    return s;
}

// A hue rounded to `places` decimals, where a hue that rounds up to a full turn is 0.
std::string hueText(double degrees, int places)
{
    const double scale = std::pow(10.0, places);
    // Rounding comes before the comparison with 360, since it can create the full turn: 359.96 at
    // one decimal becomes 360 and then 0.
    double rounded = std::nearbyint(degrees * scale) / scale;
    if (rounded >= 360)
        rounded -= 360;
    return decimal(rounded, places);
}

std::string hex6(std::uint32_t color)
{
    const Rgb8 c = channelsOf(color);
    // Six digits and the terminating null need seven bytes.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", static_cast<unsigned>(c.red),
        static_cast<unsigned>(c.green), static_cast<unsigned>(c.blue));
    return buffer;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// The curve is applied to the magnitude and the sign put back, so negative channels mirror
// positive ones; std::pow of a negative base with exponent 2.4 would give NaN.
double SrgbToLinear(double channel)
{
    const double magnitude = std::fabs(channel);
    const double linear
        = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, channel);
}

// The inverse curve, with its bound where the other one's lies: 0.0031308 * 12.92 is about
// 0.04045. Both bounds must change together.
double LinearToSrgb(double linear)
{
    const double magnitude = std::fabs(linear);
    const double encoded
        = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
    return std::copysign(encoded, linear);
}

Oklab OklabFromSrgb(double red, double green, double blue)
{
    const auto xyz = times(kLinearSrgbToXyz, { SrgbToLinear(red), SrgbToLinear(green), SrgbToLinear(blue) });
    const auto lms = times(kXyzToLms, xyz);
    // std::cbrt accepts the negative responses that channels outside 0 to 1 can cause, where
    // std::pow with 1/3 would give NaN.
    const auto lab = times(kLmsToOklab, { std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2]) });
    return { lab[0], lab[1], lab[2] };
}

Oklab OklabOfColor(std::uint32_t color)
{
    const Rgb8 c = channelsOf(color);
    return OklabFromSrgb(c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

Oklch OklchFromOklab(const Oklab& lab)
{
    // atan2 gives -180 to 180 degrees, so the lower half is shifted up: a = 0, b = -0.1 gives -90,
    // then 270.
    double h = std::atan2(lab.b, lab.a) * 180 / std::numbers::pi;
    if (h < 0)
        h += 360;
    return { lab.L, std::hypot(lab.a, lab.b), h };
}

Hsl HslOfColor(std::uint32_t color)
{
    const Rgb8 c = channelsOf(color);
    const double r = c.red / 255.0;
    const double g = c.green / 255.0;
    const double b = c.blue / 255.0;
    const double high = std::max({ r, g, b });
    const double low = std::min({ r, g, b });
    const double l = (high + low) / 2;
    const double d = high - low;
    // Greys leave before two divisions by zero: by d below, and by the saturation's divisor, which
    // is 0 for black and white.
    if (d == 0)
        return { 0, 0, l };
    const double s = d / (1 - std::fabs(2 * l - 1));
    double h = 0;
    // Exact comparison works because high is a copy of one channel. On ties red goes before green:
    // yellow takes this branch and gets (1 - 0) / 1, which is 60 degrees.
    if (high == r)
        h = std::fmod((g - b) / d, 6.0);
    else if (high == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
    // Only the red branch can be negative, when blue exceeds green: magenta gives -1, then -60,
    // then 300.
    if (h < 0)
        h += 360;
    return { h, s, l };
}

std::string FormatColor(std::uint32_t color, ColorFormat format)
{
    const Rgb8 c = channelsOf(color);
    switch (format) {
    case ColorFormat::HashHex:
        return "#" + hex6(color);
    case ColorFormat::Hex:
        return hex6(color);
    case ColorFormat::ZeroXHex:
        return "0x" + hex6(color);
    case ColorFormat::CssRgb:
        return "rgb(" + std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue)
            + ")";
    case ColorFormat::CssHsl: {
        // one decimal: every 8-bit colour reads back as itself
        const Hsl hsl = HslOfColor(color);
        return "hsl(" + hueText(hsl.h, 1) + " " + decimal(hsl.s * 100, 1) + "% " + decimal(hsl.l * 100, 1)
            + "%)";
    }
    case ColorFormat::CssOklch: {
        // The grey limit below is half a unit of the fifth decimal, the last one printed for C, so
        // a colour counted as grey would show chroma 0 anyway.
        const Oklch lch = OklchFromOklab(OklabOfColor(color));
        // a grey has no hue; what atan2 makes of the rounding noise in a and b is meaningless
        const bool grey = lch.C < 0.000005;
        // two, five and two decimals: every 8-bit colour reads back as itself
        return "oklch(" + decimal(lch.L * 100, 2) + "% " + decimal(grey ? 0 : lch.C, 5) + " "
            + (grey ? std::string("0") : hueText(lch.h, 2)) + ")";
    }
    case ColorFormat::Channels:
        return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
    }
    // Reached only by a value outside the enumerators; the result is then empty.
    return {};
}

// The views point at string literals and stay valid for the whole run. ParseColorFormat accepts
// these texts too, so rewording a label changes what is parsed.
std::string_view FormatLabel(ColorFormat format)
{
    switch (format) {
    case ColorFormat::HashHex:
        return "#RRGGBB";
    case ColorFormat::Hex:
        return "RRGGBB";
    case ColorFormat::ZeroXHex:
        return "0xRRGGBB";
    case ColorFormat::CssRgb:
        return "rgb(R G B)";
    case ColorFormat::CssHsl:
        return "hsl(H S% L%)";
    case ColorFormat::CssOklch:
        return "oklch(L% C H)";
    case ColorFormat::Channels:
        return "R, G, B";
    }
    return {};
}

std::string_view FormatKey(ColorFormat format)
{
    switch (format) {
    case ColorFormat::HashHex:
        return "hash";
    case ColorFormat::Hex:
        return "hex";
    case ColorFormat::ZeroXHex:
        return "0x";
    case ColorFormat::CssRgb:
        return "rgb";
    case ColorFormat::CssHsl:
        return "hsl";
    case ColorFormat::CssOklch:
        return "oklch";
    case ColorFormat::Channels:
        return "channels";
    }
    return {};
}

std::optional<ColorFormat> ParseColorFormat(std::string_view text)
{
    // The whole text must match: "RGB" gives CssRgb and "rrggbb" gives Hex, but a surrounding
    // space gives nullopt. A new format is found only once it is listed in kColorFormats.
    for (ColorFormat f : kColorFormats)
        if (equalsIgnoringCase(text, FormatKey(f)) || equalsIgnoringCase(text, FormatLabel(f)))
            return f;
    return std::nullopt;
}

double RelativeLuminance(std::uint32_t color)
{
    const Rgb8 c = channelsOf(color);
    // The weights sum to 1, so white has luminance 1 and black 0.
    return 0.2126 * SrgbToLinear(c.red / 255.0) + 0.7152 * SrgbToLinear(c.green / 255.0)
        + 0.0722 * SrgbToLinear(c.blue / 255.0);
}

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white against black is 1.05 / 0.05, or 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WcagLevels WcagLevelsOf(double ratio)
{
    // The values follow the field order of WcagLevels, and each bound is inclusive: 4.5 gives
    // true, true, false, true.
    return { ratio >= 4.5, ratio >= 3, ratio >= 7, ratio >= 4.5 };
}

std::string ContrastRatioText(double ratio)
{
    double shown = std::nearbyint(ratio * 100) / 100;
    // Testing the unrounded ratio tells a true 4.5 from a 4.4999 that rounded up to it; the latter
    // is lowered to 4.49.
    for (double level : { 3.0, 4.5, 7.0 })
        if (ratio < level && shown >= level)
            shown = level - 0.01;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f:1", shown);
    return buffer;
}

// The order of arguments matters: swapping the colours flips the sign and also changes the size,
// as each polarity has its own exponents.
double ApcaContrast(std::uint32_t text, std::uint32_t background)
{
    // APCA's own screen luminance: a plain 2.4 power and its own coefficients
    const auto luminance = [](std::uint32_t color) {
        const Rgb8 c = channelsOf(color);
        return 0.2126729 * std::pow(c.red / 255.0, 2.4) + 0.7151522 * std::pow(c.green / 255.0, 2.4)
            + 0.0721750 * std::pow(c.blue / 255.0, 2.4);
    };
    constexpr double blackThreshold = 0.022;
    constexpr double blackClamp = 1.414;
    // Lifts luminances near black: 0 becomes about 0.0045, while values above the threshold pass
    // unchanged.
    const auto softClamp
        = [](double y) { return y > blackThreshold ? y : y + std::pow(blackThreshold - y, blackClamp); };
    const double textY = softClamp(luminance(text));
    const double backY = softClamp(luminance(background));
    if (std::fabs(backY - textY) < 0.0005)
        return 0;
    constexpr double scale = 1.14;
    constexpr double offset = 0.027;
    constexpr double clip = 0.1;
    if (backY > textY) {
        const double sapc = (std::pow(backY, 0.56) - std::pow(textY, 0.57)) * scale;
        // Black on white gives about 1.087 here, then 106. Results under the clip become 0, so the
        // smallest positive contrast is about 7.3.
        return sapc < clip ? 0 : (sapc - offset) * 100;
    }
    const double sapc = (std::pow(backY, 0.65) - std::pow(textY, 0.62)) * scale;
    // The mirrored case: sapc is negative, so adding the offset again moves it towards 0. White on
    // black gives about -107.9.
    return sapc > -clip ? 0 : (sapc + offset) * 100;
}

NearestName NearestColorName(std::uint32_t color)
{
    struct Entry {
        std::string_view name;
        std::uint32_t reference;
        Oklab lab;
    };
    // Built once, on the first call, so later calls convert only the colour asked for. The entries
    // keep the listed order, which decides ties.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        for (std::size_t i = 0; i < NamedColorCount(); ++i) {
            const NamedColor& n = NamedColorAt(i);
            const std::uint32_t reference
                = ((n.rrggbb >> 16) & 0xFF) | (n.rrggbb & 0xFF00) | ((n.rrggbb & 0xFF) << 16);
            t.push_back({ n.name, reference, OklabOfColor(reference) });
        }
        return t;
    }();
    // The top byte is dropped so that the equality test below can match the table's 24-bit
    // references.
    const std::uint32_t reference = color & 0xFFFFFFu;
    const Oklab lab = OklabOfColor(reference);
    // The infinite start lets the first entry replace it.
    NearestName best { {}, false, INFINITY };
    for (const Entry& e : table) {
        const double d = std::sqrt((lab.L - e.lab.L) * (lab.L - e.lab.L)
            + (lab.a - e.lab.a) * (lab.a - e.lab.a) + (lab.b - e.lab.b) * (lab.b - e.lab.b));
        // An exact match is decided on integers, with no reliance on a floating-point distance
        // being 0.
        if (e.reference == reference)
            return { e.name, true, 0 };
        // Strictly less, so the earlier of two equally distant entries stays.
        if (d < best.distance)
            best = { e.name, false, d };
    }
    return best;
}
