// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "options/inidocument.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace std::string_literals;

// Checks TIniDocument in memory: text enters through SetText, is read or changed by key, and
// leaves through GetText in one normal form. That form drops what stands before the first section,
// empty lines and lines starting with a semicolon, ends lines with CRLF and closes each section
// with an empty line. Lookups ignore case and take the first section and key that match, and
// writes go to that same place.
TEST(IniDocument, ReadsAndWritesBackTheLinesItKeeps)
{
    const struct {
        const char* what;
        // std::string, not const char*, because the last row holds NUL bytes, which a C string
        // would end at.
        std::string text;
        std::string written;
    } cases[] = {
        { "empty", "", "" },
        { "lines before the first section", "a=b\r\n; note\r\nloose\r\n[A]\r\n", "[A]\r\n\r\n" },
        { "empty section name", "[]\nk=v", "[]\r\nk=v\r\n\r\n" },
        { "a lone bracket is no header", "[\n[A]\n[\n", "[A]\r\n[\r\n\r\n" },
        { "comments and empty lines dropped, other lines kept",
            "[A]\r\n;gone\r\n\r\nno equals here\r\n  ;indented\r\n  \r\n=v\r\nk==v\r\n",
            "[A]\r\nno equals here\r\n  ;indented\r\n  \r\n=v\r\nk==v\r\n\r\n" },
        { "LF alone", "[A]\nk=v\n\n[B]\nj=w\n", "[A]\r\nk=v\r\n\r\n[B]\r\nj=w\r\n\r\n" },
        { "mixed line ends, no last line end", "[A]\r\nk=v\nj=w", "[A]\r\nk=v\r\nj=w\r\n\r\n" },
        { "CR at the end of the text", "[A]\r\nk=v\r", "[A]\r\nk=v\r\n\r\n" },
        { "a CR inside a line is a byte", "[A]\r\nk=a\rb\r\n", "[A]\r\nk=a\rb\r\n\r\n" },
        { "a header with blanks around it is a line", "[A]\n [B]\n[C] \n", "[A]\r\n [B]\r\n[C] \r\n\r\n" },
        { "duplicate sections stay apart", "[A]\n[B]\n[a]\nk=1\n",
            "[A]\r\n\r\n[B]\r\n\r\n[a]\r\nk=1\r\n\r\n" },
        { "bytes kept", "[\xff\0]\n\x80=\0\xfe\n"s, "[\xff\0]\r\n\x80=\0\xfe\r\n\r\n"s },
    };
    for (const auto& c : cases) {
        TIniDocument doc;
        doc.SetText(c.text);
        EXPECT_EQ(doc.GetText(), c.written) << c.what;
    }
}

TEST(IniDocument, FindsTheFirstSectionAndKeyWithoutRegardToCase)
{
    TIniDocument doc;
    doc.SetText("[Options]\nloose\nwIDth=1\nWidth=2\nempty=\n[OPTIONS]\nHeight=3\n");
    EXPECT_EQ(doc.ReadString("options", "WIDTH"), "1");
    EXPECT_EQ(doc.ReadString("Options", "loose"), std::nullopt) << "a line without = holds no key";
    EXPECT_EQ(doc.ReadString("Options", "Height"), std::nullopt) << "only the first [Options] is read";
    EXPECT_EQ(doc.ReadString("Options", "EMPTY"), "");
    // The key is found, but its value is no integer, so the caller's 7 comes back.
    EXPECT_EQ(doc.ReadInteger("Options", "empty", 7), 7);
    // wIDth=1 and Width=2 both match, and the earlier line wins.
    EXPECT_EQ(doc.ReadInteger("Options", "Width", 7), 1);
    EXPECT_EQ(doc.ReadInteger("Options", "Height", 7), 7);
    EXPECT_EQ(doc.ReadInteger("Nowhere", "Width", -7), -7);
}

TEST(IniDocument, WritesInPlaceAtTheEndOfTheSectionOrOfTheDocument)
{
    TIniDocument doc;
    doc.SetText("[A]\r\nX\r\nk=1\r\nK=2\r\nlast=3\r\n[B]\r\n[a]\r\nk=4\r\n");
    // Replaces k=1 in the first [A], with the key spelled as in this call; K=2 behind it and k=4
    // in the later [a] stay.
    doc.WriteInteger("a", "K", INT_MIN);
    // The line X has no = and so is no key: x=5 is added after last=3.
    doc.WriteInteger("a", "x", 5);
    doc.WriteBool("C", "on", true);
    // Finds the [C] made by the write before, whose header keeps its capital.
    doc.WriteBool("c", "off", false);
    EXPECT_EQ(doc.GetText(),
        "[A]\r\nX\r\nK=-2147483648\r\nK=2\r\nlast=3\r\nx=5\r\n\r\n"
        "[B]\r\n\r\n"
        "[a]\r\nk=4\r\n\r\n"
        "[C]\r\non=1\r\noff=0\r\n\r\n");
}
