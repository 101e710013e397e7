// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/x11/xcbshm.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

// Sets up and tears down System V memory shared with the X server. Any segment already held is
// dropped first, and the new one is recorded only once both sides have it mapped, so a failure
// leaves the name 0.
bool AttachSegment(xcb_connection_t* connection, XcbSegment& segment, std::size_t bytes, bool serverWrites)
{
    DetachSegment(connection, segment);
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present) {
        return false;
    }
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* const base = shmat(id, nullptr, 0);
    if (base == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const std::uint32_t name = xcb_generate_id(connection);
    xcb_generic_error_t* error = xcb_request_check(connection,
        xcb_shm_attach_checked(connection, name, static_cast<std::uint32_t>(id), serverWrites ? 0 : 1));
    // Removal has to wait for the checked attach above: the server looks the segment up by this
    // id. The memory itself lasts until both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // a server on another machine, or one that may not see our memory
        std::free(error);
        shmdt(base);
        return false;
    }
    segment.name = name;
    segment.base = static_cast<std::uint8_t*>(base);
    segment.size = bytes;
    return true;
}

void DetachSegment(xcb_connection_t* connection, XcbSegment& segment)
{
    if (segment.name == 0)
        return;
    // Flushed at once, since a detach left in the output buffer would keep the server's mapping
    // alive.
    xcb_shm_detach(connection, segment.name);
    xcb_flush(connection);
    shmdt(segment.base);
    segment = XcbSegment {};
}
