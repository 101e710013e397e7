// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/chipmerge.h"

#include <algorithm>
#include <cstddef>

namespace
{

constexpr std::size_t kChips = std::tuple_size_v<TChipSlots>;
constexpr std::size_t kNone = kChips;

// For each of theirs, the chip of base it is (the longest common run of colours, in order), or
// kNone for a colour base did not hold there.
std::vector<std::size_t> matchToBase(const std::vector<std::size_t>& baseChips, const TChipSlots& base,
    const std::vector<std::uint32_t>& theirs)
{
    const std::size_t m = theirs.size(), k = baseChips.size();
    std::vector<std::vector<std::size_t>> common(m + 1, std::vector<std::size_t>(k + 1, 0));
    for (std::size_t i = m; i-- > 0;)
        for (std::size_t j = k; j-- > 0;)
            common[i][j] = theirs[i] == *base[baseChips[j]] ? common[i + 1][j + 1] + 1
                                                            : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<std::size_t> chipOf(m, kNone);
    for (std::size_t i = 0, j = 0; i < m && j < k;) {
        if (theirs[i] == *base[baseChips[j]] && common[i][j] == common[i + 1][j + 1] + 1) {
            chipOf[i++] = baseChips[j++];
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return chipOf;
}

} // namespace

std::vector<std::uint32_t> HeldColors(const TChipSlots& chips)
{
    std::vector<std::uint32_t> held;
    for (const std::optional<std::uint32_t>& chip : chips)
        if (chip)
            held.push_back(*chip);
    return held;
}

TChipSlots MergeChips(
    const TChipSlots& mine, const TChipSlots& base, const std::vector<std::uint32_t>& theirs)
{
    std::vector<std::size_t> baseChips;
    for (std::size_t n = 0; n < kChips; ++n)
        if (base[n])
            baseChips.push_back(n);
    std::vector<std::size_t> chipOf = matchToBase(baseChips, base, theirs);

    std::array<bool, kChips> used {};
    for (const std::size_t chip : chipOf)
        if (chip != kNone)
            used[chip] = true;
    const auto isBaseChip = [&base](std::size_t n) { return base[n].has_value(); };
    // A colour of theirs that base did not hold takes the place of one of base's that they no
    // longer hold between the same neighbours (a colour changed in place), else a chip free in
    // base after the one before it, else any free chip.
    for (std::size_t i = 0; i < chipOf.size(); ++i) {
        if (chipOf[i] != kNone)
            continue;
        const std::size_t before = i == 0 ? kNone : chipOf[i - 1];
        std::size_t next = kChips;
        for (std::size_t j = i + 1; j < chipOf.size() && next == kChips; ++j)
            if (chipOf[j] != kNone)
                next = chipOf[j];
        const std::size_t from = before == kNone ? 0 : before + 1;
        std::size_t place = kNone;
        for (std::size_t n = from; n < next && place == kNone; ++n)
            if (isBaseChip(n) && !used[n])
                place = n;
        for (std::size_t n = from; n < kChips && place == kNone; ++n)
            if (!isBaseChip(n) && !used[n])
                place = n;
        for (std::size_t n = 0; n < kChips && place == kNone; ++n)
            if (!used[n])
                place = n;
        if (place == kNone)
            continue; // more than sixteen: not possible from a walk of the palette
        chipOf[i] = place;
        used[place] = true;
    }
    TChipSlots file {};
    for (std::size_t i = 0; i < theirs.size(); ++i)
        if (chipOf[i] != kNone)
            file[chipOf[i]] = theirs[i];

    TChipSlots merged {};
    for (std::size_t n = 0; n < kChips; ++n)
        merged[n] = mine[n] != base[n] ? mine[n] : file[n];
    // both grabbed into a chip that was free: theirs goes to a free chip after it
    for (std::size_t n = 0; n < kChips; ++n) {
        if (base[n] || !file[n] || merged[n] == file[n])
            continue;
        std::size_t place = kNone;
        for (std::size_t p = n + 1; p < kChips && place == kNone; ++p)
            if (!merged[p] && !base[p] && !mine[p])
                place = p;
        for (std::size_t p = 0; p < kChips && place == kNone; ++p)
            if (!merged[p] && !base[p] && !mine[p])
                place = p;
        if (place != kNone)
            merged[place] = file[n];
    }
    return merged;
}
