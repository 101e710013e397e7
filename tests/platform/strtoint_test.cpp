// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/strtoint.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

// Fixes which texts convert to a 32-bit integer and what becomes of the others. This helper turns
// the flag and out parameter of TryStrToInt into one optional, so both tables compare a single
// value.
std::optional<std::int32_t> convert(std::string_view text)
{
    std::int32_t v = 0;
    if (!TryStrToInt(text, v))
        return std::nullopt;
    return v;
}

} // namespace

TEST(StrToInt, AcceptsThePlatformForms)
{
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal stops at
    // 2147483647.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        { "0", 0 },
        { "255", 255 },
        { "  42", 42 },
        { "+7", 7 },
        { "-1200", -1200 },
        { "$64", 100 },
        { "0x64", 100 },
        { "0XfF", 255 },
        { "$FFFFFFFF", -1 },
        { "-$10", -16 },
        { "2147483647", 2147483647 },
        { "-2147483648", INT32_MIN },
        { "007", 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesEverythingElse)
{
    // Leading spaces pass, but a tab or a trailing space does not. $100000000 needs 33 bits.
    for (const char* text : { "", " ", "abc", "GG", "12a", "1 ", "$", "0x", "--1", "+-1", "2147483648",
             "-2147483649", "$100000000", "1.5", "\t1", "0x-1" })
        EXPECT_EQ(convert(text), std::nullopt) << '"' << text << '"';
}

TEST(StrToInt, ThrowsTheUserMessage)
{
    // Caught by hand because the text of the message is checked too.
    try {
        StrToInt("abc");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt("$00FF8000"), 0x00FF8000);
}
