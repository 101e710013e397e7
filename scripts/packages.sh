# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# Installs the Debian packages that are missing, and nothing else.
# usage: ensure_packages pkg...
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # another install under way (a second clone's set-up, say) is waited for, not failed
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# What building Tintwise needs.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev libxcb-xinput-dev libxcb-shm0-dev libxcb-render0-dev libxcb-sync-dev
                libxcb-damage0-dev libxcb-xfixes0-dev libpugixml-dev libdbus-1-dev libpng-dev libfontconfig-dev
                libgtest-dev libbenchmark-dev fonts-liberation librsvg2-bin qt6-translations-l10n libpipewire-0.3-dev
                qt6-wayland qt6-l10n-tools libwayland-dev wayland-protocols libxkbcommon-dev)
# What the whole test suite needs besides: an X server and its tools for the end-to-end tests,
# clang with its runtime for the fuzz targets, GIMP's palettes for the palette import tests, what
# builds and checks the Debian package (hardening-check is in devscripts) and the desktop files
# (gio opens a palette file as a file manager does), and a headless GNOME desktop
# (mutter, PipeWire, the desktop portal, a GTK window for the picture) for the Wayland tests, a
# headless sway with grim for the wlroots ones, and i3 for the tiling window manager's test;
# the accessibility bus and pyatspi for what a screen reader sees, qt6ct for a dark desktop palette;
# GNOME Shell for Tintwise's extension, gjs and glib-compile-resources to load both of its forms;
# and a headless KDE Plasma desktop (KWin, KDE's portal with the QML modules of its dialog, Qt 5's
# Wayland platform for that dialog, the protocols of KWin's fake input and screen cast).
TEST_PACKAGES=(clang-format xvfb xdotool x11-xserver-utils x11-utils imagemagick openbox clang libclang-rt-14-dev
               libxcb-xtest0-dev gimp-data dpkg-dev file lintian devscripts desktop-file-utils appstream man-db
               shared-mime-info libglib2.0-bin
               dbus mutter pipewire wireplumber xdg-desktop-portal xdg-desktop-portal-gnome
               python3-dbus python3-gi gir1.2-gtk-3.0 xwayland sway swaybg grim i3-wm at-spi2-core
               python3-pyatspi qt6ct gnome-shell gjs libglib2.0-dev-bin
               kwin-wayland xdg-desktop-portal-kde plasma-workspace plasma-framework qml-module-org-kde-kirigami2
               qml-module-org-kde-pipewire qtwayland5 plasma-wayland-protocols libwayland-dev libwayland-bin)
