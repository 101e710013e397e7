// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "palettes/palettedocument.h"
#include "tests/palettes/palettetestutil.h"

#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>

namespace
{

// Feeds tables of byte strings to TPaletteDocument::Parse and checks which ones throw
// PaletteError, which are taken, and what Serialise writes for those. One loop walks each table,
// and SCOPED_TRACE puts the case into a failure's message. Text in UTF-16 is built by Utf16, which
// adds no byte-order mark, so a caller puts U+FEFF first. The last two tests go through files in a
// TempFolder, one of them on a thread with a small stack to show that deep nesting costs no call
// depth.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    // Units are split one by one with no check of surrogate pairs, so the lone 0xD800 of a refused
    // case reaches the parser. U+FEFF comes out as FF FE in little-endian order and FE FF in
    // big-endian order.
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(PaletteParse, RefusesWhatIsNotWellFormedXml)
{
    const struct {
        const char* what;
        // A std::string, not a pointer, because some cases hold NUL bytes: "<r/>\0" is built with
        // length 5 to keep its NUL, and the odd UTF-16 case has 11 bytes, the last being half a
        // unit.
        std::string bytes;
    } cases[] = {
        { "nothing", "" },
        { "only a declaration", "<?xml version=\"1.0\"?>\n" },
        { "two roots", "<r/><r/>" },
        { "text before the root", "hello<r/>" },
        { "text after the root", "<r/>\nbye" },
        { "CDATA outside the root", "<r/><![CDATA[x]]>" },
        { "unclosed element", "<r><Palette name=\"a\">" },
        { "mismatched end tag", "<r></R>" },
        { "bad UTF-8", "<r><Palette name=\"caf\xe9\"/></r>" },
        { "bad UTF-8 outside the root", "<!-- \xc0\xaf --><r/>" },
        { "control character", "<r>\x01</r>" },
        { "NUL", std::string("<r/>\0", 5) },
        { "undeclared entity", "<r><Palette name=\"&nbsp;\"/></r>" },
        { "bare ampersand", "<r>R & D</r>" },
        { "ampersand without semicolon", "<r a=\"&amp\"/>" },
        { "reference to NUL", "<r>&#0;</r>" },
        { "reference to a surrogate", "<r>&#xD800;</r>" },
        { "reference beyond Unicode", "<r>&#x110000;</r>" },
        { "reference with bad digits", "<r>&#12a;</r>" },
        { "duplicate attribute", "<r><Palette name=\"a\" name=\"b\"/></r>" },
        { "less-than in attribute", "<r a=\"1<2\"/>" },
        { "]]> in text", "<r>a]]>b</r>" },
        { "-- in comment", "<r><!-- a -- b --></r>" },
        { "comment ending in -", "<r><!-- a ---></r>" },
        { "declaration not first", " <?xml version=\"1.0\"?><r/>" },
        { "declaration twice", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><r/>" },
        { "declaration without version", "<?xml encoding=\"UTF-8\"?><r/>" },
        { "declaration in upper case", "<?XML version=\"1.0\"?><r/>" },
        { "UTF-8 text declared as another encoding",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"caf\xc3\xa9\"/>" },
        { "unknown declaration item", "<?xml version=\"1.0\" colour=\"red\"?><r/>" },
        { "doctype after the root", "<r/><!DOCTYPE r>" },
        { "doctype without name", "<!DOCTYPE><r/>" },
        { "doctype with a broken declaration", "<!DOCTYPE r [<!ENTe \"x\">]><r/>" },
        { "doctype with stray text", "<!DOCTYPE r [ junk ]><r/>" },
        { "doctype with a bad external id", "<!DOCTYPE r SYSTEM><r/>" },
        { "bad element name",
            "<r><a\xc3\x97"
            "b/></r>" },
        { "bad attribute name",
            "<r \xc2\xb7"
            "a=\"1\"/>" },
        { "reserved PI target", "<r><?XmL x?></r>" },
        { "odd UTF-16", std::string("\xff\xfe<\0r\0/\0>\0\n", 11) },
        { "lone surrogate in UTF-16", Utf16(u"\xfeff<r>\xd800</r>", false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An exception of another type fails the case too, so every refusal has to arrive as
        // PaletteError.
        EXPECT_THROW(TPaletteDocument::Parse(c.bytes), PaletteError);
    }
}

TEST(PaletteParse, ValidFilesInUnusualFormsAreTaken)
{
    // Some cases mix several forms. The "]>" inside a comment must not end the document type, a
    // "%pe;" may stand between declarations, and of the two U+FEFF in the last case the first is
    // the byte-order mark while the second is text of the root.
    const char* cases[] = {
        "<?xml version='1.1' encoding='utf-8' standalone='no' ?><r/>",
        "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r a=\"plain\"/>",
        "<!DOCTYPE r SYSTEM \"p.dtd\" [ <!ENTITY e \"x>\"> <!ATTLIST Palette name CDATA #REQUIRED> ]>\n<r/>",
        "<!DOCTYPE r PUBLIC \"-//T//P//EN\" 'p.dtd'[<!-- ]> --><?p x?>%pe;<!ELEMENT r ANY>]><r/>",
        "<?xml-stylesheet href=\"a.css\"?><!-- a - b --><r/><?tail?>\n",
        "<\xe8\x89\xb2 \xc3\xa9t\xc3\xa9=\"\xe2\x82\xac\" _:-.x=\"\"/>",
        "<r a = \"&#x10FFFF;&#xFFFD;&#9;\"></r\n>",
        "\xef\xbb\xbf<r>\xef\xbb\xbf</r>",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_NO_THROW(TPaletteDocument::Parse(c));
    }
}

// Entities that the file's own document type declares are expanded where they are used, in
// names and in text; what they expand to is written back as plain text, behind the same
// document type.
TEST(PaletteParse, InternalEntitiesAreExpanded)
{
    // In the third case &#38; is resolved when the entity is declared, leaving x&#60;y, which
    // becomes x<y where it is used and is written as x&lt;y. In the fourth the first declaration
    // of nl wins, and its line feed turns into a space in the attribute but stays a line feed in
    // the text.
    const struct {
        std::string bytes;
        std::string written;
    } cases[] = {
        { "<!DOCTYPE Palettes [<!ENTITY co \"Acme\">]>\n<Palettes><Palette name=\"&co; set\"/></Palettes>",
            "<!DOCTYPE Palettes [<!ENTITY co \"Acme\">]>\n<Palettes><Palette name=\"Acme "
            "set\"></Palette></Palettes>" },
        { "<!DOCTYPE r [<!ENTITY co 'Acme'>]><r>&co;&amp;&#65;</r>",
            "<!DOCTYPE r [<!ENTITY co 'Acme'>]><r>Acme&amp;A</r>" },
        { "<!DOCTYPE r [<!ENTITY a \"x&#38;#60;y\"><!ENTITY b \"[&a;]\">]><r>&b;</r>",
            "<!DOCTYPE r [<!ENTITY a \"x&#38;#60;y\"><!ENTITY b \"[&a;]\">]><r>[x&lt;y]</r>" },
        { "<!DOCTYPE r [<!ENTITY nl \"a&#10;b\"><!ENTITY nl \"later\">]><r n=\"&nl;\">&nl;</r>",
            "<!DOCTYPE r [<!ENTITY nl \"a&#10;b\"><!ENTITY nl \"later\">]><r n=\"a b\">a\nb</r>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto doc = TPaletteDocument::Parse(c.bytes);
        EXPECT_EQ(doc->Serialise(), c.written);
        // What was written has to parse back to itself. Text escaped twice, or expanded once more
        // on the second reading, would show here.
        EXPECT_EQ(TPaletteDocument::Parse(c.written)->Serialise(), c.written);
    }
    EXPECT_EQ(
        TPaletteDocument::Parse(cases[0].bytes)->PaletteNames(), std::vector<std::string> { "Acme set" });
}

// What entities may not do: be read from elsewhere, grow without bound, refer to themselves,
// or bring markup.
TEST(PaletteParse, EntitiesBeyondTheirBoundsAreRefused)
{
    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
    // Each level refers ten times to the one before it: l0 has 3 bytes, l1 30, l5 300,000 and l7
    // 30,000,000, all from a document of a few hundred bytes.
    for (int i = 1; i <= 7; ++i) {
        const std::string before = "&l" + std::to_string(i - 1) + ";";
        std::string ten;
        for (int k = 0; k < 10; ++k)
            ten += before;
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + ten + "\">";
    }
    laughs += "]><r a=\"&l7;\"/>";
    std::string deep = "<!DOCTYPE r [<!ENTITY e0 \"x\">";
    // A chain from e16 down to e0 is 17 entities deep yet expands to the single byte "x", so only
    // a limit on depth can refuse it, not one on size.
    for (int i = 1; i <= 16; ++i)
        deep += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">";
    deep += "]><r>&e16;</r>";
    // The parameter entity is refused where it is declared, since the root never uses e. In the
    // attribute case &#60; is already a bare less-than sign once the declaration has been read,
    // which an attribute value may not take from an entity.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "billion laughs", laughs },
        { "nested 17 deep", deep },
        { "itself", "<!DOCTYPE r [<!ENTITY e \"a&e;\">]><r>&e;</r>" },
        { "each other", "<!DOCTYPE r [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><r>&a;</r>" },
        { "external", "<!DOCTYPE r [<!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>" },
        { "external, public", "<!DOCTYPE r [<!ENTITY e PUBLIC \"-//x\" \"http://x/\">]><r a=\"&e;\"/>" },
        { "markup in text", "<!DOCTYPE r [<!ENTITY e \"<b>x</b>\">]><r>&e;</r>" },
        { "less-than in an attribute", "<!DOCTYPE r [<!ENTITY e \"&#60;\">]><r a=\"&e;\"/>" },
        { "parameter entity in a value", "<!DOCTYPE r [<!ENTITY e \"%p;\">]><r/>" },
        { "undeclared", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&f;</r>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(TPaletteDocument::Parse(c.bytes), PaletteError);
    }
    // 900,000 bytes of laughs are within the bound
    laughs.replace(laughs.find("&l7;"), 4, "&l5;&l5;&l5;");
    // No entity refers to l7, so the replacement above can only have hit the root's attribute.
    // Three times l5 gives 3 x 300,000 bytes.
    EXPECT_NO_THROW(TPaletteDocument::Parse(laughs));
}

TEST(PaletteParse, ByteOrderMarksAndUtf16AreReadAndWrittenAsUtf8)
{
    // U+1F3A8 lies beyond the 16-bit range: it is the pair D83C DFA8 in UTF-16 and the four bytes
    // F0 9F 8E A8 in UTF-8, so a reader that converts unit by unit fails here.
    const std::u16string text = u"<r><Palette name=\"caf\u00e9 \U0001F3A8\"/>\r\n</r>";
    const std::string utf8 = "<r><Palette name=\"caf\xc3\xa9 \xf0\x9f\x8e\xa8\"></Palette>\n</r>";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "UTF-8 with byte-order mark",
            "\xef\xbb\xbf<r><Palette name=\"caf\xc3\xa9 \xf0\x9f\x8e\xa8\"/>\r\n</r>" },
        { "UTF-16LE", Utf16(u"\xfeff" + text, false) },
        { "UTF-16BE", Utf16(u"\xfeff" + text, true) },
        { "UTF-16LE with declaration",
            Utf16(u"\xfeff<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + text, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = TPaletteDocument::Parse(c.bytes);
        // One expected text serves all the cases: the byte-order mark and the declaration are not
        // written back, CR LF becomes a single LF, and the empty element gets an end tag.
        EXPECT_EQ(doc->Serialise(), utf8);
    }
    // Without a byte-order mark the declared encoding decides how bytes are read: E9 is U+00E9 in
    // ISO-8859-1 and is written as C3 A9.
    EXPECT_EQ(TPaletteDocument::Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xe9\"/>")
                  ->Serialise(),
        "<r a=\"caf\xc3\xa9\"></r>");
}

// Runs `body` on a thread whose stack is far smaller than anything recursing through the
// nesting would need (pugixml's own removal of a subtree, for one, does).
void OnSmallStack(const std::function<void()>& body)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 1 MiB shared among 100,000 levels leaves about 10 bytes a level, less than any call frame
    // takes, so recursion along the nesting overflows the stack.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
    // The lambda captures nothing, so that it converts to the plain function pointer
    // pthread_create takes; the body travels through the void* argument.
    const auto run = [](void* argument) -> void* {
        // An exception that left the thread's function would end the whole test program, so it is
        // turned into a failure of this test.
        try {
            (*static_cast<const std::function<void()>*>(argument))();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        return nullptr;
    };
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    // The thread uses the caller's `body` through a pointer, so it must be finished before this
    // function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(PaletteParse, DeepNestingLoadsWalksStoresAndSavesWithoutRecursion)
{
    OnSmallStack([] {
        constexpr int kDepth = 100000;
        std::string open;
        std::string close;
        for (int i = 0; i < kDepth; ++i) {
            open += "<g>";
            close += "</g>";
        }
        // Written with explicit end tags, the form Serialise uses, so that the output can be
        // compared with the input byte for byte.
        const std::string inner = "<Palette name=\"deep\"><Color COLOR=\"#010203\"></Color></Palette>";
        const std::string xml
            = "<r><Palette name=\"outer\">" + open + inner + close + "</Palette>" + open + close + "</r>";

        TempFolder folder;
        WriteBytes(folder / "palettes.xml", xml);
        const auto doc = TPaletteDocument::Load(folder / "palettes.xml");
        // The palette nested 100,000 levels inside another one is listed as well, in document
        // order.
        EXPECT_EQ(doc->PaletteNames(), (std::vector<std::string> { "outer", "deep" }));
        EXPECT_EQ(Walk(*doc, "deep").values, std::vector<std::string> { "#010203" });
        EXPECT_EQ(doc->Serialise(), xml);
        doc->Save(folder / "palettes.xml");
        EXPECT_EQ(ReadBytes(folder / "palettes.xml"), xml);

        doc->StoreColors("outer", {});
        // Storing no colours empties the palette, and the deep chain with the inner palette goes
        // with it. The second chain, outside the palette, has to stay.
        EXPECT_EQ(doc->Serialise(), "<r><Palette name=\"outer\"></Palette>" + open + close + "</r>");
        doc->Append("outer");
        // The name was appended while a palette of that name was there; one Delete must leave
        // none.
        doc->Delete("outer");
        EXPECT_EQ(doc->Serialise(), "<r>" + open + close + "</r>");
    });
}

TEST(PaletteLoad, MissingFileOrFolderIsRefused)
{
    TempFolder folder;
    // A folder is a case apart from a missing path: on Linux it can be opened for reading and
    // fails only when it is read.
    std::filesystem::create_directory(folder / "palettes.xml");
    EXPECT_THROW(TPaletteDocument::Load(folder / "missing.xml"), PaletteError);
    EXPECT_THROW(TPaletteDocument::Load(folder / "palettes.xml"), PaletteError);
}

} // namespace
