// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// StrToInt and TryStrToInt read text the same way, by the platform's rules as a reader of the
// header would write them down, and a refusal carries the message users see.
#include "platform/strtoint.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{

// Blanks, a sign, then decimal digits or hexadecimal ones behind "$", "0x" or "0X"; decimal text
// within the signed range, hexadecimal text within 32 bits.
std::optional<std::int32_t> Reference(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt; // includes more digits than 64 bits hold
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    if (magnitude > limit)
        return std::nullopt;
    const std::uint32_t bits
        = negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(bits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::int32_t tried = 0;
    const bool accepted = TryStrToInt(text, tried);
    const std::optional<std::int32_t> expected = Reference(text);
    if (accepted != expected.has_value() || (accepted && tried != *expected))
        std::abort();

    try {
        const std::int32_t value = StrToInt(text);
        if (!accepted || value != tried)
            std::abort();
    } catch (const EConvertError& e) {
        if (accepted)
            std::abort();
        // what() is a C string: the message stands as far as the text's first NUL byte
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        if (std::strcmp(e.what(), message.c_str()) != 0)
            std::abort();
    }
    return 0;
}
