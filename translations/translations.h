// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>

// The program's own texts in the user's language: tintwise_<language>.qm from the first of
// folders that has one for locale. Null when the messages' locale is C or POSIX (LC_ALL, else
// LC_MESSAGES, else LANG), or when there is no translation: then every text stays as written.
std::unique_ptr<QTranslator> LoadProgramTranslations(const QLocale& locale, const QStringList& folders);

// Where an installed or a built program finds its translations: the installed data folder
// (dataFromBin is that folder relative to the program's), then "translations" beside the program.
QStringList ProgramTranslationFolders(const QString& programFolder, const QString& dataFromBin);

// The translator for texts made before the application object exists (the command line, the
// commands that run without a window); the application takes the same one when it is made.
// Not owned; null for none.
void UseEarlyTranslator(const QTranslator* translator);

// A text of ours in the user's language, for code outside a Qt class and before the
// application exists: as QCoreApplication::translate once there is an application, else through
// the early translator. lupdate finds these calls as it finds translate().
QString ProgramText(const char* context, const char* source);

// Messages that the libraries without Qt (the palette file, the numbers) and the toolkit's
// command-line parser make in English, translated by the forms they follow ("Cannot create file
// %1"); each line is taken alone, the parts a form leaves open are translated in turn, and a line
// no form matches stays as it is.
QString TranslatedMessage(const QString& english);
inline QString TranslatedMessage(const std::string& english)
{
    return TranslatedMessage(QString::fromStdString(english));
}
inline QString TranslatedMessage(const char* english)
{
    return TranslatedMessage(QString::fromUtf8(english));
}
// The same for standard error, in the locale's bytes; without a translation in use the bytes stay
// exactly as they are.
std::string TranslatedMessageBytes(const std::string& english);
