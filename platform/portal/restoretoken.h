// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

// The screen cast's restore token, which lets the next start skip the portal's dialog. It is a
// grant to read the screen, so it lives in a file only its owner may read, in the user's state
// folder ($XDG_STATE_HOME/tintwise/, by default ~/.local/state/tintwise/), never beside the
// program's other files. Only the newest is kept.
class RestoreTokenFile
{
public:
    // The file's path from the environment; empty when neither XDG_STATE_HOME nor HOME is set.
    static std::string DefaultPath();

    explicit RestoreTokenFile(std::string path)
        : path_(std::move(path))
    {
    }
    const std::string& Path() const { return path_; }

    // The stored token, or empty when there is none or the file does not hold a plausible one
    // (a token is a short run of letters, digits, '-' and '_').
    std::string Load() const;
    // Replaces the stored token at once and whole (a new file renamed over the old, mode 0600,
    // its folder made 0700 when missing); an empty token removes the file. False on failure.
    bool Store(const std::string& token) const;

    static bool Plausible(const std::string& token);

private:
    std::string path_;
};
