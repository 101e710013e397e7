// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/sourcechoice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

// Decides from the gathered facts which toolkit platform to start on and where the screen's pixels
// are read, and finds two of those facts by asking the system. PlanStart itself touches nothing
// outside its argument, so the same facts give the same plan. WaylandAnswers tries a real
// connection, and ShellExtensionOn looks for a living process behind a marker file.
StartPlan PlanStart(const DisplayFacts& facts)
{
    StartPlan plan;
    const std::string& asked = facts.platformAsked;
    // a platform named with arguments ("xcb:..." or "wayland;xcb") is judged by its first name
    const std::string first = asked.substr(0, asked.find_first_of(":;"));
    if (first.empty())
        plan.platform = facts.x11 && !(facts.wayland && facts.shellExtension) ? "xcb" : "wayland";
    else
        plan.platform = asked;
    const std::string chosen = first.empty() ? plan.platform : first;
    // Reached only by a platform the user named, since the automatic choice takes xcb only when an
    // X server answers.
    if (chosen == "xcb" && !facts.x11) {
        plan.message = facts.wayland ? "QT_QPA_PLATFORM asks for X, but no X server answers on DISPLAY"
                                     : "no display to open the window on: no X server answers on DISPLAY "
                                       "and no Wayland compositor on WAYLAND_DISPLAY";
        return plan;
    }
    // With no display at all the automatic choice is wayland, so that case ends here with the "no
    // display" message.
    if (chosen == "wayland" && !facts.wayland) {
        plan.message = facts.x11 ? "QT_QPA_PLATFORM asks for Wayland, but no Wayland compositor answers"
                                 : "no display to open the window on: no X server answers on DISPLAY "
                                   "and no Wayland compositor on WAYLAND_DISPLAY";
        return plan;
    }
    plan.start = true;
    plan.shellExtension = facts.shellExtension;
    // The pixel source does not depend on the window's platform: an unreadable root beside a
    // Wayland compositor, without the extension, gives an xcb window and the Portal screen.
    if (facts.x11 && facts.x11RootReadable)
        plan.screen = ScreenKind::X11;
    else if (facts.wayland || facts.x11)
        plan.screen = ScreenKind::Portal;
    else
        plan.screen = ScreenKind::None; // another platform (offscreen, a VNC server): nothing to read
    return plan;
}

bool WaylandAnswers()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    std::string path;
    if (name && name[0] == '/') {
        path = name;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !runtime[0])
            return false;
        path = std::string(runtime) + "/" + (name && name[0] ? name : "wayland-0");
    }
    sockaddr_un address {};
    // A path as long as sun_path is refused too, because the copy below includes the terminating
    // zero.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Connecting, rather than checking that the file exists, tells a listening compositor from a
    // socket file left behind.
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

bool ShellExtensionOn()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !runtime[0])
        return false;
    std::ifstream marker(std::string(runtime) + "/org.tintwise.Tintwise.Pixels");
    long pid = 0;
    // Zero and negative numbers must not reach kill, which takes them as process groups.
    if (!(marker >> pid) || pid <= 0)
        return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means that it does
    // but belongs to someone else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
