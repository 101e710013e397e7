// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/application.h"

#include "platform/screensource.h"
#include "translations/translations.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <exception>

// Provides the application object and three independent start-up helpers for palette, translations
// and toolkit messages. Event delivery passes through notify, which keeps exceptions from
// unwinding into Qt's event loop: a lost screen is passed over silently, others are shown in a
// box.
TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tintwise"));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EScreenLost&) {
        // the main window finds the lost connection on its next tick and ends the program
    } catch (const std::exception& e) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Tintwise"), TranslatedMessage(e.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Tintwise"), tr("Unexpected error"));
    }
    // Reached only after an exception; the event then counts as not handled.
    return false;
}

QPalette DesignPalette(const QStyle& style)
{
    QPalette palette = style.standardPalette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240)); // in every group
    return palette;
}

std::unique_ptr<QTranslator> LoadToolkitTranslations(const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    // Installation is tried only after a successful load. If either fails, the translator is
    // deleted on return.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

void ExitOnStartFailure(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Standard error is unbuffered, so the text is out before _Exit, which skips destructors and
    // exit handlers. Messages that are not fatal just return.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::_Exit(1); // nothing of the half-made toolkit is worth tearing down
}
