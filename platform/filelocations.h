// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where the options file and the palette file live (no Qt).
//
// Portable: when the program's own folder already holds a Tintwise.ini or a palettes.xml and may
// be written, both files stay there. Per user otherwise: Tintwise.ini in
// $XDG_CONFIG_HOME/tintwise (default ~/.config) and palettes.xml in $XDG_DATA_HOME/tintwise
// (default ~/.local/share); on first start the starter palettes are copied there.

inline constexpr const char* kOptionsFileName = "Tintwise.ini";
inline constexpr const char* kPaletteFileName = "palettes.xml";

// What the choice depends on besides the program's folder, as the process sees it. A relative
// XDG value is no value (the base directory rules say so); a home that is not an absolute path
// is the password database's.
struct TUserFolders {
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, may be empty
    std::string xdgDataHome; // $XDG_DATA_HOME, may be empty
    std::string xdgStateHome; // $XDG_STATE_HOME, may be empty
    std::string home; // $HOME, or the password database's home; may be empty
};
TUserFolders ProcessUserFolders();

// A folder of the user's files and the folder it was found from (an XDG base folder, or the home):
// every folder below that base must be the user's own before anything is written there.
struct TUserFolder {
    std::filesystem::path base;
    std::filesystem::path folder; // empty: there is no place for the user's files
};
// $XDG_<...>_HOME/tintwise, else <home>/<fallback>/tintwise.
TUserFolder UserFolderFor(const std::string& xdgValue, const std::string& home, const char* fallback);

struct TFileLocations {
    bool portable = false;
    std::filesystem::path optionsFolder; // holds Tintwise.ini; empty: the options are not kept
    std::filesystem::path paletteFolder; // holds palettes.xml; empty: no palettes are kept
    std::string problem; // why a folder was left empty, for the user
    std::filesystem::path OptionsFile() const { return optionsFolder / kOptionsFileName; }
    std::filesystem::path PaletteFile() const { return paletteFolder / kPaletteFileName; }
};

// Looks only; makes nothing. A per-user folder that is another user's, or lies below a folder
// (or a link) of another user's, is not used: the window then keeps nothing there.
TFileLocations ChooseFileLocations(const std::filesystem::path& programFolder, const TUserFolders& user);

// True when every folder of `folder` below `base` that is there is a folder of the user running
// this (root included), and so is every link on the way: files written there cannot land in
// anybody else's. A missing folder is the user's to make.
bool UserOwnsFoldersBelow(const std::filesystem::path& base, const std::filesystem::path& folder);

// The folder of the running executable.
std::filesystem::path ProgramFolder();

// The starter palettes as installed: share/tintwise/starter-palettes.xml, a name the user's own
// palette file (palettes.xml, in the same folder when the prefix is ~/.local) never has.
inline constexpr const char* kStarterPaletteFileName = "starter-palettes.xml";

// The places a starter palettes.xml is copied from, best first: the installed share folder
// (dataFromBin: the data folder as seen from the program's, such as "../share"), then beside
// the program.
std::vector<std::filesystem::path> StarterPaletteFiles(
    const std::filesystem::path& programFolder, const std::filesystem::path& dataFromBin);

enum class TStarterCopy {
    NotNeeded, // portable, or the user's palettes.xml is already there
    Copied,
    Failed, // the folder or the file could not be made; message says why
};
// When no palettes.xml is there yet (per user, or beside a portable program): makes its folder
// and puts the first readable starter there, or builtIn when none is. Never replaces anything
// that is at the path, even a file made at the same moment by another instance.
TStarterCopy CopyStarterPalettes(const TFileLocations& locations,
    const std::vector<std::filesystem::path>& starters, const std::string& builtIn, std::string& message);

// Makes the folder and any missing parents, new ones readable by the user only, and only in a
// folder that has a write permission bit (root too keeps off a folder that nobody may write).
// False when it cannot be made, is not a folder, or a folder of that name appeared at the same
// moment that is not the user's.
bool MakeFolder(const std::filesystem::path& folder);

// For --help: which files are in use and how to choose the other mode.
std::string DescribeFileLocations(
    const TFileLocations& locations, const std::filesystem::path& programFolder);

// The starter palettes built into the program (data/palettes.xml), for a copy with no file beside it.
const std::string& BuiltInStarterPalettes();
