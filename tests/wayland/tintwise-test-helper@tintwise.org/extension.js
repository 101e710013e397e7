// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// For the headless desktop of the tests only: the shell starts on its overview, which would
// cover the picture the tests read; this closes it, and keeps the pointer's visits to the top
// left corner from opening it again. It also tells the tests about the windows (their titles,
// where they are, whether they are kept above), which the shell says to nobody else.
/* exported init */
const {Gio, GLib} = imports.gi;
const Main = imports.ui.main;

const XML = `<node><interface name="org.tintwise.TestHelper">
  <method name="Windows"><arg type="a(sbiiii)" direction="out"/></method>
</interface></node>`;

class Helper {
    enable() {
        new Gio.Settings({schema_id: 'org.gnome.desktop.interface'}).set_boolean('enable-hot-corners', false);
        if (Main.layoutManager._startingUp)
            this._id = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
        this._object = Gio.DBusExportedObject.wrapJSObject(XML, this);
        this._object.export(Gio.DBus.session, '/org/tintwise/TestHelper');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.tintwise.TestHelper',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._id)
            Main.layoutManager.disconnect(this._id);
        this._id = 0;
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }

    // title, kept above, and the frame's rectangle of each window
    Windows() {
        return global.display.list_all_windows().map(w => {
            const r = w.get_frame_rect();
            return [w.get_title() ?? '', w.is_above(), r.x, r.y, r.width, r.height];
        });
    }
}

function init() {
    return new Helper();
}
