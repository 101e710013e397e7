// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/globalkey.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct xcb_connection_t;

// A key and its modifiers as X names them: a keysym and a modifier mask (Shift 1, Control 4,
// Mod1 for Alt 8, Mod4 for Super 64).
struct TKeyChord {
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;
    friend bool operator==(const TKeyChord&, const TKeyChord&) = default;
};
// "Ctrl+Alt+G", "super+f9", "Pause": modifiers Ctrl (Control), Shift, Alt, Super (Win, Meta),
// then one key: a letter, a digit, F1 to F35 or a named key such as Pause, Print, Insert, Home,
// End, PageUp, PageDown, Space. Letter case and blanks around the parts are ignored.
std::optional<TKeyChord> ParseKeyChord(std::string_view text);

// XGrabKey on the root window, on a connection of its own, with Caps Lock and Num Lock in any
// state.
class XcbGlobalKey : public GlobalKeySource
{
public:
    XcbGlobalKey();
    ~XcbGlobalKey() override;
    XcbGlobalKey(const XcbGlobalKey&) = delete;
    XcbGlobalKey& operator=(const XcbGlobalKey&) = delete;

    GrabResult Grab(const std::string& key) override;
    int Fd() const override;
    int TakePresses() override;

private:
    void Release();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::vector<std::uint8_t> keycodes_;
    std::vector<std::uint16_t> masks_;
    std::uint32_t lastRelease_ = 0; // when the key was last let go: a press at that time is a repeat
};
