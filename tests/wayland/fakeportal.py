#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT
"""A stand-in for the desktop portal, for the fault tests.

fakeportal.py MODE, where MODE is one of
  no-screencast   a portal with a colour picker and no screen cast
  nothing         a portal with neither (as on weston)
  no-metadata     a screen cast that cannot send the pointer as metadata (as on wlroots)
  vanish          a screen cast that leaves the bus while its dialog would be up
  no-dialog       a screen cast whose Start says "cancelled" at once, no dialog ever shown (as
                  KDE's portal without its QML modules)
  refuse          a screen cast whose user says no after a second and a half
  start-fails     a screen cast whose Start fails (response 2)
  picker-fails    no screen cast, and a colour picker that fails (as on wlroots without grim)
The colour picker answers (0.2, 0.4, 0.6). Prints "ready" once it owns its name.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"
SCREENCAST = "org.freedesktop.portal.ScreenCast"
SCREENSHOT = "org.freedesktop.portal.Screenshot"


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, mode, loop):
        super().__init__(bus, PATH)
        self.bus = bus
        self.mode = mode
        self.loop = loop
        self.requests = []

    def interfaces(self):
        if self.mode == "nothing":
            return []
        if self.mode in ("no-screencast", "picker-fails"):
            return [SCREENSHOT]
        return [SCREENSHOT, SCREENCAST]

    def check(self, interface):
        if interface not in self.interfaces():
            raise dbus.exceptions.DBusException("no such interface",
                                                name="org.freedesktop.DBus.Error.UnknownMethod")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface not in self.interfaces():
            raise dbus.exceptions.DBusException("no such interface",
                                                name="org.freedesktop.DBus.Error.UnknownInterface")
        if interface == SCREENCAST and name == "AvailableCursorModes":
            return dbus.UInt32(3 if self.mode == "no-metadata" else 7, variant_level=1)
        if name == "version":
            return dbus.UInt32(4, variant_level=1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.UnknownProperty")

    def answer(self, sender, options, response, results, delay=20):
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), options["handle_token"])
        request = Request(self.bus, path)
        self.requests.append(request)
        GLib.timeout_add(delay, lambda: request.Response(dbus.UInt32(response), results) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def PickColor(self, parent, options, sender=None):
        self.check(SCREENSHOT)
        if self.mode == "picker-fails":
            return self.answer(sender, options, 2, {})
        color = dbus.Struct((0.2, 0.4, 0.6), signature="ddd")
        return self.answer(sender, options, 0, {"color": color})

    @dbus.service.method(SCREENCAST, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.check(SCREENCAST)
        session = "%s/session/%s/%s" % (PATH, sender[1:].replace(".", "_"), options["session_handle_token"])
        return self.answer(sender, options, 0, {"session_handle": session})

    @dbus.service.method(SCREENCAST, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectSources(self, session, options, sender=None):
        return self.answer(sender, options, 0, {})

    @dbus.service.method(SCREENCAST, in_signature="osa{sv}", out_signature="o", sender_keyword="sender")
    def Start(self, session, parent, options, sender=None):
        if self.mode == "no-dialog":
            return self.answer(sender, options, 1, {})
        if self.mode == "refuse":
            return self.answer(sender, options, 1, {}, delay=1500)
        if self.mode == "start-fails":
            return self.answer(sender, options, 2, {})
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), options["handle_token"])
        # the dialog would be up now: the portal goes away instead of answering
        GLib.timeout_add(300, self.loop.quit)
        return dbus.ObjectPath(path)


def main():
    DBusGMainLoop(set_as_default=True)
    loop = GLib.MainLoop()
    bus = dbus.SessionBus()
    portal = Portal(bus, sys.argv[1], loop)
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    print("ready", flush=True)
    loop.run()
    del name, portal
    return 0


if __name__ == "__main__":
    sys.exit(main())
