// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "magnifier/colorproperties.h"

#include <algorithm>
#include <array>

namespace
{

// Holds the named colours and looks them up by exact value or by position. kNamedColors keeps the
// listed order with red in the high byte; kByColorRef is derived from it at compile time, sorted
// by colour reference and pointing back by index. NameOfColor searches the sorted table and takes
// the name from the listed one, while NamedColorCount and NamedColorAt give access in listed
// order. NearestColorName settles ties by that order, so moving an entry can change its answer.
// Both arrays state their size, which must change together with the entries.
constexpr std::array<NamedColor, 138> kNamedColors { {
    { "White", 0xFFFFFFu },
    { "WhiteSmoke", 0xF5F5F5u },
    { "Snow", 0xFFFAFAu },
    { "MistyRose", 0xFFE4E1u },
    { "Seashell", 0xFFF5EEu },
    { "Linen", 0xFAF0E6u },
    { "AntiqueWhite", 0xFAEBD7u },
    { "BlanchedAlmond", 0xFFEBCDu },
    { "PapayaWhip", 0xFFEFD5u },
    { "OldLace", 0xFDF5E6u },
    { "FloralWhite", 0xFFFAF0u },
    { "Cornsilk", 0xFFF8DCu },
    { "LemonChiffon", 0xFFFACDu },
    { "Beige", 0xF5F5DCu },
    { "LightGoldenrodYellow", 0xFAFAD2u },
    { "Ivory", 0xFFFFF0u },
    { "LightYellow", 0xFFFFE0u },
    { "Honeydew", 0xF0FFF0u },
    { "MintCream", 0xF5FFFAu },
    { "Azure", 0xF0FFFFu },
    { "LightCyan", 0xE0FFFFu },
    { "AliceBlue", 0xF0F8FFu },
    { "Lavender", 0xE6E6FAu },
    { "GhostWhite", 0xF8F8FFu },
    { "LavenderBlush", 0xFFF0F5u },
    { "Gainsboro", 0xDCDCDCu },
    { "LightGrey", 0xD3D3D3u },
    { "PeachPuff", 0xFFDAB9u },
    { "Bisque", 0xFFE4C4u },
    { "NavajoWhite", 0xFFDEADu },
    { "Moccasin", 0xFFE4B5u },
    { "Wheat", 0xF5DEB3u },
    { "PaleGoldenrod", 0xEEE8AAu },
    { "PaleTurquoise", 0xAFEEEEu },
    { "Pink", 0xFFC0CBu },
    { "LightPink", 0xFFB6C1u },
    { "Silver", 0xC0C0C0u },
    { "LightCoral", 0xF08080u },
    { "Salmon", 0xFA8072u },
    { "LightSalmon", 0xFFA07Au },
    { "BurlyWood", 0xDEB887u },
    { "Khaki", 0xF0E68Cu },
    { "LightGreen", 0x90EE90u },
    { "PaleGreen", 0x98FB98u },
    { "Aquamarine", 0x7FFFD4u },
    { "PowderBlue", 0xB0E0E6u },
    { "LightBlue", 0xADD8E6u },
    { "SkyBlue", 0x87CEEBu },
    { "LightSkyBlue", 0x87CEFAu },
    { "LightSteelBlue", 0xB0C4DEu },
    { "Thistle", 0xD8BFD8u },
    { "Plum", 0xDDA0DDu },
    { "Violet", 0xEE82EEu },
    { "HotPink", 0xFF69B4u },
    { "DarkGray", 0xA9A9A9u },
    { "RosyBrown", 0xBC8F8Fu },
    { "Tomato", 0xFF6347u },
    { "DarkSalmon", 0xE9967Au },
    { "Coral", 0xFF7F50u },
    { "SandyBrown", 0xF4A460u },
    { "Tan", 0xD2B48Cu },
    { "DarkSeaGreen", 0x8FBC8Fu },
    { "MediumAquamarine", 0x66CDAAu },
    { "CornflowerBlue", 0x6495EDu },
    { "MediumSlateBlue", 0x7B68EEu },
    { "MediumPurple", 0x9370DBu },
    { "Orchid", 0xDA70D6u },
    { "PaleVioletRed", 0xDB7093u },
    { "Gray", 0x808080u },
    { "IndianRed", 0xCD5C5Cu },
    { "Red", 0xFF0000u },
    { "OrangeRed", 0xFF4500u },
    { "Peru", 0xCD853Fu },
    { "DarkOrange", 0xFF8C00u },
    { "Orange", 0xFFA500u },
    { "Gold", 0xFFD700u },
    { "DarkKhaki", 0xBDB76Bu },
    { "Yellow", 0xFFFF00u },
    { "YellowGreen", 0x9ACD32u },
    { "GreenYellow", 0xADFF2Fu },
    { "Chartreuse", 0x7FFF00u },
    { "LimeGreen", 0x32CD32u },
    { "Lime", 0x00FF00u },
    { "SpringGreen", 0x00FF7Fu },
    { "Turquoise", 0x40E0D0u },
    { "MediumTurquoise", 0x48D1CCu },
    { "Cyan or Aqua", 0x00FFFFu },
    { "CadetBlue", 0x5F9EA0u },
    { "DeepSkyBlue", 0x00BFFFu },
    { "DodgerBlue", 0x1E90FFu },
    { "LightSlateGray", 0x778899u },
    { "SlateGray", 0x708090u },
    { "RoyalBlue", 0x4169E1u },
    { "Blue", 0x0000FFu },
    { "SlateBlue", 0x6A5ACDu },
    { "BlueViolet", 0x8A2BE2u },
    { "MediumOrchid", 0xBA55D3u },
    { "Magenta or Fuchia", 0xFF00FFu },
    { "DeepPink", 0xFF1493u },
    { "DimGray", 0x696969u },
    { "Brown", 0xA52A2Au },
    { "FireBrick", 0xB22222u },
    { "Sienna", 0xA0522Du },
    { "Chocolate", 0xD2691Eu },
    { "Goldenrod", 0xDAA520u },
    { "LawnGreen", 0x7CFC00u },
    { "MediumSeaGreen", 0x3CB371u },
    { "MediumSpringGreen", 0x00FA9Au },
    { "LightSeaGreen", 0x20B2AAu },
    { "DarkTurquoise", 0x00CED1u },
    { "SteelBlue", 0x4682B4u },
    { "MediumBlue", 0x0000CDu },
    { "DarkOrchid", 0x9932CCu },
    { "DarkViolet", 0x9400D3u },
    { "MediumVioletRed", 0xC71585u },
    { "Crimson", 0xDC143Cu },
    { "SaddleBrown", 0x8B4513u },
    { "DarkGoldenrod", 0xB8860Bu },
    { "OliveDrab", 0x6B8E23u },
    { "DarkOliveGreen", 0x556B2Fu },
    { "ForestGreen", 0x228B22u },
    { "SeaGreen", 0x2E8B57u },
    { "DarkSlateBlue", 0x483D8Bu },
    { "DarkRed", 0x8B0000u },
    { "Maroon", 0x800000u },
    { "Olive", 0x808000u },
    { "Green", 0x008000u },
    { "DarkSlateGray", 0x2F4F4Fu },
    { "DarkCyan", 0x008B8Bu },
    { "Teal", 0x008080u },
    { "MidnightBlue", 0x191970u },
    { "DarkBlue", 0x00008Bu },
    { "Navy", 0x000080u },
    { "Indigo", 0x4B0082u },
    { "DarkMagenta", 0x8B008Bu },
    { "Purple", 0x800080u },
    { "DarkGreen", 0x006400u },
    { "Black", 0x000000u },
} };

// Swaps the red and blue bytes and leaves green in place: 0x2E8B57 becomes 0x578B2E. It is
// constexpr because the sorted table is computed at compile time.
constexpr std::uint32_t ColorRef(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

// The index is a position in kNamedColors. Eight bits hold positions up to 255, enough for 138
// entries; beyond 256 entries the cast would wrap and lead to wrong names.
struct Key {
    std::uint32_t colorRef;
    std::uint8_t index;
};

// The table sorted by colour reference, for a binary search that compares numbers only.
constexpr std::array<Key, 138> kByColorRef = [] {
    std::array<Key, 138> keys {};
    // The position is recorded before sorting, so it still leads to the right name afterwards.
    for (std::size_t i = 0; i < kNamedColors.size(); ++i)
        keys[i] = { ColorRef(kNamedColors[i].rrggbb), static_cast<std::uint8_t>(i) };
    // Ascending by reference, the same order that the search in NameOfColor relies on; change both
    // or neither.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.colorRef < b.colorRef; });
    return keys;
}();

// Sorting puts equal references side by side, so comparing neighbours finds any duplicate. This is
// why cyan and aqua share one entry. It also catches a list shorter than the stated size: the
// unfilled entries would have the value 0, the same as Black.
static_assert(std::adjacent_find(kByColorRef.begin(), kByColorRef.end(),
                  [](const Key& a, const Key& b) { return a.colorRef == b.colorRef; })
        == kByColorRef.end(),
    "named colours are distinct");

} // namespace

// The value is compared as given, without masking: a non-zero top byte matches nothing, since the
// keys use 24 bits at most. NearestColorName, by contrast, drops that byte.
std::string_view NameOfColor(std::uint32_t c)
{
    const auto it = std::lower_bound(kByColorRef.begin(), kByColorRef.end(), c,
        [](const Key& k, std::uint32_t value) { return k.colorRef < value; });
    // lower_bound gives the first key not below c, which need not equal it: 0x000001 lands on
    // Maroon's 0x000080 and is rejected. The end test must come first, as a value above White's
    // has no key to read.
    if (it == kByColorRef.end() || it->colorRef != c)
        return {};
    // The view refers to a string literal, so it remains valid for the whole run.
    return kNamedColors[it->index].name;
}

std::size_t NamedColorCount()
{
    // Taken from the array itself, so loops bounded by it follow the table when it grows.
    return kNamedColors.size();
}

const NamedColor& NamedColorAt(std::size_t index)
{
    // at() throws std::out_of_range for an index at or past the count. The reference points into
    // the constant table and does not expire.
    return kNamedColors.at(index);
}
