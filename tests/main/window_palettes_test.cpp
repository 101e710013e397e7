// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The palette list and its commands, through the window as a user drives it.
#include "tests/support/window_fixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <sys/stat.h>

namespace
{

class PalettesTest : public WindowTest
{
protected:
    TfrmMain& startWith(const QByteArray& xml)
    {
        writeFile("palettes.xml", xml);
        return startShown();
    }
    // Ctrl+G on chip n over a screen of one colour.
    void grab(int n, std::uint32_t rrggbb)
    {
        setScreenColor(rgb(rrggbb));
        press(Qt::Key_F1 + n - 1);
        press(Qt::Key_G, Qt::ControlModifier);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Two palettes, this window on the second, X, and a second window on X too.
    static constexpr const char* kFirstAndX
        = "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette>"
          "<Palette name=\"X\"><Color COLOR=\"#A00000\"></Color></Palette></P>";
    // The user goes to `other` and comes back to `w`.
    static void activateAgain(TfrmMain& w, TfrmMain& other)
    {
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&w);
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TfrmMain> secondWindowOnX()
    {
        pick(1);
        auto b = std::make_unique<TfrmMain>(screen, dir.path(), services());
        b->cboPalettes->setCurrentIndex(1);
        b->cboPalettesChange();
        return b;
    }
};

TEST_F(PalettesTest, TheInstalledExampleComesOutByteForByte)
{
    startWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Palettes>\n  <Palette name=\"Warm\"/>\n</Palettes>\n");
    EXPECT_EQ(listed(), QStringList { "Warm" });
    grab(1, 0xFF8000);
    grab(2, 0xC00000);
    answers.push_back(QStringLiteral("Cool"));
    click(window->cmdNew);
    EXPECT_EQ(prompts.back(), "Enter a name for the new Palette");
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes>\n  <Palette name=\"Warm\"><Color COLOR=\"#FF8000\"></Color><Color "
        "COLOR=\"#C00000\"></Color>"
        "</Palette>\n<Palette name=\"Cool\"></Palette></Palettes>");
    EXPECT_EQ(listed(), (QStringList { "Warm", "Cool" }));
    EXPECT_EQ(window->cboPalettes->currentText(), "Cool");
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(chip(n)->Tag, 0) << n;
    EXPECT_EQ(window->focusWidget(), chip(1));

    // picking Warm again puts its colours back into chips 1 and 2
    pick(0);
    EXPECT_EQ(chip(1)->Color(), rgb(0xFF8000));
    EXPECT_EQ(chip(2)->Color(), rgb(0xC00000));
    EXPECT_EQ(chip(2)->Caption(), "Grab");
    EXPECT_EQ(window->CurrentChip, chip(1));
}

TEST_F(PalettesTest, ChipsComeBackInOrderAndAReleaseLeavesThePalette)
{
    startWith("<P><Palette name=\"A\"></Palette><Palette name=\"B\"></Palette></P>");
    grab(3, 0x111111);
    grab(7, 0x777777);
    pick(1);
    EXPECT_EQ(chip(3)->Tag, 0);
    pick(0);
    EXPECT_EQ(chip(1)->Color(), rgb(0x111111));
    EXPECT_EQ(chip(2)->Color(), rgb(0x777777));
    EXPECT_EQ(chip(3)->Tag, 0);

    press(Qt::Key_F1);
    press(Qt::Key_G, Qt::ControlModifier); // release chip 1
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"><Color COLOR=\"#777777\"></Color></Palette><Palette "
        "name=\"B\"></Palette></P>");

    // an accepted edit on a held chip stores and saves at once
    press(Qt::Key_F2);
    enterInto(edit("txtRGB"), "0000ff");
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"><Color COLOR=\"#0000FF\"></Color></Palette><Palette "
        "name=\"B\"></Palette></P>");
}

TEST_F(PalettesTest, NewEditAndDeleteWithDuplicatesAndCancel)
{
    const QByteArray file = "<P><Palette name=\"A\"><Color COLOR=\"#FF0000\"></Color></Palette>"
                            "<Palette name=\"B\"><Color COLOR=\"#00FF00\"></Color></Palette></P>";
    startWith(file);

    answers.push_back(std::nullopt); // New, then Cancel
    click(window->cmdNew);
    EXPECT_EQ(readFile("palettes.xml"), file);
    EXPECT_EQ(listed(), (QStringList { "A", "B" }));
    EXPECT_EQ(chip(1)->Tag, 1);

    answers.push_back(QStringLiteral("R&D"));
    click(window->cmdNew);
    EXPECT_EQ(listed(), (QStringList { "A", "B", "RD" }));

    answers.push_back(QStringLiteral("A")); // a name that exists already
    click(window->cmdNew);
    EXPECT_EQ(listed(), (QStringList { "A", "B", "RD", "A" }));
    grab(1, 0x0000FF); // stored into both palettes named A
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"><Color COLOR=\"#0000FF\"></Color></Palette>"
        "<Palette name=\"B\"><Color COLOR=\"#00FF00\"></Color></Palette>"
        "<Palette name=\"RD\"></Palette><Palette name=\"A\"><Color COLOR=\"#0000FF\"></Color></Palette></P>");

    pick(2); // RD
    answers.push_back(std::nullopt); // Edit, then Cancel
    click(window->cmdEdit);
    EXPECT_EQ(initials.back(), "RD");
    EXPECT_EQ(prompts.back(), "Enter a new name for the Palette");
    answers.push_back(QStringLiteral("B")); // now two palettes are called B
    click(window->cmdEdit);
    EXPECT_EQ(listed(), (QStringList { "A", "B", "B", "A" }));

    // Delete removes both B palettes; the first remaining is selected and applied
    click(window->cmdDelete);
    EXPECT_EQ(listed(), (QStringList { "A", "A" }));
    EXPECT_EQ(window->cboPalettes->currentIndex(), 0);
    EXPECT_EQ(chip(1)->Color(), rgb(0x0000FF));
    EXPECT_EQ(chip(1)->Tag, 1);

    click(window->cmdDelete);
    EXPECT_TRUE(listed().isEmpty());
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(chip(n)->Tag, 0) << n;
    EXPECT_EQ(readFile("palettes.xml"), "<P></P>");
    // a file that another program deleted is not made again: the list shows the palette error
    QFile::remove(path("palettes.xml"));
    grab(1, 0x123456);
    EXPECT_FALSE(exists("palettes.xml"));
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
}

// Two windows on one file, and a text editor beside them: a save takes in what the others wrote
// since this window last read or wrote the file, and the list shows it. On a palette both
// windows hold, a store changes only the chips this window changed, and it shows the rest.
TEST_F(PalettesTest, TwoWindowsAndAnEditorKeepEachOthersPalettes)
{
    TfrmMain& a = startWith("<Palettes><Palette name=\"Warm\"></Palette></Palettes>");
    TfrmMain b(screen, dir.path(), services());
    const auto grabIn = [this](TfrmMain& w, int n, std::uint32_t rrggbb) {
        setScreenColor(rgb(rrggbb));
        w.FormKeyDown(Qt::Key_F1 + n - 1, Qt::NoModifier);
        w.FormKeyDown(Qt::Key_G, Qt::ControlModifier);
    };
    grabIn(a, 1, 0xA00000);
    grabIn(b, 1, 0x00B000);
    answers.push_back(QStringLiteral("FromB"));
    b.cmdNewClick();
    // both grabbed into chip 1: A's grab moves to chip 2
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"Warm\"><Color COLOR=\"#00B000\"></Color><Color COLOR=\"#A00000\"></Color>"
        "</Palette><Palette name=\"FromB\"></Palette></Palettes>");
    // A grabs into chip 2, where the file's other colour (B's) lands: B's moves to chip 3, and A shows it
    grabIn(a, 2, 0x0000C0);
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"Warm\"><Color COLOR=\"#A00000\"></Color><Color COLOR=\"#0000C0\"></Color>"
        "<Color COLOR=\"#00B000\"></Color></Palette><Palette name=\"FromB\"></Palette></Palettes>");
    EXPECT_EQ(listed(), (QStringList { "Warm", "FromB" }));
    EXPECT_EQ(a.cboPalettes->currentText(), "Warm");
    EXPECT_EQ(chip(3)->Color(), rgb(0x00B000));
    EXPECT_EQ(chip(3)->Tag, 1);
    EXPECT_EQ(chip(3)->Caption(), "Grab");
    EXPECT_EQ(chip(2)->Tag, 1);
    EXPECT_EQ(a.CurrentChip, chip(2));

    // a palette that an editor adds survives the next grab; a rename goes into that file too
    writeFile("palettes.xml",
        readFile("palettes.xml").replace("</Palettes>", "\n<Palette name=\"Ed\"/></Palettes>"));
    grabIn(a, 2, 0x0000C0); // release
    EXPECT_EQ(listed(), (QStringList { "Warm", "FromB", "Ed" }));
    answers.push_back(QStringLiteral("Hot"));
    b.cmdEditClick(); // B still shows FromB selected
    EXPECT_EQ(readFile("palettes.xml"),
        "<Palettes><Palette name=\"Warm\"><Color COLOR=\"#A00000\"></Color><Color COLOR=\"#00B000\"></Color>"
        "</Palette><Palette name=\"Hot\"></Palette>\n<Palette name=\"Ed\"></Palette></Palettes>");
    EXPECT_EQ(b.cboPalettes->currentText(), "Hot");
    EXPECT_EQ(b.cboPalettes->count(), 3);

    // a file an editor left broken is not overwritten: the palette error shows instead
    writeFile("palettes.xml", "<Palettes><Palette name=\"Warm\">");
    grabIn(a, 3, 0x123456);
    EXPECT_EQ(readFile("palettes.xml"), "<Palettes><Palette name=\"Warm\">");
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
}

// A palette another window deleted while this one showed it: a grab makes it again with this
// window's chips, and the palette the list shows first keeps its colours.
TEST_F(PalettesTest, AGrabIntoAPaletteAnotherWindowDeletedMakesItAgain)
{
    TfrmMain& a = startWith(kFirstAndX);
    const std::unique_ptr<TfrmMain> b = secondWindowOnX();
    b->cmdDeleteClick();
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette></P>");
    activateAgain(a, *b);
    EXPECT_EQ(listed(), (QStringList { "First", "X" }));

    grab(2, 0x00A000);
    grab(3, 0x0000A0);
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette><Palette name=\"X\"><Color "
        "COLOR=\"#A00000\"></Color><Color COLOR=\"#00A000\"></Color><Color "
        "COLOR=\"#0000A0\"></Color></Palette></P>");
    EXPECT_EQ(listed(), (QStringList { "First", "X" }));
    EXPECT_EQ(a.cboPalettes->currentText(), "X");
}

// Another window renamed the palette this one shows: a grab goes into it under its new name.
TEST_F(PalettesTest, AGrabFollowsARenameInAnotherWindow)
{
    TfrmMain& a = startWith(kFirstAndX);
    const std::unique_ptr<TfrmMain> b = secondWindowOnX();
    answers.push_back(QStringLiteral("Y"));
    b->cmdEditClick();
    activateAgain(a, *b); // its palette is not there by its name: nothing is taken in yet

    grab(2, 0x00A000);
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette><Palette name=\"Y\"><Color "
        "COLOR=\"#A00000\"></Color><Color COLOR=\"#00A000\"></Color></Palette></P>");
    EXPECT_EQ(listed(), (QStringList { "First", "Y" }));
    EXPECT_EQ(a.cboPalettes->currentText(), "Y");
    grab(3, 0x0000A0);
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette><Palette name=\"Y\"><Color "
        "COLOR=\"#A00000\"></Color><Color COLOR=\"#00A000\"></Color><Color "
        "COLOR=\"#0000A0\"></Color></Palette></P>");
}

// A window shows what another window grabbed into its palette when it becomes active again.
// While its own last store could not be written, it keeps its chips, and its next save writes
// its grabs beside the other window's.
TEST_F(PalettesTest, AnActivatedWindowShowsAnotherWindowsGrabsAndKeepsItsUnsavedOnes)
{
    TfrmMain& a = startWith(kFirstAndX);
    const std::unique_ptr<TfrmMain> b = secondWindowOnX();
    const auto grabInB = [this, &b](int n, std::uint32_t rrggbb) {
        setScreenColor(rgb(rrggbb));
        b->FormKeyDown(Qt::Key_F1 + n - 1, Qt::NoModifier);
        b->FormKeyDown(Qt::Key_G, Qt::ControlModifier);
    };
    grabInB(2, 0x00A000);
    activateAgain(a, *b);
    EXPECT_EQ(chip(2)->Tag, 1);
    EXPECT_EQ(chip(2)->Color(), rgb(0x00A000));
    EXPECT_EQ(chip(2)->Caption(), "Grab");
    EXPECT_EQ(listed(), (QStringList { "First", "X" }));
    EXPECT_EQ(a.cboPalettes->currentText(), "X");

    // A's grab cannot be written; B's can, once the file is writable again
    ASSERT_EQ(::chmod(path("palettes.xml").toLocal8Bit().constData(), 0444), 0);
    grab(3, 0x0000A0);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(::chmod(path("palettes.xml").toLocal8Bit().constData(), 0644), 0);
    grabInB(4, 0xB0B000);
    activateAgain(a, *b);
    EXPECT_EQ(chip(3)->Tag, 1) << "the unsaved grab stays";
    EXPECT_EQ(chip(3)->Color(), rgb(0x0000A0));
    grab(5, 0x00B0B0);
    EXPECT_EQ(readFile("palettes.xml").toStdString(),
        "<P><Palette name=\"First\"><Color COLOR=\"#F00000\"></Color></Palette><Palette name=\"X\"><Color "
        "COLOR=\"#A00000\"></Color><Color COLOR=\"#00A000\"></Color><Color COLOR=\"#0000A0\"></Color><Color "
        "COLOR=\"#B0B000\"></Color><Color COLOR=\"#00B0B0\"></Color></Palette></P>");
}

// Edit and OK without typing keeps a name as it was, however long; the standard name box gives
// back its initial text whole when nothing was typed into it.
TEST_F(PalettesTest, AnUntouchedNameStaysWhole)
{
    const QString longName(300, QLatin1Char('n'));
    startWith("<P><Palette name=\"" + longName.toLatin1() + "\"></Palette></P>");
    nameBox = [](const QString& initial) { return initial; };
    click(window->cmdEdit);
    EXPECT_EQ(listed(), QStringList { longName });
    EXPECT_EQ(readFile("palettes.xml"), "<P><Palette name=\"" + longName.toLatin1() + "\"></Palette></P>");

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
    EXPECT_EQ(TDesktopServices::Standard().InputQuery(window.get(), QStringLiteral("p"), longName), longName);
}

// With a document whose walk fails, the list shows the error line; Edit still changes it.
// A rename that fails leaves the error line: a name in the list that no palette bears would take
// the next grabs into nothing.
TEST_F(PalettesTest, EditAfterTheErrorLineKeepsIt)
{
    startWith("<P><Palette name=\"A\"></Palette><Palette></Palette></P>");
    ASSERT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    answers.push_back(QStringLiteral("B"));
    click(window->cmdEdit);
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
}

// The list opens below itself with at most 20 rows of 12 pixels, whatever the style would do.
TEST_F(PalettesTest, TheListShowsTwentyRowsOfTwelvePixels)
{
    QByteArray xml = "<P>";
    for (int i = 0; i < 30; ++i)
        xml += "<Palette name=\"P" + QByteArray::number(i) + "\"></Palette>";
    startWith(xml + "</P>");
    QComboBox* list = window->cboPalettes;
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    EXPECT_EQ(view->visualRect(view->model()->index(0, 0)).height(), 12);
    EXPECT_EQ(view->indexAt(QPoint(2, view->viewport()->height() - 1)).row(), 19);
    EXPECT_GE(view->window()->geometry().top(), list->mapToGlobal(QPoint(0, list->height())).y() - 1);
    list->hidePopup();
}

TEST_F(PalettesTest, AMalformedFileIsNeverTouched)
{
    const QByteArray broken = "<Palettes><Palette name=\"A\"><Color COLOR=\"#FF0000\"></Palettes>";
    startWith(broken);
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    EXPECT_EQ(window->CurrentChip, window->txtToken);

    answers.push_back(QStringLiteral("New one"));
    click(window->cmdNew); // the error line stays: no palette backs the name
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    answers.push_back(QStringLiteral("Renamed"));
    click(window->cmdEdit); // and so does Edit
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    click(window->cmdDelete);
    EXPECT_TRUE(errors.empty());
    grab(1, 0x445566);
    ASSERT_EQ(errors.size(), 1u) << "a grab the file cannot keep is told";
    EXPECT_EQ(errors[0],
        "The palette file " + path("palettes.xml")
            + " cannot be read, so Tintwise keeps no grabbed colour in it. Mend or remove the file; the list "
              "shows \u201cError loading Palettes.xml\u201d until it reads.");
    grab(2, 0x778899);
    EXPECT_EQ(errors.size(), 1u) << "once";
    pick(0);
    EXPECT_EQ(chip(1)->Tag, 1); // picking the error line keeps the chips the user holds
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    EXPECT_EQ(readFile("palettes.xml"), broken);
}

// Another program rewrote the file in place, without the lock: a save met it half written. The
// grab that could not be kept is told, and once the file is whole again the next command reads it
// and stores into the palette that was selected, with nothing the chips held lost.
TEST_F(PalettesTest, AFileFoundBrokenByASaveIsReadAgainByTheNextCommand)
{
    const QByteArray two = "<P><Palette name=\"A\"></Palette><Palette name=\"B\"></Palette></P>";
    startWith(two);
    pick(1);
    grab(1, 0x112233);
    const QByteArray afterFirst = "<P><Palette name=\"A\"></Palette><Palette name=\"B\"><Color "
                                  "COLOR=\"#112233\"></Color></Palette></P>";
    ASSERT_EQ(readFile("palettes.xml"), afterFirst);

    writeFile("palettes.xml", afterFirst.left(30)); // the other program is halfway
    grab(2, 0x445566);
    EXPECT_EQ(listed(), QStringList { "Error loading Palettes.xml" });
    EXPECT_EQ(readFile("palettes.xml"), afterFirst.left(30)) << "a broken file is never written";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("The palette file ")) << errors[0].toStdString();

    writeFile("palettes.xml", afterFirst); // and done, with the same bytes as before
    grab(3, 0x778899);
    EXPECT_EQ(listed(), (QStringList { "A", "B" }));
    EXPECT_EQ(window->cboPalettes->currentText(), "B");
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"></Palette><Palette name=\"B\"><Color COLOR=\"#112233\"></Color><Color "
        "COLOR=\"#445566\"></Color><Color COLOR=\"#778899\"></Color></Palette></P>");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PalettesTest, APaletteFileThatCannotBeWrittenSaysSoAndKeepsItsBytes)
{
    const QByteArray file = "<P><Palette name=\"A\"></Palette></P>";
    startWith(file);
    ASSERT_EQ(::chmod(path("palettes.xml").toLocal8Bit().constData(), 0444), 0);
    answers.push_back(QStringLiteral("B"));
    click(window->cmdNew);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot create file " + path("palettes.xml"));
    EXPECT_EQ(listed(), QStringList { "A" }); // the steps after the failed save are skipped
    EXPECT_EQ(readFile("palettes.xml"), file);

    // Ctrl+G reports it too; a value edit drops it without a word
    grab(1, 0x010203);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(chip(1)->Tag, 1);
    enterInto(edit("txtRGB"), "0000FF");
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(chip(1)->Color(), rgb(0x0000FF));
    EXPECT_EQ(readFile("palettes.xml"), file);

    // once the file can be written again, the next save writes the whole document, and the list
    // shows what it wrote
    ASSERT_EQ(::chmod(path("palettes.xml").toLocal8Bit().constData(), 0644), 0);
    grab(2, 0x00FF00);
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"A\"><Color COLOR=\"#0000FF\"></Color><Color COLOR=\"#00FF00\"></Color></Palette>"
        "<Palette name=\"B\"></Palette></P>");
    EXPECT_EQ(listed(), (QStringList { "A", "B" }));
    EXPECT_EQ(window->cboPalettes->currentText(), "A");
}

TEST_F(PalettesTest, NamesKeepQuotesAmpersandsAndLessThanSigns)
{
    startWith("<P><Palette name=\"Tom &amp; &quot;Jerry&quot; &lt;3\"></Palette></P>");
    EXPECT_EQ(listed(), QStringList { "Tom & \"Jerry\" <3" });
    grab(1, 0xABCDEF);
    EXPECT_EQ(readFile("palettes.xml"),
        "<P><Palette name=\"Tom &amp; &quot;Jerry&quot; &lt;3\"><Color "
        "COLOR=\"#ABCDEF\"></Color></Palette></P>");
    // characters the file cannot hold are dropped from a typed name
    answers.push_back(QString::fromUtf8("a\x01"
                                        "b\xC3\xA9"));
    click(window->cmdNew);
    EXPECT_EQ(listed().back(), QString::fromUtf8("ab\xC3\xA9"));
}

} // namespace
