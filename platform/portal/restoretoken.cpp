// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/portal/restoretoken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace
{

constexpr std::size_t kMaxToken = 256;

// Makes each missing folder of path, the new ones 0700.
bool makeFolders(const std::string& folder)
{
    if (folder.empty())
        return false;
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {
    };
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string RestoreTokenFile::DefaultPath()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // a relative XDG_STATE_HOME is not valid and is ignored, as the base directory rules say
    if (state && state[0] == '/')
        return std::string(state) + "/tintwise/screencast-token";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/tintwise/screencast-token";
    return {};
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
    if (slash == std::string::npos || !makeFolders(path_.substr(0, slash)))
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
