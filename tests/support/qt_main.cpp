// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Widget tests run on Qt's offscreen platform, never on the user's display, with the style and
// fonts at 96 dpi as the program has them: at one device pixel per pixel, or at the whole-number
// scale the test program is built for (TINTWISE_TEST_SCALE).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>

#include <gtest/gtest.h>

#ifndef TINTWISE_TEST_SCALE
#define TINTWISE_TEST_SCALE 1
#endif

int main(int argc, char** argv)
{
    // A screen large enough for the whole window at the test's scale: a stored size beyond the
    // largest screen is brought within it.
    const QString config = QDir::temp().filePath(
        QStringLiteral("tintwise-offscreen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArrayLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                                     "\"width\": 2048, \"height\": 1536, \"logicalDpi\": 96}]}"));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(TINTWISE_TEST_SCALE));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile::remove(config);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
