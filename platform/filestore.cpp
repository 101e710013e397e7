// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/filestore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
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
    int Release() { return std::exchange(FFd, -1); }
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
// A link is written through only to a file of the user running Tintwise: a link planted in a
// shared folder must not let it rewrite someone else's file, nor make one where a dangling link
// points unless every link on the way and the folder it points into are the user's own.
bool followLinks(const std::string& path, fs::path& target)
{
    fs::path p = path;
    bool linked = false;
    bool linksOwn = true;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link = {};
        if (::lstat(p.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            target = p;
            if (!linked)
                return true;
            struct stat info = {};
            if (::stat(p.c_str(), &info) == 0)
                return info.st_uid == ::geteuid();
            fs::path folder = p.parent_path();
            if (folder.empty())
                folder = ".";
            struct stat folderInfo = {};
            return errno == ENOENT && linksOwn && ::stat(folder.c_str(), &folderInfo) == 0
                && folderInfo.st_uid == ::geteuid();
        }
        linked = true;
        linksOwn = linksOwn && link.st_uid == ::geteuid();
        std::error_code ec;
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

// Our temporaries are "." + the file's name + "." + eight letters or digits. A writer holds an
// advisory lock on its temporary for as long as it lives, so that the start-up clean-up of
// another Tintwise never takes it.
bool isTemporaryOf(const std::string& name, const std::string& baseName)
{
    const std::string prefix = "." + baseName + ".";
    if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool lockFile(int fd, bool wait)
{
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Created with O_EXCL so that nothing already there (a planted link included) is ever opened.
int createTemporary(const fs::path& folder, const std::string& baseName, std::string& name)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, baseName, random);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // a clean-up may have taken the file between its creation and the lock: then another name
        struct stat info = {};
        if (lockFile(fd, true) && ::fstat(fd, &info) == 0 && info.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    name.clear();
    return -1;
}

// An unnamed file in the folder: a crash while it is written leaves nothing behind. -1 where the
// file system cannot make one.
int createUnnamed(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && !lockFile(fd, true)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the unnamed file a name of its own beside the target, just before it is renamed over it:
// through /proc, or where there is none, by the descriptor itself (which needs a privilege).
bool nameUnnamed(int fd, const fs::path& folder, const std::string& baseName, std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, baseName, random);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

// The permission bits count even for root: a file or folder that nobody may write is read-only
// to Tintwise, as the user meant by taking the bits away.
bool mayWrite(const fs::path& path, const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
        && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The text, then the old file's owner and permission bits, then a sync.
bool writeReplacement(int fd, std::string_view text, bool hasOld, const struct stat& old)
{
    bool ok = writeAll(fd, text);
    if (ok && hasOld) {
        // The owner first, as changing it clears the set-id bits that the mode restores. Only root
        // may give a file away; anyone else's new file stays theirs.
        struct stat mine = {};
        ok = ::fstat(fd, &mine) == 0;
        if (ok && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)
            && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
            ok = false;
        ok = ok && ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    return ok && ::fsync(fd) == 0;
}

fs::path folderOf(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    return folder.empty() ? fs::path(".") : folder;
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

TReadResult ReadWholeFile(const std::string& path, std::string& text, std::size_t maxBytes)
{
    text.clear();
    // O_NONBLOCK keeps a FIFO at the path from stalling start-up; it is refused below.
    TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return (errno == ENOENT || errno == ENOTDIR) ? TReadResult::Missing : TReadResult::Failed;
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return TReadResult::Failed;
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return TReadResult::TooLarge; // refused before any of it is held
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
        if (static_cast<std::size_t>(got) > maxBytes - text.size()) {
            text.clear(); // it grew while it was read
            text.shrink_to_fit();
            return TReadResult::TooLarge;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

void RemoveStaleTemporaries(const std::string& path)
{
    if (path.empty())
        return; // no file, so no folder of it to look in
    fs::path target;
    if (!followLinks(path, target))
        return;
    const fs::path folder = folderOf(target);
    const std::string baseName = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryOf(name, baseName))
            continue;
        // only a regular file of ours that nobody holds: a live writer keeps its lock
        TFileHandle file(
            ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat info = {};
        if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || !lockFile(file.Get(), false))
            continue;
        struct stat named = {};
        // still the file that was opened, not one that took its name since
        if (::lstat(it->path().c_str(), &named) == 0 && named.st_dev == info.st_dev
            && named.st_ino == info.st_ino)
            ::unlink(it->path().c_str());
    }
}

TFileLock::TFileLock(const std::string& path)
{
    // a bounded wait: a writer that hangs must not hang this one for ever
    for (int attempt = 0; attempt < 500; ++attempt) {
        TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat info = {};
        if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
            return;
        if (!lockFile(file.Get(), false)) {
            ::usleep(10000);
            continue;
        }
        // A save replaces the file: a lock had on a file that is no longer at the path is no
        // lock, and the file there now is tried.
        struct stat now = {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino) {
            fd_ = file.Release();
            return;
        }
    }
}

TFileLock::~TFileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view text)
{
    fs::path target;
    if (path.empty() || !followLinks(path, target))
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

    const fs::path folder = folderOf(target);
    struct stat folderInfo = {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)
        || !mayWrite(folder, folderInfo))
        return false;
    const std::string baseName = target.filename().string();
    std::string temporary;
    // The text goes to an unnamed file where the file system makes one and it can be named, else
    // to a named temporary file.
    for (const bool unnamed : { true, false }) {
        TFileHandle file(unnamed ? createUnnamed(folder) : createTemporary(folder, baseName, temporary));
        if (file.Get() < 0) {
            if (unnamed)
                continue;
            return false;
        }
        if (!writeReplacement(file.Get(), text, hasOld, old))
            break;
        if (unnamed && !nameUnnamed(file.Get(), folder, baseName, temporary))
            continue; // the unnamed file goes away with its descriptor
        // named only for the moment between the link and the rename, which follows at once
        const bool renamed = ::rename(temporary.c_str(), target.c_str()) == 0;
        file.Close(); // the text is on the disk already
        if (!renamed)
            break;
        syncFolder(folder);
        return true;
    }
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    return false;
}
