// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Palette export and import from the palette list's menu.
#include "tests/support/window_fixture.h"

#include "palettes/paletteexchange.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace
{

// Written without white space between the elements, because the tests compare the saved file with
// it byte for byte.
const QByteArray kPalettes = "<Palettes><Palette name=\"Warm\"><Color COLOR=\"#FF8000\"></Color>"
                             "<Color COLOR=\"#C00000\"></Color></Palette><Palette name=\"Cool\">"
                             "<Color COLOR=\"#0000FF\"></Color></Palette></Palettes>";

// The tests set saveFileAnswer or openFileAnswer before they trigger an action, as the path the
// file dialog would return, and then check errors and the files on disk. A path left from one step
// still answers the next.
class ExchangeTest : public WindowTest
{
protected:
    QAction* action(QMenu* menu, const char* name)
    {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Takes a fresh menu each time, so its entries match the palettes of that moment, and deletes
    // it once the action has run.
    void trigger(const char* name)
    {
        QMenu* menu = window->PaletteListMenu();
        action(menu, name)->trigger();
        delete menu;
    }
};

} // namespace

TEST_F(ExchangeTest, ExportsTheSelectedPaletteOrAllInEachFormat)
{
    writeFile("palettes.xml", kPalettes);
    TfrmMain& w = startShown();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.cboPalettes->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.cboPalettes, &event);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->objectName(), "mnuPalettes");
    shown->close();

    const std::vector<ExchangePalette> warm = { { "Warm", { rgb(0xFF8000), rgb(0xC00000) } } };
    const std::vector<ExchangePalette> both = { warm[0], { "Cool", { rgb(0x0000FF) } } };
    for (ExchangeFormat f : kExchangeFormats) {
        const std::string key(ExchangeFormatKey(f));
        // The key serves both as the file's extension and as the end of the action's name.
        saveFileAnswer = path(QString::fromStdString("one." + key));
        trigger(("actExportOne_" + key).c_str());
        EXPECT_EQ(readFile(QString::fromStdString("one." + key)).toStdString(), WritePalettes(f, warm))
            << key;
        // A single palette suggests its own name for the file, an export of all suggests palettes.
        EXPECT_TRUE(fileDialogSuggestions.back().endsWith(QString::fromStdString("/Warm." + key)));
        saveFileAnswer = path(QString::fromStdString("all." + key));
        trigger(("actExportAll_" + key).c_str());
        EXPECT_EQ(readFile(QString::fromStdString("all." + key)).toStdString(), WritePalettes(f, both))
            << key;
        EXPECT_TRUE(fileDialogSuggestions.back().endsWith(QString::fromStdString("/palettes." + key)));
    }
    // the next dialog opens where the last file went
    EXPECT_TRUE(fileDialogSuggestions.back().startsWith(dir.path()));

    // cancelled: nothing written; a folder that cannot be written: the error box
    saveFileAnswer.clear();
    trigger("actExportOne_css");
    saveFileAnswer = path("no/such/folder/x.css");
    trigger("actExportOne_css");
    // One error for two triggers: the cancelled dialog stayed silent and only the missing folder
    // was reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot create file " + saveFileAnswer);
    EXPECT_EQ(readFile("palettes.xml"), kPalettes);
}

TEST_F(ExchangeTest, ImportAddsPalettesAndAppliesTheFirst)
{
    writeFile("palettes.xml", kPalettes);
    // Twenty colours are more than the sixteen chips hold, so the import splits them into Warm 1
    // with 16 and Warm 2 with 4. The name is one already in the list.
    QByteArray gpl = "GIMP Palette\nName: Warm\n";
    for (int i = 0; i < 20; ++i)
        gpl += QByteArray::number(i) + " 0 0\tshade\n";
    writeFile("Shades.gpl", gpl);
    TfrmMain& w = startShown();
    openFileAnswer = path("Shades.gpl");
    trigger("actImportPalettes");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(listed(), (QStringList { "Warm", "Cool", "Warm 1", "Warm 2" }));
    EXPECT_EQ(w.cboPalettes->currentText(), "Warm 1");
    EXPECT_EQ(chip(16)->Tag, 1);
    // The sixteenth shade has i = 15, hence 0F; Warm 2 starts with i = 16, hence 100000 below.
    EXPECT_EQ(chip(16)->Color(), rgb(0x0F0000));
    const QByteArray saved = readFile("palettes.xml");
    // Cuts off the 11 characters of the closing </Palettes> tag: the new palettes go in before it
    // and everything ahead of them stays byte for byte.
    EXPECT_TRUE(saved.startsWith(kPalettes.left(kPalettes.size() - 11)));
    EXPECT_TRUE(saved.contains("<Palette name=\"Warm 2\"><Color COLOR=\"#100000\"></Color>"))
        << saved.toStdString();

    // imported again: new names, the palettes before untouched
    trigger("actImportPalettes");
    EXPECT_EQ(listed().mid(4), (QStringList { "Warm 1 (2)", "Warm 2 (2)" }));
}

TEST_F(ExchangeTest, FilesOpenedAtStartAreImportedAndTheFirstFilesFirstPaletteIsShown)
{
    writeFile("palettes.xml", kPalettes);
    writeFile("a.gpl", "GIMP Palette\nName: Sand\n200 180 120\tsand\n");
    writeFile("bad.gpl", "GIMP Palette\n1 2\n");
    writeFile("b.gpl", "GIMP Palette\nName: Sea\n0 80 160\tsea\n0 90 170\tdeep\n");
    TfrmMain& w = startShown();
    // The unreadable file is put first on purpose: it is reported, the others still load, and the
    // first file that could be read decides what is shown.
    w.OpenPaletteFiles({ path("bad.gpl"), path("a.gpl"), path("b.gpl") });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Cannot import palettes from " + path("bad.gpl")))
        << errors[0].toStdString();
    EXPECT_EQ(listed(), (QStringList { "Warm", "Cool", "Sand", "Sea" }));
    // the first file that read comes first: its palette is in the chips, not the last file's
    EXPECT_EQ(w.cboPalettes->currentText(), "Sand");
    EXPECT_EQ(chip(1)->Tag, 1);
    EXPECT_EQ(chip(1)->Color(), rgb(0xC8B478));
    // Sand has one colour and Sea has two, so a free chip 2 shows that Sea was not applied over
    // it.
    EXPECT_EQ(chip(2)->Tag, 0);
    EXPECT_TRUE(readFile("palettes.xml").contains("<Palette name=\"Sea\"><Color COLOR=\"#0050A0\"></Color>"));

    // a palette file that does not load takes no import, and says so once
    window.reset();
    // The list of errors outlives the window, so it is emptied for the count after the second
    // start.
    errors.clear();
    writeFile("palettes.xml", "<Palettes><broken");
    TfrmMain& again = startShown();
    again.OpenPaletteFiles({ path("a.gpl"), path("b.gpl") });
    // Two files but one message, since the reason lies in the palette file and not in either
    // import.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].endsWith("palettes.xml did not load")) << errors[0].toStdString();
    EXPECT_EQ(readFile("palettes.xml"), "<Palettes><broken");
}

TEST_F(ExchangeTest, ABadFileIsReportedAndChangesNothing)
{
    writeFile("palettes.xml", kPalettes);
    writeFile("bad.gpl", "GIMP Palette\n1 2 3\n4 5\n");
    // The length is given because the data holds zero bytes, at the first of which a plain string
    // would end.
    writeFile("cut.ase", QByteArray("ASEF\0\1\0\0\0\0\0\3\xC0\1\0\0", 16));
    TfrmMain& w = startShown();
    // Applying a palette makes chip 1 current, so standing on chip 3 shows whether a failed import
    // touched the chips.
    w.SelectChip(3);
    for (const char* file : { "bad.gpl", "cut.ase" }) {
        openFileAnswer = path(file);
        trigger("actImportPalettes");
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
        "Cannot import palettes from " + path("bad.gpl")
            + ": line 3: expected three numbers from 0 to 255, then a name: \"4 5\"");
    EXPECT_TRUE(errors[1].endsWith("truncated")) << errors[1].toStdString();
    EXPECT_EQ(readFile("palettes.xml"), kPalettes);
    EXPECT_EQ(listed(), (QStringList { "Warm", "Cool" }));
    EXPECT_EQ(w.CurrentChip, chip(3)) << "the chips stay as they were";

    // without a palette document there is nothing to export into or import into
    window.reset();
    // Removed only after the old window is gone, so the new one starts without a palette file.
    QFile::remove(path("palettes.xml"));
    start();
    QMenu* menu = window->PaletteListMenu();
    EXPECT_FALSE(menu->findChild<QMenu*>("mnuExportOne")->isEnabled());
    EXPECT_FALSE(menu->findChild<QMenu*>("mnuExportAll")->isEnabled());
    EXPECT_FALSE(action(menu, "actImportPalettes")->isEnabled());
    delete menu;
}
