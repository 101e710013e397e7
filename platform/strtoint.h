// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The conversion error of text to a number; its message is the one users see.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Text to a signed 32-bit integer: optional leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits behind "$", "0x" or "0X". Hexadecimal text may fill all 32
// bits ("$FFFFFFFF" is -1); decimal text must fit the signed range. Anything else, the empty
// text included, throws EConvertError("'<text>' is not a valid integer value").
std::int32_t StrToInt(std::string_view text);

// The same rules without the exception: false when the text is not an integer.
bool TryStrToInt(std::string_view text, std::int32_t& value);
