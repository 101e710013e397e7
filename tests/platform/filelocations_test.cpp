// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/filelocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Checks where the options and palette files are placed and how the first palette file gets there.
// ChooseFileLocations turns the program's folder and the user's base folders into a
// TFileLocations, which CopyStarterPalettes and DescribeFileLocations then work from. The fixture
// gives each test its own tree on disk, and tests plant files, links, owners and permission bits
// in it before choosing. A choice reflects the disk at that moment, so the order of planting and
// choosing matters. The helper here returns an empty string for a file it cannot open.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The temporary stream is closed at the end of the statement, so the text is in the file when
    // the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

class FileLocations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tintwise-locations.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top = pattern;
        // Two levels below top, so that "../share" seen from the program's folder still lies
        // inside the test's own tree.
        program = top / "opt" / "bin";
        fs::create_directories(program);
        // The XDG folders are left empty, which counts as unset, and the home is named but not
        // created, so tests can see which folders the code makes itself.
        user = { "", "", "", (top / "home").string() };
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have stopped while the program's folder was read-only, and its content could
        // then not be removed. The error_code overloads keep the clean-up from throwing.
        fs::permissions(program, fs::perms::owner_all, ec);
        fs::remove_all(top, ec);
    }
    // Everything in a folder, hidden entries included.
    static std::vector<std::string> entries(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path top;
    fs::path program;
    TUserFolders user;
};

} // namespace

TEST_F(FileLocations, PortableOnlyWhenTheProgramsFolderHoldsAFileAndMayBeWritten)
{
    // An entry counts by its name alone: a dangling link or even a folder called Tintwise.ini
    // makes the program portable. The name must match in case, which presumes a file system that
    // tells cases apart.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        bool portable;
    } cases[] = {
        { "nothing there", [](const fs::path&) {}, false },
        { "Tintwise.ini", [](const fs::path& p) { writeFile(p / "Tintwise.ini", ""); }, true },
        { "palettes.xml", [](const fs::path& p) { writeFile(p / "palettes.xml", "<P/>"); }, true },
        { "a dangling link named palettes.xml",
            [](const fs::path& p) { fs::create_symlink(p / "gone.xml", p / "palettes.xml"); }, true },
        { "a folder named Tintwise.ini", [](const fs::path& p) { fs::create_directory(p / "Tintwise.ini"); },
            true },
        { "a file of another case", [](const fs::path& p) { writeFile(p / "Palettes.xml", "<P/>"); }, false },
        { "palettes.xml in a folder nobody may write",
            [](const fs::path& p) {
                writeFile(p / "palettes.xml", "<P/>");
                // Done after the file is written. The folder can still be searched and the file
                // found, so it is the lacking write permission alone that rules out portable mode.
                fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec);
            },
            false },
    };
    for (const auto& t : cases) {
        // Starts each case from an empty folder, since one entry left by the case before would
        // make the next one portable.
        fs::remove_all(program);
        fs::create_directories(program);
        t.prepare(program);
        const TFileLocations l = ChooseFileLocations(program, user);
        // Write permission comes back before any check, because the next case has to empty this
        // folder.
        fs::permissions(program, fs::perms::owner_all);
        EXPECT_EQ(l.portable, t.portable) << t.what;
        if (t.portable) {
            // Either file is enough to place both beside the program, including the one that does
            // not exist yet.
            EXPECT_EQ(l.OptionsFile(), program / "Tintwise.ini") << t.what;
            EXPECT_EQ(l.PaletteFile(), program / "palettes.xml") << t.what;
        } else {
            EXPECT_EQ(l.OptionsFile(), top / "home/.config/tintwise/Tintwise.ini") << t.what;
            EXPECT_EQ(l.PaletteFile(), top / "home/.local/share/tintwise/palettes.xml") << t.what;
        }
    }
}

TEST_F(FileLocations, PerUserFoldersFollowTheXdgVariablesWhenTheyHoldAbsolutePaths)
{
    // Options follow the config folder and palettes the data folder, each on its own: with "/c/"
    // and "" only the palettes fall back to the folder below the home.
    const struct {
        const char* config;
        const char* data;
        const char* optionsFile;
        const char* paletteFile;
    } cases[] = {
        { "/c", "/d", "/c/tintwise/Tintwise.ini", "/d/tintwise/palettes.xml" },
        { "/c/", "", "/c/tintwise/Tintwise.ini", "/h/.local/share/tintwise/palettes.xml" },
        // a relative value is not a base folder: the default takes its place
        { "rel", "./d", "/h/.config/tintwise/Tintwise.ini", "/h/.local/share/tintwise/palettes.xml" },
    };
    for (const auto& t : cases) {
        const TFileLocations l = ChooseFileLocations(program, { t.config, t.data, "", "/h" });
        EXPECT_FALSE(l.portable);
        // Compared in normal form, so a doubled separator or a "." in the built path makes no
        // difference.
        EXPECT_EQ(l.OptionsFile().lexically_normal(), fs::path(t.optionsFile)) << t.config;
        EXPECT_EQ(l.PaletteFile().lexically_normal(), fs::path(t.paletteFile)) << t.data;
    }
    // no home known at all: no place for the files, never the program's folder nor a path
    // relative to wherever the program was started
    for (const char* home : { "", "relative/home" }) {
        const TFileLocations l = ChooseFileLocations(program, { "", "", "", home });
        EXPECT_TRUE(l.optionsFolder.empty()) << home;
        EXPECT_TRUE(l.paletteFolder.empty()) << home;
        EXPECT_NE(l.problem.find("no home folder"), std::string::npos) << l.problem;
        // The options need no home when their own variable is absolute, even though the palettes
        // still have no place.
        EXPECT_EQ(ChooseFileLocations(program, { "/c", "", "", home }).OptionsFile(),
            fs::path("/c/tintwise/Tintwise.ini"));
    }
}

// Relative values of the variables would make files wherever the program was started (beside an
// installed program, which then starts portable for good): they count as unset, and a relative
// home is the password database's.
TEST_F(FileLocations, RelativeVariablesAreNotFolders)
{
    const struct {
        const char* name;
        const char* value;
    } variables[] = { { "HOME", "home" }, { "XDG_CONFIG_HOME", "c" }, { "XDG_DATA_HOME", "./d" },
        { "XDG_STATE_HOME", "s" } };
    // An optional keeps an unset variable apart from an empty one, so that the first is unset
    // again afterwards and not set to "".
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& v : variables) {
        const char* was = std::getenv(v.name);
        // Copied before setenv runs, as the pointer from getenv may no longer be valid after the
        // environment changes.
        saved.emplace_back(v.name, was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(v.name, v.value, 1);
    }
    // Read while the relative values are in force. The old values are put back before any check,
    // so the tests that follow see the real environment.
    const TUserFolders folders = ProcessUserFolders();
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    EXPECT_EQ(folders.xdgConfigHome, "");
    EXPECT_EQ(folders.xdgDataHome, "");
    EXPECT_EQ(folders.xdgStateHome, "");
    EXPECT_TRUE(fs::path(folders.home).is_absolute()) << folders.home;
    const TFileLocations l = ChooseFileLocations(program, folders);
    EXPECT_EQ(l.OptionsFile(), fs::path(folders.home) / ".config/tintwise/Tintwise.ini");
}

// Files are written only where every folder below the base the path starts from is the user's
// own: a link there, or a folder another user planted in a shared base, would let Tintwise (root
// above all) rewrite that user's files.
TEST_F(FileLocations, AFolderOfAnotherUserIsNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another user's folder needs root";
    // Only has to differ from the user running the test, who is root at this point.
    constexpr uid_t kOther = 65534;
    const fs::path shared = top / "shared"; // a base anybody may write, as /tmp
    const fs::path others = top / "others";
    // lchown changes the owner of a link itself; chown would follow it and change the target,
    // which would spoil the case of another user's link to a folder of ours.
    const auto otherUsers
        = [&](const fs::path& p) { ASSERT_EQ(::lchown(p.c_str(), kOther, kOther), 0) << p; };
    // A link and the folder it leads to must both be the user's own. The base is not judged:
    // another user's shared folder is accepted as a base, while .local below the home is refused
    // because there the home is the base.
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* base; // under top: the XDG_DATA_HOME, or "" for the home's default
        bool used;
    } cases[] = {
        { "a folder planted in a shared base",
            [&] {
                fs::create_directories(shared / "tintwise");
                otherUsers(shared / "tintwise");
            },
            "shared", false },
        { "a link of ours to another user's folder",
            [&] {
                fs::create_directories(others);
                otherUsers(others);
                fs::create_directory_symlink(others, shared / "tintwise");
            },
            "shared", false },
        { "a link of another user's to a folder of ours",
            [&] {
                fs::create_directories(top / "mine");
                fs::create_directory_symlink(top / "mine", shared / "tintwise");
                otherUsers(shared / "tintwise");
            },
            "shared", false },
        { "another user's folder on the way below the home",
            [&] {
                fs::create_directories(top / "home/.local/share");
                otherUsers(top / "home/.local");
            },
            "", false },
        { "a link of ours to a folder of ours (dotfiles kept elsewhere)",
            [&] {
                fs::create_directories(top / "mine");
                fs::create_directory_symlink(top / "mine", shared / "tintwise");
            },
            "shared", true },
        { "a shared base with no folder of ours in it yet", [] {}, "shared", true },
        { "the base itself another user's", [&] { otherUsers(shared); }, "shared", true },
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // Clears what earlier cases planted. Removing a link takes away the link only, so the
        // order of these folders does not matter.
        for (const fs::path& p : { shared, others, top / "mine", top / "home" })
            fs::remove_all(p);
        fs::create_directories(shared);
        // Open to everybody with the sticky bit, mode 1777 as /tmp has. It has to be there before
        // plant() runs, since several cases put an entry into it.
        fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        t.plant();
        TUserFolders folders = user;
        if (*t.base)
            folders.xdgDataHome = (top / t.base).string();
        const TFileLocations l = ChooseFileLocations(program, folders);
        // A refused place shows as an empty palette folder together with a text in `problem`.
        EXPECT_EQ(!l.paletteFolder.empty(), t.used) << l.problem;
        std::string message;
        const TStarterCopy copied = CopyStarterPalettes(l, {}, "<built-in/>", message);
        // With no folder to copy into the answer is NotNeeded, not Failed. The starter list is
        // empty, so an accepted folder receives the built-in text.
        EXPECT_EQ(copied, t.used ? TStarterCopy::Copied : TStarterCopy::NotNeeded) << message;
        // In the case of our link to the other user's folder, a copy that followed the link would
        // end up here.
        EXPECT_FALSE(fs::exists(others / "palettes.xml"));
        if (!t.used) {
            EXPECT_NE(l.problem.find("is not yours"), std::string::npos) << l.problem;
            EXPECT_NE(DescribeFileLocations(l, program).find(l.problem), std::string::npos);
        }
    }
}

// A folder without any write permission bit is read-only for root too: nothing is made in it.
TEST_F(FileLocations, NothingIsMadeInAFolderNobodyMayWrite)
{
    const fs::path data = top / "data";
    fs::create_directories(data);
    // Read and search for everybody but write for nobody, mode 0555.
    fs::permissions(data,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec
            | fs::perms::others_read | fs::perms::others_exec);
    TUserFolders folders = user;
    folders.xdgDataHome = data.string();
    const TFileLocations l = ChooseFileLocations(program, folders);
    std::string message;
    // Choosing the locations still succeeds for such a base; the failure appears only when the
    // folder has to be made.
    EXPECT_EQ(CopyStarterPalettes(l, {}, "<built-in/>", message), TStarterCopy::Failed);
    EXPECT_FALSE(MakeFolder(data / "tintwise"));
    EXPECT_TRUE(entries(data).empty());
    fs::permissions(data, fs::perms::owner_all);
}

TEST_F(FileLocations, StartersAreTheInstalledShareFolderThenBesideTheProgram)
{
    // The relative share folder is taken from the program's folder and the ".." resolved, so
    // /usr/bin with ../share gives /usr/share. The order is the order of preference.
    EXPECT_EQ(StarterPaletteFiles("/usr/bin", "../share"),
        (std::vector<fs::path> { "/usr/share/tintwise/starter-palettes.xml", "/usr/bin/palettes.xml" }));
}

TEST_F(FileLocations, TheFirstStartCopiesTheFirstStarterThereIsIntoNewPrivateFolders)
{
    const fs::path share = top / "opt/share/tintwise";
    fs::create_directories(share);
    const std::vector<fs::path> starters = StarterPaletteFiles(program, "../share");
    // Chosen once, while the program's folder is empty, and used throughout. Choosing again after
    // palettes.xml is written there would give portable locations.
    const TFileLocations l = ChooseFileLocations(program, user);
    std::string message;

    // none there: the built-in text
    EXPECT_EQ(CopyStarterPalettes(l, starters, "<built-in/>", message), TStarterCopy::Copied) << message;
    EXPECT_EQ(readFile(l.PaletteFile()), "<built-in/>");
    // The home did not exist, so this folder was made by the copy: 0700 for the folders, while the
    // file itself is 0644.
    const fs::perms made = fs::status(top / "home/.local").permissions();
    EXPECT_EQ(made, fs::perms::owner_all);
    EXPECT_EQ(fs::status(l.PaletteFile()).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // No temporary file may be left beside the copy.
    EXPECT_EQ(entries(l.paletteFolder), std::vector<std::string> { "palettes.xml" });

    // beside the program, then the share folder ahead of it; each on a first start
    writeFile(program / "palettes.xml", "<beside/>");
    // Without the user's file the next call counts as a first start again; with it the copy would
    // answer NotNeeded.
    fs::remove(l.PaletteFile());
    EXPECT_EQ(CopyStarterPalettes(l, starters, "<built-in/>", message), TStarterCopy::Copied);
    EXPECT_EQ(readFile(l.PaletteFile()), "<beside/>");
    writeFile(share / "starter-palettes.xml", "<share/>");
    fs::remove(l.PaletteFile());
    EXPECT_EQ(CopyStarterPalettes(l, starters, "<built-in/>", message), TStarterCopy::Copied);
    EXPECT_EQ(readFile(l.PaletteFile()), "<share/>");
    EXPECT_EQ(entries(l.paletteFolder), std::vector<std::string> { "palettes.xml" });
}

TEST_F(FileLocations, WhatTheUserHasIsNeverReplaced)
{
    const TFileLocations perUser = ChooseFileLocations(program, user);
    fs::create_directories(perUser.paletteFolder);
    std::string message;

    writeFile(perUser.PaletteFile(), "<mine/>");
    EXPECT_EQ(CopyStarterPalettes(perUser, {}, "<built-in/>", message), TStarterCopy::NotNeeded);
    EXPECT_EQ(readFile(perUser.PaletteFile()), "<mine/>");

    // a link to a file that is not there yet stays the user's
    fs::remove(perUser.PaletteFile());
    // exists() follows links and reports false for this one, so the check for a file of the user's
    // has to look at the link itself.
    fs::create_symlink(top / "elsewhere.xml", perUser.PaletteFile());
    EXPECT_EQ(CopyStarterPalettes(perUser, {}, "<built-in/>", message), TStarterCopy::NotNeeded);
    // A copy written through the link would have created this file.
    EXPECT_FALSE(fs::exists(top / "elsewhere.xml"));

    // portable with only Tintwise.ini beside the program: the palettes start as a user's do, and
    // once there they are the user's
    writeFile(program / "Tintwise.ini", "");
    const TFileLocations portable = ChooseFileLocations(program, user);
    // Fatal, because the checks below read and write beside the program and mean nothing in the
    // per-user mode.
    ASSERT_TRUE(portable.portable);
    EXPECT_EQ(CopyStarterPalettes(portable, {}, "<built-in/>", message), TStarterCopy::Copied) << message;
    EXPECT_EQ(readFile(program / "palettes.xml"), "<built-in/>");
    writeFile(program / "palettes.xml", "<mine/>");
    EXPECT_EQ(CopyStarterPalettes(portable, {}, "<built-in/>", message), TStarterCopy::NotNeeded);
    EXPECT_EQ(readFile(program / "palettes.xml"), "<mine/>");
}

TEST_F(FileLocations, AFolderThatCannotBeMadeIsReported)
{
    // A plain file where a parent folder is needed stops even root, unlike missing permissions.
    writeFile(top / "home", "a file where the home folder should be");
    const TFileLocations l = ChooseFileLocations(program, user);
    std::string message;
    EXPECT_EQ(CopyStarterPalettes(l, {}, "<built-in/>", message), TStarterCopy::Failed);
    EXPECT_NE(message.find(l.paletteFolder.string()), std::string::npos) << message;
    EXPECT_FALSE(MakeFolder(l.optionsFolder));
    EXPECT_TRUE(MakeFolder(top / "a/b/c"));
    // A folder that is already there counts as success, so callers may repeat the call.
    EXPECT_TRUE(MakeFolder(top / "a/b/c"));
}

TEST_F(FileLocations, TheDescriptionNamesBothFilesAndTheOtherMode)
{
    const TFileLocations perUser = ChooseFileLocations(program, user);
    const std::string a = DescribeFileLocations(perUser, program);
    EXPECT_NE(a.find(perUser.OptionsFile().string()), std::string::npos) << a;
    EXPECT_NE(a.find(perUser.PaletteFile().string()), std::string::npos) << a;
    EXPECT_NE(a.find("portable"), std::string::npos) << a;
    EXPECT_NE(a.find(program.string()), std::string::npos) << a;

    // an installed program's folder cannot be written: no advice to put a file there
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
    // Both the choice and the description are made while the folder is read-only; the bits come
    // back before palettes.xml is written there below.
    const std::string installed = DescribeFileLocations(ChooseFileLocations(program, user), program);
    fs::permissions(program, fs::perms::owner_all);
    EXPECT_EQ(installed.find(program.string()), std::string::npos) << installed;
    EXPECT_NE(installed.find("per user"), std::string::npos) << installed;

    writeFile(program / "palettes.xml", "<P/>");
    const std::string b = DescribeFileLocations(ChooseFileLocations(program, user), program);
    // Only palettes.xml exists, yet the description gives the place of Tintwise.ini beside the
    // program too.
    EXPECT_NE(b.find((program / "Tintwise.ini").string()), std::string::npos) << b;
    EXPECT_NE(b.find("beside the program (portable)"), std::string::npos) << b;
}

TEST(StarterPalettes, TheBuiltInCopyIsTheDataFile)
{
    EXPECT_EQ(BuiltInStarterPalettes(), readFile(TINTWISE_STARTER_FILE));
    // readFile gives "" for a file it cannot open, so the comparison above could hold between two
    // empty texts; this rules that out.
    EXPECT_FALSE(BuiltInStarterPalettes().empty());
}
