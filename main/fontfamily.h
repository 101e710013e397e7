// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// The installed family the toolkit draws a font of this family with: the family itself when it is
// installed, else the first installed of its substitutes (the toolkit's, then those fontconfig
// binds strongly, as "Arial" to "Liberation Sans"), else the family unchanged. A font asked for
// by that name skips the toolkit's search for a family that is not there, a sorted list of every
// face for each family, size and style, and fonts that name one face share one engine. Call it
// after the toolkit has listed the fonts, on the program's thread.
QString InstalledFamily(const QString& family);
