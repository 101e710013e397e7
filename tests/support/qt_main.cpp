// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Widget tests run on Qt's offscreen platform, never on the user's display, with the style and
// fonts at 96 dpi as the program has them: at one device pixel per pixel, or at the whole-number
// scale the test program is built for (TINTWISE_TEST_SCALE).
#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

#ifndef TINTWISE_TEST_SCALE
#define TINTWISE_TEST_SCALE 1
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(TINTWISE_TEST_SCALE));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
