// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "colorconvert/colorconvert.h"

#include <cmath>

namespace
{

// The sector bounds take part at long double precision; as floats they would move a typed hue
// such as 60 or 300 degrees across a bound.
constexpr long double kSixth = 1.0L / 6;
constexpr long double kThird = 1.0L / 3;
constexpr long double kTwoThirds = 2.0L / 3;
constexpr long double kFiveSixths = 5.0L / 6;

// The one rounding of a step: its long double result stored as a float.
float store(long double x)
{
    return static_cast<float>(x);
}

float clamp01(long double x)
{
    return store(x < 0 ? 0 : (x > 1 ? 1 : x));
}

float smaller(float a, float b)
{
    return b < a ? b : a;
}
float larger(float a, float b)
{
    return b > a ? b : a;
}

// Where x lies between the smallest channel and 1, (x - lo) / (1 - lo), in this longer form because
// its rounding decides whether a hue lands on a sector bound. A channel equal to the smallest lies
// at 0 exactly: the longer form would leave a rounding remainder there, which turns the hue of a red
// with two equal low channels (552222) from 0 into just short of a full turn.
float between(float x, float lo, float s)
{
    if (x == lo)
        return 0;
    return store((x / static_cast<long double>(s) + 1) - 1 / static_cast<long double>(s));
}

enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };

// Steps 3 to 6 of a sector routine, once the ramp sits in its channel and the leading channel is 1.
std::int64_t packSector(float (&x)[3], Channel leading, const float& s, const float& v)
{
    for (int i = 0; i < 3; ++i) {
        // 3. The trailing channel becomes 1 - s, the ramp's channel is pulled towards 1 likewise.
        if (i != leading)
            x[i] = store((static_cast<long double>(x[i]) * s + 1) - s);
        // 4.
        x[i] = store(static_cast<long double>(x[i]) * v);
        // 5. Nearest, ties to even: 127.5 gives 128, 126.5 gives 126.
        x[i] = store(std::nearbyint(static_cast<long double>(x[i]) * 255));
    }
    // 6. A channel outside 0 to 255 borrows from or carries into its neighbour, as the sum says.
    const long double packed
        = (static_cast<long double>(x[kBlue]) * 65536 + static_cast<long double>(x[kGreen]) * 256) + x[kRed];
    return static_cast<std::int64_t>(std::llrint(packed));
}

} // namespace

void RgbToHsv(std::uint32_t red, std::uint32_t green, std::uint32_t blue, float& h, float& s, float& v)
{
    // 1. Channels as fractions.
    const float r = store(static_cast<long double>(red) / 255);
    const float g = store(static_cast<long double>(green) / 255);
    const float b = store(static_cast<long double>(blue) / 255);
    // 2. Cyan, magenta and yellow.
    float c = store(1 - static_cast<long double>(r));
    float m = store(1 - static_cast<long double>(g));
    float y = store(1 - static_cast<long double>(b));
    // 3. The black component.
    float k = smaller(smaller(c, m), y);
    // 4. Channels above 255 make c, m or y negative; the clamps keep the result in [0, 1].
    c = clamp01(static_cast<long double>(c) - k);
    m = clamp01(static_cast<long double>(m) - k);
    y = clamp01(static_cast<long double>(y) - k);
    // 5.
    k = clamp01(k);
    // 6. The value; black stops here, before any division by zero.
    v = store(1 - static_cast<long double>(k));
    if (v == 0) {
        h = 0;
        s = 0;
        return;
    }
    // 7. The ink without its black, at most 1.
    const long double white = 1 - static_cast<long double>(k);
    c = store(std::fmin(1.0L, c / white));
    m = store(std::fmin(1.0L, m / white));
    y = store(std::fmin(1.0L, y / white));
    // 8. The colour scaled so that its largest channel is 1.
    const float r1 = store(1 - static_cast<long double>(c));
    const float g1 = store(1 - static_cast<long double>(m));
    const float b1 = store(1 - static_cast<long double>(y));
    // 9. Smallest and largest.
    const float lo = smaller(smaller(r1, g1), b1);
    const float hi = larger(larger(r1, g1), b1);
    // 10. The saturation; a grey stops here.
    s = store(1 - static_cast<long double>(lo));
    if (s == 0) {
        h = 0;
        return;
    }
    // 11. On ties the smallest channel is sought in the order red, green, blue, and the largest
    // among the other two in the same order.
    float fr = 0;
    float fg = 0;
    float fb = 0;
    if (r1 == lo) {
        fr = 0;
        if (g1 == hi) {
            fg = 1;
            fb = between(b1, lo, s);
        } else {
            fb = 1;
            fg = between(g1, lo, s);
        }
    } else if (g1 == lo) {
        fg = 0;
        if (r1 == hi) {
            fr = 1;
            fb = between(b1, lo, s);
        } else {
            fb = 1;
            fr = between(r1, lo, s);
        }
    } else {
        fb = 0;
        if (r1 == hi) {
            fr = 1;
            fg = between(g1, lo, s);
        } else {
            fg = 1;
            fr = between(r1, lo, s);
        }
    }
    // 12. The hue from the sector the fractions mark.
    if (fr == 1)
        h = fb == 0 ? store(static_cast<long double>(fg) / 6) : store(1 - static_cast<long double>(fb) / 6);
    else if (fr == 0)
        h = fg == 1 ? store(static_cast<long double>(fb) / 6 + kThird)
                    : store(kTwoThirds - static_cast<long double>(fg) / 6);
    else
        h = fb == 0 ? store(kThird - static_cast<long double>(fr) / 6)
                    : store(static_cast<long double>(fr) / 6 + kTwoThirds);
    // 13. (h, s, v) are set.
}

// Each routine: the ramp f of its sector as one step, then the channels in the order red, green,
// blue, with the sector's leading channel 1, its trailing channel 0 and the third f.

std::int64_t HsvSector0ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store(6 * static_cast<long double>(h));
    // 2. Red, green, blue.
    float x[3] = { 1, f, 0 };
    return packSector(x, kRed, s, v);
}

std::int64_t HsvSector1ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store(1 - (h - kSixth) * 6);
    // 2. Red, green, blue.
    float x[3] = { f, 1, 0 };
    return packSector(x, kGreen, s, v);
}

std::int64_t HsvSector2ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store((h - kThird) * 6);
    // 2. Red, green, blue.
    float x[3] = { 0, 1, f };
    return packSector(x, kGreen, s, v);
}

std::int64_t HsvSector3ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store(1 - (h - 0.5L) * 6);
    // 2. Red, green, blue.
    float x[3] = { 0, f, 1 };
    return packSector(x, kBlue, s, v);
}

std::int64_t HsvSector4ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store((h - kTwoThirds) * 6);
    // 2. Red, green, blue.
    float x[3] = { f, 0, 1 };
    return packSector(x, kBlue, s, v);
}

std::int64_t HsvSector5ToColor(const float& h, const float& s, const float& v)
{
    // 1. The ramp.
    const float f = store(1 - (h - kFiveSixths) * 6);
    // 2. Red, green, blue.
    float x[3] = { 1, 0, f };
    return packSector(x, kRed, s, v);
}

int HsvSector(float h)
{
    if (h < kSixth)
        return 0;
    if (h < kThird)
        return 1;
    if (h < 0.5L)
        return 2;
    if (h < kTwoThirds)
        return 3;
    if (h < kFiveSixths)
        return 4;
    return 5;
}

std::int64_t HsvToColor(float h, float s, float v)
{
    switch (HsvSector(h)) {
    case 0:
        return HsvSector0ToColor(h, s, v);
    case 1:
        return HsvSector1ToColor(h, s, v);
    case 2:
        return HsvSector2ToColor(h, s, v);
    case 3:
        return HsvSector3ToColor(h, s, v);
    case 4:
        return HsvSector4ToColor(h, s, v);
    default:
        return HsvSector5ToColor(h, s, v);
    }
}
