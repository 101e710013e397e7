// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/fontfamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{

QFont font(const QString& family, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(11);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

// A font asked for by the installed family's name is drawn with the very face the toolkit's own
// search finds for the family named: for an alias fontconfig resolves, a family the program
// substitutes, one that is installed and one that nothing stands in for.
TEST(InstalledFamily, NamesTheFaceTheToolkitWouldDraw)
{
    QFont::insertSubstitution(QStringLiteral("Tintwise Test Form"), QStringLiteral("Liberation Sans"));
    const struct {
        const char* family;
        bool installed; // the answer is a family the toolkit lists
    } cases[] = {
        { "Arial", true },
        { "Tintwise Test Form", true },
        { "DejaVu Sans", true },
        { "liberation sans", true },
        { "No Such Family At All", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const QString family = QString::fromLatin1(c.family);
        const QString installed = InstalledFamily(family);
        EXPECT_EQ(QFontDatabase::families().contains(installed), c.installed) << installed.toStdString();
        if (!c.installed) {
            EXPECT_EQ(installed, family);
        }
        EXPECT_EQ(InstalledFamily(family), installed) << "asked again";
        for (const bool bold : { false, true }) {
            for (const bool italic : { false, true }) {
                const QFontInfo asked(font(family, bold, italic));
                const QFontInfo named(font(installed, bold, italic));
                EXPECT_EQ(named.family(), asked.family()) << bold << italic;
                EXPECT_EQ(named.styleName(), asked.styleName()) << bold << italic;
                EXPECT_EQ(named.bold(), asked.bold()) << bold << italic;
                EXPECT_EQ(named.italic(), asked.italic()) << bold << italic;
            }
        }
    }
}
