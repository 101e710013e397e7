// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// For the headless desktop of the tests only: the shell starts on its overview, which would
// cover the picture the tests read; this closes it, and keeps the pointer's visits to the top
// left corner from opening it again.
/* exported init */
const {Gio} = imports.gi;
const Main = imports.ui.main;

class Helper {
    enable() {
        new Gio.Settings({schema_id: 'org.gnome.desktop.interface'}).set_boolean('enable-hot-corners', false);
        if (Main.layoutManager._startingUp)
            this._id = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
    }

    disable() {
        if (this._id)
            Main.layoutManager.disconnect(this._id);
        this._id = 0;
    }
}

function init() {
    return new Helper();
}
