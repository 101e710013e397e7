// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettedocument.h"
#include "palettes/paletteexchange.h"
#include "palettes/palettefile.h"
#include "platform/filestore.h"
#include "tests/palettes/palettetestutil.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace
{

const std::string kOld = "<r><Palette name=\"old\"></Palette></r>";
const std::string kNew = "<r><Palette name=\"old\"></Palette><Palette name=\"new\"></Palette></r>";

std::unique_ptr<TPaletteDocument> ChangedDocument()
{
    auto doc = TPaletteDocument::Parse(kOld);
    doc->Append("new");
    return doc;
}

fs::perms Permissions(const fs::path& path)
{
    return fs::status(path).permissions();
}

TEST(PaletteSave, ReplacesTheContentAndKeepsThePermissionBits)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, kOld + "\n<!-- long enough to leave a tail if the file were only overwritten -->");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ChangedDocument()->Save(file);
    EXPECT_EQ(ReadBytes(file), kNew);
    EXPECT_EQ(Permissions(file), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder.Entries(), std::vector<std::string> { "palettes.xml" });

    ChangedDocument()->Save(folder / "fresh.xml");
    EXPECT_EQ(ReadBytes(folder / "fresh.xml"), kNew);
}

// Tintwise treats a file or folder without any write permission bit as read-only even for root,
// so these cases mean the same when the tests run as root.
TEST(PaletteSave, ReadOnlyFileOrFolderOrAFolderAtThePathFailsAndLeavesAllAsItWas)
{
    const struct {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& file)> prepare;
    } cases[] = {
        { "read-only file",
            [](const fs::path&, const fs::path& file) {
                WriteBytes(file, kOld);
                fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            } },
        { "read-only folder",
            [](const fs::path& folder, const fs::path& file) {
                WriteBytes(file, kOld);
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            } },
        { "folder at the path",
            [](const fs::path&, const fs::path& file) {
                fs::create_directory(file);
                WriteBytes(file / "inside", kOld);
            } },
        { "missing folder", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder top;
        const fs::path folder = top / "sub";
        fs::create_directory(folder);
        const fs::path file = folder / "palettes.xml";
        c.prepare(folder, file);
        try {
            ChangedDocument()->Save(file);
            ADD_FAILURE() << "saved";
        } catch (const PaletteSaveError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + file.string());
        }
        if (!fs::exists(folder)) {
            continue;
        }
        fs::permissions(folder, fs::perms::owner_all);
        if (fs::is_directory(file)) {
            EXPECT_EQ(ReadBytes(file / "inside"), kOld);
        } else {
            EXPECT_EQ(ReadBytes(file), kOld);
        }
        EXPECT_EQ(TempFolder::EntriesOf(folder), std::vector<std::string> { "palettes.xml" });
    }
}

TEST(PaletteSave, SymbolicLinkIsWrittenThroughAndKept)
{
    TempFolder folder;
    fs::create_directory(folder / "real");
    fs::create_directory(folder / "links");
    WriteBytes(folder / "real" / "palettes.xml", kOld);
    fs::create_symlink("../real/palettes.xml", folder / "links" / "second");
    fs::create_symlink("second", folder / "links" / "palettes.xml");

    ChangedDocument()->Save(folder / "links" / "palettes.xml");
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "palettes.xml"));
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "second"));
    EXPECT_EQ(ReadBytes(folder / "real" / "palettes.xml"), kNew);
    EXPECT_EQ(TempFolder::EntriesOf(folder / "real"), std::vector<std::string> { "palettes.xml" });
    EXPECT_EQ(
        TempFolder::EntriesOf(folder / "links"), (std::vector<std::string> { "palettes.xml", "second" }));
}

// A palette file over 64 MiB is refused as a malformed one is, before any of it is read.
TEST(PaletteLoad, AFileOver64MiBIsRefusedUnread)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, kOld);
    fs::resize_file(file, TPaletteDocument::kMaxFileBytes + 1); // sparse: nothing to read
    EXPECT_THROW(TPaletteDocument::Load(file), PaletteError);
    fs::resize_file(file, std::uintmax_t(2) << 30);
    EXPECT_THROW(TPaletteDocument::Load(file), PaletteError);
    EXPECT_EQ(fs::file_size(file), std::uintmax_t(2) << 30);
}

// Saves of two programs do not interleave: one waits while another holds the file's lock.
TEST(PaletteFile, ASaveWaitsForAnotherWritersLock)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, kOld);
    TPaletteFile palettes(file);
    std::unique_ptr<TPaletteDocument> doc = palettes.Load();
    doc->Append("new");
    auto other = std::make_unique<TFileLock>(file.string());
    ASSERT_TRUE(other->Locked());
    std::thread saver([&] { palettes.Save(doc, nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ReadBytes(file), kOld);
    other.reset();
    saver.join();
    EXPECT_EQ(ReadBytes(file), kNew);
}

// A window learns of another writer's file only when the text differs from what it last read or
// wrote, also when the other write kept the size and the time (a file system that keeps times to
// 2 s); nothing counts as read until it is taken, and a broken file gives nothing.
TEST(PaletteFile, ReadNewerGivesAnotherWritersFileUntilItIsTaken)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, kOld);
    TPaletteFile palettes(file);
    std::unique_ptr<TPaletteDocument> doc = palettes.Load();
    EXPECT_EQ(palettes.ReadNewer().document, nullptr) << "unchanged";

    const fs::file_time_type loaded = fs::last_write_time(file);
    const std::string same = "<r><Palette name=\"odd\"></Palette></r>"; // as long as kOld
    ASSERT_EQ(same.size(), kOld.size());
    WriteBytes(file, same);
    fs::last_write_time(file, loaded);
    TPaletteFile::TNewer newer = palettes.ReadNewer();
    ASSERT_NE(newer.document, nullptr) << "the same size and time";
    EXPECT_EQ(newer.document->PaletteNames(), std::vector<std::string> { "odd" });
    EXPECT_NE(palettes.ReadNewer().document, nullptr) << "not taken yet";
    doc = palettes.Take(std::move(newer));
    EXPECT_EQ(doc->PaletteNames(), std::vector<std::string> { "odd" });
    EXPECT_EQ(palettes.ReadNewer().document, nullptr) << "taken";

    WriteBytes(file, "<r><Palette name=\"odd\">");
    EXPECT_EQ(palettes.ReadNewer().document, nullptr) << "broken";
}

// An import from the command line shares the file with a window as the window's own commands do:
// it waits for the window's save and goes into what that save wrote.
TEST(PaletteFile, AnImportWaitsForAWindowsSaveAndKeepsWhatItWrote)
{
    TempFolder folder;
    const fs::path file = folder / "palettes.xml";
    WriteBytes(file, "<P><Palette name=\"Mine\"></Palette></P>");
    auto window = std::make_unique<TFileLock>(file.string());
    ASSERT_TRUE(window->Locked());
    std::vector<std::string> names;
    std::thread importer([&] { names = ImportIntoPaletteFile(file, { { "Swatches", { 0x0000FF } } }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // the window writes its new palette with a grab while it holds the lock
    const std::string windows = "<P><Palette name=\"Mine\"></Palette><Palette name=\"New\"><Color "
                                "COLOR=\"#112233\"></Color></Palette></P>";
    EXPECT_TRUE(ReplaceFileAtomically(file.string(), windows));
    window.reset();
    importer.join();
    EXPECT_EQ(names, std::vector<std::string> { "Swatches" });
    EXPECT_EQ(ReadBytes(file),
        "<P><Palette name=\"Mine\"></Palette><Palette name=\"New\"><Color "
        "COLOR=\"#112233\"></Color></Palette>"
        "<Palette name=\"Swatches\"><Color COLOR=\"#FF0000\"></Color></Palette></P>");
}

} // namespace
