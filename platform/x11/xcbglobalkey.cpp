// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbglobalkey.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// Turns a chord's text into a keysym and a modifier mask, grabs it on the X root window and counts
// its presses. The text is lowered and stripped of blanks first, so the parser and the name table
// compare lower-case words only. A grab finds the keycodes for the keysym, asks for each under
// four lock-key states, and keeps the codes and masks so that a release undoes the same pairs. A
// connection that failed to open stays null, which grabbing, polling and the descriptor each
// check.
std::string lower(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::uint32_t> keysymOf(const std::string& key)
{
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
        return static_cast<std::uint32_t>(key[0]); // Latin-1 keysyms are the characters (lower case)
    // A lone "f" has already returned as a letter, so here at least one digit follows: "f9" gives
    // 0xFFBE + 8 = 0xFFC6, while "f36" is refused.
    if (key.size() >= 2 && key[0] == 'f' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 35)
            return 0xFFBEu + static_cast<std::uint32_t>(n - 1);
        return std::nullopt;
    }
    static const struct {
        const char* name;
        std::uint32_t keysym;
    } named[] = {
        { "pause", 0xFF13 },
        { "print", 0xFF61 },
        { "scrolllock", 0xFF14 },
        { "scroll_lock", 0xFF14 },
        { "insert", 0xFF63 },
        { "delete", 0xFFFF },
        { "home", 0xFF50 },
        { "end", 0xFF57 },
        { "pageup", 0xFF55 },
        { "prior", 0xFF55 },
        { "pagedown", 0xFF56 },
        { "next", 0xFF56 },
        { "space", 0x20 },
        { "menu", 0xFF67 },
        { "left", 0xFF51 },
        { "up", 0xFF52 },
        { "right", 0xFF53 },
        { "down", 0xFF54 },
    };
    for (const auto& n : named)
        if (key == n.name)
            return n.keysym;
    return std::nullopt;
}

// Replies, errors and events from xcb come from malloc, so they must be released with free, not
// delete.
template <typename T> std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    return std::unique_ptr<T, decltype(&std::free)>(p, &std::free);
}

constexpr std::uint16_t kLockMask = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kNumLockMask = XCB_MOD_MASK_2;

} // namespace

std::optional<TKeyChord> ParseKeyChord(std::string_view text)
{
    TKeyChord chord;
    std::string rest = lower(text);
    if (rest.empty())
        return std::nullopt;
    // Takes one modifier off the front per turn: "ctrl+alt+g" yields "ctrl", then "alt", and
    // leaves "g" as the key. A modifier may be repeated, as its bit is simply set again; an
    // unknown one rejects the whole chord.
    for (;;) {
        const std::size_t plus = rest.find('+', 1); // a lone "+" is no modifier
        if (plus == std::string::npos)
            break;
        const std::string part = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        if (part == "ctrl" || part == "control")
            chord.modifiers |= XCB_MOD_MASK_CONTROL;
        else if (part == "shift")
            chord.modifiers |= XCB_MOD_MASK_SHIFT;
        else if (part == "alt")
            chord.modifiers |= XCB_MOD_MASK_1;
        else if (part == "super" || part == "win" || part == "meta")
            chord.modifiers |= XCB_MOD_MASK_4;
        else
            return std::nullopt;
    }
    const std::optional<std::uint32_t> keysym = keysymOf(rest);
    if (!keysym)
        return std::nullopt;
    chord.keysym = *keysym;
    return chord;
}

XcbGlobalKey::XcbGlobalKey()
{
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that too has to be disconnected.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen the display name selected, whose root window then takes the grabs.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
}

XcbGlobalKey::~XcbGlobalKey()
{
    if (connection_) {
        Release();
        xcb_disconnect(connection_);
    }
}

void XcbGlobalKey::Release()
{
    // Needs root_, keycodes_ and masks_ as they were when grabbed; with empty lists it only
    // flushes.
    for (std::uint8_t code : keycodes_)
        for (std::uint16_t mask : masks_)
            xcb_ungrab_key(connection_, code, root_, mask);
    xcb_flush(connection_);
    keycodes_.clear();
    masks_.clear();
}

GlobalKeySource::GrabResult XcbGlobalKey::Grab(const std::string& key)
{
    if (!connection_)
        return GrabResult::Failed;
    // The old grab goes before the new text is parsed, so a result other than Grabbed leaves no
    // key held.
    Release();
    const std::optional<TKeyChord> chord = ParseKeyChord(key);
    if (!chord)
        return GrabResult::NotAKey;

    // every keycode that gives the key, in any column of the keyboard's mapping
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = owned(xcb_get_keyboard_mapping_reply(connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!map)
        return GrabResult::Failed;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // The mapping may list a letter in either case, so 'g' (103) is also looked for as 'G' (71).
    const std::uint32_t upper
        = chord->keysym >= 'a' && chord->keysym <= 'z' ? chord->keysym - 32 : chord->keysym;
    std::vector<std::uint8_t> codes;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < map->keysyms_per_keycode; ++i) {
            const xcb_keysym_t s = syms[k * map->keysyms_per_keycode + i];
            // A keycode can hold the keysym in several columns; the search keeps it from being
            // listed twice.
            if ((s == chord->keysym || s == upper)
                && std::find(codes.begin(), codes.end(), setup->min_keycode + k) == codes.end())
                codes.push_back(static_cast<std::uint8_t>(setup->min_keycode + k));
        }
    if (codes.empty())
        return GrabResult::NotAKey;

    // Caps Lock and Num Lock change the state a press comes with, not what the key means
    const std::vector<std::uint16_t> masks
        = { chord->modifiers, static_cast<std::uint16_t>(chord->modifiers | kLockMask),
              static_cast<std::uint16_t>(chord->modifiers | kNumLockMask),
              static_cast<std::uint16_t>(chord->modifiers | kLockMask | kNumLockMask) };
    // Checked requests hand their errors to xcb_request_check instead of the event queue; sending
    // them all before the first check saves a wait per grab.
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint8_t code : codes)
        for (std::uint16_t mask : masks)
            cookies.push_back(xcb_grab_key_checked(
                connection_, 0, root_, mask, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // Stored before the results are known, so that Release can undo the grabs that succeeded when
    // another one was refused.
    keycodes_ = codes;
    masks_ = masks;
    bool taken = false;
    bool failed = false;
    // XCB_ACCESS means another client already holds that key and mask; it outranks other errors in
    // the result.
    for (xcb_void_cookie_t cookie : cookies)
        if (auto error = owned(xcb_request_check(connection_, cookie)))
            (error->error_code == XCB_ACCESS ? taken : failed) = true;
    if (taken || failed) {
        Release();
        return taken ? GrabResult::Taken : GrabResult::Failed;
    }
    return GrabResult::Grabbed;
}

int XcbGlobalKey::Fd() const
{
    return connection_ ? xcb_get_file_descriptor(connection_) : -1;
}

int XcbGlobalKey::TakePresses()
{
    if (!connection_)
        return 0;
    int presses = 0;
    // Polling does not block: null ends the loop once no event is waiting.
    while (auto event = owned(xcb_poll_for_event(connection_))) {
        // The top bit only marks events sent through SendEvent, so it is masked off to get the
        // event's type.
        switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS: {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
            // Auto-repeat arrives as a release and a press with the same time: press 1000, release
            // 1500, press 1500 counts once. The time is a member, so a pair split between two
            // calls is still recognised.
            if (press->time != lastRelease_)
                ++presses;
            break;
        }
        case XCB_KEY_RELEASE:
            lastRelease_ = reinterpret_cast<const xcb_key_release_event_t*>(event.get())->time;
            break;
        default:
            break;
        }
    }
    return presses;
}
