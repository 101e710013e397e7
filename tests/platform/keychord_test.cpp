// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbglobalkey.h"

#include <gtest/gtest.h>

// Feeds ParseKeyChord spellings it must accept, comparing keysym and modifier mask exactly, then
// texts it must refuse with nullopt.
TEST(KeyChord, ModifiersAndKeysAsUsersWriteThem)
{
    // Separate bits, so Ctrl+Alt is 4 | 8 = 12, and Win+Meta sets 64 just once.
    constexpr std::uint16_t shift = 1, control = 4, alt = 8, super = 64;
    const struct {
        const char* text;
        // Letters are expected in lower case, even when written as G or combined with Shift.
        std::uint32_t keysym;
        std::uint16_t modifiers;
    } cases[] = {
        { "Ctrl+Alt+G", 'g', control | alt },
        { "control + shift + g", 'g', control | shift },
        { "Super+F9", 0xFFC6, super },
        { "Win+Meta+f35", 0xFFE0, super },
        { "Pause", 0xFF13, 0 },
        { "Alt+Print", 0xFF61, alt },
        { "ctrl+7", '7', control },
        { "Shift+PageDown", 0xFF56, shift },
        { "Ctrl+Space", ' ', control },
    };
    for (const auto& c : cases) {
        const std::optional<TKeyChord> chord = ParseKeyChord(c.text);
        // Stops here on an empty result, which the checks below would dereference.
        ASSERT_TRUE(chord) << c.text;
        EXPECT_EQ(chord->keysym, c.keysym) << c.text;
        EXPECT_EQ(chord->modifiers, c.modifiers) << c.text;
    }
    // F0 and F36 sit just outside F1 to F35; modifiers without a key fail too.
    for (const char* bad : { "", "Ctrl+", "Ctrl+Alt", "Hyper+G", "F0", "F36", "GG", "Ctrl++", "+" })
        EXPECT_EQ(ParseKeyChord(bad), std::nullopt) << bad;
}
