// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QTranslator>

#include <memory>

// The application object: anything a handler throws and nothing catches ends in the
// application's error box instead of ending the program.
class QStyle;

class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The window's colours, whatever palette the desktop sets (a dark one included): the style's own
// light palette, with the window's grey of the design's button face (240, 240, 240), on which
// every caption of the design reads at 4.5:1 or better.
QPalette DesignPalette(const QStyle& style);

// Installs the toolkit's own translations for locale (its dialog buttons, the colour dialog); the
// program's texts stay as they are. The translation is removed when the result goes. Null when
// the toolkit has none for that language.
std::unique_ptr<QTranslator> LoadToolkitTranslations(const QLocale& locale);

// A message handler for the toolkit's start: its messages go to standard error as usual, and a
// fatal one (the toolkit gives up when the X server goes away while it connects) ends the program
// with exit code 1, as any lost X server does, instead of an abort.
void ExitOnStartFailure(QtMsgType type, const QMessageLogContext& context, const QString& message);
