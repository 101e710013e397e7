// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettedocument.h"
#include "tests/palettes/palettetestutil.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

using Names = std::vector<std::string>;

// Takes TPaletteDocument from XML text to XML text: a test parses a document, lists, walks or
// edits its palettes by name, and compares what Serialise writes byte for byte. Palettes are
// looked up among all descendants of the root, and several may share a name. Operations go through
// them in document order, Delete in reverse, and change the document as they go, so one that
// throws halfway keeps what it has done so far.
std::unique_ptr<TPaletteDocument> Doc(const std::string& xml)
{
    return TPaletteDocument::Parse(xml);
}

TEST(PaletteDocument, InstalledFileAfterTwoGrabsAndNewIsWrittenAsDocumented)
{
    TempFolder folder;
    const auto doc = TPaletteDocument::Load(TestData("example_installed.xml"));
    EXPECT_EQ(doc->PaletteNames(), Names { "Warm" });
    doc->StoreColors("Warm", { 0x000080FF });
    // A store takes the full list of colours, not just the new one, and replaces the entry written
    // by the store before.
    doc->StoreColors("Warm", { 0x000080FF, 0x000000C0 });
    doc->Append("Cool");
    doc->Save(folder / "palettes.xml");
    EXPECT_EQ(ReadBytes(folder / "palettes.xml"), ReadBytes(TestData("example_saved.xml")));
}

TEST(PaletteDocument, CommentInPaletteSurvivesRenameAndApplyButNotAStore)
{
    const auto doc
        = Doc("<r><Palette name=\"a\"><!-- mine -->\n  <Color COLOR=\"#010203\"/>\n</Palette></r>");
    doc->Rename("a", "b");
    // Neither the rename nor the walk touches the children, so the comment and the white space are
    // still there.
    EXPECT_EQ(Walk(*doc, "b").values, Names { "#010203" });
    EXPECT_EQ(doc->Serialise(),
        "<r><Palette name=\"b\"><!-- mine -->\n  <Color COLOR=\"#010203\"></Color>\n</Palette></r>");
    // A store builds the children anew, which drops the comment and the line breaks. The second
    // colour loses its top byte and is written red first, as #563412.
    doc->StoreColors("b", { 0x00030201, 0xFF123456 });
    EXPECT_EQ(doc->Serialise(),
        "<r><Palette name=\"b\"><Color COLOR=\"#010203\"></Color><Color "
        "COLOR=\"#563412\"></Color></Palette></r>");
    doc->StoreColors("b", {});
    EXPECT_EQ(doc->Serialise(), "<r><Palette name=\"b\"></Palette></r>");
}

TEST(PaletteDocument, NamesWithMarkupCharactersRoundTrip)
{
    const auto doc = Doc("<r><Palette name=\"say &quot;hi&quot; R&amp;D &lt;3 &gt;\"/></r>");
    const std::string handTyped = "say \"hi\" R&D <3 >";
    const std::string typed = "tab\there\nline\r\nend 'q' & < \"";
    ASSERT_EQ(doc->PaletteNames(), Names { handTyped });
    doc->Append(typed);
    const std::string written = doc->Serialise();
    // Inside an attribute > can stand bare, but tab, LF and CR must be written as references: a
    // parser turns the raw characters into blanks, and the name would come back changed.
    EXPECT_EQ(written,
        "<r><Palette name=\"say &quot;hi&quot; R&amp;D &lt;3 >\"></Palette>"
        "<Palette name=\"tab&#9;here&#10;line&#13;&#10;end 'q' &amp; &lt; &quot;\"></Palette></r>");
    const auto reread = Doc(written);
    EXPECT_EQ(reread->PaletteNames(), (Names { handTyped, typed }));
    EXPECT_EQ(reread->Serialise(), written);
}

// The chips show sixteen colours; a palette may hold more. A store replaces what the chips show
// and keeps the rest after it, in order and as it was written, in every palette of the name.
TEST(PaletteDocument, ApplyTakesTheFirstSixteenEntriesAndAStoreKeepsTheRest)
{
    std::string entries;
    Names sixteen;
    for (int i = 1; i <= 20; ++i) {
        // The shift puts the count into the blue byte, so the 17th entry, the first one beyond the
        // chips, is #000011.
        const std::string value = WriteColorValue(static_cast<std::uint32_t>(i) << 16);
        // The 18th entry has its own element name, an extra attribute and a comment, so a store
        // that rebuilt the kept entries from their colours alone would be noticed.
        entries += i == 18 ? "\n<Swatch COLOR=\"" + value + "\" note=\"kept\"><!--as it was--></Swatch>"
                           : "\n<Color COLOR=\"" + value + "\"/>";
        if (i <= 16) {
            sixteen.push_back(value);
        }
    }
    const auto doc
        = Doc("<r><Palette name=\"big\">" + entries + "<!--a note--></Palette><Palette name=\"small\">"
            + "<Color COLOR=\"#010101\"/></Palette><Palette name=\"big\">" + entries + "</Palette></r>");
    // Two palettes are named big, and the walk gives the first sixteen values of each, one palette
    // after the other.
    EXPECT_EQ(Walk(*doc, "big").values, [&] {
        Names twice = sixteen;
        twice.insert(twice.end(), sixteen.begin(), sixteen.end());
        return twice;
    }());
    EXPECT_EQ(Doc(doc->Serialise())->Serialise(), doc->Serialise());

    // One count for each palette of the name: 20 entries less the sixteen on the chips leave 4. It
    // is taken before the store, because the store leaves 2 + 4 = 6 entries, which would all pass
    // for chip colours afterwards.
    const std::vector<std::size_t> beyond = doc->ColorsBeyondChips("big");
    EXPECT_EQ(beyond, (std::vector<std::size_t> { 4, 4 }));
    EXPECT_EQ(doc->ColorsBeyondChips("small"), std::vector<std::size_t> { 0 });
    // The counts say how many entries at the end of each palette to keep. With 4, #000011 to
    // #000014 stay behind the two new colours, while the loose comment and the line breaks go.
    doc->StoreColors("big", { 0x0000FF, 0x00FF00 }, beyond);
    const std::string rest
        = "<Color COLOR=\"#000011\"></Color><Swatch COLOR=\"#000012\" note=\"kept\"><!--as "
          "it was--></Swatch><Color COLOR=\"#000013\"></Color><Color COLOR=\"#000014\"></Color>";
    const std::string big
        = "<Palette name=\"big\"><Color COLOR=\"#FF0000\"></Color><Color COLOR=\"#00FF00\"></Color>" + rest
        + "</Palette>";
    EXPECT_EQ(doc->Serialise(),
        "<r>" + big + "<Palette name=\"small\"><Color COLOR=\"#010101\"></Color></Palette>" + big + "</r>");
    // they stay through every later store; a store that keeps none replaces them
    doc->StoreColors("big", { 0x0000FF, 0x00FF00 }, beyond);
    EXPECT_EQ(doc->Serialise(),
        "<r>" + big + "<Palette name=\"small\"><Color COLOR=\"#010101\"></Color></Palette>" + big + "</r>");
    // Without counts nothing is kept, so the entries beyond the chips go as well.
    doc->StoreColors("big", {});
    EXPECT_EQ(doc->Serialise().find("#000011"), std::string::npos);
}

TEST(PaletteDocument, ColourEntryIsAnyDirectChildWithAnAttributeNamedExactlyCOLOR)
{
    // The element's name does not matter, so Swatch counts. Left out are the two attributes in
    // another case, the entry nested in g, and the COLOR texts in a processing instruction and a
    // comment.
    const auto doc
        = Doc("<r><Palette name=\"p\">text<Swatch COLOR=\"#111111\"/><Color color=\"#222222\"/>"
              "<Color Color=\"#333333\"/><g><Color COLOR=\"#444444\"/></g><?pi COLOR=\"#666666\"?>"
              "<!-- <Color COLOR=\"#777777\"/> --><Color extra=\"1\" COLOR=\"#555555\"/></Palette></r>");
    EXPECT_EQ(Walk(*doc, "p").values, (Names { "#111111", "#555555" }));
}

TEST(PaletteDocument, PalettesAreAllDescendantsOfTheRootInDocumentOrder)
{
    // The root is itself a Palette and must not be listed, while palettes inside another palette
    // or below g are. The lower-case palette is a different element.
    const auto doc
        = Doc("<Palette name=\"root\"><Palette name=\"a\"><Color COLOR=\"#000001\"/>"
              "<Palette name=\"inner\"/></Palette><g><Palette name=\"\"/></g>"
              "<palette name=\"lower\"/><Palette name=\"a\"><Color COLOR=\"#000002\"/></Palette></Palette>");
    EXPECT_EQ(doc->PaletteNames(), (Names { "a", "inner", "", "a" }));
    const Walked both = Walk(*doc, "a");
    EXPECT_EQ(both.values, (Names { "#000001", "#000002" }));
    EXPECT_EQ(both.palettes, 2);
    // Palette names are compared with regard to case; a name that is not found gives no palettes
    // and no error.
    EXPECT_EQ(Walk(*doc, "A").palettes, 0);
    EXPECT_EQ(Walk(*doc, "root").palettes, 0);
}

TEST(PaletteDocument, WalkLetsTheCallersFailurePass)
{
    const auto doc
        = Doc("<r><Palette name=\"p\"><Color COLOR=\"#GG0000\"/><Color COLOR=\"#000000\"/></Palette></r>");
    // Counts the values handed over: ReadColorValue throws on #GG0000, the walk passes that on at
    // once, and the second value is never reached.
    int seen = 0;
    EXPECT_THROW(doc->WalkPalette(
                     "p",
                     [&](int, const std::string& value) {
                         ++seen;
                         ReadColorValue(value);
                     },
                     [] {}),
        PaletteError);
    EXPECT_EQ(seen, 1);
}

TEST(PaletteDocument, DeleteGoesFromLastToFirstAndStopsAtAPaletteNotChildOfTheRoot)
{
    const auto doc
        = Doc("<r><Palette name=\"x\"/>\n<Palette name=\"y\"/>\n<g><Palette name=\"x\"/></g>\n"
              "<Palette name=\"x\"/>\n<Palette name=\"x\"><Palette name=\"inner\"/></Palette></r>");
    // From the end, the last two x are children of the root and go, the final one with its inner
    // palette. The x inside g then stops the walk, so the first x is never reached. The line
    // breaks around the removed palettes stay.
    EXPECT_THROW(doc->Delete("x"), PaletteError);
    EXPECT_EQ(doc->Serialise(),
        "<r><Palette name=\"x\"></Palette>\n<Palette name=\"y\"></Palette>\n"
        "<g><Palette name=\"x\"></Palette></g>\n\n</r>");
    doc->Delete("y");
    // A name that no palette has is no error and changes nothing.
    doc->Delete("nothing");
    EXPECT_EQ(doc->Serialise(),
        "<r><Palette name=\"x\"></Palette>\n\n<g><Palette name=\"x\"></Palette></g>\n\n</r>");
}

TEST(PaletteDocument, PaletteWithoutNameStopsEveryWalkThatReachesIt)
{
    const std::string xml = "<r><Palette name=\"x\"/><Palette/><Palette name=\"x\"/></r>";
    struct Case {
        const char* operation;
        std::function<void(TPaletteDocument&)> run;
        std::string after;
    };
    // The nameless palette stands between two named x, so the text afterwards shows how far each
    // operation came. Store and rename have changed the first x only, delete has removed the last
    // one only, and the list, which changes nothing, leaves the text as it was.
    const Case cases[] = {
        { "list", [](TPaletteDocument& doc) { doc.PaletteNames(); },
            "<r><Palette name=\"x\"></Palette><Palette></Palette><Palette name=\"x\"></Palette></r>" },
        { "store", [](TPaletteDocument& doc) { doc.StoreColors("x", { 0xFF }); },
            "<r><Palette name=\"x\"><Color COLOR=\"#FF0000\"></Color></Palette><Palette></Palette>"
            "<Palette name=\"x\"></Palette></r>" },
        { "rename", [](TPaletteDocument& doc) { doc.Rename("x", "z"); },
            "<r><Palette name=\"z\"></Palette><Palette></Palette><Palette name=\"x\"></Palette></r>" },
        { "delete", [](TPaletteDocument& doc) { doc.Delete("x"); },
            "<r><Palette name=\"x\"></Palette><Palette></Palette></r>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Parsed anew for each row, since a failed operation leaves its document partly changed.
        const auto doc = Doc(xml);
        EXPECT_THROW(c.run(*doc), PaletteError);
        EXPECT_EQ(doc->Serialise(), c.after);
    }
    // The second callback runs once for each matching palette, here for the first x before the
    // nameless one throws.
    int done = 0;
    EXPECT_THROW(Doc(xml)->WalkPalette(
                     "x", [](int, const std::string&) {}, [&] { ++done; }),
        PaletteError);
    EXPECT_EQ(done, 1);
}

TEST(PaletteDocument, EmptyRootListsNothingAndNewMakesItsOnlyChild)
{
    const auto doc = Doc("<Palettes/>");
    EXPECT_TRUE(doc->PaletteNames().empty());
    // Walking a document without palettes is no error; it reports none.
    EXPECT_EQ(Walk(*doc, "").palettes, 0);
    doc->Append("");
    doc->Append("Second");
    EXPECT_EQ(doc->Serialise(),
        "<Palettes><Palette name=\"\"></Palette><Palette name=\"Second\"></Palette></Palettes>");
    EXPECT_EQ(Walk(*doc, "").palettes, 1);
}

TEST(PaletteDocument, NamesTheFileCannotCarryAreRefused)
{
    const auto doc = Doc("<r><Palette name=\"x\"/></r>");
    // The length of 3 keeps the NUL inside the third name; built without it, the string would end
    // there and be just "a", which is a valid name.
    for (const std::string& bad :
        { std::string("a\x01z"), std::string("\xff"), std::string("a\0z", 3), std::string("\xef\xbf\xbe") }) {
        EXPECT_THROW(doc->Append(bad), PaletteError);
        EXPECT_THROW(doc->Rename("x", bad), PaletteError);
    }
    // A refused name must leave no trace: no half-made palette from Append and no changed name
    // from Rename.
    EXPECT_EQ(doc->Serialise(), "<r><Palette name=\"x\"></Palette></r>");
}

// Each row pairs an input with its written form. The XML declaration and the comments and
// instructions outside the root are dropped, the document type stays, and empty elements get an
// end tag. Line ends become LF. In an attribute a raw tab or line end turns into a blank, while
// one given as a reference stays a reference. In text > is written as &gt;, in an attribute it
// stands bare.
TEST(PaletteSerialiser, WritesTheDocumentTypeAndTheRootInTheFileForm)
{
    const struct {
        const char* input;
        const char* written;
    } cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- before -->\n<!DOCTYPE r>\n<?pi outside?>\n"
          "<r>\n  <e/>\n</r>\n<!-- after -->\n",
            "<!DOCTYPE r>\n<r>\n  <e></e>\n</r>" },
        { "<!DOCTYPE Palettes [\n  <!ENTITY unused \"u\">\n]>\n\n<Palettes></Palettes>",
            "<!DOCTYPE Palettes [\n  <!ENTITY unused \"u\">\n]>\n\n<Palettes></Palettes>" },
        { "<r><!-- c --><?keep  me ?><?bare?><![CDATA[<&>\r\n]]]]></r>",
            "<r><!-- c --><?keep me ?><?bare?><![CDATA[<&>\n]]]]></r>" },
        { "<r a='x&#9;y&#10;z&#13;' b=\"raw\ttab\r\nline\" c=\"&lt;&gt;&amp;&apos;&quot;\"/>",
            "<r a=\"x&#9;y&#10;z&#13;\" b=\"raw tab line\" c=\"&lt;>&amp;'&quot;\"></r>" },
        { "<r>a\r\nb\rc&#13;&#xD;&gt;&lt;&amp;&apos;&quot;>\"'</r>",
            "<r>a\nb\nc&#13;&#13;&gt;&lt;&amp;'\"&gt;\"'</r>" },
        { "<r>&#x1F600;&#233;\xc3\xa9</r>", "<r>\xf0\x9f\x98\x80\xc3\xa9\xc3\xa9</r>" },
        { "<r>\n<?pi a\r\nb\rc?></r>", "<r>\n<?pi a\nb\nc?></r>" },
        { "<n\xc3\xa4me x:y = 'v' ></n\xc3\xa4me >", "<n\xc3\xa4me x:y=\"v\"></n\xc3\xa4me>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string written = Doc(c.input)->Serialise();
        EXPECT_EQ(written, c.written);
        // Writing must settle after one pass: a file that is loaded and saved without a change
        // keeps its bytes from then on.
        EXPECT_EQ(Doc(written)->Serialise(), written);
    }
}

} // namespace
