// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// A bare Qt Widgets window for the live harness to compare start-up and memory with: the
// application object, one empty top-level window of the program's size with a title, and the
// event loop; nothing of the program. bench/live.sh builds it with c++ and pkg-config.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tintwise (a bare Qt window)"));
    window.resize(276, 435);
    window.show();
    return app.exec();
}
