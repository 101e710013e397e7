// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/pipewireapi.h"

#include <dlfcn.h>

#include <mutex>

namespace
{

// The outcome of the one loading attempt. The pointers in api may be used only when ok is true;
// otherwise why holds the reason.
struct Loaded {
    PipeWireApi api {};
    bool ok = false;
    std::string why;
};

Loaded load()
{
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the library's symbols out of the lookups of libraries loaded afterwards.
    Loaded l;
    // the library's soname, as the package that ships it names it
    void* library = dlopen("libpipewire-0.3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        l.why = std::string("PipeWire cannot be loaded: ")
            + (error ? error : "libpipewire-0.3.so.0 is missing");
        return l;
    }
    bool all = true;
    // Casts each symbol to the type of its slot, which the header takes from PipeWire's own
    // declaration. Only the first missing name is kept for the message; the later lookups still
    // run.
    const auto bind = [&](auto& slot, const char* name) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
        if (!slot && all) {
            all = false;
            l.why = std::string("PipeWire's library has no ") + name;
        }
    };
    PipeWireApi& a = l.api;
    bind(a.init, "pw_init");
    bind(a.thread_loop_new, "pw_thread_loop_new");
    bind(a.thread_loop_get_loop, "pw_thread_loop_get_loop");
    bind(a.thread_loop_lock, "pw_thread_loop_lock");
    bind(a.thread_loop_unlock, "pw_thread_loop_unlock");
    bind(a.thread_loop_start, "pw_thread_loop_start");
    bind(a.thread_loop_stop, "pw_thread_loop_stop");
    bind(a.thread_loop_destroy, "pw_thread_loop_destroy");
    bind(a.context_new, "pw_context_new");
    bind(a.context_connect, "pw_context_connect");
    bind(a.context_connect_fd, "pw_context_connect_fd");
    bind(a.context_destroy, "pw_context_destroy");
    bind(a.core_disconnect, "pw_core_disconnect");
    bind(a.properties_new, "pw_properties_new");
    bind(a.stream_new, "pw_stream_new");
    bind(a.stream_add_listener, "pw_stream_add_listener");
    bind(a.stream_connect, "pw_stream_connect");
    bind(a.stream_update_params, "pw_stream_update_params");
    bind(a.stream_dequeue_buffer, "pw_stream_dequeue_buffer");
    bind(a.stream_queue_buffer, "pw_stream_queue_buffer");
    bind(a.stream_destroy, "pw_stream_destroy");
    if (!all) {
        // The pointers found so far dangle after this, which is why ok stays false and
        // LoadPipeWire hands out no table.
        dlclose(library);
        return l;
    }
    // the library stays loaded for the rest of the run: its threads and hooks may outlive a cast
    a.init(nullptr, nullptr);
    l.ok = true;
    return l;
}

} // namespace

const PipeWireApi* LoadPipeWire(std::string& why)
{
    static std::once_flag once;
    static Loaded loaded;
    // call_once lets several threads ask together: one loads and the others wait. A failure is
    // remembered too, so later calls give the same reason without another try. The table returned
    // is static and may be kept.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok) {
        why = loaded.why;
        return nullptr;
    }
    return &loaded.api;
}
