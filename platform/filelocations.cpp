// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/filelocations.h"

#include "platform/filestore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A folder the program may write and that anybody may write at all: root may write anywhere,
// but a folder with no write bit is kept read-only for it too, as the file store does.
bool writableFolder(const fs::path& folder)
{
    struct stat st {
    };
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

// Anything by that name, a dangling link or a folder included: it is the user's.
bool entryExists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// An XDG base folder's tintwise folder: under the variable when it holds an absolute path, else
// under the default in home. With no home either, the program's folder, as before there were
// per-user folders: a relative path would land wherever the program was started from.
fs::path userFolder(
    const std::string& variable, const std::string& home, const char* fallback, const fs::path& programFolder)
{
    if (!variable.empty() && fs::path(variable).is_absolute())
        return fs::path(variable) / "tintwise";
    if (!home.empty() && fs::path(home).is_absolute())
        return fs::path(home) / fallback / "tintwise";
    return programFolder;
}

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes text to a new file at target that appears whole or not at all, and only when nothing
// is there: the text goes to a temporary file that is linked to the name (a link never
// replaces), then the temporary name goes.
int createWholeFile(const fs::path& target, const std::string& text)
{
    std::string temporary = (target.parent_path() / ".palettes.xml.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int error = 0;
    if (!writeAll(fd, text) || ::fsync(fd) != 0 || ::fchmod(fd, 0644) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::link(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    ::unlink(temporary.c_str());
    return error;
}

} // namespace

TUserFolders ProcessUserFolders()
{
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    TUserFolders user { variable("XDG_CONFIG_HOME"), variable("XDG_DATA_HOME"), variable("HOME") };
    if (user.home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            user.home = pw->pw_dir;
    }
    return user;
}

TFileLocations ChooseFileLocations(const fs::path& programFolder, const TUserFolders& user)
{
    TFileLocations locations;
    if ((entryExists(programFolder / kOptionsFileName) || entryExists(programFolder / kPaletteFileName))
        && writableFolder(programFolder)) {
        locations.portable = true;
        locations.optionsFolder = programFolder;
        locations.paletteFolder = programFolder;
        return locations;
    }
    locations.optionsFolder = userFolder(user.xdgConfigHome, user.home, ".config", programFolder);
    locations.paletteFolder = userFolder(user.xdgDataHome, user.home, ".local/share", programFolder);
    return locations;
}

fs::path ProgramFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : exe.parent_path();
}

std::vector<fs::path> StarterPaletteFiles(const fs::path& programFolder, const fs::path& dataFromBin)
{
    return { (programFolder / dataFromBin / "tintwise" / kPaletteFileName).lexically_normal(),
        programFolder / kPaletteFileName };
}

bool MakeFolder(const fs::path& folder)
{
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    if (!folder.has_relative_path() || folder.parent_path() == folder || !MakeFolder(folder.parent_path()))
        return false;
    // the XDG rule for folders a program makes for its user's files
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return fs::is_directory(folder, ec);
}

TStarterCopy CopyStarterPalettes(const TFileLocations& locations, const std::vector<fs::path>& starters,
    const std::string& builtIn, std::string& message)
{
    const fs::path target = locations.PaletteFile();
    if (locations.portable || entryExists(target))
        return TStarterCopy::NotNeeded;
    std::string text;
    bool found = false;
    for (const fs::path& starter : starters) {
        if (ReadWholeFile(starter.string(), text) == TReadResult::Read) {
            found = true;
            break;
        }
    }
    if (!found)
        text = builtIn;
    if (!MakeFolder(locations.paletteFolder)) {
        message = "cannot make the folder " + locations.paletteFolder.string();
        return TStarterCopy::Failed;
    }
    const int error = createWholeFile(target, text);
    // another instance starting at the same moment made it first: theirs stays
    if (error == EEXIST)
        return TStarterCopy::NotNeeded;
    if (error != 0) {
        message = "cannot make " + target.string() + ": " + errorText(error);
        return TStarterCopy::Failed;
    }
    return TStarterCopy::Copied;
}

std::string DescribeFileLocations(const TFileLocations& locations, const fs::path& programFolder)
{
    std::string text = "Files:\n";
    text += "  " + locations.OptionsFile().string() + "\n";
    text += "      the window's position and size and the closed panels, written at close\n";
    text += "  " + locations.PaletteFile().string() + "\n";
    text += "      the palettes, written after every change\n";
    if (locations.portable) {
        text += "These are beside the program (portable): its folder holds one of them and may be\n"
                "written. Remove both from there to keep them per user in the XDG folders instead.\n";
    } else {
        text += "These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps\n"
                "both beside the program, put a Tintwise.ini or a palettes.xml in "
            + programFolder.string() + "\nand make sure that folder may be written.\n";
    }
    return text;
}
