// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Whole-file reads and safe replacement: where the file system or the process lacks what the
// usual path needs, links into other people's files, and huge files.
#include "platform/filestore.h"
#include "tests/palettes/palettetestutil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace fs = std::filesystem;

namespace
{

constexpr uid_t kNobody = 65534;

// Runs body in a child process and gives its exit code; 77 from the child means "cannot here".
int InChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without /proc (a mount namespace that hides it) and without the privilege to link a descriptor,
// the unnamed file cannot be named: the save goes through a named temporary file instead.
TEST(FileStore, SavesWithoutProcThroughANamedTemporary)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "hiding /proc needs root";
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, "old");
    ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    const int result = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            return 77;
        if (::access("/proc/self/fd", F_OK) == 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return 77;
        return ReplaceFileAtomically(file.string(), "new") ? 0 : 1;
    });
    if (result == 77)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(folder.Entries(), std::vector<std::string> { "palettes.xml" });
}

// Temporary files that killed saves left behind are removed at the next start, but only ours,
// regular, and held by no live writer.
TEST(FileStore, StaleTemporariesGoAndLiveOnesStay)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, "<r/>");
    for (const char* name : { ".palettes.xml.Ab3dE6g8", ".palettes.xml.ZZZZZZZZ", ".palettes.xml.short",
             ".palettes.xml.Ab3dE6g89", ".Tintwise.ini.Ab3dE6g8", "palettes.xml.Ab3dE6g8" })
        WriteBytes(folder / name, "left");
    WriteBytes(folder / ".palettes.xml.LiveOne1", "being written");
    const int live = ::open((folder / ".palettes.xml.LiveOne1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    fs::create_directory(folder / ".palettes.xml.AFolder1");
    fs::create_symlink(file, folder / ".palettes.xml.ALink123");

    RemoveStaleTemporaries(file.string());
    EXPECT_EQ(folder.Entries(),
        (std::vector<std::string> { ".Tintwise.ini.Ab3dE6g8", ".palettes.xml.AFolder1",
            ".palettes.xml.ALink123", ".palettes.xml.Ab3dE6g89", ".palettes.xml.LiveOne1",
            ".palettes.xml.short", "palettes.xml", "palettes.xml.Ab3dE6g8" }));
    ::close(live);
    RemoveStaleTemporaries(file.string());
    EXPECT_FALSE(fs::exists(folder / ".palettes.xml.LiveOne1"));
    EXPECT_EQ(ReadBytes(file), "<r/>");
}

// A link is written through only to a file of the user running Tintwise; for a dangling one,
// every link on the way and the folder it points into must be the user's. Otherwise nothing
// changes, the link included.
TEST(FileStore, LinksAreWrittenThroughOnlyIntoTheUsersOwnFiles)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user need root to make";
    const struct {
        const char* what;
        bool targetExists;
        uid_t targetOwner, linkOwner, folderOwner;
        bool written;
    } cases[] = {
        { "own file", true, 0, 0, 0, true },
        { "own file, someone else's link", true, 0, kNobody, kNobody, true },
        { "someone else's file", true, kNobody, 0, 0, false },
        { "someone else's file and link", true, kNobody, kNobody, kNobody, false },
        { "dangling, all own", false, 0, 0, 0, true },
        { "dangling, someone else's link", false, 0, kNobody, 0, false },
        { "dangling into someone else's folder", false, 0, 0, kNobody, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fs::create_directory(folder / "elsewhere");
        const fs::path target = folder / "elsewhere" / "real.xml";
        const fs::path link = folder / "palettes.xml";
        if (c.targetExists) {
            WriteBytes(target, "old");
            ASSERT_EQ(::chown(target.c_str(), c.targetOwner, c.targetOwner), 0);
        }
        ASSERT_EQ(::chown((folder / "elsewhere").c_str(), c.folderOwner, c.folderOwner), 0);
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        EXPECT_EQ(ReplaceFileAtomically(link.string(), "new"), c.written);
        EXPECT_TRUE(fs::is_symlink(link));
        if (c.written)
            EXPECT_EQ(ReadBytes(target), "new");
        else if (c.targetExists)
            EXPECT_EQ(ReadBytes(target), "old");
        else
            EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder / "elsewhere"), fs::directory_iterator()),
            c.targetExists || c.written ? 1 : 0);
    }
}

// A file larger than the caller allows is refused before any of it is read: a sparse file of
// 2 GiB costs nothing.
TEST(FileStore, AFileBeyondTheLimitIsRefusedUnread)
{
    TempFolder folder;
    const fs::path file = folder / "big";
    WriteBytes(file, "");
    fs::resize_file(file, std::uintmax_t(2) << 30);
    std::string text = "before";
    EXPECT_EQ(ReadWholeFile(file.string(), text, std::size_t(64) << 20), TReadResult::TooLarge);
    EXPECT_TRUE(text.empty());
    fs::resize_file(file, 1000);
    EXPECT_EQ(ReadWholeFile(file.string(), text, 1000), TReadResult::Read);
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(ReadWholeFile(file.string(), text, 999), TReadResult::TooLarge);
}

} // namespace
