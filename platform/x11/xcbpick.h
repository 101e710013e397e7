// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>

// One colour picked from an X screen: the pointer is grabbed with a cross cursor until the user
// clicks a pixel (the left button) or cancels (Esc, or the right button). Runs on a connection of
// its own and needs no toolkit.
struct TPickResult {
    enum class Outcome { Picked, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    std::uint32_t color = 0; // a colour reference 0x00BBGGRR when picked
    std::string message; // why it failed
};

TPickResult PickColorOnce();
