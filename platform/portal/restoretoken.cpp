// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/restoretoken.h"

#include "platform/filelocations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace
{

constexpr std::size_t kMaxToken = 256;

} // namespace

std::string RestoreTokenFile::DefaultPath()
{
    // $XDG_STATE_HOME/tintwise, else ~/.local/state/tintwise: only a folder that is the user's
    // all the way down, so that another user's link or planted folder never receives the token
    const TUserFolders user = ProcessUserFolders();
    const TUserFolder place = UserFolderFor(user.xdgStateHome, user.home, ".local/state");
    if (place.folder.empty() || !UserOwnsFoldersBelow(place.base, place.folder))
        return {};
    return (place.folder / "screencast-token").string();
}

bool RestoreTokenFile::Plausible(const std::string& token)
{
    if (token.empty() || token.size() > kMaxToken)
        return false;
    for (const char c : token) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::string RestoreTokenFile::Load() const
{
    if (path_.empty())
        return {};
    // a FIFO or a device is never waited on, nor a link followed to somebody else's file
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {
    };
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) {
        char buffer[kMaxToken + 2];
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n > 0)
            text.assign(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return Plausible(text) ? text : std::string();
}

bool RestoreTokenFile::Store(const std::string& token) const
{
    if (path_.empty())
        return false;
    if (token.empty())
        return unlink(path_.c_str()) == 0 || errno == ENOENT;
    if (!Plausible(token))
        return false;
    const std::size_t slash = path_.rfind('/');
    if (slash == std::string::npos || !MakeFolder(path_.substr(0, slash)))
        return false;
    const std::string temp = path_ + ".new";
    unlink(temp.c_str()); // left by a run that was killed while writing
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const std::string text = token + "\n";
    bool ok = fchmod(fd, 0600) == 0
        && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path_.c_str()) == 0)
        return true;
    unlink(temp.c_str());
    return false;
}
