// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/filestore.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

class TFileHandle
{
public:
    explicit TFileHandle(int fd)
        : FFd(fd)
    {
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Get() const { return FFd; }
    void Reset(int fd)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = fd;
    }
    // Closes now so that a failed close (a late write error) can be seen.
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t chunk = std::min<std::size_t>(text.size(), std::size_t(1) << 30);
        const ssize_t written = ::write(fd, text.data(), chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The path that a write through path lands on: links followed, the last one possibly dangling.
bool followLinks(const std::string& path, fs::path& target)
{
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (fs::symlink_status(p, ec).type() != fs::file_type::symlink) {
            target = p;
            return true;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            return false;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return false; // a loop of links
}

std::string temporaryName(const fs::path& folder, const std::string& baseName, std::random_device& random)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string suffix(8, 'x');
    for (char& c : suffix)
        c = letters[random() % (sizeof(letters) - 1)];
    return (folder / ("." + baseName + "." + suffix)).string();
}

// Created with O_EXCL so that nothing already there (a planted link included) is ever opened.
int createTemporary(const fs::path& folder, const std::string& baseName, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, baseName, random);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// An unnamed file in the folder: a crash while it is written leaves nothing behind. -1 where the
// file system cannot make one.
int createUnnamed(const fs::path& folder)
{
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file a name of its own beside the target, just before it is renamed over it.
bool nameUnnamed(int fd, const fs::path& folder, const std::string& baseName, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, baseName, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The permission bits count even for root: a file or folder that nobody may write is read-only
// to Tintwise, as the user meant by taking the bits away.
bool mayWrite(const fs::path& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
        && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

TReadResult ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    // O_NONBLOCK keeps a FIFO at the path from stalling start-up; it is refused below.
    TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? TReadResult::Missing : TReadResult::Failed;
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return TReadResult::Failed;
    if (info.st_size > 0)
        text.reserve(static_cast<std::size_t>(info.st_size));

    std::string buffer(std::size_t(1) << 16, '\0');
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got == 0)
            return TReadResult::Read;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            text.clear();
            return TReadResult::Failed;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view text)
{
    fs::path target;
    if (!followLinks(path, target))
        return false;

    struct stat old = {};
    const bool hasOld = ::stat(target.c_str(), &old) == 0;
    if (hasOld) {
        // Renaming needs only the folder's permission; a file the user made read-only stays so.
        if (!S_ISREG(old.st_mode) || !mayWrite(target, old))
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    struct stat folderInfo = {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)
        || !mayWrite(folder, folderInfo))
        return false;
    const std::string baseName = target.filename().string();
    std::string temporary;
    TFileHandle file(createUnnamed(folder));
    const bool unnamed = file.Get() >= 0;
    if (!unnamed)
        file.Reset(createTemporary(folder, baseName, temporary));
    if (file.Get() < 0)
        return false;

    bool ok = writeAll(file.Get(), text);
    if (ok && hasOld) {
        // The owner first, as changing it clears the set-id bits that the mode restores. Only root
        // may give a file away; anyone else's new file stays theirs.
        struct stat mine = {};
        ok = ::fstat(file.Get(), &mine) == 0;
        if (ok && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)
            && ::fchown(file.Get(), old.st_uid, old.st_gid) != 0 && errno != EPERM)
            ok = false;
        ok = ok && ::fchmod(file.Get(), old.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(file.Get()) == 0;
    if (ok && unnamed && !nameUnnamed(file.Get(), folder, baseName, temporary))
        ok = false; // the unnamed file goes away with its descriptor
    // named only for the moment between the link and the rename, which follows at once
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    file.Close(); // the text is on the disk already
    if (!ok) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}
