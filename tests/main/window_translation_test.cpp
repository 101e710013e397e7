// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The window in German and French: every text of ours is translated, and each fits the room the
// fixed layout gives it, measured as the toolkit measures it; in English every text stays as written.
#include "main/colortools.h"
#include "main/contrastview.h"
#include "tests/support/window_fixture.h"
#include "translations/translations.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>

#include <iostream>

namespace
{

const QStringList kFolders { QStringLiteral(TINTWISE_QM_DIR) };

QString plain(QString text)
{
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace('\x01', '&');
}

struct Fit {
    QString what; // the control, and the text when it has several
    QString text;
    int width; // as the toolkit measures the text in the control's font
    int room; // what the control gives it
};

// The room of the labels that size themselves to their text: up to a pixel before the next
// control of the design.
const struct {
    const char* name;
    int room;
} kLabelRoom[] = {
    { "lblR", 34 },
    { "lblG", 34 },
    { "lblB", 33 },
    { "lblWebSafe", 51 },
    { "lblHue", 30 },
    { "lblSaturation", 30 },
    { "lblLightness", 30 },
    { "lblMag", 41 },
};

class TranslationTest : public WindowTest
{
public:
    // Every text of the window, the contrast display and the toggles' tips, with its room.
    std::vector<Fit> fits()
    {
        TfrmMain& w = *window;
        std::vector<Fit> out;
        const auto add = [&](const QWidget* control, const QString& text, int room,
                             const QString& what = {}) {
            out.push_back({ control->objectName() + (what.isEmpty() ? QString() : QLatin1Char(' ') + what),
                text, QFontMetrics(control->font()).horizontalAdvance(plain(text)), room });
        };
        for (QPushButton* b : { w.cmdNew, w.cmdEdit, w.cmdDelete, w.cmdCopyDec, w.cmdCopy, w.cmdSnap }) {
            QStyleOptionButton option;
            option.initFrom(b);
            option.text = b->text();
            // a pixel clear of the edges it is clipped at, as every caption of the design keeps
            add(b, b->text(),
                b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b).width() - 2);
        }
        for (QCheckBox* c : { w.chkHiLite, w.chkGrid }) {
            QStyleOptionButton option;
            option.initFrom(c);
            option.text = c->text();
            add(c, c->text(),
                c->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, c).width() - 1);
        }
        for (const auto& [name, room] : kLabelRoom) {
            const auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
            add(l, l->text(), room);
        }
        // the label over the fields: each word over its column of fields
        const QStringList hexDec = w.lblHexDec->text().split(QStringLiteral("  "));
        EXPECT_EQ(hexDec.size(), 2) << "the two words keep their two blanks: "
                                    << w.lblHexDec->text().toStdString();
        add(w.lblHexDec, w.lblHexDec->text(), w.lblHexDec->width());
        if (hexDec.size() == 2) {
            add(w.lblHexDec, hexDec[0], w.txtR->geometry().right() + 1 - w.lblHexDec->x(),
                QStringLiteral("hex"));
            const QFontMetrics fm(w.lblHexDec->font());
            const int decLeft = w.lblHexDec->x() + fm.horizontalAdvance(hexDec[0] + QStringLiteral("  "));
            add(w.lblHexDec, hexDec[1], w.txtDecR->geometry().right() + 1 - decLeft, QStringLiteral("dec"));
        }
        // the hint line in each of its looks
        add(w.lblCtrlH, TfrmMain::tr("Use Ctrl+G to grab a Color, keys F1, F2.. select color chips"),
            w.lblCtrlH->width(), QStringLiteral("active"));
        add(w.lblCtrlH, TfrmMain::tr("Select the Tintwise window to start grabbing colors"),
            w.lblCtrlH->width(), QStringLiteral("inactive"));
        add(w.lblCtrlH, TfrmMain::tr("Click, Return or Ctrl+G grabs the Color, Escape ends"),
            w.lblCtrlH->width(), QStringLiteral("picking"));
        add(w.lblCtrlH,
            TfrmMain::tr("%1 grabs a Color from any window, F1, F2.. select chips").arg("Ctrl+Alt+G"),
            w.lblCtrlH->width(), QStringLiteral("global key"));
        // the panels' captions end before their toggles
        for (TGroupBox* g : { w.grpPalettes, w.grpChips, w.grpColor, w.grpMagnify }) {
            const auto* toggle = g->findChild<TToggleImage*>();
            add(g, g->Caption(), toggle->x() - 8);
        }
        // a held chip's caption inside its border, the colour name's design text
        TStaticText* chip = w.txtColor[0];
        add(chip, TfrmMain::tr("Grab"), chip->width() - 2);
        add(w.txtNamedColor, TfrmMain::tr("color"), w.txtNamedColor->width());
        // the palette list's error line in the list's field
        QStyleOptionComboBox combo;
        combo.initFrom(w.cboPalettes);
        const int field
            = w.cboPalettes->style()
                  ->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField, w.cboPalettes)
                  .width();
        add(w.cboPalettes, TfrmMain::tr("Error loading Palettes.xml"), field);
        return out;
    }

    // The contrast display lays itself out: each of its texts must get the width it asks for.
    std::vector<Fit> contrastFits()
    {
        TfrmMain& w = *window;
        w.ColorTools().SetBackgroundChip(w.txtColor[1]);
        TContrastView* view = w.ColorTools().ContrastView();
        view->show();
        QApplication::processEvents();
        std::vector<Fit> out;
        for (const QLabel* l : view->findChildren<QLabel*>())
            out.push_back({ l->objectName(), l->text(), l->sizeHint().width(), l->width() });
        return out;
    }

    // Each text against its room, all of them listed for the log.
    void expectEveryTextFits()
    {
        std::vector<Fit> all = fits();
        for (const Fit& f : contrastFits())
            all.push_back(f);
        for (const Fit& f : all) {
            std::cout << "  " << f.what.toStdString() << " \"" << f.text.toStdString() << "\" " << f.width
                      << " of " << f.room << "\n";
            EXPECT_LE(f.width, f.room)
                << f.what.toStdString() << " \"" << f.text.toStdString() << "\" is cut";
        }
    }
};

class LanguageTest : public TranslationTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(LanguageTest, EveryTextIsTranslatedAndFitsItsPlace)
{
    const QLocale locale(QString::fromLatin1(GetParam()));
    const std::unique_ptr<QTranslator> translator = LoadProgramTranslations(locale, kFolders);
    ASSERT_NE(translator, nullptr) << "no tintwise_" << GetParam() << ".qm in " << TINTWISE_QM_DIR;
    ASSERT_TRUE(QCoreApplication::installTranslator(translator.get()));
    startShown();
    expectEveryTextFits();
    // the window speaks the language: captions, buttons, the hint line, what a screen reader hears
    TfrmMain& w = *window;
    EXPECT_NE(w.cmdNew->text(), QStringLiteral("&New"));
    EXPECT_NE(w.grpColor->Caption(), QStringLiteral(" Color "));
    EXPECT_NE(
        w.lblCtrlH->text(), QStringLiteral("Use Ctrl+G to grab a Color, keys F1, F2.. select color chips"));
    EXPECT_NE(w.txtR->accessibleName(), QStringLiteral("Red, hexadecimal"));
    // and so do its menus
    QMenu* chipMenu = w.ColorTools().MenuFor(w.txtColor[0]);
    EXPECT_NE(chipMenu->actions().constLast()->text(), QStringLiteral("Use as Contrast &Background"));
    EXPECT_FALSE(chipMenu->actions().constFirst()->text().startsWith(QStringLiteral("Copy ")));
    QMenu* listMenu = w.PaletteListMenu();
    EXPECT_NE(listMenu->actions().constLast()->text(), QStringLiteral("&Import Palettes\u2026"));
    delete chipMenu;
    delete listMenu;
    QCoreApplication::removeTranslator(translator.get());
}

INSTANTIATE_TEST_SUITE_P(GermanAndFrench, LanguageTest, testing::Values("de_DE", "fr_FR"));

TEST_F(TranslationTest, TheEnglishDesignMeetsTheSameRule)
{
    startShown();
    expectEveryTextFits();
}

} // namespace
