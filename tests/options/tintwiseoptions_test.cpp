// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "options/tintwiseoptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace
{

// Runs TTintwiseOptions against real files in a temporary folder. The constructor reads the ini
// file, a test changes some fields, Save merges them into the file, and the test then compares the
// bytes, the mode and the names left in the folder. The helpers work in binary, so that line ends
// and NUL bytes are compared as they stand on disk. A file that cannot be used gives the default
// fields, and the tests pin down when Save may still write and when it must leave the disk as it
// was.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed when the
// statement ends, and a reader on the next line sees the complete text.
void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string dataFile(const char* name)
{
    return readFile(fs::path(TINTWISE_OPTIONS_DATA) / name);
}

// Turns CRLF into LF by dropping each CR: "X=1\r\n" becomes "X=1\n".
std::string withLfAlone(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// Bare names of what stands directly in the folder, as a set because directory_iterator promises
// no order. Comparing the whole set also shows a temporary file that a save left behind.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// status follows a symbolic link, so for a link this is the mode of its target.
fs::perms permsOf(const fs::path& path)
{
    return fs::status(path).permissions();
}

using Fields = std::tuple<int, int, int, int, bool, bool, bool, bool>;

// Puts the options in one tuple, so that a single comparison covers them all. The order must stay
// that of Fields and of the expected rows, as the compiler cannot tell one int from another.
Fields fieldsOf(const TTintwiseOptions& o)
{
    return { o.X, o.Y, o.Width, o.Height, o.Panel1Closed, o.Panel2Closed, o.Panel3Closed, o.Panel4Closed };
}

// What the fields hold when the file gives no usable value. The rows of ReadsEachValueOrItsDefault
// repeat these numbers for the keys they leave out, so a changed default has to be changed there
// too.
const Fields defaults { 200, 150, 284, 463, false, false, false, false };

// Gives each test a new folder and a path for the ini file in it. The file does not exist until
// the test, or a save, creates it.
class OptionsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in the buffer it is given, so the path must be a writable
        // string; afterwards name holds the folder really made.
        std::string name = (fs::temp_directory_path() / "tintwise-options-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        Folder = name;
        Ini = Folder / "Tintwise.ini";
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test that stops while its folder is read-only would leave entries that remove_all
        // cannot delete, so the owner's rights come back first. The error code keeps a failed
        // cleanup from throwing.
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(Folder, ec);
    }

    // Stores the text over the previous file and reads it with an options object on which Save is
    // not called, so the rows of a table can share one path.
    Fields read(const std::string& text)
    {
        writeFile(Ini, text);
        return fieldsOf(TTintwiseOptions(Ini.string()));
    }

    fs::path Folder;
    fs::path Ini;
};

} // namespace

TEST_F(OptionsFile, NoFileGivesTheDefaultsAndSaveWritesTheEighteenLines)
{
    TTintwiseOptions options(Ini.string());
    EXPECT_EQ(options.FileName, Ini.string());
    EXPECT_EQ(fieldsOf(options), defaults);
    options.Save();
    EXPECT_EQ(readFile(Ini), dataFile("defaults.ini"));
    EXPECT_EQ(namesIn(Folder), std::set<std::string> { "Tintwise.ini" });
}

// Each row is a whole file with the fields expected from it, and a value that cannot be used falls
// back alone. 0x64 and $64 both give 100. Two blanks before the 7 are accepted, but a blank after
// it makes the value no integer. Blanks around a key belong to its name, so " Y" and "Width " are
// not the keys Y and Width.
TEST_F(OptionsFile, ReadsEachValueOrItsDefault)
{
    const struct {
        const char* what;
        std::string text;
        Fields fields;
    } cases[] = {
        { "all keys, LF alone",
            "[Options]\nX=1\nY=2\nWidth=300\nHeight=500\n[Panel1]\nClosed=1\n[Panel2]\nClosed=0\n"
            "[Panel3]\nClosed=1\n[Panel4]\nClosed=1\n",
            { 1, 2, 300, 500, true, false, true, true } },
        { "case of sections and keys", "[OPTIONS]\r\nx=10\r\nwidth=300\r\n[panel3]\r\nCLOSED=1\r\n",
            { 10, 150, 300, 463, false, false, true, false } },
        { "not an integer", "[Options]\r\nX=abc\r\nY=\r\nWidth=1.5\r\n[Panel1]\r\nClosed=yes\r\n", defaults },
        { "hexadecimal", "[Options]\r\nX=0x64\r\nY=$64\r\n",
            { 100, 100, 284, 463, false, false, false, false } },
        { "left of the primary screen", "[Options]\r\nX=-1200\r\n",
            { -1200, 150, 284, 463, false, false, false, false } },
        { "any other integer is true", "[Panel2]\r\nClosed=2\r\n[Panel4]\r\nClosed=-1\r\n",
            { 200, 150, 284, 463, false, true, false, true } },
        { "leading blanks of a value are allowed", "[Options]\r\nX=  7\r\n",
            { 7, 150, 284, 463, false, false, false, false } },
        { "other blanks are not", "[Options]\r\nX=7 \r\n Y=7\r\nWidth =7\r\n", defaults },
        { "keys before the first section", "X=5\r\n[Options]\r\nY=6\r\n",
            { 200, 6, 284, 463, false, false, false, false } },
        { "a comment is no key", "[Options]\r\n;X=5\r\nX=6\r\n",
            { 6, 150, 284, 463, false, false, false, false } },
        { "no line end at the end", "[Options]\r\nX=7", { 7, 150, 284, 463, false, false, false, false } },
        { "the first of two keys", "[Options]\r\nX=1\r\nx=2\r\n",
            { 1, 150, 284, 463, false, false, false, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text), c.fields) << c.what;
}

TEST_F(OptionsFile, SaveMergesIntoTheFileAsRead)
{
    // a comment goes, unknown keys, lines and sections stay in place, known keys are replaced
    // where they stand and missing ones are added; the same with LF alone
    for (const std::string& input : { dataFile("merge_in.ini"), withLfAlone(dataFile("merge_in.ini")) }) {
        // Also replaces what the pass before saved, so each pass starts from its own input.
        writeFile(Ini, input);
        TTintwiseOptions options(Ini.string());
        // The width of 100 is taken as it stands in the file; changing it below gives the save a
        // known key to replace.
        EXPECT_EQ(fieldsOf(options), Fields(-1200, 150, 100, 463, false, true, false, false));
        options.Width = 284;
        options.Save();
        // Both inputs must end in the same bytes, so the line ends read do not decide the line
        // ends written.
        EXPECT_EQ(readFile(Ini), dataFile("merge_out.ini"));
    }
}

TEST_F(OptionsFile, SaveReplacesTheFileKeepingItsMode)
{
    writeFile(Ini, "[Options]\r\nX=5\r\n");
    // Read for others but not for the group is a mode that a newly created file would hardly get
    // by itself, so finding it after the save shows that it was carried over.
    fs::permissions(Ini, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    TTintwiseOptions options(Ini.string());
    options.Panel4Closed = true;
    options.Save();
    // Only X was in the file: the other keys of [Options] are added behind it, and the missing
    // sections follow in panel order.
    EXPECT_EQ(readFile(Ini),
        "[Options]\r\nX=5\r\nY=150\r\nWidth=284\r\nHeight=463\r\n\r\n"
        "[Panel1]\r\nClosed=0\r\n\r\n[Panel2]\r\nClosed=0\r\n\r\n"
        "[Panel3]\r\nClosed=0\r\n\r\n[Panel4]\r\nClosed=1\r\n\r\n");
    EXPECT_EQ(permsOf(Ini), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(namesIn(Folder), std::set<std::string> { "Tintwise.ini" });
}

TEST_F(OptionsFile, SaveWritesThroughALinkAndKeepsIt)
{
    fs::create_directory(Folder / "real");
    writeFile(Folder / "real" / "settings.ini", "[Options]\r\nX=5\r\n");
    fs::permissions(Folder / "real" / "settings.ini", fs::perms::owner_read | fs::perms::owner_write);
    // The link's target is relative, so it counts from the folder that holds the link, not from
    // the working directory.
    fs::create_symlink("real/settings.ini", Ini);

    TTintwiseOptions options(Ini.string());
    EXPECT_EQ(options.X, 5);
    // Back to the default, so that the saved target must equal defaults.ini.
    options.X = 200;
    options.Save();

    // ASSERT rather than EXPECT, since read_symlink throws when the path is no link.
    ASSERT_TRUE(fs::is_symlink(Ini));
    EXPECT_EQ(fs::read_symlink(Ini), "real/settings.ini");
    EXPECT_EQ(readFile(Folder / "real" / "settings.ini"), dataFile("defaults.ini"));
    EXPECT_EQ(permsOf(Folder / "real" / "settings.ini"), fs::perms::owner_read | fs::perms::owner_write);
    // Neither the target's folder nor the link's may keep a temporary file.
    EXPECT_EQ(namesIn(Folder / "real"), std::set<std::string> { "settings.ini" });
    EXPECT_EQ(namesIn(Folder), (std::set<std::string> { "Tintwise.ini", "real" }));
}

TEST_F(OptionsFile, AFolderAtThePathGivesTheDefaultsAndIsLeftAlone)
{
    fs::create_directory(Ini);
    TTintwiseOptions options(Ini.string());
    EXPECT_EQ(fieldsOf(options), defaults);
    options.X = 1;
    // The path is taken by a folder, so the changed X cannot be stored; Save has to return without
    // throwing and without removing the folder.
    options.Save();
    EXPECT_TRUE(fs::is_directory(Ini));
    EXPECT_TRUE(fs::is_empty(Ini));
    EXPECT_EQ(namesIn(Folder), std::set<std::string> { "Tintwise.ini" });
}

TEST_F(OptionsFile, AFolderThatCannotTakeTheFileLeavesNothing)
{
    // The folder "gone" is never made, so there is nothing to read and no place to write. The
    // check at the end shows that Save does not create the missing parent either.
    const fs::path missing = Folder / "gone" / "Tintwise.ini";
    TTintwiseOptions options(missing.string());
    EXPECT_EQ(fieldsOf(options), defaults);
    options.Save();
    EXPECT_TRUE(fs::is_empty(Folder));
}

// Taking away every write bit makes a file or folder read-only to Tintwise, root included.
TEST_F(OptionsFile, AReadOnlyFolderOrFileIsLeftAlone)
{
    // read-only folder: no file and no temporary file
    fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
    TTintwiseOptions(Ini.string()).Save();
    // The second half creates a file here, so the folder must be writable again.
    fs::permissions(Folder, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(Folder));

    // a file the user made read-only keeps its content, though the folder would allow a rename
    writeFile(Ini, "[Options]\r\nX=5\r\n");
    fs::permissions(Ini, fs::perms::owner_read);
    TTintwiseOptions(Ini.string()).Save();
    EXPECT_EQ(readFile(Ini), "[Options]\r\nX=5\r\n");
}

TEST_F(OptionsFile, AnUnreadableFileIsNotOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads a file regardless of its read bits";
    writeFile(Ini, "[Options]\r\nX=5\r\n");
    // an unreadable file gives the defaults and is not overwritten with what little is known
    fs::permissions(Ini, fs::perms::owner_write);
    // These defaults do not mean that there is no file. Save has to tell the two cases apart,
    // because with no file the same defaults are written out.
    TTintwiseOptions unreadable(Ini.string());
    EXPECT_EQ(fieldsOf(unreadable), defaults);
    unreadable.Save();
    // Only the read bit, which the comparison below needs.
    fs::permissions(Ini, fs::perms::owner_read);
    EXPECT_EQ(readFile(Ini), "[Options]\r\nX=5\r\n");
    EXPECT_EQ(namesIn(Folder), std::set<std::string> { "Tintwise.ini" });
}

// A file over 1 MiB holds no window's options: the defaults, and the file is never overwritten.
TEST_F(OptionsFile, AFileOver1MiBGivesTheDefaultsAndIsKept)
{
    const std::string head = "[Options]\r\nX=5\r\nNote=";
    // The head and its filling come to kMaxFileBytes + 1 bytes, one over the limit. The X=5 in the
    // head would show in the fields if the file were read.
    writeFile(Ini, head + std::string(TTintwiseOptions::kMaxFileBytes - head.size() + 1, 'x'));
    TTintwiseOptions big(Ini.string());
    EXPECT_EQ(fieldsOf(big), defaults);
    big.X = 7;
    big.Save();
    EXPECT_EQ(fs::file_size(Ini), TTintwiseOptions::kMaxFileBytes + 1);
    EXPECT_EQ(readFile(Ini).substr(0, head.size()), head);

    // Cuts one byte off the end of Note's value, so the file has exactly the permitted size and
    // its X is unharmed.
    fs::resize_file(Ini, TTintwiseOptions::kMaxFileBytes); // at the limit it is read
    EXPECT_EQ(TTintwiseOptions(Ini.string()).X, 5);
}

TEST_F(OptionsFile, HostileBytesAndLongLinesSurviveARoundTrip)
{
    std::string blob;
    for (std::size_t i = 0; blob.size() < 10 * 1024 * 1024; ++i) {
        const char c = static_cast<char>(i % 256);
        // CR and LF would break the line, so they are left out; the other 254 byte values, NUL
        // among them, all go into the one value.
        if (c != '\n' && c != '\r')
            blob += c;
    }
    // The pieces after blob join into one literal whose s suffix makes it a std::string; as a C
    // string it would end at its first NUL.
    const std::string text = "[Options]\r\nX=200\r\nY=150\r\nWidth=284\r\nHeight=463\r\nBlob=" + blob
        + "\r\n\0\xff\xfe no key\r\n\r\n"
          "[Panel1]\r\nClosed=0\r\n\r\n[\xc3(\0]\r\n\x80\0=\0\r\n\r\n"
          "[Panel2]\r\nClosed=0\r\n\r\n[Panel3]\r\nClosed=0\r\n\r\n[Panel4]\r\nClosed=0\r\n\r\n"s;
    writeFile(Ini, text);
    TTintwiseOptions options(Ini.string());
    EXPECT_EQ(fieldsOf(options), defaults);
    options.Save();
    const std::string written = readFile(Ini);
    EXPECT_EQ(written.size(), text.size());
    // EXPECT_TRUE keeps a failure from printing both texts, each over ten megabytes.
    EXPECT_TRUE(written == text);
}
