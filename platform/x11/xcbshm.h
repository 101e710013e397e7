// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

// A shared memory segment the X server reads or writes instead of the pixels travelling in
// requests and replies.
struct XcbSegment {
    std::uint32_t name = 0; // the server's, 0 before one is attached
    std::uint8_t* base = nullptr;
    std::size_t size = 0;
};

// A private segment (this user only), attached by the server (read-only when it only reads it)
// and marked for removal at once, so that nothing is left behind when the program ends in any
// way. False when the server cannot attach one (on another machine, or without the extension).
bool AttachSegment(xcb_connection_t* connection, XcbSegment& segment, std::size_t bytes, bool serverWrites);
void DetachSegment(xcb_connection_t* connection, XcbSegment& segment);
