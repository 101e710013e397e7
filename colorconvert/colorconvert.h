// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Hue, saturation and value in the hexcone model, each a 32-bit float in [0, 1]; the hue is a
// fraction of a full turn (0 red, 1/6 yellow, 1/3 green, 1/2 cyan, 2/3 blue, 5/6 magenta).
//
// Every intermediate is held in a float; the arithmetic of one step runs in long double and is
// rounded once to float when the step stores its result. Floats become integers by nearest with
// ties to even, and floats are compared exactly. Changing any of this changes which colour a
// typed hue, saturation and lightness give, and which numbers the readout shows.

// The readout's direction, through cyan, magenta, yellow and a black component. Accepts any
// channel values, also above 255, and always gives h, s and v within [0, 1].
void RgbToHsv(std::uint32_t red, std::uint32_t green, std::uint32_t blue, float& h, float& s, float& v);

// One routine per 60-degree sector of hue. They check nothing: inputs outside [0, 1] give channels
// outside 0 to 255, added into the packed value as they are. The packed value is
// blue * 65536 + green * 256 + red; its low 32 bits are the colour reference 0x00BBGGRR.
std::int64_t HsvSector0ToColor(const float& h, const float& s, const float& v);
std::int64_t HsvSector1ToColor(const float& h, const float& s, const float& v);
std::int64_t HsvSector2ToColor(const float& h, const float& s, const float& v);
std::int64_t HsvSector3ToColor(const float& h, const float& s, const float& v);
std::int64_t HsvSector4ToColor(const float& h, const float& s, const float& v);
std::int64_t HsvSector5ToColor(const float& h, const float& s, const float& v);

// The sector for a hue: strict less-than against 1/6, 1/3, 0.5, 2/3 and 5/6 in that order; every
// other hue, 1 and NaN included, is sector 5.
int HsvSector(float h);

// The sector routine that HsvSector picks for h.
std::int64_t HsvToColor(float h, float s, float v);
