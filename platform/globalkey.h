// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// A key taken on the whole desktop, so that it reaches Tintwise whichever window is active.
// The X one grabs it on the root window; tests use a fake.
class GlobalKeySource
{
public:
    virtual ~GlobalKeySource() = default;

    enum class GrabResult {
        Grabbed,
        NotAKey, // the text names no key Tintwise knows, or none on this keyboard
        Taken, // another program holds the key
        Failed, // no display, or the server refused for another reason
    };
    // Takes the key written as "Ctrl+Alt+G", "Super+F9" or "Pause".
    virtual GrabResult Grab(const std::string& key) = 0;
    // Readable when a press may have come; TakePresses then counts them (a held key's
    // auto-repeat is one press).
    virtual int Fd() const = 0;
    virtual int TakePresses() = 0;
};
