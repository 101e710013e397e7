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

// What the choice depends on besides the program's folder, as the process sees it.
struct TUserFolders {
    std::string xdgConfigHome; // $XDG_CONFIG_HOME, may be empty
    std::string xdgDataHome; // $XDG_DATA_HOME, may be empty
    std::string home; // $HOME, or the password database's home when unset
};
TUserFolders ProcessUserFolders();

struct TFileLocations {
    bool portable = false;
    std::filesystem::path optionsFolder; // holds Tintwise.ini
    std::filesystem::path paletteFolder; // holds palettes.xml
    std::filesystem::path OptionsFile() const { return optionsFolder / kOptionsFileName; }
    std::filesystem::path PaletteFile() const { return paletteFolder / kPaletteFileName; }
};

// Looks only; makes nothing.
TFileLocations ChooseFileLocations(const std::filesystem::path& programFolder, const TUserFolders& user);

// The folder of the running executable.
std::filesystem::path ProgramFolder();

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
// Per user, when no palettes.xml is there yet: makes its folder and puts the first readable
// starter there, or builtIn when none is. Never replaces anything that is at the path, even a
// file made at the same moment by another instance.
TStarterCopy CopyStarterPalettes(const TFileLocations& locations,
    const std::vector<std::filesystem::path>& starters, const std::string& builtIn, std::string& message);

// Makes the folder and any missing parents, new ones readable by the user only. False when it
// cannot be made or is not a folder.
bool MakeFolder(const std::filesystem::path& folder);

// For --help: which files are in use and how to choose the other mode.
std::string DescribeFileLocations(
    const TFileLocations& locations, const std::filesystem::path& programFolder);

// The starter palettes built into the program (data/palettes.xml), for a copy with no file beside it.
const std::string& BuiltInStarterPalettes();
