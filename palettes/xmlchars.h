// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Character classes of XML 1.0 (fifth edition) and strict UTF-8, shared by the parser's checks,
// the document's edits and the name cleaning.
namespace palettes_detail
{

inline constexpr char32_t kBadUtf8 = 0xFFFFFFFF;

// The code point that starts at text[pos], moving pos past it. A malformed, overlong or surrogate
// sequence gives kBadUtf8 and moves pos by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

bool IsXmlChar(char32_t c);
bool IsNameStartChar(char32_t c);
bool IsNameChar(char32_t c);

// Valid UTF-8 with every character one that XML 1.0 can carry.
bool IsXmlText(std::string_view text);
// An XML 1.0 Name.
bool IsXmlName(std::string_view text);

} // namespace palettes_detail
