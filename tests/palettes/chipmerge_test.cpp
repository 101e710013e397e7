// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// A store from one window into a palette another window changed meanwhile.
#include "palettes/chipmerge.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{

constexpr std::optional<std::uint32_t> no;

// Fills from the first chip on and leaves the others empty. The list must not be longer than
// TChipSlots, as the loop does not check n.
TChipSlots chips(std::initializer_list<std::optional<std::uint32_t>> first)
{
    TChipSlots slots {};
    std::size_t n = 0;
    for (const auto& c : first)
        slots[n++] = c;
    return slots;
}

// theirs carries no chip numbers: with A and B as base, a list of B alone means that chip 1 was
// released, not that it now holds B.
struct Case {
    const char* what;
    TChipSlots base, mine;
    std::vector<std::uint32_t> theirs;
    TChipSlots merged;
};

// With the same colour twice, their third A is new, but chip 3 holds my 0x3, so it lands on chip
// 4. In the last row their list no longer has B, so 0x101 takes chip 2 and 0x10F chip 16, and
// 0x110 goes round to the empty chip 1.
TEST(ChipMerge, EachSideKeepsWhatItChanged)
{
    const Case cases[] = {
        { "they grabbed chip 3, I edited chip 1", chips({ 0xA, 0xB }), chips({ 0x1, 0xB }), { 0xA, 0xB, 0xC },
            chips({ 0x1, 0xB, 0xC }) },
        { "they changed chip 2, I grabbed chip 3", chips({ 0xA, 0xB }), chips({ 0xA, 0xB, 0xC }),
            { 0xA, 0xD }, chips({ 0xA, 0xD, 0xC }) },
        { "both changed chip 1: mine is the later", chips({ 0xA }), chips({ 0x1 }), { 0x2 }, chips({ 0x1 }) },
        { "I released chip 1, they grabbed chip 3", chips({ 0xA, 0xB }), chips({ no, 0xB }),
            { 0xA, 0xB, 0xC }, chips({ no, 0xB, 0xC }) },
        { "they released chip 1, I grabbed chip 3", chips({ 0xA, 0xB }), chips({ 0xA, 0xB, 0xC }), { 0xB },
            chips({ no, 0xB, 0xC }) },
        { "they released chip 2, I changed it: chip 3 stays where it is", chips({ 0xA, 0xB, 0xC }),
            chips({ 0xA, 0x2, 0xC }), { 0xA, 0xC }, chips({ 0xA, 0x2, 0xC }) },
        { "the same colour twice", chips({ 0xA, 0xA }), chips({ 0xA, 0xA, 0x3 }), { 0xA, 0xA, 0xA },
            chips({ 0xA, 0xA, 0x3, 0xA }) },
        { "my chips have a gap: theirs after it stay after it", chips({ no, 0xB }), chips({ 0x1, 0xB }),
            { 0xB, 0xC }, chips({ 0x1, 0xB, 0xC }) },
        { "they emptied the palette, I grabbed chip 2", chips({ 0xA }), chips({ 0xA, 0x2 }), {},
            chips({ no, 0x2 }) },
        { "sixteen new ones of theirs find a chip each", chips({ no, 0xB }), chips({ no, 0xB }),
            { 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x10C, 0x10D,
                0x10E, 0x10F, 0x110 },
            chips({ 0x110, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109, 0x10A, 0x10B, 0x10C,
                0x10D, 0x10E, 0x10F }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeChips(c.mine, c.base, c.theirs), c.merged) << c.what;
}

TEST(ChipMerge, HeldColorsAreInChipOrderWithoutGaps)
{
    // Black has the value 0 and still counts as held; only a chip without a value is left out.
    EXPECT_EQ(HeldColors(chips({ no, 0x000000, no, 0xFFFFFF })),
        (std::vector<std::uint32_t> { 0x000000, 0xFFFFFF }));
    EXPECT_TRUE(HeldColors(TChipSlots {}).empty());
}

} // namespace
