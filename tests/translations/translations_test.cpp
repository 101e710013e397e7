// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Texts made where Qt's translation cannot reach (the libraries without Qt, the command line
// before the application exists) in German and French, and byte for byte as written without a
// translation.
#include "app/commandline.h"
#include "palettes/palettedocument.h"
#include "palettes/paletteexchange.h"
#include "platform/filelocations.h"
#include "platform/strtoint.h"
#include "translations/translations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

// Provokes texts from the libraries and the command line parser, then compares them under German,
// under French and with no translator. A base fixture loads a translation and sets it for the
// whole process through UseEarlyTranslator; two derived fixtures supply the texts, one as a list
// of messages to pass through TranslatedMessage, the other as the output of ParseCommandLine.
// English texts that serve as a reference have to be collected before use() is called. QString
// gets a printer here so that a failed comparison shows readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

const QStringList kFolders { QStringLiteral(TINTWISE_QM_DIR) };

// The message a library call fails with, in English.
std::string failure(const std::function<void()>& call)
{
    // Only exceptions derived from std::exception become a message; anything else leaves the
    // helper and fails the test.
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    // A call that unexpectedly succeeds yields a text that no translation knows, so the check that
    // each message changes under German catches it.
    return "(no failure)";
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a reader opens it. Binary mode keeps line ends and control bytes as given.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The process-wide setting takes a plain pointer, while the fixture owns the translator behind it.
class EarlyTranslation : public testing::Test
{
protected:
    // Returns void because ASSERT_NE needs it; a failed assertion leaves only this helper, and the
    // test itself goes on.
    void use(const char* language)
    {
        translator_ = LoadProgramTranslations(QLocale(QString::fromLatin1(language)), kFolders);
        ASSERT_NE(translator_, nullptr) << language;
        UseEarlyTranslator(translator_.get());
    }
    // The body runs before the members are destroyed, so the setting is cleared while the
    // translator still exists, and the next test starts without one.
    ~EarlyTranslation() override { UseEarlyTranslator(nullptr); }

    QTemporaryDir dir;
    // Only joins names: the file need not exist, which the failing save relies on.
    std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace

class LibraryMessages : public EarlyTranslation
{
public:
    // Pairs a label with an English text. The labels are the keys of the table of German texts,
    // and the tests also pick entries by position: the integer message first, the two notes on
    // file locations last, the portable one before the other. Keep that order when adding entries.
    std::vector<std::pair<const char*, std::string>> messages()
    {
        // The third line has two numbers where three are needed, hence "Zeile 3" in the expected
        // text.
        writeFile(path("three.gpl"), "GIMP Palette\nName: x\n1 2\n");
        // The length is explicit because a plain literal would end at the NUL: 13 bytes for the
        // first line with its line end, then the NUL and another line end make 15. The file's name
        // repeats words of the error, so a translation that touched the path would show.
        writeFile(path("holds a NUL byte.gpl"), std::string("GIMP Palette\n\0\n", 15));
        writeFile(path("short.ase"), "ASEF\0\1\0\0\0\0\0\5");
        writeFile(path("notes.txt"), "just words");
        return {
            { "integer", failure([] { StrToInt("abc"); }) },
            { "gpl line", failure([this] { ReadPaletteFile(path("three.gpl")); }) },
            { "NUL in a file named like a message",
                failure([this] { ReadPaletteFile(path("holds a NUL byte.gpl")); }) },
            { "ase", failure([this] { ReadPaletteFile(path("short.ase")); }) },
            { "not a palette", failure([this] { ReadPaletteFile(path("notes.txt")); }) },
            { "xml", failure([] { TPaletteDocument::Parse("<Palettes"); }) },
            { "save", failure([this] {
                 // The folders are never created, so the save fails at creating the file.
                 WritePaletteFile(path("no/such/folder/x.gpl"), ExchangeFormat::Gpl, {});
             }) },
            { "portable files note", DescribeFileLocations({ true, "/opt/tw", "/opt/tw", "" }, "/opt/tw") },
            { "files note",
                DescribeFileLocations({ false, "/home/u/.config/tintwise", "",
                                          "/home/u/.local is not yours (it, "
                                          "a folder on the way to it or a link there belongs to another "
                                          "user): Tintwise keeps no file there" },
                    dir.path().toStdString()) },
        };
    }
};

TEST_F(LibraryMessages, ComeInTheUsersLanguageWithNamesAndPathsAsTheyAre)
{
    const auto english = messages();
    // The fixture's folder stays the same throughout a test, so this path equals the one inside
    // the message collected above.
    const std::string file = path("three.gpl");
    use("de");
    const std::map<std::string, QString> german = {
        { "integer", QStringLiteral("„abc“ ist keine gültige ganze Zahl") },
        { "gpl line",
            QString::fromStdString(file)
                + QStringLiteral(": Zeile 3: erwartet drei Zahlen von 0 bis 255, dann einen Namen: „1 2“") },
        { "NUL in a file named like a message",
            QString::fromStdString(path("holds a NUL byte.gpl"))
                + QStringLiteral(": Zeile 2: enthält ein NUL-Byte") },
        { "not a palette",
            QString::fromStdString(path("notes.txt"))
                + QStringLiteral(
                    ": keine Palette, die Tintwise lesen kann: weder eine GIMP-Palette (.gpl) noch eine "
                    "Adobe-Swatch-Exchange-Datei (.ase)") },
        { "save",
            QStringLiteral("Die Datei %1 kann nicht angelegt werden")
                .arg(QString::fromStdString(path("no/such/folder/x.gpl"))) },
    };
    // Each message has to change; the exact wording is compared only where the table has an entry,
    // so "ase" and "xml" are merely checked for no longer being English.
    for (const auto& [what, message] : english) {
        const QString translated = TranslatedMessage(message);
        EXPECT_NE(translated, QString::fromStdString(message)) << what << ": stays English: " << message;
        if (german.count(what)) {
            EXPECT_EQ(translated, german.at(what)) << what;
        }
    }
    EXPECT_EQ(TranslatedMessage(english[english.size() - 2].second),
        QStringLiteral("Dateien:\n  /opt/tw/Tintwise.ini\n"
                       "      Lage und Größe des Fensters und die geschlossenen Bereiche, beim Schließen\n"
                       "  /opt/tw/palettes.xml\n"
                       "      die Paletten, nach jeder Änderung geschrieben\n"
                       "Sie liegen beim Programm (portabel): sein Ordner enthält eine davon und darf\n"
                       "beschrieben werden. Entfernen Sie beide von dort, um sie stattdessen je Benutzer\n"
                       "in den XDG-Ordnern zu halten.\n"));
    // the whole note --help ends with, its paths as they are
    EXPECT_EQ(TranslatedMessage(english.back().second),
        QStringLiteral(
            "Dateien:\n  /home/u/.config/tintwise/Tintwise.ini\n"
            "      Lage und Größe des Fensters und die geschlossenen Bereiche, beim Schließen\n"
            "  (keine)\n"
            "      die Paletten, nach jeder Änderung geschrieben\n"
            "Sie gelten je Benutzer (XDG_CONFIG_HOME und XDG_DATA_HOME). Für eine portable Kopie,\n"
            "die beide beim Programm hält, legen Sie eine Tintwise.ini oder palettes.xml nach %1.\n"
            "Aber /home/u/.local gehört nicht Ihnen (er, ein Ordner auf dem Weg dorthin oder ein "
            "Verweis dorthin gehört einem anderen Benutzer): Tintwise legt dort keine Datei ab.\n")
            .arg(dir.path()));

    // Replaces the German translator; the same English strings are translated afresh.
    use("fr");
    for (const auto& [what, message] : english)
        EXPECT_NE(TranslatedMessage(message), QString::fromStdString(message)) << what << ": stays English";
    EXPECT_EQ(
        TranslatedMessage(english[0].second), QStringLiteral("« abc » n'est pas un nombre entier valide"));
}

TEST_F(LibraryMessages, StayAsTheyAreWithoutATranslationAndWhenNoFormMatches)
{
    for (const auto& [what, message] : messages()) {
        EXPECT_EQ(TranslatedMessage(message), QString::fromStdString(message)) << what;
        EXPECT_EQ(TranslatedMessageBytes(message), message) << what;
    }
    // The byte E9 followed by a full stop is not valid UTF-8, and a round trip through QString
    // would replace it, so the comparison is made on bytes.
    const std::string notUtf8 = "Cannot create file /tmp/caf\xE9.gpl";
    EXPECT_EQ(TranslatedMessageBytes(notUtf8), notUtf8); // a path that is no UTF-8, byte for byte
    use("de");
    // With a translator set, a text that matches no known form still comes back unchanged.
    EXPECT_EQ(TranslatedMessage("a message of nobody's: 42"), QStringLiteral("a message of nobody's: 42"));
}

class CommandLineTexts : public EarlyTranslation
{
protected:
    // The list is taken by value, so adding the program's name in front, as in argv, leaves the
    // caller's list alone.
    TCommandLine parse(QStringList arguments, const QString& filesNote = {})
    {
        arguments.prepend(QStringLiteral("tintwise"));
        return ParseCommandLine(arguments, filesNote);
    }
};

TEST_F(CommandLineTexts, HelpAndErrorsInGermanAndFrench)
{
    // Kept from before any translator is set, for the comparison at the end of the test.
    const QString englishHelp = parse({ "--help" }).standardOutput;
    use("de");
    // The note is handed over in English; its heading is expected as "Dateien:" below, with the
    // path untouched.
    const QString help = parse({ "--help" }, QStringLiteral("Files:\n  /x/Tintwise.ini\n")).standardOutput;
    EXPECT_TRUE(help.startsWith(
        QStringLiteral("Aufruf: tintwise [Optionen]\n        tintwise --pick [--format F]\n")))
        << help.toStdString();
    for (const char* part : { "\nOptionen:\n", "\nArgumente:\n", "Diese Hilfe zeigen und beenden.",
             "--import <DATEI>", "\nDateien:\n  /x/Tintwise.ini\n" })
        EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part << "\n" << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("Options:")));
    // the parser wraps the longer descriptions within 80 columns, as it does the English ones
    for (const QString& line : help.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
    EXPECT_EQ(parse({ "--bogus" }).standardError,
        QStringLiteral(
            "tintwise: Unbekannte Option „bogus“.\n„tintwise --help“ liefert weitere Informationen.\n"));
    // section('\n', 0, 0) takes the first line only, so the test does not depend on what follows
    // it.
    EXPECT_EQ(parse({ "--format", "hex" }).standardError.section('\n', 0, 0),
        QStringLiteral("tintwise: --format gehört zu --pick."));
    use("fr");
    EXPECT_EQ(parse({ "--export" }).standardError.section('\n', 0, 0),
        QStringLiteral("tintwise: Valeur manquante après « --export »."));
    EXPECT_TRUE(parse({ "--help" }).standardOutput.contains(QStringLiteral("\nOptions :\n")));
    UseEarlyTranslator(nullptr);
    // With the translator taken out, the help has to equal the first English one, which shows that
    // no translated text is kept between calls.
    EXPECT_EQ(parse({ "--help" }).standardOutput, englishHelp);
}
