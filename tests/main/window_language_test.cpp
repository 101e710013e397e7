// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The toolkit's own dialog texts follow the user's language; the program's stay as they are.
#include "main/application.h"
#include "main/frmmain.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// The buttons of the next modal dialog, which is then cancelled.
QStringList buttonsOfTheNextDialog(const std::function<void()>& open)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll.stop();
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            texts << b->text().remove('&');
        QMetaObject::invokeMethod(dialog, "reject");
    });
    poll.start();
    open();
    return texts;
}

QStringList nameBoxButtons()
{
    return buttonsOfTheNextDialog([] { TDesktopServices::Standard().InputQuery(nullptr, "Name:", "x"); });
}

QStringList colourDialogButtons()
{
    return buttonsOfTheNextDialog([] { TDesktopServices::Standard().ChooseColor(nullptr, 0x00FF8000); });
}

} // namespace

TEST(ToolkitTranslations, TheNameBoxAndTheColourDialogFollowTheUsersLanguage)
{
    EXPECT_TRUE(nameBoxButtons().contains("Cancel")) << nameBoxButtons().join(',').toStdString();
    {
        const auto german = LoadToolkitTranslations(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_NE(german, nullptr) << "no qtbase_de.qm: is qt6-translations-l10n installed?";
        const QStringList name = nameBoxButtons();
        EXPECT_TRUE(name.contains("Abbrechen")) << name.join(',').toStdString();
        EXPECT_TRUE(name.contains("OK"));
        const QStringList colour = colourDialogButtons();
        EXPECT_TRUE(colour.contains("Abbrechen")) << colour.join(',').toStdString();
    }
    // gone with its translator
    EXPECT_TRUE(nameBoxButtons().contains("Cancel"));
    {
        const auto french = LoadToolkitTranslations(QLocale(QLocale::French, QLocale::Canada));
        ASSERT_NE(french, nullptr);
        EXPECT_TRUE(nameBoxButtons().contains("Annuler")) << nameBoxButtons().join(',').toStdString();
    }
    // a language the toolkit does not speak leaves its own texts
    EXPECT_EQ(LoadToolkitTranslations(QLocale(QLocale::Zulu)), nullptr);
    EXPECT_TRUE(nameBoxButtons().contains("Cancel"));
}
