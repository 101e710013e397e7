// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The sixteen chips of a window: a held chip's colour (0xRRGGBB), or nothing.
using TChipSlots = std::array<std::optional<std::uint32_t>, 16>;

// The held colours in chip order, as the palette file keeps them.
std::vector<std::uint32_t> HeldColors(const TChipSlots& chips);

// A window's store into a palette that another window or program changed since this window last
// read or wrote it. `base` is what the chips showed then, `mine` what they show now, `theirs` the
// palette's colours in the file now. The chips this window changed take its colours; every other
// chip takes the file's, so neither side's grabs are dropped. The file's colours are laid onto
// the chips `base` held where they still match it in order (an edit in place lands where it
// was), and any more onto the free chips after them. When both grabbed into the same free chip,
// theirs moves to a free chip after it; when both changed the same colour, mine is the later.
TChipSlots MergeChips(
    const TChipSlots& mine, const TChipSlots& base, const std::vector<std::uint32_t>& theirs);
