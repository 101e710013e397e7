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

// A folder whose owner is the user running this, reached through `path` (a link is followed
// only when the link itself is the user's).
bool ownFolder(const fs::path& path)
{
    struct stat st {
    };
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode) && (st.st_uid != ::geteuid() || ::stat(path.c_str(), &st) != 0))
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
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
    // only absolute paths count: a relative one would land wherever the program was started from
    const auto absolute = [](const char* value) {
        return value && fs::path(value).is_absolute() ? std::string(value) : std::string();
    };
    TUserFolders user { absolute(std::getenv("XDG_CONFIG_HOME")), absolute(std::getenv("XDG_DATA_HOME")),
        absolute(std::getenv("XDG_STATE_HOME")), absolute(std::getenv("HOME")) };
    if (user.home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw)
            user.home = absolute(pw->pw_dir);
    }
    return user;
}

TUserFolder UserFolderFor(const std::string& xdgValue, const std::string& home, const char* fallback)
{
    if (!xdgValue.empty() && fs::path(xdgValue).is_absolute())
        return { xdgValue, fs::path(xdgValue) / "tintwise" };
    if (!home.empty() && fs::path(home).is_absolute())
        return { home, fs::path(home) / fallback / "tintwise" };
    return {};
}

bool UserOwnsFoldersBelow(const fs::path& base, const fs::path& folder)
{
    const fs::path relative = folder.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..")
        return false;
    fs::path at = base;
    for (const fs::path& part : relative) {
        if (part == ".")
            continue;
        at /= part;
        if (!entryExists(at))
            return true; // from here on the user makes them
        if (!ownFolder(at))
            return false;
    }
    return true;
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
    const auto checked = [&locations](const TUserFolder& place) {
        if (place.folder.empty()) {
            locations.problem = "there is no home folder (HOME is not an absolute path and the password "
                                "database names none): palettes and options are not kept";
            return fs::path();
        }
        if (!UserOwnsFoldersBelow(place.base, place.folder)) {
            locations.problem = place.folder.string()
                + " is not yours (it, a folder on the way to it or a link there belongs to another user): "
                  "Tintwise keeps no file there";
            return fs::path();
        }
        return place.folder;
    };
    locations.optionsFolder = checked(UserFolderFor(user.xdgConfigHome, user.home, ".config"));
    locations.paletteFolder = checked(UserFolderFor(user.xdgDataHome, user.home, ".local/share"));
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
    return { (programFolder / dataFromBin / "tintwise" / kStarterPaletteFileName).lexically_normal(),
        programFolder / kPaletteFileName };
}

bool MakeFolder(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty())
        return false;
    if (fs::is_directory(folder, ec))
        return true;
    if (!folder.has_relative_path() || folder.parent_path() == folder || !MakeFolder(folder.parent_path()))
        return false;
    // a folder nobody may write stays as it is, for root too
    struct stat parent {
    };
    if (::stat(folder.parent_path().c_str(), &parent) != 0
        || (parent.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // the XDG rule for folders a program makes for its user's files
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    // one that another program made at the same moment must be the user's own
    return errno == EEXIST && ownFolder(folder);
}

TStarterCopy CopyStarterPalettes(const TFileLocations& locations, const std::vector<fs::path>& starters,
    const std::string& builtIn, std::string& message)
{
    const fs::path target = locations.PaletteFile();
    if (locations.paletteFolder.empty() || entryExists(target))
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
    const auto where = [](const fs::path& folder, const char* file) {
        return folder.empty() ? std::string("(none)") : (folder / file).string();
    };
    std::string text = "Files:\n";
    text += "  " + where(locations.optionsFolder, kOptionsFileName) + "\n";
    text += "      the window's position and size and the closed panels, written at close\n";
    text += "  " + where(locations.paletteFolder, kPaletteFileName) + "\n";
    text += "      the palettes, written after every change\n";
    if (locations.portable) {
        text += "These are beside the program (portable): its folder holds one of them and may be\n"
                "written. Remove both from there to keep them per user in the XDG folders instead.\n";
    } else if (writableFolder(programFolder)) {
        text += "These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps\n"
                "both beside the program, put a Tintwise.ini or a palettes.xml in "
            + programFolder.string() + ".\n";
    } else {
        text += "These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME).\n";
    }
    if (!locations.problem.empty())
        text += "But " + locations.problem + ".\n";
    return text;
}
