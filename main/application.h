// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

// The application object: anything a handler throws and nothing catches ends in the
// application's error box instead of ending the program.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the toolkit's own translations for locale (its dialog buttons, the colour dialog); the
// program's texts stay as they are. The translation is removed when the result goes. Null when
// the toolkit has none for that language.
std::unique_ptr<QTranslator> LoadToolkitTranslations(const QLocale& locale);
