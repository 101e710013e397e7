// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The value fields' tests take any text a user can type: each refuses or accepts exactly as its
// header says, and every colour it gives has a zero top byte. The input is up to three field
// texts separated by line feeds; every test gets the same texts.
#include "main/colorfields.h"
#include "platform/strtoint.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{

// Aborting is how a broken rule reaches the fuzzer, which keeps the input. Unlike assert, this
// still works when NDEBUG is defined.
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Turns the success flag into an optional, so a refused text cannot be mistaken for the value 0.
std::optional<std::int32_t> Integer(std::string_view text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        return std::nullopt;
    return value;
}

// Both bounds are included, and text that is no integer is out of range.
bool InRange(std::string_view text, std::int32_t low, std::int32_t high)
{
    const auto value = Integer(text);
    return value && *value >= low && *value <= high;
}

// Blanks, signs and prefixes fail, so "$F" is not two digits. The cast matters because isxdigit is
// undefined for negative char values.
bool HexDigits(std::string_view text, std::size_t count)
{
    if (text.size() != count)
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// RgbText is expected to write capitals, so typed letters are raised before the comparison.
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::uint32_t Red(std::uint32_t c)
{
    return c & 0xFF;
}
std::uint32_t Green(std::uint32_t c)
{
    return (c >> 8) & 0xFF;
}
std::uint32_t Blue(std::uint32_t c)
{
    return (c >> 16) & 0xFF;
}

// Acceptance must match in both directions. An accepted colour is then sent through HsvForDisplay,
// whose results must stay within the display ranges; a hue of 360 is allowed.
void CheckColor(const std::optional<std::uint32_t>& color, bool expected)
{
    Check(color.has_value() == expected);
    if (color) {
        Check((*color >> 24) == 0);
        const HsvDisplay hsv = HsvForDisplay(Red(*color), Green(*color), Blue(*color));
        Check(hsv.hue >= 0 && hsv.hue <= 360 && hsv.saturation >= 0 && hsv.saturation <= 100
            && hsv.lightness >= 0 && hsv.lightness <= 100);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view part[3];
    for (std::string_view& p : part) {
        // Without a line feed, substr takes all that is left and later fields become empty:
        // "12\n34" gives "12", "34" and "". Anything after a third line feed is ignored.
        const std::size_t end = rest.find('\n');
        p = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string_view a = part[0], b = part[1], c = part[2];

    const auto hex = ColorFromHexParts(a, b, c);
    CheckColor(hex, HexDigits(a, 2) && HexDigits(b, 2) && HexDigits(c, 2));
    if (hex)
        Check(RgbText(Red(*hex), Green(*hex), Blue(*hex))
            == Upper(std::string(a) + std::string(b) + std::string(c)));

    const auto rrggbb = ColorFromRRGGBB(a);
    CheckColor(rrggbb, HexDigits(a, 6));
    if (rrggbb)
        Check(RgbText(Red(*rrggbb), Green(*rrggbb), Blue(*rrggbb)) == Upper(a));

    const auto dec = ColorFromDecParts(a, b, c);
    // The decimal fields follow StrToInt's rules, so "$FF" counts as 255 here.
    CheckColor(dec, InRange(a, 0, 255) && InRange(b, 0, 255) && InRange(c, 0, 255));
    if (dec)
        Check(Red(*dec) == static_cast<std::uint32_t>(*Integer(a))
            && Green(*dec) == static_cast<std::uint32_t>(*Integer(b))
            && Blue(*dec) == static_cast<std::uint32_t>(*Integer(c)));

    CheckColor(ColorFromHsvParts(a, b, c), InRange(a, 0, 360) && InRange(b, 0, 100) && InRange(c, 0, 100));

    const auto packed = ColorFromDecimal(a);
    CheckColor(packed, InRange(a, 0, 0xFFFFFF));
    // The text is compared with the number read, not with what was typed: "$10" must come back as
    // "16".
    if (packed)
        Check(DecimalText(*packed) == std::to_string(*Integer(a)));

    // the snap takes whatever the decimal fields hold once StrToInt has read it
    if (const auto value = Integer(a)) {
        // Multiples of 51 are 0, 51 and so on up to 255. The nearest is at most 25 away: 25 must
        // go to 0 and 26 to 51. Outside 0 to 255 only the multiple is required.
        const std::int32_t snapped = SnapChannel(*value);
        Check(snapped % 51 == 0);
        if (*value >= 0 && *value <= 255)
            Check(snapped >= 0 && snapped <= 255 && std::abs(snapped - *value) <= 25);
    }
    return 0;
}
